// The file, shortcut and process operations of installing and removing, on Wine's real file
// system and processes.
#include <gtest/gtest.h>

#include "user_process.h"

#include <windows.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/temp_dir.h"
#include "system/command_line_text.h"
#include "system/files_win32.h"
#include "system/processes_win32.h"
#include "system/uninstall.h"
#include "shortcut_reader.h"
#include "system_programs.h"
#include "text/utf16.h"

namespace brimlet {
namespace {

using testing::TempDir;

// Non-ASCII paths need the wide file API.
void write_file(const std::string& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of this statement, so the bytes are flushed and
    // the file closed before a test copies, measures or starts anything from it.
    std::ofstream(std::filesystem::path(to_wide(path)), std::ios::binary) << bytes;
}
std::string read_file(const std::string& path) {
    // Binary mode keeps line ends as they are, so a test can compare "\r\n" exactly. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(std::filesystem::path(to_wide(path)), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool folder_exists(const std::string& path) {
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first
    // comparison a missing path would count as a folder.
    DWORD attributes = GetFileAttributesW(to_wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(Win32Files, MakesNestedFoldersCopiesOverAndMeasuresFiles) {
    TempDir dir;
    Win32Files files;
    // The two escaped bytes are UTF-8 for one non-ASCII letter. Together with the apostrophe and
    // the space they show that the path survives the conversion to UTF-16.
    const std::string folder = dir.path() + "\\O'Brien Zo\xC3\xAB\\Programs\\Brimlet";
    EXPECT_EQ(files.create_directories(folder), 0u);
    EXPECT_TRUE(folder_exists(folder));
    EXPECT_EQ(files.create_directories(folder), 0u);  // existing is fine

    const std::string source = dir.file("source.exe");
    write_file(source, std::string(4097, 's'));
    const std::string target = folder + "\\Brimlet.exe";
    // The target starts with three other bytes, so the comparison after the copy passes only if
    // the old content was replaced as a whole.
    write_file(target, "old");
    EXPECT_EQ(files.copy_file(source, target), 0u);
    EXPECT_EQ(read_file(target), std::string(4097, 's'));
    EXPECT_EQ(files.file_size(target), 4097u);
    // A folder has attributes but no file size, so the result must be empty rather than 0.
    EXPECT_FALSE(files.file_size(folder));
    // The error constants are signed longs; the cast gives both sides of the comparison the same
    // unsigned type.
    EXPECT_EQ(files.copy_file(dir.file("absent.exe"), target), DWORD(ERROR_FILE_NOT_FOUND));

    // A file where the folder should be is no success.
    const std::string blocked = dir.file("blocked");
    write_file(blocked, "x");
    EXPECT_NE(files.create_directories(blocked), 0u);

    EXPECT_EQ(files.delete_file(target), 0u);
    EXPECT_FALSE(files.exists(target));
    // Deleting a second time must report the missing file, not count it as success.
    EXPECT_EQ(files.delete_file(target), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(Win32Files, WritesAShortcutTheShellReadsBackEvenWithAnApostropheInThePath) {
    TempDir dir;
    Win32Files files;
    const std::string home = dir.path() + "\\Users\\O'Brien";
    // Making the nested folder also makes `home`, which the shortcut itself is written into.
    ASSERT_EQ(files.create_directories(home + "\\Programs"), 0u);
    ShellShortcut wanted{home + "\\Brimlet.lnk", home + "\\Programs\\Brimlet.exe", home + "\\Programs",
                         home + "\\Programs\\Brimlet.exe", 0, "Brimlet"};
    write_file(wanted.target, "exe");
    EXPECT_EQ(files.write_shortcut(wanted), 0u);
    auto read = testing::read_shortcut(wanted.path);
    ASSERT_TRUE(read);
    // Compares the shortcut as a whole, so a field that is dropped or altered on the way through
    // the shell fails here.
    EXPECT_EQ(*read, wanted);

    // Written again over the old one.
    wanted.description = "Brimlet again";
    EXPECT_EQ(files.write_shortcut(wanted), 0u);
    EXPECT_EQ(testing::read_shortcut(wanted.path)->description, "Brimlet again");
}

TEST(Win32Processes, KnowsItsOwnPathAndTheSystemFolder) {
    Win32Processes processes;
    auto self = processes.own_executable_path();
    ASSERT_TRUE(self.ok());
    EXPECT_TRUE(self.value.ends_with("\\brimlet_win_tests.exe")) << self.value;
    wchar_t windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    // The comparison is exact, so the case of "system32" counts as well.
    EXPECT_EQ(processes.system_folder(), from_wide(windows) + "\\system32");
}

TEST(Win32Processes, StartsWithArgumentsTheProgramSplitsBackExactly) {
    TempDir dir;
    Win32Processes processes;
    const std::string out = dir.file("out.txt");
    const std::string cmd = processes.system_folder() + "\\cmd.exe";
    const std::vector<std::string> arguments = {"brimlet:open?a=1&b=2", "two words", "say \"hi\"", "C:\\a b\\"};
    // Through CommandLineToArgvW, the rule the program splits its own arguments by.
    int count = 0;
    // CommandLineToArgvW takes the first word as the program's name, so one is put in front. The
    // count is therefore 4 + 1 = 5, and argument i comes back as split[i + 1].
    std::wstring full = L"Brimlet.exe " + to_wide(joined_arguments(arguments));
    LPWSTR* split = CommandLineToArgvW(full.c_str(), &count);
    ASSERT_TRUE(split);
    ASSERT_EQ(count, 5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(from_wide(split[i + 1]), arguments[i]);
    LocalFree(split);

    // No space stands before the redirection sign, as echo would write it to the file too. The
    // file is read on the next line, so this relies on start returning only after the command has
    // finished.
    EXPECT_EQ(processes.start({cmd, "/c echo started> \"" + out + "\"", true, true}), 0u);
    EXPECT_EQ(read_file(out), "started\r\n");
    EXPECT_EQ(processes.start({dir.file("absent.exe"), "", true, true}), DWORD(ERROR_FILE_NOT_FOUND));
}

// The window fixture, run as a copy named Brimlet.exe in `dir` with these arguments.
std::optional<PROCESS_INFORMATION> start_copy_named_brimlet(const TempDir& dir, const std::wstring& arguments) {
    const std::string copy = dir.file("Brimlet.exe");
    if (!CopyFileW(to_wide(BRIMLET_WINDOW_FIXTURE_EXE).c_str(), to_wide(copy).c_str(), FALSE)) return std::nullopt;
    // The path is quoted because the temporary folder's name may hold spaces. The string must be
    // writable, since CreateProcessW may change the command line in place.
    std::wstring line = L"\"" + to_wide(copy) + L"\" " + arguments + L" --lifetime-ms 30000";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return std::nullopt;
    CloseHandle(info.hThread);
    return info;
}

TEST(Win32Processes, FindsAndEndsOtherCopiesByNameButNeverItself) {
    TempDir dir;
    auto started = start_copy_named_brimlet(dir, L"");
    ASSERT_TRUE(started);
    const PROCESS_INFORMATION info = *started;

    Win32Processes processes;
    // The case differs from the file's name on purpose: the search must ignore it.
    auto ids = processes.processes_named("brimlet.EXE");
    EXPECT_NE(std::find(ids.begin(), ids.end(), info.dwProcessId), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), GetCurrentProcessId()), ids.end());

    stop_other_copies(processes);
    // A wait of 0 ms only looks at the state, so the copy must already have ended when
    // stop_other_copies returned.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_OBJECT_0) << "the copy still runs";
    CloseHandle(info.hProcess);
}

// A copy with a message window is asked to quit first; one that closes the window but goes on
// running is ended outright once the wait is over.
TEST(Win32Processes, ACopyThatDoesNotQuitWhenAskedIsEndedAfterTheWait) {
    TempDir dir;
    auto started = start_copy_named_brimlet(dir, L"--window \"title=Stand-in;class=BrimletMessages\"");
    ASSERT_TRUE(started);
    const PROCESS_INFORMATION info = *started;
    // The window appears some time after the process starts. This polls for at most 200 x 50 ms =
    // 10 s; asking earlier would find no window to send the request to.
    for (int i = 0; i < 200 && !testing::has_window_of_class(info.dwProcessId, "BrimletMessages"); ++i) Sleep(50);
    ASSERT_TRUE(testing::has_window_of_class(info.dwProcessId, "BrimletMessages"));

    Win32Processes processes;
    const ULONGLONG asked = GetTickCount64();
    stop_other_copies(processes);
    const ULONGLONG waited = GetTickCount64() - asked;
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_OBJECT_0) << "the copy still runs";
    EXPECT_FALSE(testing::has_window_of_class(info.dwProcessId, "BrimletMessages")) << "it was not asked";
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    EXPECT_EQ(code, 1u) << "ended outright";
    // The lower bound shows that the copy was given its time to quit before being ended. The 100
    // ms allow for the coarse steps of the tick count.
    EXPECT_GE(waited, kPoliteQuitWaitMs - 100);
    CloseHandle(info.hProcess);
}

TEST(Win32Processes, TheDelayedRemovalDeletesAFolderWithQuotesSpacesAndAmpersandsTwoSecondsLater) {
    TempDir dir;
    ASSERT_TRUE(testing::provide_timeout_program());
    Win32Files files;
    Win32Processes processes;
    // The name is full of characters cmd.exe treats specially. An ampersand outside quotes, for
    // one, would end the command in the middle of the path.
    const std::string folder = dir.path() + "\\O'Brien & Co (x) !a!\\Programs\\Brimlet";
    // A neighbour under the same parent, to show that the removal takes the named folder and
    // nothing beside it.
    const std::string sibling = dir.path() + "\\O'Brien & Co (x) !a!\\Programs\\Other";
    // With a subfolder and a file inside, the removal has to be recursive; a plain directory
    // delete fails on a folder that is not empty.
    ASSERT_EQ(files.create_directories(folder + "\\sub"), 0u);
    ASSERT_EQ(files.create_directories(sibling), 0u);
    write_file(folder + "\\Brimlet.exe", "exe");
    // Taken before the start, so the measured time includes the whole delay.
    auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(processes.start({processes.system_folder() + "\\cmd.exe",
                               delayed_folder_removal_arguments(folder), true, false}),
              0u);
    // Holds only if start returns while the command is still waiting.
    EXPECT_TRUE(folder_exists(folder));  // not at once
    // Polls every 100 ms and gives up after 10 s, so a removal that never happens fails the test
    // instead of hanging it.
    while (folder_exists(folder) && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(folder_exists(folder));
    // Two seconds less 100 ms of tolerance for timer differences.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1900));
    EXPECT_TRUE(folder_exists(sibling));
}

}  // namespace
}  // namespace brimlet
