/*
 * Checks the two-way conversion between a Store in memory and the JSON text of the layouts file.
 * serialise_store is compared with exact text, and parse_store returns either a whole store or an
 * empty optional, with no partial result between them. Most number tests send a value through the
 * savedAt field of one layout, since that isolates a single number in the text. The later tests
 * cover what the reader tolerates, what makes it refuse a file, and how deeply a file may nest.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/layout_json.h"
#include "support/small_stack.h"

namespace brimlet {
namespace {

// The "layouts" key is written even when there is nothing to list, because the reader refuses a
// bare "{}". The text ends at the closing brace, with no newline after it.
TEST(LayoutFile, EmptyStoreIsWrittenAsThreeLines) {
    EXPECT_EQ(serialise_store(Store{}), "{\n  \"layouts\": {}\n}");
}

// Holds both extremes: "work" sets its optional fields and has strings that need escaping, while
// "empty" leaves its optionals unset and its lists bare. The exact-text test and the round-trip
// test share it, so a changed value here must also be changed in the expected text below.
Store small_store() {
    Store store;
    Layout work;
    work.setupKey = "a2+b1";
    // The second screen has no frame, which must make the writer leave the "frame" key out instead
    // of writing null.
    work.screens = {{"a2", "Built-in Display", RectInfo{0, 0, 1920, 1080}}, {"b1", "Display", std::nullopt}};
    work.autoApply = true;
    work.savedAt = 1767139200.5;
    // 0.5208 has no exact binary form, so the expected "0.5208" relies on the writer choosing the
    // shortest decimal that reads back as the same double.
    work.windows = {{"Notes", "C:\\Apps\\notes.exe", "Todo \"now\"", "a2", "Built-in Display",
                     Unit{0, 0.25, 0.5208, 1}, false, true}};
    // "work" goes in before "empty", yet the expected text lists "empty" first: the order of the
    // file comes from the names, not from the order of insertion.
    store.layouts["work"] = work;
    store.layouts["empty"] = Layout{"", {}, std::nullopt, std::nullopt, {}};
    return store;
}

// Compares the whole text byte for byte, so key order, the two-space indent, the line breaks and
// the ".0" on whole numbers are all fixed by this test.
TEST(LayoutFile, WritesRecordsInFieldOrderWithWholeNumbersAsDecimals) {
    // In a raw string a backslash is an ordinary character. The path therefore has two backslashes
    // here, as in the file, where the C++ literal in small_store stands for just one.
    const char* expected = R"({
  "layouts": {
    "empty": {
      "setupKey": "",
      "screens": [],
      "windows": []
    },
    "work": {
      "setupKey": "a2+b1",
      "screens": [
        {
          "uuid": "a2",
          "name": "Built-in Display",
          "frame": {
            "x": 0.0,
            "y": 0.0,
            "w": 1920.0,
            "h": 1080.0
          }
        },
        {
          "uuid": "b1",
          "name": "Display"
        }
      ],
      "autoApply": true,
      "savedAt": 1767139200.5,
      "windows": [
        {
          "app": "Notes",
          "bundleID": "C:\\Apps\\notes.exe",
          "title": "Todo \"now\"",
          "screen": "a2",
          "screenName": "Built-in Display",
          "unit": {
            "x": 0.0,
            "y": 0.25,
            "w": 0.5208,
            "h": 1.0
          },
          "launch": false,
          "maximized": true
        }
      ]
    }
  }
})";
    EXPECT_EQ(serialise_store(small_store()), expected);
}

// Complements the exact-text test: a field that the writer and the reader both dropped would still
// show up here, as a difference from the original store.
TEST(LayoutFile, EveryFieldSurvivesARoundTrip) {
    Store store = small_store();
    auto read = parse_store(serialise_store(store));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, store);
}

// Null is accepted for the five optional fields used here: frame, autoApply, savedAt, launch and
// maximized. Required fields get no such leniency, as the "app is null" row of the invalid files
// shows.
TEST(LayoutFile, AbsentOptionalsStayAbsentAndNullReadsAsAbsent) {
    auto read = parse_store(R"({"layouts": {"a": {"setupKey": "k", "screens": [{"uuid": "u", "name": "n", "frame": null}],
        "autoApply": null, "savedAt": null, "windows": [{"app": "A", "bundleID": "b", "title": "t", "screen": "u",
        "screenName": "n", "unit": {"x": 0, "y": 1, "w": 1, "h": 0}, "launch": null, "maximized": null}]}}})");
    ASSERT_TRUE(read);
    const Layout& l = read->layouts.at("a");
    EXPECT_FALSE(l.autoApply);
    EXPECT_FALSE(l.savedAt);
    EXPECT_FALSE(l.screens[0].frame);
    EXPECT_FALSE(l.windows[0].launch);
    EXPECT_FALSE(l.windows[0].maximized);
    // Integers read as doubles and come back with ".0"; no null is written for absent fields.
    std::string text = serialise_store(*read);
    // The frame is absent, so the "y" found here must be the one in the window's unit, read from
    // the integer 1.
    EXPECT_NE(text.find("\"y\": 1.0"), std::string::npos);
    EXPECT_EQ(text.find("null"), std::string::npos);
    // The key itself has to be gone, not just its value.
    EXPECT_EQ(text.find("savedAt"), std::string::npos);
}

// A store whose one layout was saved at `saved_at`: the number appears as `"savedAt": <text>`.
Store saved_at(double saved_at) {
    Store store;
    // Indexing creates layout "x" with default contents, which leaves savedAt as the one number
    // the tests have to look for.
    store.layouts["x"].savedAt = saved_at;
    return store;
}

// Comparing doubles with == treats 0.0 and -0.0 as equal. Their bit patterns differ in the sign
// bit, so comparing bits also catches a lost minus sign.
std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d); }

// Takes each value through both directions: first the written text must match, then reading that
// text must give back the same 64 bits.
TEST(LayoutFile, NumbersAreWrittenShortestInPlainFormAndReadBackIdentically) {
    struct Case { double value; const char* text; };
    // Plain decimals run from 0.000001 up to 1e20 in these rows; 1e-7 and 1e21 are the next powers
    // of ten on either side and switch to exponent form, with a plus sign when the exponent is
    // positive. 0.1 + 0.2 needs seventeen digits, because "0.3" would read back as a different
    // double.
    const Case cases[] = {
        {1700000000.0, "1700000000.0"},
        {100000.0, "100000.0"},
        {0.0005, "0.0005"},
        {0.0001, "0.0001"},
        {-0.0005, "-0.0005"},
        {0.000001, "0.000001"},  // the smallest plain form
        {1e-7, "1e-7"},
        {1e20, "100000000000000000000.0"},  // the largest plain form
        {1e21, "1e+21"},
        {1.5e300, "1.5e+300"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1767139200.1234567, "1767139200.1234567"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = serialise_store(saved_at(c.value));
        // The comma and line break are part of the search so that the number must end there:
        // "1e-7" would otherwise also be found inside "1e-70". A comma follows because "windows"
        // is written after savedAt.
        EXPECT_NE(text.find("\"savedAt\": " + std::string(c.text) + ",\n"), std::string::npos) << text;
        auto read = parse_store(text);
        ASSERT_TRUE(read);
        ASSERT_TRUE(read->layouts.at("x").savedAt);
        EXPECT_EQ(bits(*read->layouts.at("x").savedAt), bits(c.value));
    }
}

// The JSON library's own conversion misreads some of these, and crashed on the first.
TEST(LayoutFile, NumbersAreReadExactlyOrTheFileIsInvalid) {
    // An empty value means that the whole file must be refused, not that savedAt is absent.
    struct Case { const char* number; std::optional<double> value; };
    // Numbers too small for a double round to the nearest one, while numbers too large make the
    // file invalid. The smallest positive double is about 4.94e-324, so 3e-324 is over half of it
    // and rounds up to it, and 1e-324 rounds down to zero, keeping its sign. 9007199254740993 is
    // 2^53 + 1, midway between two doubles, and the tie goes to the even one, ending in 992.
    // 1.7976931348623159e308 lies just past the point where rounding would still give the largest
    // double.
    const Case cases[] = {
        {"1.00000000000000000000001e-340", 0.0},  // below the float range: the nearest float
        {"1e-324", 0.0},
        {"-1e-324", -0.0},
        {"3e-324", 5e-324},
        {"0e40", 0.0},
        {"0.30000000000000004", 0.1 + 0.2},
        {"0.1", 0.1},
        {"-0.0521", -0.0521},
        {"999999999999999", 999999999999999.0},   // fifteen digits, read by one division
        {"0.000000000000001", 1e-15},
        {"9007199254740993", 9007199254740992.0},  // sixteen digits, rounded to even
        {"1767139200.1234567", 1767139200.1234567},
        {"-0", -0.0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"25e308", std::nullopt},  // beyond the float range
        {"1.7976931348623159e308", std::nullopt},
        {"-1e309", std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The number is pasted in as text, so the reader gets these exact digits and not a double
        // the compiler has already rounded.
        auto read = parse_store(std::string(R"({"layouts":{"x":{"setupKey":"","screens":[],"windows":[],"savedAt":)") +
                                c.number + "}}}");
        // Covers both outcomes at once, and by stopping the test on a mismatch it ensures that the
        // dereference below runs only on a store that was read.
        ASSERT_EQ(read.has_value(), c.value.has_value());
        if (c.value) {
            EXPECT_EQ(bits(*read->layouts.at("x").savedAt), bits(*c.value));
        }
    }
    // The 49-byte file that crashed the loader: an unknown key is still read as a number.
    const std::string crashing = R"({"layouts":{},"x":1.00000000000000000000001e-340})";
    // Pins the length so that an edit to the literal, such as one zero fewer, cannot quietly turn
    // it into a different input.
    ASSERT_EQ(crashing.size(), 49u);
    // Equality with Store{} needs a successful read as well as an empty store, so the tiny number
    // under the skipped key must not make the file invalid.
    EXPECT_EQ(parse_store(crashing), Store{});
}

// JSON has no notation for NaN or infinity, and the reader refuses a NaN literal, so one bad
// coordinate could cost the user the whole file. NaN becomes 0, and the infinities become the
// largest and the lowest finite double.
TEST(LayoutFile, NonFiniteNumbersAreWrittenAsTheNearestFiniteValueSoTheFileStillLoads) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Store store;
    // The ordinary 0.5 sits beside the three special values to show that it passes through
    // unchanged.
    store.layouts["x"].windows.push_back({"A", "a.exe", "t", "u", "n", Unit{nan, inf, -inf, 0.5}, {}, {}});
    std::string text = serialise_store(store);
    EXPECT_EQ(text.find("null"), std::string::npos) << text;
    auto read = parse_store(text);
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(read->layouts.at("x").windows[0].unit,
              (Unit{0.0, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(), 0.5}));
}

TEST(LayoutFile, StringsAreEscapedAndKeptAsUtf8) {
    Store store;
    // Keep \x01 last in this literal: a hex escape takes in as many hex digits as follow it, so a
    // letter such as "a" right after it would change the character.
    store.layouts["caf\u00E9 \\ \"q\"\n\x01"] = Layout{};
    std::string text = serialise_store(store);
    EXPECT_NE(text.find(R"("café \\ \"q\"\n\u0001")"), std::string::npos) << text;
    EXPECT_EQ(parse_store(text)->layouts.begin()->first, "caf\u00E9 \\ \"q\"\n\x01");
}

// "B" is byte 0x42 and "a" is 0x61, so the capital comes first, which an order that ignored case
// would reverse. The input lists "a" first, so keeping the order of the file would fail as well.
TEST(LayoutFile, LayoutsAreListedInByteOrder) {
    auto read = parse_store(R"({"layouts": {"a": {"setupKey": "", "screens": [], "windows": []},
                                            "B": {"setupKey": "", "screens": [], "windows": []}}})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->layouts.begin()->first, "B");
    std::string text = serialise_store(*read);
    EXPECT_LT(text.find("\"B\""), text.find("\"a\""));
}

// Layout names are the exception to the rule on repeated keys: here the later one wins, whereas a
// key repeated in the store, a layout, a window or a unit makes the file invalid.
TEST(LayoutFile, ARepeatedLayoutNameKeepsTheLaterLayout) {
    auto read = parse_store(R"({"layouts": {"a": {"setupKey": "first", "screens": [], "windows": []},
                                            "a": {"setupKey": "second", "screens": [], "windows": []}}})");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->layouts.size(), 1u);
    EXPECT_EQ(read->layouts.at("a").setupKey, "second");
}

// Places an unknown key in the store, a layout, a screen, a frame, a window and a unit, with
// numbers, a string and a nested array as values. A file with additional fields therefore still
// loads, though those fields are not kept in the store.
TEST(LayoutFile, UnknownKeysAreSkippedAtEveryLevel) {
    auto read = parse_store(R"(  {"v": 2, "layouts": {"a": {"extra": [1, {"x": null}], "setupKey": "k", "screens":
        [{"uuid": "u", "name": "n", "dpi": 96, "frame": {"x": 1, "y": 2, "w": 3, "h": 4, "z": 5}}], "windows":
        [{"app": "A", "bundleID": "b", "title": "t", "screen": "u", "screenName": "n", "pid": 7,
          "unit": {"x": 0.5, "y": 0, "w": 0.5, "h": 1, "d": "deep"}}]}}}  )");
    ASSERT_TRUE(read);
    // The parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(read->layouts.at("a").screens[0].frame, (RectInfo{1, 2, 3, 4}));
    EXPECT_EQ(read->layouts.at("a").windows[0].unit, (Unit{0.5, 0, 0.5, 1}));
}

// Each text breaks one reading rule; the whole file is then invalid.
TEST(LayoutFile, InvalidFilesAreRejectedWhole) {
    // The required fields of a valid window, without the outer braces, so that a row can append
    // one more field and spoil just that.
    const std::string window =
        R"("app": "A", "bundleID": "b", "title": "t", "screen": "u", "screenName": "n", "unit": {"x": 0, "y": 0, "w": 1, "h": 1})";
    // Wraps the inside of one window in an otherwise valid file, which leaves the given text as
    // the sole reason for a refusal.
    auto with_window = [&](const std::string& w) {
        return R"({"layouts": {"a": {"setupKey": "k", "screens": [], "windows": [{)" + w + "}]}}}";
    };
    struct Case { const char* why; std::string text; };
    const Case cases[] = {
        {"empty file", ""},
        {"not JSON", "layouts"},
        {"top level is an array", "[]"},
        {"no layouts key", "{}"},
        {"layouts is null", R"({"layouts": null})"},
        {"layouts is an array", R"({"layouts": []})"},
        {"trailing text", R"({"layouts": {}} x)"},
        {"two top-level values", R"({"layouts": {}} {})"},
        {"repeated key in the store", R"({"layouts": {}, "layouts": {}})"},
        {"layout without windows", R"({"layouts": {"a": {"setupKey": "k", "screens": []}}})"},
        {"setupKey is a number", R"({"layouts": {"a": {"setupKey": 1, "screens": [], "windows": []}}})"},
        {"repeated key in a layout", R"({"layouts": {"a": {"setupKey": "k", "setupKey": "k", "screens": [], "windows": []}}})"},
        {"autoApply is a string", R"({"layouts": {"a": {"setupKey": "k", "screens": [], "windows": [], "autoApply": "yes"}}})"},
        {"savedAt is a string", R"({"layouts": {"a": {"setupKey": "k", "screens": [], "windows": [], "savedAt": "1"}}})"},
        {"screen without name", R"({"layouts": {"a": {"setupKey": "k", "screens": [{"uuid": "u"}], "windows": []}}})"},
        {"frame missing h", R"({"layouts": {"a": {"setupKey": "k", "screens": [{"uuid": "u", "name": "n", "frame": {"x": 0, "y": 0, "w": 0}}], "windows": []}}})"},
        {"app is null", with_window(R"("app": null, "bundleID": "b", "title": "t", "screen": "u", "screenName": "n", "unit": {"x": 0, "y": 0, "w": 1, "h": 1})")},
        {"unit value is a string", with_window(R"("app": "A", "bundleID": "b", "title": "t", "screen": "u", "screenName": "n", "unit": {"x": "0", "y": 0, "w": 1, "h": 1})")},
        {"repeated key in a unit", with_window(R"("app": "A", "bundleID": "b", "title": "t", "screen": "u", "screenName": "n", "unit": {"x": 0, "x": 0, "y": 0, "w": 1, "h": 1})")},
        {"launch is a number", with_window(window + R"(, "launch": 1)")},
        {"repeated key in a window", with_window(window + R"(, "title": "t")")},
        {"window is not an object", R"({"layouts": {"a": {"setupKey": "k", "screens": [], "windows": [3]}}})"},
        {"NaN literal", R"({"layouts": {"a": {"setupKey": "k", "screens": [], "windows": [], "savedAt": NaN}}})"},
        {"invalid UTF-8", "{\"layouts\": {\"\xff\": {\"setupKey\": \"k\", \"screens\": [], \"windows\": []}}}"},
        {"an overlong slash", "{\"layouts\": {\"\xc0\xaf\": {\"setupKey\": \"k\", \"screens\": [], \"windows\": []}}}"},
        {"a lone low surrogate escaped in a name", R"({"layouts": {"\udc00": {"setupKey": "k", "screens": [], "windows": []}}})"},
        {"a lone high surrogate escaped in a title", with_window(R"("app": "A", "bundleID": "b", "title": "\ud83d", "screen": "u", "screenName": "n", "unit": {"x": 0, "y": 0, "w": 1, "h": 1})")},
        {"a NUL then garbage after the value", std::string("{\"layouts\": {}}\0garbage", 24)},
        {"a NUL after the value", std::string("{\"layouts\": {}}\0", 16)},
        {"a lone 0xBF before the value", "\xbf{\"layouts\": {}}"},
        {"half a byte-order mark", "\xef\xbb{\"layouts\": {}}"},
        {"a form feed after the value", "{\"layouts\": {}}\f"},
    };
    // If this base were refused for a reason of its own, the rows built on it would pass without
    // testing anything, so the test stops here.
    ASSERT_TRUE(parse_store(with_window(window))) << "the valid base must load";
    // The counterpart of the byte-order-mark and form-feed rows: the complete three-byte mark is
    // skipped, and space, tab, carriage return and line feed may surround the value.
    EXPECT_TRUE(parse_store("\xef\xbb\xbf {\"layouts\": {}} \t\r\n")) << "a byte-order mark and white space";
    // The counterpart of the two lone-surrogate rows: a high half followed directly by a low half
    // forms one character, here U+1F600.
    EXPECT_TRUE(parse_store(R"({"layouts": {"\ud83d\ude00": {"setupKey": "k", "screens": [], "windows": []}}})"));
    for (const Case& c : cases) {
        EXPECT_FALSE(parse_store(c.text)) << c.why;
    }
}

// A value nested `depth` levels deep, counting the store itself, under a key the reader skips.
std::string nested(std::size_t depth) {
    // The store's own braces are one level, hence depth - 1 brackets: 100 gives the object and 99
    // arrays. The depth must be at least 2, since 1 would leave "x" without a value and 0 would
    // wrap around to a huge size.
    return R"({"layouts": {}, "x": )" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

// Checks both sides of the limit, which applies even though the deep value sits under a key that
// is skipped.
TEST(LayoutFile, NestingDeeperThanAHundredLevelsMakesTheFileInvalid) {
    EXPECT_TRUE(parse_store(nested(100)));
    EXPECT_FALSE(parse_store(nested(101)));
}

// Far deeper than any file: invalid, and reading it takes no stack in proportion to its depth.
TEST(LayoutFile, AFileNestedAHundredThousandLevelsIsInvalidEvenOnASmallStack) {
    constexpr std::size_t kDepth = 100'000;
    // Starts the nesting inside a layout, so that the depth is met while a known record is being
    // read and not just under an unknown key of the store.
    std::string deep_objects = R"({"layouts": {"a": )";
    for (std::size_t i = 0; i < kDepth; ++i) deep_objects += R"({"a": )";
    deep_objects += "1" + std::string(kDepth + 3, '}');
    // Here the top level is itself an array, so no part of the text looks like a store.
    const std::string deep_top = std::string(kDepth, '[') + std::string(kDepth, ']');

    // A stack of 1 << 20 bytes leaves about ten bytes for each of the 100,000 levels, far less
    // than a function call per level would use. The long strings keep their characters on the heap
    // and take no share of it.
    bool ran = testing::run_on_stack_of(1 << 20, [&] {
        EXPECT_FALSE(parse_store(nested(kDepth)));
        EXPECT_FALSE(parse_store(deep_objects));
        EXPECT_FALSE(parse_store(deep_top));
    });
    // Without this check, a callback that never ran would leave its three expectations unchecked
    // and the test would still pass.
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace brimlet
