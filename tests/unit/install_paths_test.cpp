/*
 * Checks the text rules that installing and uninstalling rest on: where the program goes, when two
 * paths mean the same file, which folder may be deleted through cmd, and how arguments are quoted.
 * The functions take plain strings and touch no disk, so each test is a table of inputs and
 * results. The removal check builds on install_paths, since it judges a folder together with the
 * base it came from.
 */
#include <gtest/gtest.h>

#include "system/command_line_text.h"
#include "system/install_paths.h"

namespace brimlet {
namespace {

TEST(InstallPaths, ComeFromLocalAppDataAndAppData) {
    // One variable ends in a backslash and the other does not; both must be joined with exactly
    // one.
    InstallPaths paths = install_paths("C:\\Users\\Ann\\AppData\\Local", "C:\\Users\\Ann\\AppData\\Roaming\\");
    EXPECT_EQ(paths.install_folder, "C:\\Users\\Ann\\AppData\\Local\\Programs\\Brimlet");
    EXPECT_EQ(paths.installed_exe, "C:\\Users\\Ann\\AppData\\Local\\Programs\\Brimlet\\Brimlet.exe");
    EXPECT_EQ(paths.shortcut, "C:\\Users\\Ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Brimlet.lnk");
}

TEST(InstallPaths, AnUnsetVariableLeavesTheRestRelative) {
    // An empty variable is treated like an unset one.
    for (const std::optional<std::string>& unset : {std::optional<std::string>(), std::optional<std::string>("")}) {
        InstallPaths paths = install_paths(unset, unset);
        EXPECT_EQ(paths.installed_exe, "Programs\\Brimlet\\Brimlet.exe");
        EXPECT_EQ(paths.shortcut, "Microsoft\\Windows\\Start Menu\\Programs\\Brimlet.lnk");
        // Callers rely on this test to refuse such paths, because install_paths itself reports no
        // error.
        EXPECT_FALSE(is_absolute_windows_path(paths.install_folder));
    }
}

TEST(SameWindowsPath, ComparesComponentsIgnoringCaseAndSlashes) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // A doubled separator inside a path counts as one, but two at the start name a network share,
    // so the last pair differs. Whole components are compared: Ann is not Anne, and a longer path
    // is not the same as its beginning.
    const Case cases[] = {
        {"C:\\Users\\Ann\\Brimlet.exe", "C:\\Users\\Ann\\Brimlet.exe", true},
        {"C:\\Users\\Ann\\Brimlet.exe", "c:\\users\\ANN\\brimlet.EXE", true},
        {"C:\\Users\\Ann\\Brimlet.exe", "C:/Users/Ann/Brimlet.exe", true},
        {"C:\\Users\\\\Ann\\Brimlet.exe", "C:\\Users\\Ann\\Brimlet.exe", true},
        {"C:\\Users\\Zo\xC3\xAB\\Brimlet.exe", "C:\\USERS\\ZO\xC3\x8B\\Brimlet.exe", true},  // ë and Ë
        {"C:\\Users\\Ann\\Brimlet.exe", "C:\\Users\\Ann\\Downloads\\Brimlet.exe", false},
        {"C:\\Users\\Ann\\Brimlet.exe", "D:\\Users\\Ann\\Brimlet.exe", false},
        {"C:\\Users\\Ann\\Brimlet.exe", "C:\\Users\\Anne\\Brimlet.exe", false},
        {"C:\\Users\\Ann\\Brimlet.exe", "C:\\Users\\Ann\\Brimlet.exe.bak", false},
        {"Programs\\Brimlet\\Brimlet.exe", "\\\\Programs\\Brimlet\\Brimlet.exe", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(same_windows_path(c.a, c.b), c.same) << c.a << " | " << c.b;
        // Swapping the two sides must not change the answer.
        EXPECT_EQ(same_windows_path(c.b, c.a), c.same) << c.b << " | " << c.a;
    }
}

TEST(InstallFolderRemoval, OnlyAPlainFolderInsideLocalAppDataMayBeDeleted) {
    struct Case {
        std::optional<std::string> local_app_data;
        bool removable;
    };
    // The folder ends up between quotes on a cmd command line. That is why a percent sign or a
    // quote in it is refused while an ampersand is not, and why .. is refused: it could lead out
    // of the folder that was meant.
    const Case cases[] = {
        {"C:\\Users\\Ann\\AppData\\Local", true},
        {"C:\\Users\\O'Brien & Co (x)\\AppData\\Local", true},   // cmd keeps these between quotes
        {"\\\\server\\home\\ann\\Local", true},
        {std::nullopt, false},                                    // Programs\Brimlet: relative
        {"", false},
        {"AppData\\Local", false},
        {"C:AppData\\Local", false},                              // relative to the drive's folder
        {"C:\\Users\\100%cotton\\AppData\\Local", false},         // %cotton...% could be expanded
        {"C:\\Users\\%USERNAME%\\AppData\\Local", false},
        {"C:\\Users\\Ann\\AppData\\Local\" & rd /s /q \"C:\\", false},  // a quote ends the argument
        {"C:\\Users\\Ann\\AppData\\Local\\..\\..", false},
    };
    for (const Case& c : cases) {
        InstallPaths paths = install_paths(c.local_app_data, "C:\\Roaming");
        // The function returns the reason for a refusal, so an empty result means the folder may
        // go.
        EXPECT_EQ(!install_folder_removal_refusal(paths), c.removable) << c.local_app_data.value_or("(unset)");
    }
    InstallPaths elsewhere = install_paths("C:\\Users\\Ann\\AppData\\Local", "C:\\Roaming");
    // The base variable is fine here; the folder was changed afterwards and no longer lies below
    // it.
    elsewhere.install_folder = "C:\\Users\\Ann\\Documents\\Brimlet";
    EXPECT_TRUE(install_folder_removal_refusal(elsewhere));
    elsewhere.install_folder = "C:\\Users\\Ann\\AppData\\Local";  // the base itself is not inside it
    EXPECT_TRUE(install_folder_removal_refusal(elsewhere));
}

TEST(CommandLineText, QuotesOnlyWhatTheSystemWouldSplitOrUnescape) {
    struct Case {
        std::string argument;
        std::string quoted;
    };
    const Case cases[] = {
        {"--login", "--login"},
        {"brimlet://open?x=1", "brimlet://open?x=1"},
        {"", "\"\""},
        {"two words", "\"two words\""},
        {"tab\there", "\"tab\there\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\a b\\", "\"C:\\a b\\\\\""},          // a trailing backslash before the closing quote
        {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},          // two backslashes then a quote
        {"C:\\no\\spaces\\", "C:\\no\\spaces\\"},  // backslashes are literal unquoted
    };
    for (const Case& c : cases) EXPECT_EQ(quoted_argument(c.argument), c.quoted) << c.argument;
    // Each argument is quoted by itself and a single space goes between them.
    EXPECT_EQ(joined_arguments({"--login", "brimlet:x y"}), "--login \"brimlet:x y\"");
    EXPECT_EQ(joined_arguments({}), "");
}

}  // namespace
}  // namespace brimlet
