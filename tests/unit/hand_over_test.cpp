/*
 * Checks the text that one start of the program hands to another as raw UTF-16 bytes.
 * encode_hand_over makes the units, bytes_of lays them out in memory order, and decode_hand_over
 * must get the UTF-8 text back. The later tests feed decode_hand_over hand-made bytes, so that
 * short, odd, broken and overlong input is covered too.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/hand_over.h"

namespace brimlet {
namespace {

// Little-endian, as Windows lays UTF-16 out.
std::string bytes_of(const std::u16string& units) {
    std::string bytes;
    // The low byte goes first: ✓ is U+2713 and becomes 13 27.
    for (char16_t u : units) {
        bytes += char(u & 0xFF);
        bytes += char(u >> 8);
    }
    return bytes;
}

TEST(HandOver, WhatASecondStartSendsReadsBackAsTheSameText) {
    std::u16string sent = encode_hand_over("brimlet://open?name=Büro ✓");
    EXPECT_EQ(sent.back(), u'\0');
    EXPECT_EQ(decode_hand_over(bytes_of(sent)), "brimlet://open?name=Büro ✓");
    EXPECT_EQ(decode_hand_over(bytes_of(encode_hand_over("show"))), "show");
}

TEST(HandOver, ReadsNoFurtherThanTheBytesItWasGiven) {
    struct Case {
        const char* what;
        std::u16string units;
        std::size_t byte_count;  // how many of the units' bytes are handed over
        std::string expected;
    };
    // Two bytes make one unit, and an unpaired surrogate comes back as U+FFFD, which is EF BF BD
    // in UTF-8. The first case gives its length, 9, because a plain literal would end at its own
    // NUL.
    const Case cases[] = {
        {"stops at the first NUL", std::u16string(u"show\0more", 9), 18, "show"},
        {"no NUL at all", u"show", 8, "show"},
        {"odd byte count: the half unit is dropped", u"show", 7, "sho"},
        {"one byte", u"s", 1, ""},
        {"nothing", u"", 0, ""},
        {"a lone high surrogate", u"a\xD83D" u"b", 6, "a\xEF\xBF\xBD" "b"},
        {"a lone low surrogate at the end", u"a\xDE00", 4, "a\xEF\xBF\xBD"},
        {"a pair cut in half by the byte count", u"\xD83D\xDE00", 2, "\xEF\xBF\xBD"},
        {"a whole pair", u"\xD83D\xDE00", 4, "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Exactly byte_count bytes exist, so reading past them is a sanitizer error.
        std::unique_ptr<char[]> sent(new char[c.byte_count]);
        bytes_of(c.units).copy(sent.get(), c.byte_count);
        EXPECT_EQ(decode_hand_over(std::string_view(sent.get(), c.byte_count)), c.expected);
    }
}

TEST(HandOver, ATextLongerThanACommandLineIsCut) {
    std::u16string units(kHandOverMaxUnits + 10, u'x');
    EXPECT_EQ(decode_hand_over(bytes_of(units)), std::string(kHandOverMaxUnits, 'x'));
    // Exactly at the limit, nothing is cut.
    std::u16string fits(kHandOverMaxUnits, u'y');
    EXPECT_EQ(decode_hand_over(bytes_of(fits)).size(), kHandOverMaxUnits);
}

}  // namespace
}  // namespace brimlet
