/*
 * Checks how the name of the page bridge file is picked from the command line and an optional
 * variable, using one table of inputs and expected results.
 */
#include <gtest/gtest.h>

#include "web/page_bridge_request.h"

namespace brimlet {
namespace {

TEST(PageBridgeRequest, TheSwitchWinsOverTheVariableAndAnEmptyNameAsksForNothing) {
    using Args = std::vector<std::string>;
    struct Case { Args arguments; std::optional<std::string> variable; std::optional<std::string> file; };
    // An empty switch value falls back to the variable, and an empty variable counts as unset. The
    // first of two switches wins. The switch needs its equals sign and its exact letter case.
    const Case cases[] = {
        {{"C:\\B\\Brimlet.exe"}, std::nullopt, std::nullopt},
        {{"C:\\B\\Brimlet.exe"}, "", std::nullopt},
        {{"C:\\B\\Brimlet.exe"}, "Z:\\tmp\\bridge.txt", "Z:\\tmp\\bridge.txt"},
        {{"C:\\B\\Brimlet.exe", "--page-bridge=C:\\a b\\x.txt"}, "Z:\\v.txt", "C:\\a b\\x.txt"},
        {{"C:\\B\\Brimlet.exe", "--page-bridge="}, "Z:\\v.txt", "Z:\\v.txt"},
        {{"C:\\B\\Brimlet.exe", "--page-bridge"}, std::nullopt, std::nullopt},
        {{"C:\\B\\Brimlet.exe", "--Page-Bridge=x"}, std::nullopt, std::nullopt},
        {{"C:\\B\\Brimlet.exe", "--login", "--page-bridge=first", "--page-bridge=second"}, std::nullopt, "first"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page_bridge_file(c.arguments, c.variable), c.file) << c.arguments.back();
}

}  // namespace
}  // namespace brimlet
