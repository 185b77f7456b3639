// Brimlet.exe installing itself, registering, starting at login and removing itself, in a
// profile of the test's own (its own LOCALAPPDATA and APPDATA, a user folder with an apostrophe),
// against the real registry and file system of the rig's Wine prefix. One CTest entry that no
// other Brimlet.exe runs beside: the program stops every other copy of itself.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tray_probe.h"
#include "user_process.h"
#include "reg_export.h"
#include "shortcut_reader.h"
#include "support/temp_dir.h"
#include "system/config.h"
#include "system/files_win32.h"
#include "system/processes_win32.h"
#include "system/registrations.h"
#include "system/registry_values.h"
#include "system/registry_win32.h"
#include "system/settings.h"
#include "system/start_at_login.h"
#include "system_programs.h"
#include "text/utf16.h"

#ifndef BRIMLET_EXE
#error "BRIMLET_EXE must name the built Brimlet.exe (tests/win/CMakeLists.txt sets it)"
#endif

namespace brimlet {
namespace {

using namespace std::chrono_literals;
using testing::EnvironmentChanges;
using testing::Started;

// As a .reg file writes a text: backslashes and quotes escaped.
std::string reg_text(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The extra backslash goes in ahead of the character, so C:\A comes out as C:\\A and a
        // quote as \" in the result.
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

// Files and folders both count. A failed query of whatever kind reads as "not there", not just a
// missing path.
bool exists(const std::string& path) { return GetFileAttributesW(to_wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// Polls every 50 ms. The condition runs before the clock is looked at, so it is tried at least
// once, and a condition that itself waits can overrun the limit. Callers also assign to a captured
// variable inside it, which then holds what the last try found.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = 10s) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// What a removal left, for the failure message: each entry with whether it can be opened for
// deleting (and the error if not), then every process running, since one of them may hold it.
std::string left_behind(const std::string& folder) {
    std::string out = "left in the folder:";
    // The folder may be vanishing while it is walked, so errors go into this variable instead of
    // being thrown, and the walk stops at the first one.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(to_wide(folder), error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Asking for DELETE access only tests whether deletion would be allowed; nothing is
        // removed. Sharing everything keeps this open from adding a conflict of its own, and
        // FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened at all.
        HANDLE opened = CreateFileW(it->path().c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        out += "\n  " + from_wide(it->path().wstring()) +
               (opened == INVALID_HANDLE_VALUE ? " (cannot be deleted: error " + std::to_string(GetLastError()) + ")" : "");
        if (opened != INVALID_HANDLE_VALUE) CloseHandle(opened);
    }
    out += "\nrunning:";
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // The first member is the structure's size, which Process32FirstW requires to be filled in
    // beforehand.
    PROCESSENTRY32W entry{sizeof entry};
    for (bool more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        out += " " + from_wide(entry.szExeFile) + "(" + std::to_string(entry.th32ProcessID) + ")";
    CloseHandle(snapshot);
    return out;
}

// The running copies of Brimlet.exe that were started from `exe`.
std::vector<std::uint32_t> copies_of(const std::string& exe) {
    Win32Processes processes;
    std::vector<std::uint32_t> ids;
    // The name alone would also match the downloaded copy, so the full image path decides. It is
    // compared without regard to case, as Windows paths are. A process whose image cannot be read,
    // such as one that has just ended, is skipped.
    for (std::uint32_t id : processes.processes_named("Brimlet.exe")) {
        auto image = testing::process_image(id);
        if (image && _wcsicmp(to_wide(*image).c_str(), to_wide(exe).c_str()) == 0) ids.push_back(id);
    }
    return ids;
}

// A user's profile in a temporary folder; on the way out every Brimlet.exe is stopped and the
// registrations of the current user are deleted.
class SelfInstall : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::provide_timeout_program());
        // The registry is the real one and outlives the temporary folder, so entries from a run
        // that was broken off are cleared before the test as well as after it.
        cleanup();
        Win32Files files;
        ASSERT_EQ(files.create_directories(local), 0u);
        ASSERT_EQ(files.create_directories(roaming + "\\Microsoft\\Windows\\Start Menu\\Programs"), 0u);
        ASSERT_EQ(files.create_directories(downloads), 0u);
        // The tests start this copy or the installed one, not the built file itself, so the
        // program always finds itself in the profile's Downloads or install folder.
        ASSERT_TRUE(CopyFileW(to_wide(BRIMLET_EXE).c_str(), to_wide(downloaded).c_str(), FALSE));
    }
    void TearDown() override { cleanup(); }

    // Copies are stopped first, so that none is left running to write a registration back after it
    // is deleted. Results are ignored because on a fresh profile there is nothing to delete.
    void cleanup() {
        Win32Processes processes;
        stop_other_copies(processes);  // this process is not named Brimlet.exe: every copy ends
        Win32Registry registry;
        registry.delete_tree(kUrlSchemeKey);
        registry.delete_tree(kUninstallKey);
        set_start_at_login(registry, paths, false);
    }

    // Starts a program with this profile's LOCALAPPDATA and APPDATA and does not wait for it. The
    // caller closes the handle with close_process.
    std::optional<Started> start(const std::string& exe, const std::string& arguments) {
        return testing::start_program(exe, arguments, environment);
    }

    // Runs the downloaded copy until it has handed over; returns the installed copy's id.
    std::uint32_t install(const std::string& arguments) {
        // The checks in here are EXPECT, since ASSERT needs a function returning void. Failure is
        // therefore reported as id 0, which callers must test before using the id.
        auto copy = start(downloaded, arguments);
        EXPECT_TRUE(copy);
        if (!copy) return 0;
        auto exit_code = testing::wait_for_exit(*copy, 30000);
        testing::close_process(*copy);
        EXPECT_EQ(exit_code, 0u) << "the downloaded copy did not end after installing";
        std::vector<std::uint32_t> running;
        // Waits for exactly one copy: there is none until the installed one has started, and there
        // are two while an older one is still ending. The assignment leaves the last listing in
        // `running` for the return below.
        EXPECT_TRUE(eventually([&] { return (running = copies_of(paths.installed_exe)).size() == 1; }))
            << "the installed copy is not running";
        return running.empty() ? 0 : running[0];
    }

    // Started and past start-up: its tray icon's window (made last) is there, and no message box.
    static bool runs_normally(std::uint32_t id) {
        // #32770 is the system's window class for dialogs, message boxes included. That second
        // look is taken once, without waiting, so it must come after the tray window has appeared.
        return eventually([&] { return testing::has_window_of_class(id, "BrimletTray"); }) &&
               !testing::has_window_of_class(id, "#32770");
    }

    // Members are initialised in the order they are declared, and each path is built from the ones
    // above it, so this order must stay. The folder is also destroyed last, after TearDown has
    // stopped the programs running from it.
    testing::TempDir dir;
    const std::string user = dir.path() + "\\Users\\O'Brien";
    const std::string local = user + "\\AppData\\Local";
    const std::string roaming = user + "\\AppData\\Roaming";
    const std::string downloads = user + "\\Downloads";
    const std::string downloaded = downloads + "\\Brimlet.exe";
    // Worked out from the same two folders that the started programs receive through
    // `environment`, so test and program should arrive at the same places.
    const InstallPaths paths = install_paths(local, roaming);
    // Not const, because one test takes LOCALAPPDATA out before it starts the program.
    EnvironmentChanges environment{{"LOCALAPPDATA", local}, {"APPDATA", roaming}};
};

TEST_F(SelfInstall, ACopyStartedElsewhereInstallsRegistersAndStartsTheInstalledCopyWithItsArguments) {
    // The second argument holds a space inside quotes, so it would arrive changed or split if the
    // hand-over rebuilt the command line carelessly.
    const std::string arguments = "--login \"brimlet:open it\"";
    std::uint32_t installed = install(arguments);
    ASSERT_NE(installed, 0u);

    // The installed copy got the very arguments, and did not install again.
    EXPECT_EQ(testing::process_command_line(installed), "\"" + paths.installed_exe + "\" " + arguments);
    EXPECT_TRUE(runs_normally(installed));
    EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(to_wide(paths.installed_exe))),
              std::filesystem::file_size(std::filesystem::path(to_wide(BRIMLET_EXE))));

    // The surrounding quotes are escaped too, giving \"C:\\...\\Brimlet.exe\", so this can be
    // placed inside the quoted values expected below.
    const std::string exe = reg_text("\"" + paths.installed_exe + "\"");
    auto scheme = testing::reg_export("HKEY_CURRENT_USER\\Software\\Classes\\brimlet");
    ASSERT_TRUE(scheme);
    // Each search text begins with the end of a key's header line, which ties the value to its
    // key; @ is the key's default value.
    EXPECT_NE(scheme->find("brimlet]\n@=\"URL:Brimlet\"\n\"URL Protocol\"=\"\"\n"), std::string::npos) << *scheme;
    EXPECT_NE(scheme->find("DefaultIcon]\n@=\"" + exe + ",0\"\n"), std::string::npos) << *scheme;
    // Unescaped, the command is the quoted program path followed by "%1". The shell puts the
    // opened address in place of %1, and the quotes keep it one argument.
    EXPECT_NE(scheme->find("command]\n@=\"" + exe + " \\\"%1\\\"\"\n"), std::string::npos) << *scheme;

    auto entry = testing::reg_export("HKEY_CURRENT_USER\\" + std::string(kUninstallKey));
    ASSERT_TRUE(entry);
    auto size = std::filesystem::file_size(std::filesystem::path(to_wide(paths.installed_exe)));
    char size_kib[16];
    // Whole KiB, rounded down, as the eight hex digits a .reg file uses for a dword: 3,000,000
    // bytes give 2929, written 00000b71.
    snprintf(size_kib, sizeof size_kib, "%08lx", static_cast<unsigned long>(size / 1024));
    for (const std::string& line : std::vector<std::string>{
             "\"DisplayName\"=\"Brimlet\"",
             "\"DisplayVersion\"=\"" + config_text("version").value_or("") + "\"",
             "\"Publisher\"=\"Brimlet\"",
             "\"DisplayIcon\"=\"" + exe + ",0\"",
             "\"InstallLocation\"=\"" + reg_text(paths.install_folder) + "\"",
             "\"URLInfoAbout\"=\"" + std::string(product_web_address()) + "\"",
             "\"UninstallString\"=\"" + exe + " --uninstall\"",
             "\"NoModify\"=dword:00000001",
             "\"NoRepair\"=dword:00000001",
             "\"EstimatedSize\"=dword:" + std::string(size_kib),
         }) {
        // Each line is looked for separately, so their order in the export does not matter. The
        // added line end makes the value match to its last character.
        EXPECT_NE(entry->find(line + "\n"), std::string::npos) << line << "\n" << *entry;
    }

    auto shortcut = testing::read_shortcut(paths.shortcut);
    ASSERT_TRUE(shortcut) << "no shortcut at " << paths.shortcut;
    // The reader copies the first field from its own argument, so what this really checks is the
    // target, working folder, icon file, icon index and description.
    EXPECT_EQ(*shortcut, (ShellShortcut{paths.shortcut, paths.installed_exe, paths.install_folder,
                                        paths.installed_exe, 0, "Brimlet"}));
}

#ifdef BRIMLET_CARRIED_LOADER
// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison.
std::string file_bytes(const std::string& path) {
    std::string bytes;
    if (FILE* f = _wfopen(to_wide(path).c_str(), L"rb")) {
        char buffer[65536];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
        fclose(f);
    }
    return bytes;
}

// Replaces the whole file. Closing writes out what is still buffered and can fail too, so it
// counts towards the result; it stands first in the condition so that the file is closed even
// after a short write.
bool put_bytes(const std::string& path, const std::string& bytes) {
    FILE* f = _wfopen(to_wide(path).c_str(), L"wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

std::string lower(std::string text) {
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the inner cast.
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST_F(SelfInstall, ADownloadedCopyAloneWritesTheLoaderItCarriesAndLoadsNoPlantedOne) {
    const std::string carried = file_bytes(BRIMLET_CARRIED_LOADER);
    // Guards the comparisons below: an unreadable loader would read as empty and could equal
    // another missing file.
    ASSERT_GT(carried.size(), 100000u);
    // A working loader with bytes of its own after it: it would load, and a copy would show.
    const std::string planted = carried + "planted";
    const std::string current = user + "\\Current";
    Win32Files files;
    ASSERT_EQ(files.create_directories(current), 0u);
    // Planted both beside the program and in its working folder, two places where Windows may look
    // for a DLL asked for by bare name.
    ASSERT_TRUE(put_bytes(downloads + "\\WebView2Loader.dll", planted));
    ASSERT_TRUE(put_bytes(current + "\\WebView2Loader.dll", planted));

    // Started directly instead of through install(), because this run needs a working folder of
    // its own.
    auto copy = testing::start_program(downloaded, "--login", environment, current);
    ASSERT_TRUE(copy);
    EXPECT_EQ(testing::wait_for_exit(*copy, 30000), 0u) << "the downloaded copy did not end after installing";
    testing::close_process(*copy);
    std::vector<std::uint32_t> running;
    ASSERT_TRUE(eventually([&] { return (running = copies_of(paths.installed_exe)).size() == 1; }));
    ASSERT_TRUE(runs_normally(running[0]));

    // The installed copy has the carried loader beside it and has loaded that one, by its path.
    const std::string installed_loader = paths.install_folder + "\\WebView2Loader.dll";
    // Compared inside EXPECT_TRUE so that a failure does not print the whole binary.
    EXPECT_TRUE(file_bytes(installed_loader) == carried) << "the install folder's loader is not the carried one";
    // Collects every loaded module with this file name, whatever its folder, so a second loader
    // from elsewhere would make the list differ.
    std::vector<std::string> loaders;
    for (const std::string& module : testing::process_modules(running[0])) {
        if (lower(module).ends_with("\\webview2loader.dll")) loaders.push_back(lower(module));
    }
    EXPECT_EQ(loaders, std::vector<std::string>{lower(installed_loader)});
    // The downloaded copy kept its own in its local data folder, not beside itself.
    EXPECT_TRUE(file_bytes(local + "\\Brimlet\\WebView2Loader.dll") == carried);
    EXPECT_TRUE(file_bytes(downloads + "\\WebView2Loader.dll") == planted);
    EXPECT_FALSE(exists(downloads + "\\Brimlet"));
}

TEST_F(SelfInstall, AChangedLoaderInTheInstallFolderIsReplacedBeforeItIsLoaded) {
    const std::string carried = file_bytes(BRIMLET_CARRIED_LOADER);
    std::uint32_t first = install("--login");
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(runs_normally(first));
    Win32Processes processes;
    // A loaded DLL cannot be overwritten, so the copy has to be gone before the loader is changed.
    processes.end_process(first);
    ASSERT_TRUE(eventually([&] { return copies_of(paths.installed_exe).empty(); }));

    const std::string installed_loader = paths.install_folder + "\\WebView2Loader.dll";
    ASSERT_TRUE(put_bytes(installed_loader, carried + "changed"));
    // Starts the installed program itself, so the loader has to be put right by an ordinary start,
    // not by another installation.
    auto again = start(paths.installed_exe, "--login");
    ASSERT_TRUE(again);
    EXPECT_TRUE(runs_normally(again->id));
    EXPECT_TRUE(file_bytes(installed_loader) == carried);
    testing::close_process(*again);
}
#endif

TEST_F(SelfInstall, AnotherCopyInstallsOverTheRunningInstalledOneAfterStoppingIt) {
    std::uint32_t first = install("--login");
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(runs_normally(first));
    // Opened before the second installation: the handle keeps the exit code readable after the
    // process ends and keeps its id from being given to a new process.
    HANDLE first_process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, first);
    ASSERT_TRUE(first_process);
    HWND tray = static_cast<HWND>(testing::window_with_class(first, "BrimletTray"));
    ASSERT_TRUE(tray);
    // Without this, the check further down that the icon is gone would also pass if it had never
    // been there.
    ASSERT_TRUE(testing::shell_knows_icon(tray));
    std::uint32_t second = install("--login");
    // It was asked to quit and did, as its tray's Quit would: exit code 0 (an outright end gives
    // 1) and no icon left behind.
    EXPECT_EQ(WaitForSingleObject(first_process, 0), WAIT_OBJECT_0);
    // Starts as a failing value, so a query that fails cannot pass for a clean exit.
    DWORD first_code = 1;
    GetExitCodeProcess(first_process, &first_code);
    CloseHandle(first_process);
    EXPECT_EQ(first_code, 0u);
    EXPECT_FALSE(testing::shell_knows_icon(tray));
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    // Only the new copy runs from the install folder.
    EXPECT_EQ(copies_of(paths.installed_exe), std::vector<std::uint32_t>{second});
    EXPECT_TRUE(runs_normally(second));
}

TEST_F(SelfInstall, ADeletedShortcutComesBackAtTheNextStartAndAnExistingOneIsLeftAlone) {
    std::uint32_t installed = install("--login");
    ASSERT_NE(installed, 0u);
    Win32Processes processes;
    Win32Files files;

    processes.end_process(installed);
    ASSERT_EQ(files.delete_file(paths.shortcut), 0u);
    auto again = start(paths.installed_exe, "--login");
    ASSERT_TRUE(again);
    // start() returns while the program is still starting, so the shortcut has to be waited for.
    ASSERT_TRUE(eventually([&] { return exists(paths.shortcut); })) << "the shortcut did not come back";
    auto shortcut = testing::read_shortcut(paths.shortcut);
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(shortcut->target, paths.installed_exe);
    EXPECT_TRUE(runs_normally(again->id));
    processes.end_process(again->id);
    testing::close_process(*again);

    // The user's own change to the shortcut survives an ordinary start.
    ShellShortcut changed = *shortcut;
    changed.description = "Mine";
    ASSERT_EQ(files.write_shortcut(changed), 0u);
    auto ordinary = start(paths.installed_exe, "--login");
    ASSERT_TRUE(ordinary);
    // Waiting until start-up is over matters here: read earlier, the shortcut could still be
    // replaced afterwards.
    EXPECT_TRUE(runs_normally(ordinary->id));
    EXPECT_EQ(testing::read_shortcut(paths.shortcut).value_or(ShellShortcut{}).description, "Mine");
    testing::close_process(*ordinary);
}

TEST_F(SelfInstall, StartAtLoginWritesTheQuotedInstalledPathEvenFromAnotherCopy) {
    Win32Registry registry;
    EXPECT_FALSE(is_start_at_login(registry));
    // Called from the test program with nothing installed, so the path written must come from
    // `paths`, not from the running program. An empty result means no error.
    EXPECT_EQ(set_start_at_login(registry, paths, true), std::nullopt);
    auto run = testing::reg_export("HKEY_CURRENT_USER\\" + std::string(kRunKey));
    ASSERT_TRUE(run);
    EXPECT_NE(run->find("\"Brimlet\"=\"" + reg_text("\"" + paths.installed_exe + "\" --login") + "\"\n"),
              std::string::npos)
        << *run;
    EXPECT_TRUE(is_start_at_login(registry));
    EXPECT_EQ(set_start_at_login(registry, paths, false), std::nullopt);
    EXPECT_FALSE(is_start_at_login(registry));
    // A missing Run key counts as success too, and entries of other programs in it do not matter.
    EXPECT_EQ(testing::reg_export("HKEY_CURRENT_USER\\" + std::string(kRunKey)).value_or("").find("\"Brimlet\"="),
              std::string::npos);
}

TEST_F(SelfInstall, RemovalKeepsSettingsAndLayoutsDeletesTheRegistrationsAndTheFolderAfterExit) {
    std::uint32_t installed = install("--login");
    ASSERT_NE(installed, 0u);
    Win32Registry registry;
    // Gives the removal a login entry to delete, while the setting and the layouts file below are
    // there to be kept.
    ASSERT_EQ(set_start_at_login(registry, paths, true), std::nullopt);
    set_setting_flag(registry, kTourDone, true);
    const std::string layouts = roaming + "\\Brimlet\\layouts.json";
    Win32Files files;
    ASSERT_EQ(files.create_directories(roaming + "\\Brimlet"), 0u);
    ASSERT_TRUE(CopyFileW(to_wide(BRIMLET_EXE).c_str(), to_wide(layouts).c_str(), FALSE));  // any bytes

    auto remover = start(paths.installed_exe, "--uninstall");
    ASSERT_TRUE(remover);
    auto question = testing::wait_for_message_box(remover->id, 10000);
    ASSERT_TRUE(question);
    EXPECT_EQ(*question, "Remove Brimlet from this PC?\n\nYour saved layouts are kept in case you install it again.");
    ASSERT_TRUE(testing::press_ok(remover->id));
    std::optional<std::string> done;
    // The first box may still be found just after its OK is pressed, so polling goes on until a
    // different text appears.
    ASSERT_TRUE(eventually([&] { return (done = testing::wait_for_message_box(remover->id, 100)) && *done != *question; }));
    EXPECT_EQ(*done, "Brimlet has been removed.");

    // Everything but the folder is gone while the box shows; the running copy was stopped.
    EXPECT_TRUE(copies_of(paths.installed_exe) == std::vector<std::uint32_t>{remover->id});
    EXPECT_FALSE(testing::reg_export("HKEY_CURRENT_USER\\Software\\Classes\\brimlet"));
    EXPECT_FALSE(testing::reg_export("HKEY_CURRENT_USER\\" + std::string(kUninstallKey)));
    EXPECT_FALSE(is_start_at_login(registry));
    EXPECT_FALSE(exists(paths.shortcut));
    // The remover is running from this very file, and Windows does not delete a running program,
    // so the folder has to wait for its exit.
    EXPECT_TRUE(exists(paths.installed_exe));

    ASSERT_TRUE(testing::press_ok(remover->id));
    ASSERT_EQ(testing::wait_for_exit(*remover, 10000), 0u);
    testing::close_process(*remover);
    auto exited = std::chrono::steady_clock::now();
    EXPECT_TRUE(exists(paths.install_folder)) << "gone before the two seconds";
    EXPECT_TRUE(eventually([&] { return !exists(paths.install_folder); }))
        << "the install folder stayed; " << left_behind(paths.install_folder);
    // Less than the full two seconds, because `exited` is taken only after the exit was noticed
    // and part of the wait may already have passed.
    EXPECT_GE(std::chrono::steady_clock::now() - exited, 1500ms);

    auto settings = testing::reg_export("HKEY_CURRENT_USER\\Software\\Brimlet");
    ASSERT_TRUE(settings);
    EXPECT_NE(settings->find("\"TourDone\"=dword:00000001\n"), std::string::npos);
    EXPECT_TRUE(exists(layouts));
    // The parent folder must survive: only the program's own folder below it goes.
    EXPECT_TRUE(exists(local));
}

TEST_F(SelfInstall, WithoutLocalAppDataRemovalDeletesNoFolder) {
    // A folder where the relative install folder would point, from the copy's working folder.
    Win32Files files;
    const std::string relative = downloads + "\\Programs\\Brimlet";
    ASSERT_EQ(files.create_directories(relative), 0u);
    // An empty value takes the variable out of the started program's environment altogether.
    environment["LOCALAPPDATA"] = std::nullopt;
    auto remover = testing::start_program(downloaded, "--uninstall", environment, downloads);
    ASSERT_TRUE(remover);
    ASSERT_TRUE(testing::wait_for_message_box(remover->id, 10000));
    ASSERT_TRUE(testing::press_ok(remover->id));
    std::optional<std::string> done;
    ASSERT_TRUE(eventually([&] {
        // Only the beginning is compared, because here the message goes on to say that something
        // was left in place.
        return (done = testing::wait_for_message_box(remover->id, 100)) && done->starts_with("Brimlet has been removed.");
    }));
    EXPECT_NE(done->find("left in place"), std::string::npos) << *done;
    ASSERT_TRUE(testing::press_ok(remover->id));
    ASSERT_EQ(testing::wait_for_exit(*remover, 10000), 0u);
    testing::close_process(*remover);
    std::this_thread::sleep_for(3s);  // longer than a removal would wait
    EXPECT_TRUE(exists(relative));
}

}  // namespace
}  // namespace brimlet
