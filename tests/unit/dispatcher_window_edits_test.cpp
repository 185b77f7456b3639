// The main page's window edits, from the page message through the dispatcher to the store and
// the file: each argument must reach its own place.
#include <gtest/gtest.h>

#include "app/dispatcher.h"
#include "engine/layout_json.h"
#include "support/dispatcher_harness.h"

namespace brimlet {
namespace {

// Builds a window whose app and screen names derive from the title and screen id. Launch stays
// unset, and the unit differs in every number from the one moveWindow sends.
SavedWindow saved(const std::string& exe, const std::string& title, const std::string& screen) {
    return SavedWindow{title + " app", exe, title, screen, screen + " name", {0.5, 0.5, 0.25, 0.25}, {}, {}};
}

class DispatcherWindowEdits : public ::testing::Test, public testing::DispatcherHarness {
protected:
    void SetUp() override {
        Layout home{"a+b", {{"a", "a name", {}}, {"b", "b name", {}}}, std::nullopt, 1.0, {}};
        // Two entries share one executable, spelled in different case and on different screens, to
        // show which edits go by position and which by app. Home and Work start equal, so an edit
        // that reaches the wrong layout is noticed.
        home.windows = {saved("C:\\One.exe", "One", "a"), saved("C:\\Two.exe", "Two", "a"),
                        saved("C:\\Three.exe", "Three", "a"), saved("C:\\two.EXE", "Two again", "b")};
        state.engine.store.layouts["Home"] = home;
        state.engine.store.layouts["Work"] = home;
    }

    void page(const std::string& json) { dispatcher.dispatch(PageMessage{json}); }
    // Returns the live list, not a copy. The layout must exist, as at() throws otherwise.
    const std::vector<SavedWindow>& windows(const std::string& layout) {
        return state.engine.store.layouts.at(layout).windows;
    }
    // Each edit saves the store and shows it again.
    void expect_saved_and_refreshed(int rebuilds) {
        EXPECT_EQ(parse_store(layout_files.bytes.value_or("")), state.engine.store);
        EXPECT_EQ(shell.tray_rebuilds, rebuilds);
    }
};

TEST_F(DispatcherWindowEdits, MoveWindowMovesTheWindowAtThatPositionToThatScreenAndUnit) {
    const Layout work_before = state.engine.store.layouts.at("Work");
    // Index counts from 1, so 2 means windows[1]. The four unit values all differ, so two swapped
    // arguments would fail the comparison.
    page(R"({"action": "moveWindow", "name": "Home", "index": 2, "screen": "b",
             "unit": {"x": 0.1, "y": 0.2, "w": 0.3, "h": 0.4}})");

    const SavedWindow& moved = windows("Home")[1];
    EXPECT_EQ(moved.title, "Two");
    EXPECT_EQ(moved.screen, "b");
    // The message carries only the screen's id; the name must come from the layout's own screen
    // list.
    EXPECT_EQ(moved.screenName, "b name");
    EXPECT_EQ(moved.unit, (Unit{0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(windows("Home")[0].screen, "a");
    EXPECT_EQ(windows("Home")[2].screen, "a");
    EXPECT_EQ(state.engine.store.layouts.at("Work"), work_before);
    expect_saved_and_refreshed(1);
}

TEST_F(DispatcherWindowEdits, RemoveWindowRemovesTheWindowAtThatPositionCountedFromOne) {
    page(R"({"action": "removeWindow", "name": "Work", "index": 1})");

    ASSERT_EQ(windows("Work").size(), 3u);
    // Position 1 was "One", so "Two" moves up to the front and three windows remain.
    EXPECT_EQ(windows("Work")[0].title, "Two");
    EXPECT_EQ(windows("Home").size(), 4u);
    expect_saved_and_refreshed(1);
}

TEST_F(DispatcherWindowEdits, ToggleLaunchSwitchesEveryWindowOfThatAppInThatLayout) {
    page(R"({"action": "toggleLaunch", "name": "Home", "bundleID": "c:\\TWO.exe"})");

    std::vector<std::optional<bool>> launch;
    for (const SavedWindow& w : windows("Home")) launch.push_back(w.launch);
    // The path matches without regard to case, so the second and fourth windows both change. An
    // unset launch counts as on, which is why the first toggle stores false.
    EXPECT_EQ(launch, (std::vector<std::optional<bool>>{std::nullopt, false, std::nullopt, false}));
    for (const SavedWindow& w : windows("Work")) EXPECT_FALSE(w.launch.has_value());
    expect_saved_and_refreshed(1);

    page(R"({"action": "toggleLaunch", "name": "Home", "bundleID": "C:\\Two.exe"})");
    // Toggling back stores true rather than clearing the value. The rebuild count is a running
    // total, hence 2 after this second edit.
    EXPECT_EQ(windows("Home")[1].launch, true);
    expect_saved_and_refreshed(2);
}

}  // namespace
}  // namespace brimlet
