/*
 * Checks what the dispatcher does once a display change or a wake has settled: it reads the
 * screens, compares their key with the remembered one and refreshes where needed. Each event moves
 * a counter on, and a follow-up counts only if it carries the current number. The tests tell the
 * cases apart by the remembered key, the number of screen listings and the tray rebuilds.
 */
#include <gtest/gtest.h>

#include "app/dispatcher.h"
#include "support/fake_desktop.h"
#include "support/memory_layout_files.h"
#include "support/memory_registry.h"
#include "support/recording_glides.h"
#include "support/recording_shell.h"

namespace brimlet {
namespace {

Screen screen(std::string uuid) { return {std::move(uuid), "Display", {}, {}, false}; }

class SettleTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.engine.known_setup_key = "a2+b1";
        // Listed in the opposite order to the key: the ids are sorted before joining, so b1 and a2
        // still match "a2+b1".
        desktop.screens = {screen("b1"), screen("a2")};
    }
    void display_settles() {
        dispatcher.dispatch(DisplayChanged{});
        // The counter must be read after the event is dispatched, or the follow-up would be stale.
        dispatcher.dispatch(FollowUp{FollowUpKind::DisplaySettled, state.display_counter, {}});
    }
    void wake_settles() {
        dispatcher.dispatch(Woke{});
        dispatcher.dispatch(FollowUp{FollowUpKind::WakeSettled, state.wake_counter, {}});
    }

    AppState state;
    testing::RecordingShell shell;
    testing::RecordingPage main_page;
    testing::FakeDesktop desktop;
    testing::RecordingGlides glides;
    testing::MemoryRegistry registry;
    testing::MemoryLayoutFiles layout_files;
    Dispatcher dispatcher{state, shell, main_page, desktop, layout_files, glides, registry};
};

TEST_F(SettleTest, ADisplaySettleOnTheSameScreensOnlyRefreshes) {
    display_settles();
    EXPECT_EQ(state.engine.known_setup_key, "a2+b1");
    EXPECT_EQ(shell.tray_rebuilds, 1);
    // Once for the settle, once for the menu's "(other screens)" marks.
    EXPECT_EQ(desktop.screen_listings, 2);
}

TEST_F(SettleTest, ADisplaySettleOnOtherScreensRemembersTheirKeyAndRefreshes) {
    desktop.screens.pop_back();
    display_settles();
    EXPECT_EQ(state.engine.known_setup_key, "b1");
    EXPECT_EQ(shell.tray_rebuilds, 1);

    // No screens at all is a change like any other: the empty key is remembered and the menu
    // rebuilt.
    desktop.screens.clear();
    display_settles();
    EXPECT_EQ(state.engine.known_setup_key, "");
    EXPECT_EQ(shell.tray_rebuilds, 2);
}

TEST_F(SettleTest, AStaleDisplaySettleLooksAtNothing) {
    // With only b1 left, handling the stale step would change the key and be noticed.
    desktop.screens.pop_back();
    dispatcher.dispatch(DisplayChanged{});
    dispatcher.dispatch(DisplayChanged{});
    dispatcher.dispatch(FollowUp{FollowUpKind::DisplaySettled, 1, {}});
    EXPECT_EQ(state.engine.known_setup_key, "a2+b1");
    EXPECT_EQ(desktop.screen_listings, 0);
    EXPECT_EQ(shell.tray_rebuilds, 0);
}

TEST_F(SettleTest, AWakeSettleAlwaysRecordsTheKeyAndRefreshesOnlyWhenTheScreensChanged) {
    wake_settles();
    EXPECT_EQ(state.engine.known_setup_key, "a2+b1");
    EXPECT_EQ(desktop.screen_listings, 1);
    EXPECT_EQ(shell.tray_rebuilds, 0);

    // Woken on other screens: the page and the menu must not keep showing the old ones.
    desktop.screens = {screen("c3")};
    wake_settles();
    EXPECT_EQ(state.engine.known_setup_key, "c3");
    // A running total: one listing from the first wake, then one for this settle and one for the
    // menu.
    EXPECT_EQ(desktop.screen_listings, 3);  // the menu's rebuild looks too
    EXPECT_EQ(shell.tray_rebuilds, 1);
}

TEST_F(SettleTest, AStaleWakeSettleLooksAtNothing) {
    desktop.screens.clear();
    dispatcher.dispatch(Woke{});
    dispatcher.dispatch(Woke{});
    // Two wakes have moved the counter past 1, so this step is dropped before the screens are
    // read.
    dispatcher.dispatch(FollowUp{FollowUpKind::WakeSettled, 1, {}});
    EXPECT_EQ(state.engine.known_setup_key, "a2+b1");
    EXPECT_EQ(desktop.screen_listings, 0);
}

}  // namespace
}  // namespace brimlet
