/*
 * Checks the rules that decide whether an update is offered: comparing versions, limiting
 * addresses, reading the feed and decoding Base64. They work together, since parse_feed refuses a
 * feed whose version could not go into a file name or whose address is not allowed, and
 * worth_installing then weighs a parsed feed against the current version. The tests are tables of
 * input and verdict, with false or an empty optional for a refusal.
 */
#include <gtest/gtest.h>

#include <string>

#include "system/base64.h"
#include "system/update_feed.h"
#include "system/update_version.h"

namespace brimlet {
namespace {

TEST(UpdateVersion, ComparesDottedNumbersFromTheLeftWithMissingPartsAsZero) {
    struct Case { const char* offered; const char* current; bool newer; };
    // Parts compare as numbers, not as text, so 1.10 is newer than 1.4. A part that is not all
    // digits counts as zero as a whole: "1.4-beta" reads as 1.0 and is not newer than 1.0. Numbers
    // too large to hold stop at 18446744073709551615, the greatest 64-bit value, so the two in
    // that row are equal.
    const Case cases[] = {
        {"1.4", "1.4", false},   {"1.4.0", "1.4", false}, {"1.4.1", "1.4", true},
        {"1.10", "1.4", true},   {"1.3.9", "1.4", false}, {"2", "1.99.99", true},
        {"1.4", "1.4.1", false}, {"1.x", "1.0", false},   {"1.4-beta", "1.0", false},  // not numbers: 0
        {"1.99999999999999999999999", "1.18446744073709551615", false},  // both at the largest number
        {"0", "0", false},       {"0.0.1", "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.offered) + " over " + c.current);
        EXPECT_EQ(is_newer_version(c.offered, c.current), c.newer);
    }
}

TEST(UpdateVersion, OnlyAPlainVersionCanBecomePartOfAFileName) {
    struct Case { std::string version; bool plain; };
    // Slashes, backslashes and colons are refused because in a Windows path they can lead to
    // another folder or drive. The row with an embedded zero gives its length, 5; read as a plain
    // char pointer it would end at "1.5" and pass.
    const Case cases[] = {
        {"1.5", true}, {"10.0.2-rc1", true}, {"2", true},
        {"", false}, {"v1.5", false}, {".1", false}, {"1..5", false}, {"1.5/../../x", false},
        {"1.5\\..\\x", false}, {"C:1", false}, {"1:5", false}, {"1.5 ", false}, {"1.5\n", false},
        {std::string("1.5\0x", 5), false}, {"1.5é", false}, {"1_5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(is_plain_version(c.version), c.plain);
    }
}

TEST(UpdateAddress, IsHttpsOrPlainHttpToThisMachineOnly) {
    struct Case { const char* url; bool allowed; };
    const Case cases[] = {
        {"https://example.com/updates/windows/version.json", true},
        {"http://127.0.0.1:8080/feed.json", true},
        {"http://localhost:1/x", true},
        {"http://LOCALHOST/x", true},
        {"http://[::1]:80/x", true},
        {"http://127.0.0.1", true},
        {"http://example.com/feed.json", false},
        {"http://127.0.0.1.example.com/x", false},
        {"http://127.0.0.1@example.com/x", false},
        {"http://localhost:80@example.com/x", false},
        {"http://127.0.0.2/x", false},
        {"http://127.0.0.1:x/", false},
        {"ftp://127.0.0.1/x", false},
        {"HTTPS://example.com/x", false},
        {"https://", false},
        {"file:///C:/x.exe", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(is_allowed_update_address(c.url), c.allowed);
    }
}

// Has every member the parser reads, and one unknown member that it must ignore.
const char* kGoodFeed = R"({"version": "1.5", "url": "https://example.com/Brimlet.exe", "signature": "c2ln",
  "notes": "Faster", "released": 1767139200, "changes": [{"version": "1.5", "items": [{"text": "x"}]}],
  "rollbackFrom": ["1.6"], "extra": {"ignored": true}})";

TEST(UpdateFeed, ReadsEveryMemberOfAFeed) {
    auto feed = parse_feed(kGoodFeed);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->version, "1.5");
    EXPECT_EQ(feed->url, "https://example.com/Brimlet.exe");
    EXPECT_EQ(feed->signature, "c2ln");
    EXPECT_EQ(feed->notes, "Faster");
    EXPECT_EQ(feed->released, 1767139200);
    // The changes are kept as JSON text, written out again without the spaces they arrived with.
    EXPECT_EQ(feed->changes_json, R"([{"version":"1.5","items":[{"text":"x"}]}])");
    EXPECT_EQ(feed->rollbackFrom, (std::vector<std::string>{"1.6"}));

    // A null in an optional member counts as absent. The changes are the exception in form: they
    // become the text "null", so that the field holds valid JSON either way.
    auto minimal = parse_feed(R"({"version": "1.5", "url": "https://e.com/b.exe", "signature": "",
                                  "notes": null, "released": null, "changes": null, "rollbackFrom": null})");
    ASSERT_TRUE(minimal);
    EXPECT_EQ(minimal->notes, std::nullopt);
    EXPECT_EQ(minimal->released, std::nullopt);
    EXPECT_EQ(minimal->changes_json, "null");
    EXPECT_EQ(minimal->rollbackFrom, std::nullopt);
}

TEST(UpdateFeed, RefusesMissingMembersWrongTypesAndHostileVersionsOrAddresses) {
    // The first rows are not JSON objects; the others are objects with a single defect each.
    // Version, url and signature are required strings, and released must be a whole number, so
    // both 1.5 and a quoted number are refused. Inside the raw literals "\\" is JSON's escape for
    // one backslash.
    const char* feeds[] = {
        "", "[]", "\"1.5\"", "{", R"({"version": "1.5", "url": "https://e.com/b.exe"})",
        R"({"url": "https://e.com/b.exe", "signature": "c2ln"})",
        R"({"version": "1.5", "signature": "c2ln"})",
        R"({"version": 1.5, "url": "https://e.com/b.exe", "signature": "c2ln"})",
        R"({"version": "1.5", "url": ["https://e.com/b.exe"], "signature": "c2ln"})",
        R"({"version": "1.5", "url": "https://e.com/b.exe", "signature": null})",
        R"({"version": "1.5", "url": "https://e.com/b.exe", "signature": "c2ln", "notes": 3})",
        R"({"version": "1.5", "url": "https://e.com/b.exe", "signature": "c2ln", "released": "1767139200"})",
        R"({"version": "1.5", "url": "https://e.com/b.exe", "signature": "c2ln", "released": 1.5})",
        R"({"version": "1.5", "url": "https://e.com/b.exe", "signature": "c2ln", "rollbackFrom": "1.6"})",
        R"({"version": "1.5", "url": "https://e.com/b.exe", "signature": "c2ln", "rollbackFrom": [1.6]})",
        R"({"version": "..\\..\\Startup\\evil", "url": "https://e.com/b.exe", "signature": "c2ln"})",
        R"({"version": "1.5\\x", "url": "https://e.com/b.exe", "signature": "c2ln"})",
        R"({"version": "C:\\x", "url": "https://e.com/b.exe", "signature": "c2ln"})",
        R"({"version": "1.5\u0007", "url": "https://e.com/b.exe", "signature": "c2ln"})",
        R"({"version": "1.5", "url": "http://e.com/b.exe", "signature": "c2ln"})",
        "{\"version\": \"1.5\", \"url\": \"https://e.com/b.exe\", \"signature\": \"\xff\"}",  // not UTF-8
    };
    for (const char* body : feeds) {
        SCOPED_TRACE(body);
        EXPECT_EQ(parse_feed(body), std::nullopt);
    }
}

TEST(UpdateFeed, RefusesChangesNestedDeeperThanAnyChangeList) {
    // Builds a feed that is well formed at any depth, so nesting is the only reason to refuse it:
    // 32 lists inside one another are the most it may have.
    auto feed_with_depth = [](int depth) {
        return std::string(R"({"version": "1.5", "url": "https://e.com/b.exe", "signature": "", "changes": )") +
               std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    EXPECT_TRUE(parse_feed(feed_with_depth(32)));
    EXPECT_FALSE(parse_feed(feed_with_depth(33)));
    EXPECT_FALSE(parse_feed(feed_with_depth(100000)));  // read without recursion, refused
}

TEST(UpdateFeed, IsWorthInstallingWhenNewerOrWhenItRollsBackThisVersion) {
    // Offers 1.3, so to a program at 1.4 only rollbackFrom can make it worth installing.
    Feed feed{"1.3", "https://e.com/b.exe", "", std::nullopt, std::nullopt, "null", std::vector<std::string>{"1.4"}};
    EXPECT_TRUE(worth_installing(feed, "1.4"));
    EXPECT_FALSE(worth_installing(feed, "1.4.0")) << "rollbackFrom names versions exactly";
    EXPECT_FALSE(worth_installing(feed, "1.5"));
    // Without the list only the comparison is left: 1.3 is older than 1.4 but newer than 1.2.9.
    feed.rollbackFrom.reset();
    EXPECT_FALSE(worth_installing(feed, "1.4"));
    EXPECT_TRUE(worth_installing(feed, "1.2.9"));
}

TEST(Base64, DecodesStandardBase64StrictlyWithPadding) {
    struct Case { std::string text; std::optional<std::string> bytes; };
    // Each byte string has one accepted spelling. "Zg==" gives 12 bits for one byte, and the four
    // spare bits must be zero; "h" is 33 where "g" is 32, so "Zh==" sets a spare bit and is
    // refused. "Zm9=" fails the same way with two spare bits. The "-" and "_" belong to the URL
    // alphabet.
    const Case cases[] = {
        {"", ""}, {"Zg==", "f"}, {"Zm8=", "fo"}, {"Zm9v", "foo"}, {"Zm9vYmFy", "foobar"},
        {"+/+/", std::string("\xfb\xff\xbf", 3)},
        {"Zg", std::nullopt}, {"Zg=", std::nullopt}, {"Z===", std::nullopt}, {"Zg==Zg==", std::nullopt},
        {"Zm9v\n", std::nullopt}, {"Zm 9", std::nullopt}, {"-_-_", std::nullopt}, {"Zh==", std::nullopt},
        {"Zm9=", std::nullopt}, {"=Zm9", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decode_base64(c.text), c.bytes);
    }
}

}  // namespace
}  // namespace brimlet
