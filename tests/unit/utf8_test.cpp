#include "text/utf8.h"
#include "text/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

namespace brimlet {
namespace {

struct Decoded {
    char32_t code_point;
    std::size_t length;
    friend bool operator==(const Decoded&, const Decoded&) = default;
};

Decoded decode_first(std::string_view bytes) {
    char32_t c = 0;
    std::size_t length = decode_utf8_at(bytes, 0, c);
    return {c, length};
}

TEST(Utf8Decoder, ReadsEachWellFormedSequenceUpToItsBoundaries) {
    struct Case { const char* bytes; char32_t code_point; };
    const Case cases[] = {
        {"\x7F", 0x7F},
        {"\xC2\x80", 0x80},          {"\xDF\xBF", 0x7FF},
        {"\xE0\xA0\x80", 0x800},     {"\xED\x9F\xBF", 0xD7FF},  {"\xEE\x80\x80", 0xE000},
        {"\xEF\xBF\xBF", 0xFFFF},
        {"\xF0\x90\x80\x80", 0x10000}, {"\xF4\x8F\xBF\xBF", 0x10FFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string bytes = std::string(c.bytes) + "z";  // what follows is not read
        EXPECT_EQ(decode_first(bytes), (Decoded{c.code_point, bytes.size() - 1}));
    }
}

// Every malformed sequence reads as U+FFFD and moves on by one byte, so that the bytes after it
// are read again on their own: no decoder loop can stall, and nothing malformed becomes a NUL,
// a path separator or white space.
TEST(Utf8Decoder, ReadsEachMalformedSequenceAsOneReplacementByte) {
    const char* cases[] = {
        "\xC0\x80",          "\xC0\xAF",          "\xC1\xBF",  // overlong NUL, slash, two bytes
        "\xE0\x80\xA0",      "\xE0\x9F\xBF",      "\xF0\x8F\xBF\xBF",  // overlong three and four
        "\xED\xA0\x80",      "\xED\xAF\xBF",      "\xED\xB0\x80", "\xED\xBF\xBF",  // surrogates
        "\xF4\x90\x80\x80",  "\xF5\x80\x80\x80",  // above U+10FFFF
        "\x80",              "\xBF",              // stray continuation bytes
        "\xF8\x88\x80\x80\x80", "\xFC\x84\x80\x80\x80\x80", "\xFE", "\xFF",
        "\xC2",              "\xE2\x82",          "\xF0\x9F\x98",  // truncated
        "\xC2\x41",          "\xE2\x41\x82",      "\xE2\x82\x41", "\xF0\x9F\x98\x41",  // bad continuation
    };
    for (const char* bytes : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(bytes)));
        EXPECT_EQ(decode_first(bytes), (Decoded{0xFFFD, 1}));
        EXPECT_FALSE(is_valid_utf8(bytes));
    }
    char32_t c = 0;
    EXPECT_EQ(decode_utf8_at("", 0, c), 1u) << "even past the end the length is never 0";
}

TEST(Utf8Decoder, RepairsTextByReplacingEachInvalidByte) {
    EXPECT_TRUE(is_valid_utf8("caf\u00E9 \U0001F600"));
    EXPECT_EQ(to_valid_utf8("caf\u00E9"), "caf\u00E9");
    EXPECT_EQ(to_valid_utf8("a\xC0\xAF" "b\xE2\x82"), "a\uFFFD\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(to_valid_utf8(std::string("\0\xFF", 2)), std::string("\0\uFFFD", 4));
}

TEST(TextRules, AsciiCaseIsIgnoredOnlyForAsciiLetters) {
    EXPECT_TRUE(ascii_iequals("C:\\Program Files\\App\\app.exe", "c:\\program files\\app\\APP.EXE"));
    EXPECT_FALSE(ascii_iequals("\u00C9", "\u00E9"));
    EXPECT_FALSE(ascii_iequals("ab", "abc"));
}

TEST(TextRules, TrimmingRemovesUnicodeWhiteSpaceOnly) {
    struct Case { std::string in, out; };
    const Case cases[] = {
        {" \t\n name \r", "name"},
        {"\u3000\u2003name\u00A0\u202F", "name"},
        {"in \u2009 side", "in \u2009 side"},
        {"   ", ""},
        {"\xE3\x80", "\xE3\x80"},          // a truncated sequence is not white space
        {"\xC0\xA0name\xC0\xA0", "\xC0\xA0name\xC0\xA0"},  // nor an overlong space
    };
    for (const Case& c : cases) EXPECT_EQ(trim_unicode_space(c.in), c.out) << c.in;
}

// Every White_Space code point, at either end, and the code points beside its ranges.
TEST(TextRules, TrimsEveryWhiteSpaceCodePointAndNoneOfItsNeighbours) {
    const char* white_space[] = {"\t", "\n", "\v", "\f", "\r", " ", "\u0085", "\u00A0", "\u1680",
                                 "\u2000", "\u2005", "\u200A", "\u2028", "\u2029", "\u202F",
                                 "\u205F", "\u3000"};
    for (const char* space : white_space) {
        SCOPED_TRACE(::testing::PrintToString(std::string(space)));
        EXPECT_EQ(trim_unicode_space(std::string(space) + "x" + space), "x");
    }
    const char* not_space[] = {"\b", "\x0E", "\x1F", "!", "\u0084", "\u0086", "\u009F", "\u00A1",
                               "\u1681", "\u1FFF", "\u200B", "\u2027", "\u202A", "\u2030",
                               "\u205E", "\u2060", "\u2FFF", "\u3001", "\uFEFF"};
    for (const char* other : not_space) {
        SCOPED_TRACE(::testing::PrintToString(std::string(other)));
        std::string text = std::string(other) + "x" + other;
        EXPECT_EQ(trim_unicode_space(text), text);
    }
}

}  // namespace
}  // namespace brimlet
