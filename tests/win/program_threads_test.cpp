// Brimlet.exe's threads under the rig: quitting at any moment of a glide joins every thread it
// started before the rest goes away, a storm of display changes starts none, and a busy
// application holds up neither the others' windows nor the event loop.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <optional>
#include <random>
#include <thread>

#include "arranged_desk.h"
#include "arranged_fixture.h"
#include "rig_host.h"
#include "running_brimlet.h"
#include "support/temp_dir.h"
#include "tray_probe.h"
#include "win/win32_api_impl.h"
#include "win/window_geometry.h"

namespace brimlet::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char kAllJoined[] = "Brimlet: owned threads running at teardown: 0";

int threads_of(DWORD pid) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    int count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == pid) ++count;
    CloseHandle(snapshot);
    return count;
}

// Ten windows across the primary screen, saved in a grid on its right half.
std::vector<DeskWindow> ten_windows(const std::string& prefix, const std::string& extra = "") {
    std::vector<DeskWindow> out;
    for (int i = 0; i < 10; ++i)
        out.push_back({prefix + " " + std::to_string(i),
                       std::to_string(40 + 60 * i) + "," + std::to_string(60 + 50 * i) + ",400,300",
                       Unit{0.5 + 0.1 * (i % 5), 0.5 * (i / 5), 0.1, 0.5}, false, extra});
    return out;
}

class ProgramThreads : public ::testing::Test {
protected:
    void SetUp() override {
        auto screens = rig_screens({"1920x1080+0+0*"});
        ASSERT_TRUE(screens && screens->exit_code == 0);
    }
    bool any_on_its_way(const ArrangedDesk& desk) const {
        for (std::size_t i = 0; i < desk.windows.size(); ++i) {
            PixelRect now = visible_bounds(api, desk.windows[i]);
            if (!same_placement(now, desk.start[i]) && !same_placement(now, desk.target[i])) return true;
        }
        return false;
    }

    TempDir profile;
    mutable Win32ApiImpl api;
};

TEST_F(ProgramThreads, QuitAtAnyMomentOfAGlideEndsCleanlyWithEveryThreadJoinedFirst) {
    auto desk = ArrangedDesk::make({ten_windows("Quit")}, roaming_app_data(profile.path()));
    ASSERT_TRUE(desk);
    std::mt19937 random(100);
    std::uniform_int_distribution<int> moment_ms(0, 2850);  // the glide of ten
    int quit_mid_glide = 0;
    for (int round = 0; round < 100; ++round) {
        const int at = moment_ms(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", quit " + std::to_string(at) + " ms into the glide");
        // Windows that are gone would count as moved and as on their way.
        for (WindowHandle w : desk->windows) ASSERT_TRUE(api.is_window(w)) << "a fixture window is gone";
        desk->move_back();
        auto brimlet = RunningBrimlet::start_debugged({"--login"}, profile.path());
        ASSERT_TRUE(brimlet);
        ASSERT_TRUE(brimlet->wait_until_running());
        HWND tray = brimlet->window_of_class(L"BrimletTray", 5s);
        ASSERT_TRUE(tray);
        // "Open Brimlet", then the one layout.
        ASSERT_TRUE(choose_in_tray_menu(*brimlet, tray, {VK_DOWN, VK_DOWN, VK_RETURN}));
        WindowWatch first(desk->windows[0]);
        ASSERT_TRUE(first.first_move_after(Clock::now() - 1s, desk->start[0], 5s)) << "no glide began";
        // On the clock: sleep_for returned at once in one run (a hundred rounds in 31 s, none
        // of them mid-glide).
        wait_on_clock(std::chrono::milliseconds(at));
        if (any_on_its_way(*desk)) ++quit_mid_glide;
        // "Quit Brimlet", the last item.
        ASSERT_TRUE(choose_in_tray_menu(*brimlet, tray, {VK_UP, VK_RETURN}));
        auto code = brimlet->wait_for_exit(15s);
        ASSERT_TRUE(code) << "it did not end";
        EXPECT_EQ(*code, 0u);
        EXPECT_TRUE(brimlet->crashes().empty()) << "exception " << std::hex << brimlet->crashes().at(0);
        // Written after the threads were joined and before the shell and the desktop go away.
        auto output = brimlet->debug_output();
        EXPECT_NE(std::find(output.begin(), output.end(), kAllJoined), output.end())
            << (output.empty() ? std::string("no debug output") : output.back());
    }
    std::printf("%d of 100 quits came while windows were on their way\n", quit_mid_glide);
    EXPECT_GE(quit_mid_glide, 60) << "too few quits came while windows were on their way";
}

TEST_F(ProgramThreads, AStormOfDisplayChangesStartsNoThread) {
    auto brimlet = RunningBrimlet::start({"--login"}, profile.path());
    ASSERT_TRUE(brimlet);
    HWND messages = brimlet->wait_until_running();
    ASSERT_TRUE(messages);
    // Whatever start-up still does (threads of the system's own come and go in the first
    // seconds): the count once it has held for a second.
    int before = threads_of(brimlet->pid());
    for (int same = 0, n = 0; same < 4 && n < 60; ++n) {
        wait_on_clock(250ms);
        const int now = threads_of(brimlet->pid());
        same = now == before ? same + 1 : 0;
        before = now;
    }
    ASSERT_GT(before, 0);
    int most = before;
    for (int i = 0; i < 20; ++i) {  // 20 in 2 s
        PostMessageW(messages, WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
        wait_on_clock(100ms);
        most = std::max(most, threads_of(brimlet->pid()));
    }
    const int during = threads_of(brimlet->pid());
    wait_on_clock(4s);  // the settle, 3 s after the last change, has run
    const int after = threads_of(brimlet->pid());
    std::printf("threads of Brimlet.exe: %d before, %d right after the storm (at most %d), %d after the settle\n",
                before, during, most, after);
    EXPECT_EQ(most, before);
    EXPECT_EQ(after, before);
}

// One application takes three seconds for every move of its window; nine windows of another
// are in the same layout, after it.
class BusyApplication : public ProgramThreads, public ::testing::WithParamInterface<bool> {
protected:
    // The layout of `first` and nine windows of another fixture (saved maximised or not, as the
    // parameter says), and Brimlet running with its tray window.
    void arrange(const DeskWindow& first) {
        std::vector<DeskWindow> nine;
        for (DeskWindow w : ten_windows("Quick")) {
            if (nine.size() == 9) break;
            w.maximized = maximized;
            nine.push_back(w);
        }
        desk = ArrangedDesk::make({{first}, nine}, roaming_app_data(profile.path()));
        ASSERT_TRUE(desk);
        brimlet = RunningBrimlet::start({"--login"}, profile.path());
        ASSERT_TRUE(brimlet);
        ASSERT_TRUE(brimlet->wait_until_running());
        tray = brimlet->window_of_class(L"BrimletTray", 5s);
        ASSERT_TRUE(tray);
        for (WindowHandle w : desk->windows) watches.push_back(std::make_unique<WindowWatch>(w));
    }
    // Applies the layout from the tray menu and waits (up to 30 s) for the nine.
    void apply_and_wait_for_the_nine() {
        applied = Clock::now();
        ASSERT_TRUE(choose_in_tray_menu(*brimlet, tray, {VK_DOWN, VK_DOWN, VK_RETURN}));
        while (!nine_in_place() && Clock::now() - applied < 30s) wait_on_clock(10ms);
        nine_at = Clock::now();
        ASSERT_TRUE(nine_in_place()) << "the nine did not reach their places";
    }
    bool in_place(std::size_t i) const {
        return maximized ? IsZoomed(reinterpret_cast<HWND>(desk->windows[i])) != FALSE
                         : same_placement(watches[i]->now(), desk->target[i]);
    }
    bool nine_in_place() const {
        for (std::size_t i = 1; i < desk->windows.size(); ++i)
            if (!in_place(i)) return false;
        return true;
    }
    long long ms_since_apply(Clock::time_point t) const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t - applied).count();
    }

    const bool maximized = GetParam();  // saved maximised, the nine do not glide
    std::optional<ArrangedDesk> desk;
    std::unique_ptr<RunningBrimlet> brimlet;
    HWND tray = nullptr;
    std::vector<std::unique_ptr<WindowWatch>> watches;
    Clock::time_point applied, nine_at;
};

TEST_P(BusyApplication, HoldsUpNeitherTheOtherWindowsNorTheEventLoop) {
    ASSERT_NO_FATAL_FAILURE(arrange({"Busy", "60,60,500,400", Unit{0.05, 0.05, 0.4, 0.4}, false, "busy_ms=3000"}));
    const std::size_t steps_before = desk->fixtures[0].positions()[desk->windows[0]].size();
    ASSERT_NO_FATAL_FAILURE(apply_and_wait_for_the_nine());

    // 3.5 s in, the glide is over and the busy window is busy with its placement: the loop still
    // answers, and the tray menu (its click is a posted message) opens.
    wait_on_clock(std::chrono::duration_cast<std::chrono::milliseconds>(applied + 3500ms - Clock::now()));
    const auto clicked = Clock::now();
    right_click(tray);
    HWND popup = brimlet->window_of_class(L"#32768", 20s, true);
    const auto opened = Clock::now();
    ASSERT_TRUE(popup);
    PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);

    ASSERT_TRUE(watches[0]->reaches(desk->target[0], 30s)) << "the busy window did not reach its place";
    const auto busy_at = Clock::now();
    // Its first move since the apply (it took the glide's one step) and its moves in all: what
    // the fixture was given since then.
    auto first_busy_move = watches[0]->first_move_after(applied, desk->start[0], 0ms);
    ASSERT_TRUE(first_busy_move);
    const std::size_t busy_moves = desk->fixtures[0].positions()[desk->windows[0]].size() - steps_before;

    std::printf("%s: the nine in place at %lld ms; the tray menu clicked at %lld ms opened at %lld ms; the busy "
                "window first moved at %lld ms, was in place at %lld ms, and was given %zu moves\n",
                maximized ? "maximised" : "gliding", ms_since_apply(nine_at), ms_since_apply(clicked),
                ms_since_apply(opened), ms_since_apply(*first_busy_move), ms_since_apply(busy_at), busy_moves);

    // Gliding, the nine are in place when their glide ends, before the busy window's
    // placement; saved maximised, before it has even taken its glide's one move.
    EXPECT_LT(nine_at, maximized ? *first_busy_move : busy_at) << "the nine waited for the busy window";
    EXPECT_LT(opened, busy_at) << "the tray menu waited for the busy window";
    // Asked for one move at a time: each takes it three seconds, so a glide that queued one a
    // frame would have given it dozens.
    EXPECT_LE(busy_moves, 5u);
}

// The same desk with the first application quick: the nine's time to compare with.
TEST_P(BusyApplication, TheNineWithoutIt) {
    ASSERT_NO_FATAL_FAILURE(arrange({"Not busy", "60,60,500,400", Unit{0.05, 0.05, 0.4, 0.4}, false, ""}));
    ASSERT_NO_FATAL_FAILURE(apply_and_wait_for_the_nine());
    EXPECT_TRUE(watches[0]->reaches(desk->target[0], 10s)) << "the first window did not reach its place";
    std::printf("%s, no busy application: the nine in place at %lld ms\n", maximized ? "maximised" : "gliding",
                ms_since_apply(nine_at));
}

INSTANTIATE_TEST_SUITE_P(ProgramBusy, BusyApplication, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Maximised" : "Gliding"; });

}  // namespace
}  // namespace brimlet::testing
