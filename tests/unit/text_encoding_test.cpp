/*
 * Checks two text encoders against tables of input and exact output: bytes to hexadecimal digits,
 * and UTF-8 text to a quoted JSON string. Each loop prints the expected text on failure, which
 * tells which row failed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "text/hex.h"
#include "text/json_string.h"

namespace brimlet {
namespace {

TEST(Hex, WritesTwoLowercaseDigitsPerByteHighHalfFirst) {
    struct Case { std::vector<std::uint8_t> bytes; const char* hex; };
    const Case cases[] = {
        {{}, ""},
        {{0x00}, "00"},
        {{0x0F, 0xF0}, "0ff0"},
        {{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}, "0123456789abcdef"},
        {{0xFF, 0x7F, 0x80}, "ff7f80"},
    };
    for (const Case& c : cases) EXPECT_EQ(to_hex(c.bytes), c.hex) << c.hex;
}

TEST(JsonString, QuotesAndEscapesWhatJsonRequires) {
    struct Case { std::string text; const char* json; };
    // The nul row gives its length, 9, because a plain char pointer would end at the embedded
    // zero. Slashes and UTF-8 bytes pass through unescaped.
    const Case cases[] = {
        {"", R"("")"},
        {"settings", R"("settings")"},
        {R"(say "hi" \ bye)", R"("say \"hi\" \\ bye")"},
        {"tab\tline\nend\r", R"("tab\tline\nend\r")"},
        {std::string("nul\0bell\x07", 9), R"("nul\u0000bell\u0007")"},
        {"</script> caf\xC3\xA9 \xF0\x9F\x98\x80", "\"</script> caf\xC3\xA9 \xF0\x9F\x98\x80\""},
    };
    for (const Case& c : cases) EXPECT_EQ(json_string(c.text), c.json) << c.json;
}

}  // namespace
}  // namespace brimlet
