// A real update on the rig: the feed server offers this build's Brimlet.exe, signed; the updater
// downloads and verifies it, replaces the program in its install folder, keeps the old one as
// Brimlet.exe.previous and starts the new copy with "--updated". The test plays the old
// instance: its updater runs here, with the install folder's Brimlet.exe as its own executable.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/background_posts.h"
#include "app/dispatcher.h"
#include "app/single_instance_win32.h"
#include "app/update_workers.h"
#include "text/ascii_case.h"
#include "loopback_http_server.h"
#include "posted_events.h"
#include "running_brimlet.h"
#include "support/dispatcher_harness.h"
#include "support/temp_dir.h"
#include "support/test_signing.h"
#include "system/files_win32.h"
#include "system/http_client_win32.h"
#include "system/processes_win32.h"
#include "system/settings.h"
#include "user_process.h"
#include "text/utf16.h"
#include "win/win32_api_impl.h"

namespace brimlet {
namespace {

using namespace std::chrono_literals;

std::string build_path(std::string path) {
    if (path.starts_with("/")) {
        path = "Z:" + path;
        for (char& c : path) if (c == '/') c = '\\';
    }
    return path;
}

// The system's processes, but this process stands for the program in the install folder.
class ProgramAt final : public Processes {
public:
    explicit ProgramAt(std::string exe) : exe_(std::move(exe)) {}
    std::uint32_t own_id() override { return system_.own_id(); }
    SystemResult<std::string> own_executable_path() override { return {exe_, 0}; }
    std::vector<std::uint32_t> processes_named(const std::string& name) override { return system_.processes_named(name); }
    bool ask_copy_to_quit(std::uint32_t id, std::uint32_t wait_ms) override { return system_.ask_copy_to_quit(id, wait_ms); }
    void end_process(std::uint32_t id) override { system_.end_process(id); }
    std::uint32_t start(const ProcessStart& start) override {
        started.push_back(start);
        return system_.start(start);
    }
    std::uint32_t start_watched(const ProcessStart& start, std::uint32_t& id) override {
        started.push_back(start);
        return system_.start_watched(start, id);
    }
    bool is_running(std::uint32_t id) override { return system_.is_running(id); }
    std::string system_folder() override { return system_.system_folder(); }
    void sleep_ms(std::uint32_t ms) override { system_.sleep_ms(ms); }

    std::vector<ProcessStart> started;

private:
    std::string exe_;
    Win32Processes system_;
};

// The environment variables the program reads, pointed at the test's folders while it lives.
class ProgramEnvironment {
public:
    ProgramEnvironment(const std::string& local_app_data, const std::string& app_data) {
        for (const wchar_t* name : {L"LOCALAPPDATA", L"APPDATA"}) {
            wchar_t value[1024];
            DWORD length = GetEnvironmentVariableW(name, value, 1024);
            saved_.emplace_back(name, length ? std::optional<std::wstring>(std::wstring(value, length)) : std::nullopt);
        }
        SetEnvironmentVariableW(L"LOCALAPPDATA", to_wide(local_app_data).c_str());
        SetEnvironmentVariableW(L"APPDATA", to_wide(app_data).c_str());
    }
    ~ProgramEnvironment() {
        for (auto& [name, value] : saved_) SetEnvironmentVariableW(name, value ? value->c_str() : nullptr);
    }

private:
    std::vector<std::pair<const wchar_t*, std::optional<std::wstring>>> saved_;
};

// The message window of a process started from `exe`, once there is one.
HWND brimlet_window_of(Win32ApiImpl& api, const std::string& exe, const wchar_t* window_class) {
    HWND found = nullptr;
    testing::pump_until(
        [&] {
            for (HWND w = FindWindowExW(nullptr, nullptr, window_class, nullptr); w;
                 w = FindWindowExW(nullptr, w, window_class, nullptr)) {
                auto path = api.process_image_path(api.window_process_id(reinterpret_cast<WindowHandle>(w)));
                if (path && ascii_iequals(*path, exe)) return (found = w) != nullptr;
            }
            return false;
        },
        15s);
    return found;
}

// The old instance as the test plays it: the updater over the real files and processes, and the
// real instance lock, which it lets go of and takes back as the program's shell does.
class OldInstance {
public:
    OldInstance(const std::string& exe, const std::string& feed)
        : processes(exe), lock(take_instance_mutex_win32(false)) {
        program.state.updater = make_updater_state(feed, testing::test_public_key_base64(), "1.4");
        program.dispatcher.attach_updates(workers, files, processes);
        program.shell.on_release = [this] {
            release_instance_mutex_win32(lock);
            lock = nullptr;
        };
        program.shell.on_take_back = [this] { lock = take_instance_mutex_win32(false); };
        program.shell.held_elsewhere = [this] { return !lock && instance_mutex_exists_win32(); };
    }
    ~OldInstance() { release_instance_mutex_win32(lock); }

    // Runs the workers' results and the shell's timers through the dispatcher until it quits,
    // `done` holds, or `limit` passes; returns whether it quit.
    bool run(std::chrono::milliseconds limit, const std::function<bool()>& done = [] { return false; }) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline && !done()) {
            if (posted.dispatch_until(program.dispatcher, [&] { return !program.shell.posted.empty() || done(); }, 50ms))
                return true;
            while (!program.shell.posted.empty() && !done()) {
                auto [delay_ms, event] = program.shell.posted.front();
                program.shell.posted.erase(program.shell.posted.begin());
                std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
                if (program.dispatcher.dispatch(event)) return true;
            }
        }
        return false;
    }

    testing::PostedEvents posted;
    ThreadUpdateWorkers workers{std::make_shared<WinHttpClient>(), std::make_shared<Win32Files>(), posted.poster()};
    Win32Files files;
    ProgramAt processes;
    testing::DispatcherHarness program;
    void* lock;
};

TEST(WinRealUpdate, ReplacesTheProgramKeepsThePreviousOneAndStartsTheNewCopyQuietly) {
    const std::string new_program = testing::read_file(build_path(BRIMLET_EXE));
    ASSERT_GT(new_program.size(), 65536u);
    testing::TempDir local, roaming;
    const std::string folder = local.path() + "\\Programs\\Brimlet", exe = folder + "\\Brimlet.exe";
    Win32Files files;
    ASSERT_EQ(files.create_directories(folder), 0u);
    testing::write_file(exe, "the old version");

    testing::LoopbackHttpServer server;
    ASSERT_NE(server.port(), 0);
    server.serve("/updates/windows/version.json",
                 R"({"version": "9.9.9", "url": ")" + server.url("/Brimlet-9.9.9.exe") + R"(", "signature": ")" +
                     testing::base64_of(testing::sign_with_test_key(new_program)) + R"("})");
    server.serve("/Brimlet-9.9.9.exe", new_program);

    OldInstance old(exe, server.url("/updates/windows/version.json"));  // automatic installs: on by default
    ASSERT_TRUE(old.lock) << "no other copy holds the instance lock";
    ProgramEnvironment environment(local.path(), roaming.path());

    bool quit = old.program.dispatcher.dispatch(Timer{kTimerUpdateCheck}) || old.run(30s);

    // It quit only once the new copy held the lock, which it had let go of for it.
    ASSERT_TRUE(quit) << "status " << update_status_word(old.program.state.updater.status);
    EXPECT_EQ(old.program.shell.instance, std::vector<std::string>{"release"});
    EXPECT_TRUE(instance_mutex_exists_win32());
    EXPECT_EQ(testing::read_file(exe), new_program);
    EXPECT_EQ(testing::read_file(exe + ".previous"), "the old version");
    EXPECT_FALSE(files.exists(exe + ".new")) << "written beside, then renamed into place";
    EXPECT_FALSE(files.exists(files.temp_folder() + "\\Brimlet-9.9.9.exe")) << "the download is gone once installed";
    ASSERT_EQ(old.processes.started.size(), 1u);
    EXPECT_EQ(old.processes.started[0], (ProcessStart{exe, "--updated", false, false}));

    // The new copy runs from the install folder, quietly: its main window stays hidden.
    Win32ApiImpl api;
    HWND messages = brimlet_window_of(api, exe, L"BrimletMessages");
    ASSERT_TRUE(messages) << "the new copy did not come up";
    HWND main = brimlet_window_of(api, exe, L"BrimletMain");
    ASSERT_TRUE(main);
    EXPECT_FALSE(IsWindowVisible(main));

    DWORD pid = 0;
    GetWindowThreadProcessId(messages, &pid);
    auto command_line = testing::process_command_line(pid);
    ASSERT_TRUE(command_line);
    EXPECT_TRUE(command_line->ends_with(" --updated")) << *command_line;
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
        TerminateProcess(process, 0);
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
}

// The offer of these bytes, signed, as "/Brimlet-9.9.9.exe" of the server.
void offer(testing::LoopbackHttpServer& server, const std::string& bytes) {
    server.serve("/updates/windows/version.json",
                 R"({"version": "9.9.9", "url": ")" + server.url("/Brimlet-9.9.9.exe") + R"(", "signature": ")" +
                     testing::base64_of(testing::sign_with_test_key(bytes)) + R"("})");
    server.serve("/Brimlet-9.9.9.exe", bytes);
}

// A folder of the test's own with "Brimlet.exe" holding the old version.
struct InstallFolder {
    InstallFolder() {
        Win32Files files;
        files.create_directories(folder);
        testing::write_file(exe, "the old version");
    }
    testing::TempDir local;
    const std::string folder = local.path() + "\\Programs\\Brimlet", exe = folder + "\\Brimlet.exe";
};

TEST(WinRealUpdate, TheFileIsVerifiedAgainWhenInstalledAndAChangedOneIsNotInstalled) {
    InstallFolder installed;
    testing::LoopbackHttpServer server;
    ASSERT_NE(server.port(), 0);
    const std::string new_program = testing::read_file(build_path(BRIMLET_EXE));
    offer(server, new_program);
    OldInstance old(installed.exe, server.url("/updates/windows/version.json"));
    ASSERT_TRUE(old.lock);
    set_setting_flag(old.program.registry, kAutoInstallUpdates, false);
    old.program.dispatcher.dispatch(Timer{kTimerUpdateCheck});
    old.run(30s, [&] { return old.program.state.updater.status == UpdateStatus::Ready; });
    ASSERT_EQ(old.program.state.updater.status, UpdateStatus::Ready);

    // Another program changes the verified download while it waits in the temporary folder.
    const std::string download = *old.program.state.updater.downloaded_file;
    testing::write_file(download, new_program + "and more");
    EXPECT_FALSE(old.program.dispatcher.dispatch(PageMessage{R"({"action": "installUpdate"})"}));

    EXPECT_EQ(old.program.state.updater.status, UpdateStatus::Failed);
    EXPECT_EQ(testing::read_file(installed.exe), "the old version");
    EXPECT_FALSE(old.files.exists(installed.exe + ".previous"));
    EXPECT_FALSE(old.files.exists(installed.exe + ".new"));
    EXPECT_TRUE(old.processes.started.empty());
    EXPECT_TRUE(old.program.shell.instance.empty()) << "the lock was never let go";
}

// The new copy is a signed program that ends at once: the old copy puts itself back in place,
// takes the lock and its icon again, and says the update failed.
TEST(WinRealUpdate, ANewCopyThatEndsAtOnceLeavesTheOldOneRunningFromItsRestoredExecutable) {
    InstallFolder installed;
    testing::LoopbackHttpServer server;
    ASSERT_NE(server.port(), 0);
    offer(server, testing::read_file(build_path(BRIMLET_TIMEOUT_EXE)));  // exits 1 without "/t N"
    OldInstance old(installed.exe, server.url("/updates/windows/version.json"));
    ASSERT_TRUE(old.lock);
    set_setting_flag(old.program.registry, kAutoInstallUpdates, false);
    old.program.dispatcher.dispatch(PageMessage{R"({"action": "ready"})"});
    old.program.dispatcher.dispatch(Timer{kTimerUpdateCheck});
    old.run(30s, [&] { return old.program.state.updater.status == UpdateStatus::Ready; });
    ASSERT_EQ(old.program.state.updater.status, UpdateStatus::Ready);
    old.program.shell.visible = true;  // the user presses Restart in the update dialog
    const int menus = old.program.shell.tray_rebuilds;

    bool quit = old.program.dispatcher.dispatch(PageMessage{R"({"action": "installUpdate"})"}) ||
                old.run(20s, [&] { return old.program.state.updater.status == UpdateStatus::Failed; });

    EXPECT_FALSE(quit);
    ASSERT_EQ(old.processes.started.size(), 1u);
    EXPECT_EQ(old.processes.started[0].arguments, "--updated-shown");
    EXPECT_EQ(old.program.state.updater.status, UpdateStatus::Failed);
    EXPECT_EQ(testing::read_file(installed.exe), "the old version");
    EXPECT_FALSE(old.files.exists(installed.exe + ".previous"));
    EXPECT_FALSE(old.files.exists(installed.exe + ".failed"));
    EXPECT_EQ(old.program.shell.instance, (std::vector<std::string>{"release", "take back"}));
    EXPECT_TRUE(old.lock) << "the instance lock is this copy's again";
    EXPECT_GT(old.program.shell.tray_rebuilds, menus) << "its tray menu, and with it the icon, is set again";
    EXPECT_TRUE(old.program.shell.visible);
    bool told = false;
    for (const std::string& script : old.program.main_page.scripts)
        told = told || script.find("The update didn\u2019t download correctly") != std::string::npos;
    EXPECT_TRUE(told);
}

}  // namespace
}  // namespace brimlet
