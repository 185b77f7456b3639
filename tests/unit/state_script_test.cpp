/*
 * Checks that a state document survives being wrapped in a script for the page: it is quoted as a
 * JavaScript string, handed to JSON.parse and recovered unchanged by a test helper.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/state_script.h"
#include "web/page_scripts.h"
#include "web/page_view.h"

namespace brimlet {
namespace {

std::string state_script(const std::string& document) { return main_page_script(state_message(document)); }

TEST(StateScript, QuotesTheDocumentForJsonParse) {
    // The document's own escapes are escaped once more, so \" in the JSON becomes \\\" in the
    // script.
    EXPECT_EQ(state_script(R"({"a":"C:\\x \"q\""})"),
              R"(brimletReceive({type: 'state', state: JSON.parse("{\"a\":\"C:\\\\x \\\"q\\\"\"}")}))");
}

TEST(StateScript, CarriesAnyDocumentByteForByteAndCannotEndTheStringEarly) {
    // Kept as an array so that sizeof counts past the NUL inside; the 1 subtracted below removes
    // only the terminator.
    static constexpr char kControls[] = "raw controls \x01\t\n\r\x1f and a NUL \0 inside";
    const std::string documents[] = {
        "",
        R"({"layouts":[],"suggestedName":"Office"})",
        R"({"title":"\"), alert(1), (\""})",
        "\"), alert(1), (\"",
        "ends in a backslash \\",
        "</script><script>alert(1)</script>",
        std::string(kControls, sizeof kControls - 1),
        "\u2028 and \u2029, caf\u00e9, \U0001F600",
    };
    for (const std::string& document : documents) {
        const std::string script = state_script(document);
        EXPECT_TRUE(is_state_script(script)) << script;
        EXPECT_EQ(testing::document_of_state_script(script), document) << script;
    }
}

}  // namespace
}  // namespace brimlet
