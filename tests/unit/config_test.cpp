/*
 * Checks the JSON configuration text built into the program and the lookup of single text members.
 * config_text_in takes the text as an argument, which lets the tests try members and malformed
 * texts that the built-in one does not have.
 */
#include <gtest/gtest.h>

#include "system/config.h"

namespace brimlet {
namespace {

TEST(BuiltInConfig, IsCrLfJsonWithTwoSpaceIndentAndTheBuildVersion) {
    std::string_view text = builtin_config_text();
    EXPECT_EQ(text.substr(0, 17), "{\r\n  \"updateURL\":");
    EXPECT_NE(text.find(",\r\n  \"updatePublicKey\": \""), std::string_view::npos);
    EXPECT_NE(text.find(",\r\n  \"version\": \"1.4\"\r\n}"), std::string_view::npos);
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);  // no bare line feed before the first CR LF
    // Looking at the byte before is in range because the text opens with a brace, so no line feed
    // sits at 0.
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
        EXPECT_EQ(text[at - 1], '\r') << "bare line feed at " << at;
    }
    EXPECT_EQ(config_text("version"), "1.4");
    EXPECT_EQ(program_version(), "1.4");
}

TEST(BuiltInConfig, TheFeedIsHttpsAtTheUpdatesPath) {
    auto url = config_text("updateURL");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->rfind("https://", 0), 0u);
    EXPECT_TRUE(url->ends_with("/updates/windows/version.json"));
    EXPECT_EQ(product_web_address().substr(0, 8), "https://");
}

TEST(ConfigText, MissingEmptyAndNonStringMembersAreAbsent) {
    const std::string text =
        "{\r\n  \"updateURL\": \"https://x.example/updates/windows/version.json\",\r\n"
        "  \"updatePublicKey\": \"\",\r\n  \"version\": \"\",\r\n  \"number\": 4,\r\n"
        "  \"nothing\": null\r\n}";
    EXPECT_EQ(config_text_in(text, "updateURL"), "https://x.example/updates/windows/version.json");
    // An empty string counts as absent, and the number 4 is not turned into "4".
    for (const char* key : {"version", "updatePublicKey", "number", "nothing", "absent", ""}) {
        EXPECT_EQ(config_text_in(text, key), std::nullopt) << key;
    }
    EXPECT_EQ(config_text("absent"), std::nullopt);
}

TEST(ConfigText, ATextThatIsNoJsonObjectHasNoKeys) {
    // In order: an empty text, an array, an object without its closing brace, a bare string, and a
    // closed object whose string holds a byte that is not valid UTF-8.
    for (std::string_view text : {"", "[\"version\"]", "{\"version\": \"1.4\"", "\"1.4\"",
                                  "{\"version\": \"1\xFF\"}"}) {
        EXPECT_EQ(config_text_in(text, "version"), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace brimlet
