// The command line as the system splits it, then read for switches: what Brimlet.exe does with
// GetCommandLineW.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/command_line_win32.h"
#include "support/activation_cases.h"
#include "text/utf16.h"

namespace brimlet {
namespace {

TEST(CommandLineSplit, QuotesGroupAndBackslashesEscapeOnlyBeforeAQuote) {
    struct Case {
        std::wstring command_line;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {LR"("C:\Program Files\Brimlet\Brimlet.exe" --login)", {R"(C:\Program Files\Brimlet\Brimlet.exe)", "--login"}},
        {LR"(Brimlet.exe "brimlet://open a" x)", {"Brimlet.exe", "brimlet://open a", "x"}},
        {LR"(Brimlet.exe a\b\c)", {"Brimlet.exe", R"(a\b\c)"}},
        // 2n backslashes and a quote: n backslashes, the quote groups.
        {LR"(Brimlet.exe "a\\" --login)", {"Brimlet.exe", R"(a\)", "--login"}},
        // 2n+1 backslashes and a quote: n backslashes and a literal quote.
        {LR"(Brimlet.exe a\\\"b)", {"Brimlet.exe", R"(a\"b)"}},
        {LR"(Brimlet.exe --lo"gin")", {"Brimlet.exe", "--login"}},
        {LR"(Brimlet.exe "--login ")", {"Brimlet.exe", "--login "}},
        // The program path is taken up to the next space, its backslashes as they are.
        {LR"(C:\dir\Brimlet.exe)", {R"(C:\dir\Brimlet.exe)"}},
        {L"Brimlet.exe \t  --updated   ", {"Brimlet.exe", "--updated"}},
        {L"Brimlet.exe \"Büro ✓\"", {"Brimlet.exe", "Büro ✓"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(split_command_line(c.command_line), c.arguments);
    }
}

TEST(CommandLineSplit, SwitchesAreReadFromTheSplitArguments) {
    StartupArguments quoted = read_startup_arguments(split_command_line(LR"(Brimlet.exe "--login" "BRIMLET:x y")"));
    EXPECT_TRUE(quoted.login);
    EXPECT_EQ(quoted.activation_url, "BRIMLET:x y");
    // The program path is examined too.
    EXPECT_EQ(read_startup_arguments(split_command_line(L"brimlet:open")).activation_url, "brimlet:open");
    EXPECT_TRUE(read_startup_arguments(split_command_line(L"--uninstall")).uninstall);
    EXPECT_FALSE(read_startup_arguments(split_command_line(L"Brimlet.exe --Login")).quiet_start());
}

// The shell's line for an address full of switches really splits into those switches; read as
// a whole start it is the address alone.
TEST(CommandLineSplit, TheShellsLineForAnAddressSplitsIntoItsSwitchesButReadsAsTheAddressAlone) {
    const std::string exe = R"(C:\Users\a\AppData\Local\Programs\Brimlet\Brimlet.exe)";
    for (const auto& c : testing::hostile_activations()) {
        SCOPED_TRACE(c.address);
        const std::string line = testing::shell_command_for("\"" + exe + "\" \"%1\"", c.address);
        std::vector<std::string> expected{exe};
        expected.insert(expected.end(), c.split.begin(), c.split.end());
        const std::vector<std::string> split = split_command_line(to_wide(line));
        EXPECT_EQ(split, expected);
        StartupArguments start = read_startup_command(line, split);
        EXPECT_EQ(start.activation_url, c.address);
        EXPECT_FALSE(start.uninstall || start.login || start.updated || start.updated_shown);
        EXPECT_TRUE(start.switch_arguments.empty());
    }
}

}  // namespace
}  // namespace brimlet
