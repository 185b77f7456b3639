#include "text/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace brimlet {
namespace {

// Each code point at an encoding boundary, and the units around the surrogate range.
struct Both { std::u16string utf16; std::string utf8; };
const Both kBoundaries[] = {
    {u"\u007F", "\x7F"},
    {u"\u0080", "\xC2\x80"},
    {u"\u07FF", "\xDF\xBF"},
    {u"\u0800", "\xE0\xA0\x80"},
    {u"\uD7FF", "\xED\x9F\xBF"},
    {u"\uE000", "\xEE\x80\x80"},
    {u"\uFFFF", "\xEF\xBF\xBF"},
    {{0xD800, 0xDC00}, "\xF0\x90\x80\x80"},    // U+10000
    {{0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},    // U+10FFFF
    {{0xD800, 0xDFFF}, "\xF0\x90\x8F\xBF"},    // U+103FF
    {{0xDBFF, 0xDC00}, "\xF4\x8F\xB0\x80"},    // U+10FC00
    {{u'a', 0xD83D, 0xDE00}, "a\xF0\x9F\x98\x80"},  // a pair as the last two units
};

TEST(Utf16, ConvertsEachEncodingBoundaryBothWays) {
    for (const Both& c : kBoundaries) {
        SCOPED_TRACE(::testing::PrintToString(c.utf8));
        EXPECT_EQ(utf16_to_utf8(c.utf16), c.utf8);
        EXPECT_EQ(utf8_to_utf16(c.utf8), c.utf16);
    }
}

TEST(Utf16, ReadsEachUnpairedSurrogateAsAReplacement) {
    struct Case { std::u16string in; std::string out; };
    const Case cases[] = {
        {{u'a', 0xD800, u'b'}, "a\uFFFDb"},
        {{u'a', 0xDBFF}, "a\uFFFD"},              // a high surrogate at the end
        {{u'a', 0xDC00, u'b'}, "a\uFFFDb"},
        {{u'a', 0xDFFF}, "a\uFFFD"},
        {{0xDC00, 0xD800}, "\uFFFD\uFFFD"},       // a pair the wrong way round
        {{0xD800, 0xD800, 0xDC00}, "\uFFFD\xF0\x90\x80\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.out));
        EXPECT_EQ(utf16_to_utf8(c.in), c.out);
    }
}

TEST(Utf16, NeverReadsPastTheEndOfTheView) {
    const std::u16string memory = {u'a', 0xD83D, 0xDE00};
    EXPECT_EQ(utf16_to_utf8(std::u16string_view(memory.data(), 2)), "a\uFFFD");
    const std::string bytes = "a\xF0\x9F\x98\x80";
    EXPECT_EQ(utf8_to_utf16(std::string_view(bytes.data(), 3)), (std::u16string{u'a', 0xFFFD, 0xFFFD}));
}

// Malformed UTF-8 becomes U+FFFD per byte, never a surrogate, a NUL or a separator.
TEST(Utf16, ConvertsMalformedUtf8ToReplacements) {
    struct Case { std::string in; std::u16string out; };
    const Case cases[] = {
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\xC0\x80", u"\uFFFD\uFFFD"},            // an overlong NUL
        {"a\xC0\xAF" "b", u"a\uFFFD\uFFFDb"},     // an overlong slash
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\x80z", u"\uFFFDz"},
        {"\xE2\x82", u"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.in));
        EXPECT_EQ(utf8_to_utf16(c.in), c.out);
    }
}

TEST(Utf16, CutsAFixedBufferAtItsFirstNul) {
    EXPECT_EQ(until_nul(std::u16string_view(u"ab\0cd", 5)), u"ab");
    EXPECT_EQ(until_nul(u"abc"), u"abc");
}

}  // namespace
}  // namespace brimlet
