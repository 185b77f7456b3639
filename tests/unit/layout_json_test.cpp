#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/layout_json.h"

namespace brimlet {
namespace {

TEST(LayoutFile, EmptyStoreIsWrittenAsThreeLines) {
    EXPECT_EQ(serialise_store(Store{}), "{\n  \"layouts\": {}\n}");
}

Store small_store() {
    Store store;
    Layout work;
    work.setupKey = "a2+b1";
    work.screens = {{"a2", "Built-in Display", RectInfo{0, 0, 1920, 1080}}, {"b1", "Display", std::nullopt}};
    work.autoApply = true;
    work.savedAt = 1767139200.5;
    work.windows = {{"Notes", "C:\\Apps\\notes.exe", "Todo \"now\"", "a2", "Built-in Display",
                     Unit{0, 0.25, 0.5208, 1}, false, true}};
    store.layouts["work"] = work;
    store.layouts["empty"] = Layout{"", {}, std::nullopt, std::nullopt, {}};
    return store;
}

TEST(LayoutFile, WritesRecordsInFieldOrderWithWholeNumbersAsDecimals) {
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

TEST(LayoutFile, EveryFieldSurvivesARoundTrip) {
    Store store = small_store();
    auto read = parse_store(serialise_store(store));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, store);
}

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
    EXPECT_NE(text.find("\"y\": 1.0"), std::string::npos);
    EXPECT_EQ(text.find("null"), std::string::npos);
    EXPECT_EQ(text.find("savedAt"), std::string::npos);
}

TEST(LayoutFile, NumbersUseTheShortestFormThatReadsBack) {
    Store store;
    Layout l;
    l.savedAt = 0.1 + 0.2;
    store.layouts["x"] = l;
    std::string text = serialise_store(store);
    EXPECT_NE(text.find("\"savedAt\": 0.30000000000000004"), std::string::npos) << text;
    EXPECT_EQ(parse_store(text)->layouts.at("x").savedAt, 0.1 + 0.2);
}

TEST(LayoutFile, NonFiniteNumbersAreWrittenAsNull) {
    Store store;
    Layout l;
    l.savedAt = std::numeric_limits<double>::infinity();
    store.layouts["x"] = l;
    std::string text = serialise_store(store);
    EXPECT_NE(text.find("\"savedAt\": null"), std::string::npos) << text;
}

TEST(LayoutFile, StringsAreEscapedAndKeptAsUtf8) {
    Store store;
    store.layouts["caf\u00E9 \\ \"q\"\n\x01"] = Layout{};
    std::string text = serialise_store(store);
    EXPECT_NE(text.find(R"("café \\ \"q\"\n\u0001")"), std::string::npos) << text;
    EXPECT_EQ(parse_store(text)->layouts.begin()->first, "caf\u00E9 \\ \"q\"\n\x01");
}

TEST(LayoutFile, LayoutsAreListedInByteOrder) {
    auto read = parse_store(R"({"layouts": {"a": {"setupKey": "", "screens": [], "windows": []},
                                            "B": {"setupKey": "", "screens": [], "windows": []}}})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->layouts.begin()->first, "B");
    std::string text = serialise_store(*read);
    EXPECT_LT(text.find("\"B\""), text.find("\"a\""));
}

TEST(LayoutFile, ARepeatedLayoutNameKeepsTheLaterLayout) {
    auto read = parse_store(R"({"layouts": {"a": {"setupKey": "first", "screens": [], "windows": []},
                                            "a": {"setupKey": "second", "screens": [], "windows": []}}})");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->layouts.size(), 1u);
    EXPECT_EQ(read->layouts.at("a").setupKey, "second");
}

TEST(LayoutFile, UnknownKeysAreSkippedAtEveryLevel) {
    auto read = parse_store(R"(  {"v": 2, "layouts": {"a": {"extra": [1, {"x": null}], "setupKey": "k", "screens":
        [{"uuid": "u", "name": "n", "dpi": 96, "frame": {"x": 1, "y": 2, "w": 3, "h": 4, "z": 5}}], "windows":
        [{"app": "A", "bundleID": "b", "title": "t", "screen": "u", "screenName": "n", "pid": 7,
          "unit": {"x": 0.5, "y": 0, "w": 0.5, "h": 1, "d": "deep"}}]}}}  )");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->layouts.at("a").screens[0].frame, (RectInfo{1, 2, 3, 4}));
    EXPECT_EQ(read->layouts.at("a").windows[0].unit, (Unit{0.5, 0, 0.5, 1}));
}

// Each text breaks one reading rule; the whole file is then invalid.
TEST(LayoutFile, InvalidFilesAreRejectedWhole) {
    const std::string window =
        R"("app": "A", "bundleID": "b", "title": "t", "screen": "u", "screenName": "n", "unit": {"x": 0, "y": 0, "w": 1, "h": 1})";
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
    };
    ASSERT_TRUE(parse_store(with_window(window))) << "the valid base must load";
    for (const Case& c : cases) {
        EXPECT_FALSE(parse_store(c.text)) << c.why;
    }
}

}  // namespace
}  // namespace brimlet
