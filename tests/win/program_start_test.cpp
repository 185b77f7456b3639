// Brimlet.exe itself under the rig: one instance per user, the hand-over of a second start, the
// quiet starts and the main window's settings.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/layout_store.h"
#include "fixture_process_win32.h"
#include "running_brimlet.h"
#include "support/activation_cases.h"
#include "support/temp_dir.h"
#include "system/disk_layout_files.h"
#include "system/install_paths.h"
#include "system/utf8_path.h"
#include "text/utf16.h"

namespace brimlet::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What a running instance looks like to a second start, played by the test: the mutex, and a
// "BrimletMessages" window that records what it is sent.
class StandInInstance {
public:
    struct Received {
        ULONG_PTR kind = 0;
        std::u16string units;  // all cbData bytes, as UTF-16
        DWORD byte_count = 0;
    };

    explicit StandInInstance(bool with_window) {
        mutex_ = CreateMutexW(nullptr, TRUE, L"Local\\Brimlet-SingleInstance");
        if (with_window) open_window();
    }
    // As an instance does a little while into its start.
    void open_window() {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = window_proc;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"BrimletMessages";
        RegisterClassExW(&window_class);
        window_ = CreateWindowExW(0, L"BrimletMessages", L"BrimletMessages", 0, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~StandInInstance() {
        if (window_) DestroyWindow(window_);
        UnregisterClassW(L"BrimletMessages", GetModuleHandleW(nullptr));
        release();
    }
    bool holds_mutex() const { return mutex_ && GetLastError() != ERROR_ALREADY_EXISTS; }
    // As the old instance's end would: the mutex goes away.
    void release() {
        if (mutex_) CloseHandle(mutex_);
        mutex_ = nullptr;
    }

    std::vector<Received> received;

private:
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        auto* self = reinterpret_cast<StandInInstance*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_COPYDATA) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
            Received r{data->dwData, {}, data->cbData};
            r.units.assign(static_cast<const char16_t*>(data->lpData), data->cbData / 2);
            self->received.push_back(r);
            return TRUE;
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }

    HANDLE mutex_ = nullptr;
    HWND window_ = nullptr;
};

class ProgramStart : public ::testing::Test {
protected:
    std::unique_ptr<RunningBrimlet> start(const std::vector<std::string>& arguments) {
        return RunningBrimlet::start(arguments, profile.path());
    }
    std::unique_ptr<RunningBrimlet> start_line(const std::string& after_program) {
        return RunningBrimlet::start_line(after_program, profile.path());
    }
    std::string installed_exe() const {
        return install_paths(profile.path() + "\\Local", roaming_app_data(profile.path())).installed_exe;
    }
    // Waits up to 5 s for the window to become visible (or to stay hidden, for `false`).
    static bool becomes_visible(HWND window) {
        return pump_until([&] { return IsWindowVisible(window) != FALSE; }, 5s);
    }

    TempDir profile;
};

TEST_F(ProgramStart, ASecondStartSendsShowAndEndsAfterOnePauseWhileTheFirstShowsItsWindow) {
    auto first = start({"--login"});
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->wait_until_running());
    HWND main = first->main_window();
    ASSERT_TRUE(main);
    EXPECT_FALSE(IsWindowVisible(main));

    auto started = Clock::now();
    auto second = start({});
    ASSERT_TRUE(second);
    auto code = second->wait_for_exit(5s);
    auto lifetime = Clock::now() - started;
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);
    // One 150 ms pause, not the forty of a start that waits.
    EXPECT_GE(lifetime, 150ms);
    EXPECT_LT(lifetime, 2s);
    EXPECT_TRUE(becomes_visible(main));
    EXPECT_FALSE(second->main_window());
}

TEST_F(ProgramStart, TheHandOverIsTheAddressOrShowInUtf16WithItsNul) {
    StandInInstance running(true);
    ASSERT_TRUE(running.holds_mutex());
    struct Case {
        std::vector<std::string> arguments;
        std::u16string expected;
    };
    const Case cases[] = {
        {{}, u"show"},
        {{"--login"}, u"show"},
        // Started by hand, not by the shell: the first address among the arguments.
        {{"--login", "BRIMLET://open/Büro?x=\"1\"", "brimlet:second"}, u"BRIMLET://open/Büro?x=\"1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16_to_utf8(c.expected));
        running.received.clear();
        auto second = start(c.arguments);
        ASSERT_TRUE(second);
        auto code = second->wait_for_exit(5s);
        ASSERT_TRUE(code);
        EXPECT_EQ(*code, 0u);
        ASSERT_EQ(running.received.size(), 1u);
        const auto& r = running.received[0];
        EXPECT_EQ(r.kind, 1u);
        EXPECT_EQ(r.byte_count, (c.expected.size() + 1) * 2);
        EXPECT_EQ(r.units, c.expected + u'\0');
    }
}

TEST_F(ProgramStart, AnAddressFullOfSwitchesIsHandedOverWholeAndNoneOfThemTakesEffect) {
    StandInInstance running(true);
    ASSERT_TRUE(running.holds_mutex());
    for (const auto& c : hostile_activations()) {
        SCOPED_TRACE(c.address);
        running.received.clear();
        // As the shell starts the registered command: the address in the quotes of "%1".
        auto second = start_line("\"" + c.address + "\"");
        ASSERT_TRUE(second);
        // A removal question would keep it waiting; it hands over and ends at once.
        auto code = second->wait_for_exit(5s);
        ASSERT_TRUE(code);
        EXPECT_EQ(*code, 0u);
        ASSERT_EQ(running.received.size(), 1u);
        EXPECT_EQ(running.received[0].units, utf8_to_utf16(c.address) + u'\0');
    }
}

TEST_F(ProgramStart, AnAddressThatNamesABridgeFileWritesNothingThereAndBringsUpTheWindow) {
    const std::string leak = profile.path() + "\\leak.txt";
    auto started = start_line("\"brimlet:x\" --page-bridge=" + leak + " \"y\"");
    ASSERT_TRUE(started);
    ASSERT_TRUE(started->wait_until_running());
    // The command the shell runs for the scheme is the one this start imitates.
    wchar_t command[1024] = L"";
    DWORD size = sizeof command;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Classes\\brimlet\\shell\\open\\command", nullptr,
                           RRF_RT_REG_SZ, nullptr, command, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(from_wide(command), from_wide(quote_argument(to_wide(installed_exe()))) + " \"%1\"");
    EXPECT_TRUE(becomes_visible(started->main_window()));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(to_wide(leak))));
}

TEST_F(ProgramStart, AnAddressHandedOverBringsUpTheRunningInstancesWindow) {
    auto first = start({"--login"});
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->wait_until_running());
    HWND main = first->main_window();
    ASSERT_TRUE(main);
    auto second = start({"brimlet://open"});
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->wait_for_exit(5s));
    EXPECT_TRUE(becomes_visible(main));
}

TEST_F(ProgramStart, MalformedHandOversAreReadSafelyAndStillBringTheWindowUp) {
    auto first = start({"--login"});
    ASSERT_TRUE(first);
    HWND messages = first->wait_until_running();
    ASSERT_TRUE(messages);
    HWND main = first->main_window();
    // An odd byte count that cuts a unit, no NUL, a lone surrogate; then nothing at all.
    std::u16string units = u"brimlet:\xD800x";
    COPYDATASTRUCT odd{1, static_cast<DWORD>(units.size() * 2 - 1), units.data()};
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(messages, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&odd), SMTO_ABORTIFHUNG,
                                    5000, &answer));
    EXPECT_EQ(answer, TRUE);
    EXPECT_TRUE(becomes_visible(main));

    ShowWindow(main, SW_HIDE);
    COPYDATASTRUCT empty{7, 0, nullptr};
    ASSERT_TRUE(SendMessageTimeoutW(messages, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty), SMTO_ABORTIFHUNG,
                                    5000, &answer));
    EXPECT_EQ(answer, TRUE);
    EXPECT_TRUE(becomes_visible(main));
    EXPECT_FALSE(first->wait_for_exit(0ms));
}

TEST_F(ProgramStart, AtLoginNoWindowIsShownUnlessAnAddressAsksForIt) {
    {
        auto quiet = start({"--login"});
        ASSERT_TRUE(quiet);
        ASSERT_TRUE(quiet->wait_until_running());
        HWND main = quiet->main_window();
        ASSERT_TRUE(main);
        EXPECT_FALSE(becomes_visible(main));  // waits the full 5 s
    }
    auto with_address = start({"--login", "brimlet://open"});
    ASSERT_TRUE(with_address);
    ASSERT_TRUE(with_address->wait_until_running());
    EXPECT_TRUE(becomes_visible(with_address->main_window()));
}

TEST_F(ProgramStart, JustUpdatedItWaitsForTheOldInstanceAndStartsAsSoonAsItHasGone) {
    StandInInstance old_version(false);
    ASSERT_TRUE(old_version.holds_mutex());
    auto updated = start({"--updated"});
    ASSERT_TRUE(updated);
    // Still retrying after two seconds, not running and not gone.
    EXPECT_FALSE(updated->wait_for_exit(2s));
    EXPECT_FALSE(updated->wait_until_running(0ms));

    old_version.release();
    auto released = Clock::now();
    ASSERT_TRUE(updated->wait_until_running(5s));
    // The next attempt, 150 ms later at most, takes it (Wine's start of the window aside).
    EXPECT_LT(Clock::now() - released, 1500ms);
    HWND main = updated->main_window();
    ASSERT_TRUE(main);
    EXPECT_FALSE(IsWindowVisible(main));  // "--updated" is a quiet start
}

TEST_F(ProgramStart, JustUpdatedItGivesUpAfterFortyAttemptsAndHandsOverShow) {
    StandInInstance old_version(true);
    ASSERT_TRUE(old_version.holds_mutex());
    auto started = Clock::now();
    auto updated = start({"--updated-shown"});
    ASSERT_TRUE(updated);
    auto code = updated->wait_for_exit(15s);
    auto lifetime = Clock::now() - started;
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);
    EXPECT_GE(lifetime, 40 * 150ms);
    EXPECT_LT(lifetime, 12s);
    ASSERT_EQ(old_version.received.size(), 1u);
    EXPECT_EQ(old_version.received[0].units, std::u16string(u"show") + u'\0');
}

// The instance holds the mutex before it has its window, and takes no messages until its loop
// runs: a second start then waits for both and is delivered.
TEST_F(ProgramStart, ASecondStartDuringTheFirstsStartWaitsForItsWindowAndForItsLoop) {
    StandInInstance starting(false);
    ASSERT_TRUE(starting.holds_mutex());
    auto second = start({"brimlet://open"});
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->ended_without_pumping(1000ms));
    starting.open_window();
    // This thread takes no messages for a while, as an instance busy starting.
    EXPECT_FALSE(second->ended_without_pumping(2000ms));
    EXPECT_TRUE(starting.received.empty());
    auto code = second->wait_for_exit(5s);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);
    ASSERT_EQ(starting.received.size(), 1u);
    EXPECT_EQ(starting.received[0].units, std::u16string(u"brimlet://open") + u'\0');
}

// The real program, slow to start because its layouts file is large: a second start made while
// it reads the file is delivered once it can take it. What makes the file large is a value the
// program does not know, which it reads past and keeps nothing of, so that nothing after the
// reading is slow too.
TEST_F(ProgramStart, ASecondStartWhileTheFirstReadsALargeLayoutsFileIsDelivered) {
    const std::string file = default_layouts_path(roaming_app_data(profile.path()));
    {
        Engine engine;
        engine.store.layouts["Desk"].windows.push_back(
            {"App", "C:\\Program Files\\App\\app.exe", "Window", "screen-a", "Screen A", Unit{0.1, 0.1, 0.5, 0.5}});
        DiskLayoutFiles files(file);
        Effects ignored;
        ASSERT_TRUE(save_store(engine, files, ignored));
    }
    {
        std::string text;
        {
            std::ifstream in(utf8_path(file), std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        ASSERT_EQ(text.substr(0, 1), "{");
        text.insert(1, "\n  \"padding\": \"" + std::string(400u << 20, 'x') + "\",");
        std::ofstream out(utf8_path(file), std::ios::binary | std::ios::trunc);
        out << text;
        ASSERT_TRUE(out.good());
    }
    const auto started = Clock::now();
    auto first = start({"--login"});
    ASSERT_TRUE(first);
    // Its message window comes early, before the slow steps.
    ASSERT_TRUE(first->window_of_class(L"BrimletMessages", 30s));
    const auto second_at = Clock::now();
    auto second = start({});
    ASSERT_TRUE(second);
    ASSERT_TRUE(first->wait_until_running(60s));
    const auto running_at = Clock::now();
    auto code = second->wait_for_exit(30s);
    ASSERT_TRUE(code) << "the second start did not end";
    EXPECT_EQ(*code, 0u);
    HWND main = first->main_window();
    ASSERT_TRUE(main);
    EXPECT_TRUE(becomes_visible(main)) << "the first copy did not show its window";
    const auto ms = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    std::printf("second start made %lld ms after the first, whose start-up ended %lld ms after that\n",
                static_cast<long long>(ms(second_at - started)), static_cast<long long>(ms(running_at - second_at)));
    // Otherwise this showed nothing a quick start does not.
    ASSERT_GE(running_at - second_at, 1s) << "the layouts file was read too fast for this test";
}

// A copy whose thread never takes its messages holds a second start up to the send's timeout,
// then the second start gives up and ends as if there were no window.
TEST_F(ProgramStart, ASecondStartAgainstACopyThatTakesNoMessagesEndsAfterTheTimeout) {
    StandInInstance frozen(true);
    ASSERT_TRUE(frozen.holds_mutex());
    auto started = Clock::now();
    auto second = start({});
    ASSERT_TRUE(second);
    ASSERT_TRUE(second->ended_without_pumping(30s)) << "the second start hangs";
    auto lifetime = Clock::now() - started;
    EXPECT_GE(lifetime, 10s);
    EXPECT_LT(lifetime, 20s);
    auto code = second->wait_for_exit(0ms);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);
}

TEST_F(ProgramStart, TheMainWindowIsBrimletAtItsLogicalSizeAndClosingItOnlyHidesIt) {
    auto program = start({});
    ASSERT_TRUE(program);
    ASSERT_TRUE(program->wait_until_running());
    HWND main = program->main_window();
    ASSERT_TRUE(main);
    ASSERT_TRUE(becomes_visible(main));

    wchar_t title[64] = L"";
    GetWindowTextW(main, title, 64);
    EXPECT_EQ(std::wstring(title), L"Brimlet");
    // The rig runs at 96 DPI: logical pixels are pixels.
    RECT client{};
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, 1120);
    EXPECT_EQ(client.bottom, 760);
    // Centred on the primary screen's work area.
    RECT outer{};
    GetWindowRect(main, &outer);
    MONITORINFO monitor{sizeof(MONITORINFO)};
    GetMonitorInfoW(MonitorFromWindow(main, MONITOR_DEFAULTTOPRIMARY), &monitor);
    EXPECT_NEAR((outer.left + outer.right) / 2, (monitor.rcWork.left + monitor.rcWork.right) / 2, 1);
    EXPECT_NEAR((outer.top + outer.bottom) / 2, (monitor.rcWork.top + monitor.rcWork.bottom) / 2, 1);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(pump_until([&] { return !IsWindowVisible(main); }, 5s));
    EXPECT_TRUE(IsWindow(main));
    EXPECT_FALSE(program->wait_for_exit(500ms));
}

}  // namespace
}  // namespace brimlet::testing
