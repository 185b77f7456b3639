// A real update on the rig: the feed server offers this build's Brimlet.exe, signed; the updater
// downloads and verifies it, replaces the program in its install folder, keeps the old one as
// Brimlet.exe.previous and starts the new copy with "--updated". The test plays the old
// instance: its updater runs here, with the install folder's Brimlet.exe as its own executable.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>

#include "app/background_posts.h"
#include "app/dispatcher.h"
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

    testing::PostedEvents posted;
    ThreadUpdateWorkers workers(std::make_shared<WinHttpClient>(), std::make_shared<Win32Files>(), posted.poster());
    ProgramAt processes(exe);
    testing::DispatcherHarness program;  // automatic installs: on by default
    UpdaterState& updater = program.state.updater;
    updater = make_updater_state(server.url("/updates/windows/version.json"), testing::test_public_key_base64(), "1.4");
    program.dispatcher.attach_updates(workers, files, processes);
    ProgramEnvironment environment(local.path(), roaming.path());

    bool quit = program.dispatcher.dispatch(Timer{kTimerUpdateCheck}) ||
                posted.dispatch_until(program.dispatcher, [] { return false; }, 30s);

    ASSERT_TRUE(quit) << "status " << update_status_word(updater.status);
    EXPECT_EQ(testing::read_file(exe), new_program);
    EXPECT_EQ(testing::read_file(exe + ".previous"), "the old version");
    EXPECT_FALSE(files.exists(files.temp_folder() + "\\Brimlet-9.9.9.exe")) << "the download is gone once installed";
    ASSERT_EQ(processes.started.size(), 1u);
    EXPECT_EQ(processes.started[0], (ProcessStart{exe, "--updated", false, false}));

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

}  // namespace
}  // namespace brimlet
