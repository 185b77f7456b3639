// The command line as the system splits it, then read for switches: what Brimlet.exe does with
// GetCommandLineW.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/command_line_win32.h"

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
        SCOPED_TRACE(testing::PrintToString(c.arguments));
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

}  // namespace
}  // namespace brimlet
