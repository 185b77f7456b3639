#include <gtest/gtest.h>

#include "app/command_line.h"

namespace brimlet {
namespace {

struct FlagCase {
    std::vector<std::string> arguments;
    bool uninstall, quiet, just_updated;
    std::optional<std::string> url;
};

TEST(StartupArguments, SwitchesAreWholeCaseSensitiveArgumentsAndTheFirstUrlIsKeptAsWritten) {
    const std::string exe = "C:\\Users\\a\\AppData\\Local\\Brimlet\\Brimlet.exe";
    const FlagCase cases[] = {
        {{exe}, false, false, false, std::nullopt},
        {{exe, "--login"}, false, true, false, std::nullopt},
        {{exe, "--updated"}, false, true, true, std::nullopt},
        // The old window was showing: updated, but not quiet.
        {{exe, "--updated-shown"}, false, false, true, std::nullopt},
        {{exe, "--uninstall", "--login"}, true, true, false, std::nullopt},
        // Compared whole and by case: none of these is a switch.
        {{exe, "--Login", "--login=1", "-login", "--UNINSTALL", "--updated "}, false, false, false, std::nullopt},
        // The prefix ignores case; the address keeps it; only the first counts.
        {{exe, "BRIMLET:x", "brimlet:second"}, false, false, false, "BRIMLET:x"},
        {{exe, "brimlet:"}, false, false, false, "brimlet:"},
        {{exe, "brimlet", "xbrimlet:y", " brimlet:z"}, false, false, false, std::nullopt},
        {{exe, "--login", "brimlet://open?x=1"}, false, true, false, "brimlet://open?x=1"},
        // The program path is an argument like the others.
        {{"--uninstall"}, true, false, false, std::nullopt},
        {{"Brimlet:from-the-path"}, false, false, false, "Brimlet:from-the-path"},
        {{}, false, false, false, std::nullopt},
    };
    for (const FlagCase& c : cases) {
        std::string shown;
        for (const auto& a : c.arguments) shown += "[" + a + "]";
        SCOPED_TRACE(shown);
        StartupArguments a = read_startup_arguments(c.arguments);
        EXPECT_EQ(a.uninstall, c.uninstall);
        EXPECT_EQ(a.quiet_start(), c.quiet);
        EXPECT_EQ(a.just_updated(), c.just_updated);
        EXPECT_EQ(a.wait_for_old_instance(), c.just_updated);
        EXPECT_EQ(a.activation_url, c.url);
    }
}

}  // namespace
}  // namespace brimlet
