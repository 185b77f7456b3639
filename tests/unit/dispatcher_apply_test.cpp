// The dispatcher's ways into applying: page, tray, shortcut, toast buttons, settle steps, and
// how run_effects turns the Glide effects of one list into one glide.
#include <gtest/gtest.h>

#include "app/dispatcher.h"
#include "app/notices.h"
#include "support/apply_fixture.h"
#include "support/memory_layout_files.h"
#include "support/memory_registry.h"
#include "support/recording_glides.h"
#include "support/recording_placements.h"
#include "support/recording_shell.h"
#include "support/recording_toast_window.h"
#include "system/settings.h"
#include "web/page_scripts.h"

namespace brimlet {
namespace {

using testing::saved_window;

class DispatcherApply : public ::testing::Test, public testing::ApplyDesktop {
protected:
    void SetUp() override {
        add_layout("Desk", {saved_window("C:\\a.exe", "a")});
        run("C:\\a.exe", "a");
        state.engine = engine;
        state.engine.known_setup_key = "s1";
        // The user is looking at the main page; the arrangements go to the toast all the same.
        state.page_ready = true;
        shell.visible = shell.active = true;
        state.toast = std::make_unique<ToastHost>(toast_window, toast_page);
        state.toast->page_ready();
    }
    std::vector<std::string> toasts() { return toast_page.toast_titles(); }
    // A layout "Two" of a (process 11) and b (process 22), placed by `runner`; returns b.
    WindowHandle two_apps_placed_by(testing::RecordingPlacements& runner) {
        add_layout("Two", {saved_window("C:\\a.exe", "a"), saved_window("C:\\b.exe", "b", std::nullopt, {0.5, 0, 0.5, 1})});
        WindowHandle b = run("C:\\b.exe", "b");
        state.engine.store = engine.store;
        desktop.processes = {{1, 11}, {b, 22}};
        dispatcher.attach_placements(runner);
        return b;
    }
    std::vector<FollowUp> posted_now() {
        std::vector<FollowUp> out;
        for (auto& [delay, event] : shell.posted)
            if (delay == 0) out.push_back(std::get<FollowUp>(event));
        return out;
    }

    AppState state;
    testing::RecordingShell shell;
    testing::RecordingPage main_page;
    testing::RecordingGlides glides;
    testing::MemoryRegistry registry;
    testing::MemoryLayoutFiles layout_files;
    Dispatcher dispatcher{state, shell, main_page, desktop, layout_files, glides, registry};
    testing::RecordingToastWindow toast_window;
    testing::RecordingPage toast_page;
};

TEST_F(DispatcherApply, ThePageTheTrayAndTheShortcutApplyLayouts) {
    state.engine.store.layouts["Other"] = state.engine.store.layouts["Desk"];
    dispatcher.dispatch(PageMessage{R"({"action": "apply", "name": "Desk"})"});
    dispatcher.dispatch(MenuChoice{"apply:Other"});
    dispatcher.dispatch(MenuChoice{"apply-current"});
    dispatcher.dispatch(Shortcut{kShortcutApplyForScreens});
    dispatcher.dispatch(MenuChoice{"apply:Missing"});

    // Both layouts have the screens' key and were saved at once: the later name wins.
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Desk arranged", "Other arranged", "Other arranged", "Other arranged"}));
    // Each apply closes with a silent report to the page; the warning is shown there.
    EXPECT_EQ(main_page.notices(), (std::vector<std::string>{
                                       notify_message("Desk arranged", "applied", true),
                                       notify_message("Other arranged", "applied", true),
                                       notify_message("Other arranged", "applied", true),
                                       notify_message("Other arranged", "applied", true),
                                       notify_message("No layout named \u201CMissing\u201D", "warn", false)}));
    EXPECT_EQ(state.engine.apply_seq, 4u);
    EXPECT_EQ(shell.shows, 0);
}

TEST_F(DispatcherApply, WithNoLayoutForTheseScreensTheSavePaneOpensInstead) {
    state.page_ready = false;
    desktop.screens[0].uuid = "s2";
    dispatcher.dispatch(Shortcut{kShortcutApplyForScreens});
    dispatcher.dispatch(MenuChoice{"apply-current"});
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(shell.shows, 2);
    EXPECT_EQ(state.pending_pane, "new");
}

TEST_F(DispatcherApply, TheToastsUndoConfirmsOnlyARealUndoAndRedoAppliesAgain) {
    dispatcher.dispatch(ToastMessage{R"({"action": "undo"})"});
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(glides.stops, 0);

    dispatcher.dispatch(MenuChoice{"apply:Desk"});
    dispatcher.dispatch(ToastMessage{R"({"action": "undo"})"});
    EXPECT_EQ(state.toast->on_show(), undo_confirmation_toast());
    // The running glide was ended before undo moved anything.
    EXPECT_EQ(glides.stops, 1);
    dispatcher.dispatch(ToastMessage{R"({"action": "undo"})"});
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Desk arranged", "Windows put back"}));
    EXPECT_EQ(glides.stops, 1);

    // Redo applies again and is reported (and counted) like any apply.
    dispatcher.dispatch(ToastMessage{R"({"action": "redo"})"});
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Desk arranged", "Windows put back", "Desk arranged"}));
    EXPECT_EQ(state.toast->on_show()->action, "undo");
    EXPECT_EQ(registry.dword(kSettingsKey, kArrangeCount), 2u);
}

// Ctrl+Alt+Shift+Z is the keyboard's way to the toast's button: held while a toast offering Undo
// or Redo is on the screen, and pressing it is pressing that button.
TEST_F(DispatcherApply, TheToastShortcutIsHeldWhileAButtonIsUpAndPressesIt) {
    auto toast_says = [&](const char* json) { dispatcher.dispatch(ToastMessage{json}); };
    auto size = [&] { toast_says(R"({"action": "size", "w": 400, "h": 90})"); };
    dispatcher.dispatch(Shortcut{kShortcutToastAction});
    EXPECT_TRUE(toasts().empty());

    dispatcher.dispatch(MenuChoice{"apply:Desk"});
    EXPECT_TRUE(shell.toast_shortcut.empty());  // sent to the page, not on the screen yet
    size();
    EXPECT_EQ(shell.toast_shortcut, std::vector<bool>{true});

    dispatcher.dispatch(Shortcut{kShortcutToastAction});
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Desk arranged", "Windows put back"}));
    EXPECT_EQ(state.toast->on_show(), undo_confirmation_toast());
    size();
    // The Redo toast keeps it; pressing it applies again.
    dispatcher.dispatch(Shortcut{kShortcutToastAction});
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Desk arranged", "Windows put back", "Desk arranged"}));
    EXPECT_EQ(registry.dword(kSettingsKey, kArrangeCount), 2u);
    EXPECT_EQ(shell.toast_shortcut, std::vector<bool>{true});

    // Gone from the screen: given back, and a late press does nothing.
    size();
    toast_says(R"({"action": "hidden"})");
    EXPECT_EQ(shell.toast_shortcut, (std::vector<bool>{true, false}));
    dispatcher.dispatch(Shortcut{kShortcutToastAction});
    EXPECT_EQ(toasts().size(), 3u);

    // A toast without a button does not take it.
    shell.visible = shell.active = false;
    dispatcher.dispatch(MenuChoice{"apply:Missing"});
    size();
    EXPECT_EQ(toasts().size(), 4u);
    EXPECT_EQ(shell.toast_shortcut, (std::vector<bool>{true, false}));
}

TEST_F(DispatcherApply, FollowUpsOfTheCurrentApplyReachTheEngine) {
    dispatcher.dispatch(MenuChoice{"apply:Desk"});
    ASSERT_EQ(glides.started.size(), 1u);
    FollowUp placement = glides.started[0].follow_ups.at(0);
    dispatcher.dispatch(placement);
    EXPECT_EQ(glides.stale_waits, 1);  // no older glide moves the window after it is placed
    ASSERT_EQ(desktop.placements.size(), 1u);
    ASSERT_EQ(shell.posted.size(), 1u);
    EXPECT_EQ(shell.posted[0].first, 500u);
    EXPECT_EQ(std::get<FollowUp>(shell.posted[0].second).kind, FollowUpKind::VerifyPass);
}

// With a runner, nothing waits on an application on the loop: each application's windows are
// placed, checked and put back by work handed to the runner, and placement reports back.
TEST_F(DispatcherApply, WithARunnerPlacementVerifyAndUndoRunThereByApplicationAndReportBack) {
    testing::RecordingPlacements runner;
    const WindowHandle b = two_apps_placed_by(runner);

    dispatcher.dispatch(MenuChoice{"apply:Two"});
    ASSERT_EQ(glides.started.size(), 1u);
    for (const FollowUp& pass : glides.started[0].follow_ups) dispatcher.dispatch(pass);
    ASSERT_EQ(runner.runs.size(), 2u);
    EXPECT_EQ(runner.runs[0].first, 11u);
    EXPECT_EQ(runner.runs[1].first, 22u);
    EXPECT_TRUE(desktop.placements.empty()) << "nothing is moved on the loop";

    std::optional<AppEvent> placed = runner.runs[0].second(desktop);
    ASSERT_TRUE(placed);
    EXPECT_EQ(desktop.placements.size(), 1u);
    dispatcher.dispatch(*placed);
    ASSERT_EQ(shell.posted.size(), 1u);
    EXPECT_EQ(shell.posted[0].first, 500u);
    const FollowUp verify = std::get<FollowUp>(shell.posted[0].second);
    EXPECT_EQ(verify.kind, FollowUpKind::VerifyPass);
    dispatcher.dispatch(verify);
    ASSERT_EQ(runner.runs.size(), 3u);
    EXPECT_EQ(runner.runs[2].first, 11u);
    EXPECT_FALSE(runner.runs[2].second(desktop));

    // Undo before b's placement ran: that work now moves nothing, its report is stale, and the
    // windows are put back by work of their own.
    const PixelRect b_before = desktop.bounds[b];
    dispatcher.dispatch(ToastMessage{R"({"action": "undo"})"});
    EXPECT_EQ(glides.stops, 1);
    std::optional<AppEvent> late = runner.runs[1].second(desktop);
    ASSERT_TRUE(late);
    EXPECT_EQ(desktop.placements.size(), 1u);
    dispatcher.dispatch(*late);
    EXPECT_EQ(shell.posted.size(), 1u);
    ASSERT_EQ(runner.runs.size(), 5u);
    desktop.bounds[b] = {900, 0, 960, 1040};
    for (std::size_t i = 3; i < 5; ++i) EXPECT_FALSE(runner.runs[i].second(desktop));
    EXPECT_EQ(desktop.bounds[b], b_before);
    EXPECT_EQ(state.toast->on_show(), undo_confirmation_toast());
}

// The passes a glide posts at its end (one per application) share one reading of the screens,
// as do the verify passes; what may have changed the screens in between makes a reading afresh.
TEST_F(DispatcherApply, PassesPostedTogetherShareOneReadingOfTheScreens) {
    testing::RecordingPlacements runner;
    const WindowHandle b = two_apps_placed_by(runner);
    struct Case {
        const char* name;
        std::function<void()> between;
        int readings;
    };
    const Case cases[] = {
        {"one after the other", [] {}, 1},
        {"a display change in between", [&] { dispatcher.dispatch(DisplayChanged{}); }, 2},
        {"a second later", [&] { advance(1.0); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glides.started.clear();
        runner.runs.clear();
        desktop.bounds[1] = desktop.bounds[b] = {10, 10, 300, 200};  // away from the layout again
        dispatcher.dispatch(MenuChoice{"apply:Two"});
        ASSERT_EQ(glides.started.size(), 1u);
        const std::vector<FollowUp> passes = glides.started[0].follow_ups;
        ASSERT_EQ(passes.size(), 2u);
        desktop.screen_listings = 0;
        dispatcher.dispatch(passes[0]);
        c.between();
        dispatcher.dispatch(passes[1]);
        EXPECT_EQ(desktop.screen_listings, c.readings);

        // Their verify passes, half a second after each placement reported back.
        std::vector<FollowUp> verifies;
        for (std::size_t i = 0; i < 2; ++i) {
            shell.posted.clear();
            dispatcher.dispatch(*runner.runs[i].second(desktop));
            ASSERT_EQ(shell.posted.size(), 1u);
            verifies.push_back(std::get<FollowUp>(shell.posted[0].second));
        }
        desktop.screen_listings = 0;
        for (const FollowUp& v : verifies) dispatcher.dispatch(v);
        EXPECT_EQ(desktop.screen_listings, 1);
        EXPECT_EQ(runner.runs.size(), 4u);
    }
}

// With nothing to glide the passes follow the apply at once: the same moment, the same reading.
TEST_F(DispatcherApply, PassesThatFollowTheApplyAtOnceUseItsReading) {
    desktop.animations = false;
    dispatcher.dispatch(MenuChoice{"apply:Desk"});
    std::vector<FollowUp> passes = posted_now();
    ASSERT_EQ(passes.size(), 1u);
    desktop.screen_listings = 0;
    dispatcher.dispatch(passes[0]);
    EXPECT_EQ(desktop.screen_listings, 0);
    EXPECT_EQ(desktop.placements.size(), 1u);

    // A pass of the same apply that comes later (a started application's windows) reads afresh.
    advance(3.0);
    dispatcher.dispatch(passes[0]);
    EXPECT_EQ(desktop.screen_listings, 1);
}

// A refresh reads the screens once for the page's state and the tray menu's "(other screens)".
TEST_F(DispatcherApply, ARefreshReadsTheScreensOnce) {
    desktop.screen_listings = 0;
    dispatcher.run_effects({Refresh{}});
    EXPECT_EQ(desktop.screen_listings, 1);
    EXPECT_EQ(shell.tray_rebuilds, 1);
    ASSERT_EQ(main_page.scripts.size(), 1u);
    EXPECT_NE(main_page.scripts[0].find(testing::kApplyScreen.uuid), std::string::npos);
}

GlideMove move(WindowHandle hwnd, PixelRect from, PixelRect to) { return {from, to, {0, 0, 1920, 1040}, hwnd}; }

TEST_F(DispatcherApply, TheGlidesOfOneListAreCombinedAndPlannedAfterEveryOtherEffect) {
    FollowUp first{FollowUpKind::PlacementPass, 3, std::vector<Assignment>{}};
    FollowUp second{FollowUpKind::PlacementPass, 3, std::vector<Assignment>{{saved_window("C:\\b.exe", "b"), 9}}};
    GlideMove m1 = move(1, {0, 0, 100, 100}, {500, 500, 100, 100});
    GlideMove m2 = move(2, {0, 0, 100, 100}, {0, 0, 100, 100});
    GlideMove m3 = move(3, {0, 0, 100, 100}, {900, 0, 100, 100});

    dispatcher.run_effects({Glide{first, {m1, m2}, false}, Notify{"n", NoticeKind::Info},
                            Glide{second, {m3}, true}, Schedule{first, 500}});

    ASSERT_EQ(glides.started.size(), 1u);
    const GlidePlan& plan = glides.started[0];
    EXPECT_EQ(plan.moves, (std::vector<GlideMove>{m1, m2, m3}));
    EXPECT_EQ(plan.follow_ups, (std::vector<FollowUp>{first, second}));
    EXPECT_EQ(main_page.notices().size(), 1u);
    EXPECT_EQ(shell.posted.size(), 1u);  // only the Schedule: the glide posts its follow-ups itself
}

TEST_F(DispatcherApply, WithNothingToGlideThePlacementPassesArePostedAtOnceInOrder) {
    FollowUp first{FollowUpKind::PlacementPass, 3, std::vector<Assignment>{}};
    FollowUp second{FollowUpKind::PlacementPass, 4, std::vector<Assignment>{}};
    const PixelRect at{10, 10, 300, 200};
    const PixelRect near{12, 8, 302, 198};
    struct Case {
        const char* name;
        std::vector<GlideMove> moves;
        bool demo, animations, thread;
        bool glides;
    };
    const Case cases[] = {
        {"no moves", {}, true, true, true, false},
        {"every move within 2 pixels", {move(1, at, near), move(2, at, at)}, false, true, true, false},
        {"within 2 pixels in the demonstration", {move(1, at, near)}, true, true, true, true},
        {"one move 3 pixels off", {move(1, at, near), move(2, at, {13, 10, 300, 200})}, false, true, true, true},
        {"client-area animations off", {move(1, at, {500, 10, 300, 200})}, true, false, true, false},
        {"no thread for the glide", {move(1, at, {500, 10, 300, 200})}, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.posted.clear();
        glides.started.clear();
        desktop.animations = c.animations;
        glides.can_start = c.thread;

        dispatcher.run_effects({Glide{first, c.moves, c.demo}, Glide{second, {}, false}});

        EXPECT_EQ(glides.started.size(), c.glides ? 1u : 0u);
        std::vector<FollowUp> at_once = c.glides ? std::vector<FollowUp>{} : std::vector<FollowUp>{first, second};
        EXPECT_EQ(posted_now(), at_once);
    }
}

TEST_F(DispatcherApply, SettleStepsApplyTheAutoLayoutOfTheScreens) {
    state.engine.store.layouts["Desk"].autoApply = true;
    state.engine.known_setup_key = "old";
    dispatcher.dispatch(DisplayChanged{});
    dispatcher.dispatch(FollowUp{FollowUpKind::DisplaySettled, state.display_counter, {}});
    dispatcher.dispatch(DisplayChanged{});  // same screens: nothing applied
    dispatcher.dispatch(FollowUp{FollowUpKind::DisplaySettled, state.display_counter, {}});
    dispatcher.dispatch(Woke{});  // same screens, applied all the same
    dispatcher.dispatch(FollowUp{FollowUpKind::WakeSettled, state.wake_counter, {}});
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Desk arranged", "Desk arranged"}));
    EXPECT_EQ(state.engine.known_setup_key, "s1");
}

}  // namespace
}  // namespace brimlet
