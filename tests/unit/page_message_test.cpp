/*
 * Checks how JSON text from the main page and from the toast page becomes a plain message struct.
 * Bad input ends in one of two ways: text that is not a single JSON object with a string action
 * gives no message, while a bad field in a good message takes its default and the other fields
 * still count. Tables of texts cover types, number ranges, UTF-8 repair, rounding and extreme
 * nesting. The parsers are called directly, with no dispatcher behind them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "web/page_message.h"

namespace brimlet {
namespace {

TEST(PageMessage, IgnoresMessagesWithoutAStringAction) {
    for (const char* text : {"", "not json", "[\"rename\"]", "{}", R"({"action": 3})", R"({"action": null})",
                             R"({"action": "rename"} trailing)", R"({"action": "rename")"}) {
        EXPECT_FALSE(parse_page_message(text)) << text;
        EXPECT_FALSE(parse_toast_message(text)) << text;
    }
    // A NUL byte ends the text for the parser: what follows it must not be overlooked.
    const std::string with_nul("{\"action\": \"ready\"}\0garbage", 27);
    EXPECT_FALSE(parse_page_message(with_nul));
    // The first 19 characters are the complete object, so the refusal above comes from what
    // follows them.
    EXPECT_TRUE(parse_page_message(with_nul.substr(0, 19)));
}

TEST(PageMessage, FieldsOfTheWrongTypeReadAsDefaults) {
    struct Case { const char* text; std::string name; std::uint64_t index; };
    // An index must be written as a plain whole number from 0 to 18446744073709551615. One more
    // than that, a fraction, or even 2.0 and 2e0 read as 0. Of duplicate keys the first one
    // counts, and keys inside a nested object are not taken for the message's own.
    const Case cases[] = {
        {R"({"action": "a", "name": "n", "index": 3})", "n", 3},
        {R"({"action": "a", "name": 5, "index": -1})", "", 0},
        {R"({"action": "a", "name": null, "index": "2"})", "", 0},
        {R"({"action": "a", "name": ["x"], "index": 1.5})", "", 0},
        {R"({"action": "a", "index": 18446744073709551615})", "", 18446744073709551615u},
        {R"({"action": "a"})", "", 0},
        {R"({"action": "a", "index": 2.0})", "", 0},
        {R"({"action": "a", "index": 2e0})", "", 0},
        {R"({"action": "a", "index": -0})", "", 0},
        {R"({"action": "a", "index": 18446744073709551616})", "", 0},
        {R"({"action": "a", "name": "first", "name": "second", "index": 4, "index": 5})", "first", 4},
        {R"({"action": "a", "nested": {"name": "deep", "index": 9}})", "", 0},
    };
    for (const Case& c : cases) {
        auto r = parse_page_message(c.text);
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->name, c.name) << c.text;
        EXPECT_EQ(r->index, c.index) << c.text;
    }
}

TEST(PageMessage, ReadsEveryStringFieldAndTheUnit) {
    auto r = parse_page_message(R"({"action": "moveWindow", "name": "Home", "newName": "Work", "bundleID": "C:\\a.exe",
        "url": "https://x", "screen": "ab12", "index": 2, "unit": {"x": 0.25, "y": 1, "w": "wide"}})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->action, "moveWindow");
    EXPECT_EQ(r->new_name, "Work");
    EXPECT_EQ(r->bundle_id, "C:\\a.exe");
    EXPECT_EQ(r->url, "https://x");
    EXPECT_EQ(r->screen, "ab12");
    EXPECT_EQ(r->unit, (Unit{0.25, 1.0, 0.0, 0.0})) << "missing or non-numeric unit values count as 0";

    // Wrong types in the text fields do not cost the message its action.
    auto other = parse_page_message(R"({"action": "rename", "newName": 7, "bundleID": false, "url": {}})");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->new_name, "");
    EXPECT_EQ(other->bundle_id, "");
    EXPECT_EQ(other->url, "");
}

TEST(PageMessage, NumbersReadExactlyAndNeverAsInfinity) {
    struct Case { const char* unit; Unit expected; };
    // 5e-324 is the smallest double above zero and must survive, while a value too small for a
    // double becomes 0. 25e308 lies above the largest double, about 1.8e308, and reads as 0 so
    // that no infinity reaches the layout arithmetic. The second x of the third row is ignored,
    // and the x inside an object is not mistaken for the unit's own.
    const Case cases[] = {
        {R"({"x": 0.1, "y": 0.30000000000000004, "w": 1e-3, "h": 5e-324})", {0.1, 0.30000000000000004, 0.001, 5e-324}},
        {R"({"x": 1.00000000000000000000001e-340, "y": 0e40, "w": 25e308, "h": -25e308})", {0, 0, 0, 0}},
        {R"({"x": -0.25, "y": 1, "x": 0.75})", {-0.25, 1, 0, 0}},
        {R"({"x": {"x": 0.5}, "y": [0.5], "w": null, "h": true})", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto r = parse_page_message(std::string(R"({"action": "moveWindow", "unit": )") + c.unit + "}");
        ASSERT_TRUE(r) << c.unit;
        EXPECT_EQ(r->unit, c.expected) << c.unit;
    }
    // The JSON reader refuses numbers beyond any double's exponent: such a message is dropped.
    EXPECT_FALSE(parse_page_message(R"({"action": "moveWindow", "unit": {"x": 1e400}})"));
}

TEST(PageMessage, TextFieldsComeBackAsValidUtf8) {
    // Each byte that is not part of a well-formed sequence reads as U+FFFD.
    const std::string R = "\xEF\xBF\xBD", R3 = R + R + R;
    struct Case { const char* json; std::string name; };
    // The number of marks follows the number of bad bytes, not of characters: the four bytes above
    // U+10FFFF give four marks, the truncated pair of bytes two. A correct surrogate pair joins
    // into one four-byte character and stays as it is.
    const Case cases[] = {
        {R"({"action": "save", "name": "Caf\u00e9 \ud83d\ude00"})", "Caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {R"({"action": "save", "name": "a\udc00b"})", "a" + R3 + "b"},  // a lone low surrogate, as 3 bytes
        {"{\"action\": \"save\", \"name\": \"a\xFF\"}", "a\xEF\xBF\xBD"},        // a raw stray byte
        {"{\"action\": \"save\", \"name\": \"\xC0\xAF\"}", R + R},             // an overlong "/"
        {"{\"action\": \"save\", \"name\": \"\xED\xA0\x80\"}", R3},           // a raw surrogate
        {"{\"action\": \"save\", \"name\": \"\xF4\x90\x80\x80\"}", R3 + R},  // above U+10FFFF
        {"{\"action\": \"save\", \"name\": \"\xE2\x82\"}", R + R},             // truncated
    };
    for (const Case& c : cases) {
        auto r = parse_page_message(c.json);
        ASSERT_TRUE(r) << c.json;
        EXPECT_EQ(r->name, c.name) << c.json;
    }
    auto r = parse_page_message(R"({"action": "rename\udfff", "newName": "\udc00", "bundleID": "\udbff\udfff"})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->action, "rename" + R3);
    EXPECT_EQ(r->new_name, R3);
    EXPECT_EQ(r->bundle_id, "\xF4\x8F\xBF\xBF");
    // A high surrogate without its pair is refused by the JSON reader: the message is dropped.
    EXPECT_FALSE(parse_page_message(R"({"action": "save", "name": "a\ud800b"})"));
}

// Far deeper than any stack could recurse (the Windows build has 2 MB of it).
TEST(PageMessage, NoNestingDepthReachesTheStack) {
    // The brackets sit in a field the parser does not use, so skipping a value must not recurse
    // either.
    const std::size_t depth = 500'000;
    std::string deep = R"({"action": "save", "name": "kept", "extra": )";
    deep.append(depth, '[');
    deep.append(depth, ']');
    deep += R"(, "unit": {"x": 0.5, "deep": )";
    // Inside the unit 125,000 objects are nested, each the value of "a" in the one around it, and
    // the same number of braces closes them below.
    for (std::size_t i = 0; i < depth / 4; ++i) deep += R"({"a":)";
    deep += "1";
    deep.append(depth / 4, '}');
    deep += R"(, "y": 0.25}})";
    auto r = parse_page_message(deep);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name, "kept");
    // The y stands after the nested part, so reading it proves that the parser came back to the
    // right level.
    EXPECT_EQ(r->unit, (Unit{0.5, 0.25, 0, 0}));

    // Without closing brackets the text ends at full depth, and the parser must fail there cleanly
    // as well.
    std::string unclosed = R"({"action": "save", "x": )" + std::string(depth, '[');
    EXPECT_FALSE(parse_page_message(unclosed));
    EXPECT_FALSE(parse_toast_message(unclosed));
}

TEST(ToastMessage, SizesAreRoundedUpWithTheirDefaults) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    struct Case { const char* json; std::int32_t w, h; };
    // Rounding goes towards the larger number, so -1.5 becomes -1 and -0.5 becomes 0. Sizes beyond
    // 32 bits are held at the nearest limit, while 2147483646.5 reaches the maximum by rounding
    // alone. 1e-400 reads as 0 and stays 0; a tiny value above zero would have been rounded up to
    // 1.
    const Case cases[] = {
        {R"({"action": "size", "w": 300.2})", 301, 100},
        {R"({"action": "size", "w": 300, "h": 99.0001})", 300, 100},
        {R"({"action": "size"})", 420, 100},
        {R"({"action": "size", "w": "300", "h": null})", 420, 100},
        {R"({"action": "size", "w": -0.5, "h": -1.5})", 0, -1},
        {R"({"action": "size", "w": 1e12, "h": -1e12})", kMax, kMin},
        // Beyond a double's range a size is unreadable, like a string, and takes its default.
        {R"({"action": "size", "w": 25e308, "h": -25e308})", 420, 100},
        {R"({"action": "size", "w": 1e-400, "h": 2147483646.5})", 0, kMax},
    };
    for (const Case& c : cases) {
        auto r = parse_toast_message(c.json);
        ASSERT_TRUE(r) << c.json;
        EXPECT_EQ(r->action, "size");
        EXPECT_EQ(r->w, c.w) << c.json;
        EXPECT_EQ(r->h, c.h) << c.json;
    }
}

}  // namespace
}  // namespace brimlet
