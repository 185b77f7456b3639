// Brimlet.exe putting a layout back by itself under the rig: when its screens connect again,
// after wake, and on Ctrl+Alt+Shift+L typed on the rig's display.
#include <gtest/gtest.h>

#include <windows.h>

#include "arranged_fixture.h"
#include "rig_host.h"
#include "running_brimlet.h"
#include "support/temp_dir.h"

namespace brimlet::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The primary, and a second screen to its right that the tests unplug and plug in again.
const std::vector<std::string> kTwoScreens = {"1920x1080+0+0*", "1280x1024+1920+0"};

void change_screens(const std::vector<std::string>& args) {
    auto result = rig_screens(args);
    ASSERT_TRUE(result) << "scripts/rig/screens did not run or did not finish";
    ASSERT_EQ(result->exit_code, 0) << result->output;
}

// What the system sends every top-level window on resume.
void broadcast_resume() {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}

std::string host_output(const std::string& program, const std::vector<std::string>& args) {
    auto result = run_on_host(program, args);
    if (!result || result->exit_code != 0) return "";
    return result->output;
}

class ProgramTriggers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(change_screens(kTwoScreens));
        // On the primary; saved in the right half of it.
        arranged = ArrangedFixture::make("Trigger target", "100,100,640,480", Unit{0.5, 0.2, 0.4, 0.5}, true,
                                         roaming_app_data(profile.path()));
        ASSERT_TRUE(arranged);
        ASSERT_FALSE(same_placement(arranged->start, arranged->target));
        brimlet = RunningBrimlet::start({"--login"}, profile.path());
        ASSERT_TRUE(brimlet);
        ASSERT_TRUE(brimlet->wait_until_running());
        watch = std::make_unique<WindowWatch>(arranged->window);
    }

    // The layout came back 3 s after `trigger` (the settle delay; the host call adds a little).
    void expect_applied_three_seconds_after(Clock::time_point trigger) {
        auto moved = watch->first_move_after(trigger, arranged->start, 8s);
        ASSERT_TRUE(moved) << "the window was not moved";
        EXPECT_GE(*moved - trigger, 2800ms);
        EXPECT_LE(*moved - trigger, 4500ms);
        EXPECT_TRUE(watch->reaches(arranged->target, 5s));
    }

    // Nothing applies the layout again: once its passes are over the window is put back and
    // stays there.
    void expect_no_second_apply() {
        std::this_thread::sleep_for(1500ms);
        arranged->move_back();
        std::this_thread::sleep_for(100ms);
        auto since = Clock::now();
        EXPECT_FALSE(watch->first_move_after(since, watch->now(), 4s));
    }

    TempDir profile;
    std::optional<ArrangedFixture> arranged;
    std::unique_ptr<RunningBrimlet> brimlet;
    std::unique_ptr<WindowWatch> watch;
};

TEST_F(ProgramTriggers, AScreenPluggedInAgainBringsTheLayoutBackThreeSecondsLaterOnce) {
    // Unplugged: its own settle finds no layout for the primary alone.
    ASSERT_NO_FATAL_FAILURE(change_screens({"--off", "1"}));
    std::this_thread::sleep_for(3500ms);
    EXPECT_FALSE(watch->first_move_after(Clock::time_point{}, arranged->start, 0ms));

    ASSERT_NO_FATAL_FAILURE(change_screens({"--on", "1"}));
    expect_applied_three_seconds_after(Clock::now());
    expect_no_second_apply();
}

TEST_F(ProgramTriggers, TwoChangesASecondApartGiveOneApplyThreeSecondsAfterTheLast) {
    ASSERT_NO_FATAL_FAILURE(change_screens({"--off", "1"}));
    std::this_thread::sleep_for(3500ms);
    ASSERT_NO_FATAL_FAILURE(change_screens({"--on", "1"}));
    std::this_thread::sleep_for(1000ms);
    ASSERT_NO_FATAL_FAILURE(change_screens(kTwoScreens));  // the same screens: one more notice
    expect_applied_three_seconds_after(Clock::now());
    expect_no_second_apply();
}

TEST_F(ProgramTriggers, AResumeAppliesTheLayoutAgainOnTheSameScreens) {
    broadcast_resume();
    expect_applied_three_seconds_after(Clock::now());
    expect_no_second_apply();
}

TEST_F(ProgramTriggers, AResumeThenADisplayChangeASecondLaterApplyOnceAtTheResumesTime) {
    auto resumed = Clock::now();
    broadcast_resume();
    std::this_thread::sleep_for(1000ms);
    ASSERT_NO_FATAL_FAILURE(change_screens(kTwoScreens));
    // 3 s after the resume, not after the display change.
    expect_applied_three_seconds_after(resumed);
    expect_no_second_apply();
}

TEST_F(ProgramTriggers, TheApplyShortcutTypedOnTheDisplayAppliesAndHoldingItAppliesOnce) {
    // Wine hands hot keys over only while one of its windows has the X focus.
    std::string xid = host_output("xdotool", {"search", "--name", "^Trigger target$"});
    xid = xid.substr(0, xid.find_first_of("\r\n"));
    ASSERT_FALSE(xid.empty());
    ASSERT_TRUE(run_on_host("xdotool", {"windowfocus", "--sync", xid, "key", "ctrl+alt+shift+l"}));
    auto pressed = Clock::now();
    auto moved = watch->first_move_after(pressed - 1s, arranged->start, 5s);
    ASSERT_TRUE(moved) << "the shortcut did not apply the layout";
    EXPECT_TRUE(watch->reaches(arranged->target, 5s));

    std::this_thread::sleep_for(1500ms);
    arranged->move_back();
    ASSERT_TRUE(watch->reaches(arranged->start, 2s));
    // Pressed again and held for 3 s: the keyboard repeats (25 times a second on the rig), the
    // shortcut does not.
    ASSERT_TRUE(run_on_host("xdotool", {"windowfocus", "--sync", xid, "keydown", "ctrl+alt+shift+l"}));
    EXPECT_TRUE(watch->reaches(arranged->target, 5s));
    std::this_thread::sleep_for(1500ms);
    arranged->move_back();
    std::this_thread::sleep_for(100ms);
    auto since = Clock::now();
    PixelRect put_back = watch->now();
    std::this_thread::sleep_for(1500ms);
    run_on_host("xdotool", {"keyup", "ctrl+alt+shift+l"});
    EXPECT_FALSE(watch->first_move_after(since, put_back, 2s));
}

}  // namespace
}  // namespace brimlet::testing
