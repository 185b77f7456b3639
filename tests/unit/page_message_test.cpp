#include <gtest/gtest.h>

#include "app/page_message.h"

namespace brimlet {
namespace {

TEST(PageMessage, IgnoresMessagesWithoutAStringAction) {
    for (const char* text : {"", "not json", "[\"rename\"]", "{}", R"({"action": 3})", R"({"action": null})",
                             R"({"action": "rename"} trailing)"}) {
        EXPECT_FALSE(parse_page_message(text)) << text;
    }
}

TEST(PageMessage, FieldsOfTheWrongTypeReadAsDefaults) {
    struct Case { const char* text; std::string name; std::uint64_t index; };
    const Case cases[] = {
        {R"({"action": "a", "name": "n", "index": 3})", "n", 3},
        {R"({"action": "a", "name": 5, "index": -1})", "", 0},
        {R"({"action": "a", "name": null, "index": "2"})", "", 0},
        {R"({"action": "a", "name": ["x"], "index": 1.5})", "", 0},
        {R"({"action": "a", "index": 18446744073709551615})", "", 18446744073709551615u},
        {R"({"action": "a"})", "", 0},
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

    auto other = parse_page_message(R"({"action": "rename", "newName": 7, "bundleID": false, "url": {}})");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->new_name, "");
    EXPECT_EQ(other->bundle_id, "");
    EXPECT_EQ(other->url, "");
}

}  // namespace
}  // namespace brimlet
