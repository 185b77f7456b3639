#include "text/unicode_case.h"

#include <gtest/gtest.h>

#include <cstring>

namespace brimlet {
namespace {

TEST(UnicodeLower, LowersEveryScriptNotJustAscii) {
    struct Case { const char* text; const char* lower; };
    const Case cases[] = {
        {"\\\\?\\DISPLAY#ABC#{E6F0}", "\\\\?\\display#abc#{e6f0}"},
        {"ÄÖÜ ÀÉÎ Ñ", "äöü àéî ñ"},
        {"ДИСПЛЕЙ", "дисплей"},
        {"ΑΒΓ", "αβγ"},
        {"Ａ", "ａ"},  // fullwidth
        {"already lower 123", "already lower 123"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(unicode_lower(c.text), c.lower);
    }
}

#ifndef _WIN32
// ICU applies the full and context-sensitive mappings in its root locale.
TEST(UnicodeLower, AppliesIcusFullMappings) {
    struct Case { const char* text; const char* lower; };
    // In the last row 20 UTF-16 units lower to 40, an "i" and a combining dot for each capital, so
    // the output cannot be sized by the input.
    const Case cases[] = {
        {"İ", "i\u0307"},                  // one capital, two code points
        {"ẞ", "ß"},
        {"ΟΔΟΣ", "οδος"},                   // a final sigma
        {"ΣΑΣ", "σας"},
        {"DISPLAY I", "display i"},         // no Turkish dotless i, whatever the machine's language
        {"İİİİİİİİİİİİİİİİİİİİ", "i\u0307i\u0307i\u0307i\u0307i\u0307i\u0307i\u0307i\u0307i\u0307i\u0307"
                                 "i\u0307i\u0307i\u0307i\u0307i\u0307i\u0307i\u0307i\u0307i\u0307i\u0307"},  // grows past the first buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(unicode_lower(c.text), c.lower);
    }
}
#endif

// Stand-ins for ICU and the one-to-one tables, each leaving a mark of who lowered the text.
std::int32_t icu_says_icu(char16_t* dest, std::int32_t capacity, const char16_t*, std::int32_t, const char* locale,
                          int* error) {
    EXPECT_STREQ(locale, "");
    const std::u16string out = u"icu";
    // As ICU does, reports the length needed along with the overflow error, so that the caller can
    // come back with a buffer of that size.
    if (capacity < 3) {
        *error = 15;  // U_BUFFER_OVERFLOW_ERROR
        return 3;
    }
    std::memcpy(dest, out.data(), 3 * sizeof(char16_t));
    return 3;
}
std::int32_t icu_needs_more_room(char16_t* dest, std::int32_t capacity, const char16_t*, std::int32_t length,
                                 const char*, int* error) {
    // For the four units of "ABCD" this asks for 24, the number of x's the table below expects.
    const std::int32_t needed = length + 20;
    if (capacity < needed) {
        *error = 15;
        return needed;
    }
    for (std::int32_t i = 0; i < needed; ++i) dest[i] = u'x';
    return needed;
}
// Fails with an error that more room would not cure, so the caller has to go on to the one-to-one
// tables.
std::int32_t icu_fails(char16_t*, std::int32_t, const char16_t*, std::int32_t, const char*, int* error) {
    *error = 1;  // U_ILLEGAL_ARGUMENT_ERROR
    return 0;
}
std::optional<std::u16string> simple_says_simple(std::u16string_view) { return u"simple"; }
std::optional<std::u16string> simple_fails(std::u16string_view) { return std::nullopt; }

TEST(LowerUtf16, TakesIcuThenTheOneToOneTablesThenTheTextAsItIs) {
    struct Case {
        const char* what;
        CaseMapping mapping;
        std::u16string lower;
    };
    // The rows where ICU succeeds have working tables too, so "simple" in their place would mean
    // the order was wrong.
    const Case cases[] = {
        {"ICU", {icu_says_icu, simple_says_simple}, u"icu"},
        {"ICU asking for a larger buffer", {icu_needs_more_room, simple_says_simple}, std::u16string(24, u'x')},
        {"ICU failing", {icu_fails, simple_says_simple}, u"simple"},
        {"no ICU", {nullptr, simple_says_simple}, u"simple"},
        {"no ICU, tables failing", {nullptr, simple_fails}, u"ABCD"},
        {"nothing at all", {nullptr, nullptr}, u"ABCD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lower_utf16(u"ABCD", c.mapping), c.lower);
    }
    EXPECT_EQ(lower_utf16(u"", {icu_says_icu, simple_says_simple}), u"");
}

}  // namespace
}  // namespace brimlet
