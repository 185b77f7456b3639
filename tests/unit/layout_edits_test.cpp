/*
 * Checks the edits a user makes to saved layouts: rename, delete, auto-apply, and moving, removing
 * or switching single windows. Each edit changes the store inside the engine, saves it through the
 * layout files and adds to a list of effects for the caller to carry out. The tests compare all
 * three: the store, the saved file read back, and the effects. An edit that is refused must leave
 * the store as it was and write no file.
 */
#include <gtest/gtest.h>

#include "engine/layout_edits.h"
#include <functional>

#include "engine/layout_json.h"
#include "support/memory_layout_files.h"

namespace brimlet {
namespace {

// A saved window on screen s1 that is not marked as maximized. Without a launch argument the
// setting stays absent, which is different from false.
SavedWindow window(const std::string& bundle, std::optional<bool> launch = std::nullopt) {
    return SavedWindow{"App", bundle, "Title", "s1", "One", Unit{0.1, 0.1, 0.5, 0.5}, launch, std::nullopt};
}

// An engine whose file lives in a temporary folder, with two layouts sharing one screen set.
class LayoutEdits : public ::testing::Test {
protected:
    void SetUp() override {
        // Windows 0 and 2 belong to the same app, spelled in different case, and window 1 to
        // another one with launch switched on. Home holds auto-apply for k1, work shares that key
        // without holding it, and other holds it for k2.
        Layout home{"k1", {{"s1", "One", std::nullopt}, {"s2", "Two", std::nullopt}}, true, 10.0,
                    {window("C:\\A\\app.exe"), window("C:\\B\\b.exe", true), window("c:\\a\\APP.EXE")}};
        // Set so that a later move can show that it gets cleared.
        home.windows[0].maximized = true;
        engine.store.layouts["home"] = home;
        engine.store.layouts["work"] = Layout{"k1", {}, std::nullopt, 20.0, {}};
        engine.store.layouts["other"] = Layout{"k2", {}, true, 30.0, {}};
    }

    // A missing or unreadable file comes back as an empty store, which cannot equal the engine's
    // store while that has layouts. Comparing the two therefore also proves that something was
    // saved.
    Store saved_file() const { return parse_store(files.bytes.value_or("")).value_or(Store{}); }
    const Layout& layout(const std::string& name) const { return engine.store.layouts.at(name); }

    testing::MemoryLayoutFiles files;
    Engine engine;
    Effects effects;
};

TEST_F(LayoutEdits, RenameTrimsTheNewNameAndFollowsTheActiveLayout) {
    engine.last_applied = "home";
    // The no-break space is trimmed along with ordinary spaces and tabs; the space inside the name
    // stays.
    rename_layout(engine, files, "home", "  \u00A0Home office\t", effects);
    EXPECT_FALSE(engine.store.layouts.contains("home"));
    EXPECT_EQ(layout("Home office").windows.size(), 3u);
    // The active layout is remembered by name, so it must follow, or it would point to a name that
    // is gone.
    EXPECT_EQ(engine.last_applied, "Home office");
    EXPECT_EQ(effects, Effects{Refresh{}});
    EXPECT_EQ(saved_file(), engine.store);
}

TEST_F(LayoutEdits, RenameThatChangesNothingOnlyRefreshes) {
    struct Case { const char* name; const char* new_name; };
    // In turn: a name that is blank after trimming, the same name after trimming, and a layout
    // that does not exist.
    for (const Case& c : {Case{"home", "   "}, Case{"home", " home "}, Case{"missing", "x"}}) {
        SCOPED_TRACE(std::string(c.name) + " -> '" + c.new_name + "'");
        Store before = engine.store;
        Effects out;
        rename_layout(engine, files, c.name, c.new_name, out);
        EXPECT_EQ(engine.store, before);
        EXPECT_EQ(out, Effects{Refresh{}});
    }
    EXPECT_FALSE(files.exists()) << "nothing was saved";
}

TEST_F(LayoutEdits, RenameOntoAnExistingNameWarnsAndChangesNothing) {
    Store before = engine.store;
    // The name is trimmed before it is looked up, so " work " collides with work. The warning
    // comes before the refresh.
    rename_layout(engine, files, "home", " work ", effects);
    EXPECT_EQ(engine.store, before);
    EXPECT_EQ(effects, (Effects{Notify{"A layout named \u201Cwork\u201D already exists", NoticeKind::Warn}, Refresh{}}));
}

TEST_F(LayoutEdits, DeleteClearsTheActiveLayoutAndSavesEvenWhenNothingWasRemoved) {
    engine.last_applied = "work";
    delete_layout(engine, files, "work", effects);
    EXPECT_FALSE(engine.store.layouts.contains("work"));
    // Otherwise the engine would still name a layout that no longer exists.
    EXPECT_FALSE(engine.last_applied);

    delete_layout(engine, files, "missing", effects);
    // The list was not cleared in between, so it holds one refresh from each call, the second for
    // a layout that was not there.
    EXPECT_EQ(effects, (Effects{Refresh{}, Refresh{}}));
    EXPECT_EQ(saved_file(), engine.store);
}

TEST_F(LayoutEdits, AutoApplyIsHeldByOneLayoutPerScreenSet) {
    toggle_auto_apply(engine, files, "work", effects);  // on: home (same key) goes off, other (k2) keeps it
    // Work had no auto-apply value at all; absent counts as off, so the first toggle switches it
    // on.
    EXPECT_EQ(layout("work").autoApply, true);
    EXPECT_EQ(layout("home").autoApply, false);
    EXPECT_EQ(layout("other").autoApply, true);

    toggle_auto_apply(engine, files, "work", effects);  // off: both stay off
    EXPECT_EQ(layout("work").autoApply, false);
    // Switching work off does not hand auto-apply back to home.
    EXPECT_EQ(layout("home").autoApply, false);
    EXPECT_EQ(effects, (Effects{Refresh{}, Refresh{}}));
    EXPECT_EQ(saved_file(), engine.store);

    Effects none;
    toggle_auto_apply(engine, files, "missing", none);
    // Unlike rename and delete, this edit does not even refresh when the layout is missing.
    EXPECT_TRUE(none.empty());
}

TEST_F(LayoutEdits, MovingAWindowClampsItsUnitAndTakesTheScreen) {
    // Window numbers start at 1, so this is windows[0]. The size is settled first: height 0.01 is
    // raised to the minimum of 0.02. Then the position is pulled in so that the window fits: x
    // 0.95 becomes 1 - 0.5 = 0.5, and y -0.2 becomes 0.
    move_saved_window(engine, files, "home", 1, "s2", Unit{0.95, -0.2, 0.5, 0.01}, effects);
    const SavedWindow& w = layout("home").windows[0];
    EXPECT_EQ(w.unit, (Unit{0.5, 0.0, 0.5, 0.02}));
    EXPECT_EQ(w.screen, "s2");
    // The name is looked up in the layout's own list of screens.
    EXPECT_EQ(w.screenName, "Two");
    // A window given a place of its own is no longer maximized, while its launch setting stays
    // absent.
    EXPECT_FALSE(w.maximized);
    EXPECT_FALSE(w.launch);
    EXPECT_EQ(effects, Effects{Refresh{}});

    // Width 3 is cut to 1, which leaves x no room but 0; with height 0.5, y 2 comes down to 0.5.
    move_saved_window(engine, files, "home", 2, "s1", Unit{-1, 2, 3, 0.5}, effects);
    EXPECT_EQ(layout("home").windows[1].unit, (Unit{0.0, 0.5, 1.0, 0.5}));
    EXPECT_EQ(layout("home").windows[1].launch, true);
}

TEST_F(LayoutEdits, EditsOfMissingLayoutsWindowsOrScreensDoNothing) {
    struct Case { const char* why; std::function<void(Effects&)> edit; };
    // Home has three windows, so 0 and 4 are the first numbers outside the range on either side.
    const Case cases[] = {
        {"move in a missing layout", [&](Effects& e) { move_saved_window(engine, files, "missing", 1, "s1", {}, e); }},
        {"move to a screen the layout lacks", [&](Effects& e) { move_saved_window(engine, files, "home", 1, "s9", {}, e); }},
        {"move index 0", [&](Effects& e) { move_saved_window(engine, files, "home", 0, "s1", {}, e); }},
        {"move index past the end", [&](Effects& e) { move_saved_window(engine, files, "home", 4, "s1", {}, e); }},
        {"remove index 0", [&](Effects& e) { remove_saved_window(engine, files, "home", 0, e); }},
        {"remove index past the end", [&](Effects& e) { remove_saved_window(engine, files, "home", 4, e); }},
        {"remove in a missing layout", [&](Effects& e) { remove_saved_window(engine, files, "missing", 1, e); }},
        {"toggle launch of a missing app", [&](Effects& e) { toggle_launch(engine, files, "home", "C:\\Z\\z.exe", e); }},
        {"toggle launch in a missing layout", [&](Effects& e) { toggle_launch(engine, files, "missing", "C:\\A\\app.exe", e); }},
    };
    // One copy serves all cases, since each of them must leave the store equal to it.
    Store before = engine.store;
    for (const Case& c : cases) {
        Effects out;
        c.edit(out);
        EXPECT_TRUE(out.empty()) << c.why;
        EXPECT_EQ(engine.store, before) << c.why;
    }
    // Checked once at the end: a save by any of the cases would have left a file.
    EXPECT_FALSE(files.exists());
}

TEST_F(LayoutEdits, RemovingAWindowMovesTheLaterOnesUpAndMayEmptyTheLayout) {
    remove_saved_window(engine, files, "home", 1, effects);
    ASSERT_EQ(layout("home").windows.size(), 2u);
    EXPECT_EQ(layout("home").windows[0].bundleID, "C:\\B\\b.exe");
    // The numbers shift after each removal. Two windows are left, so 2 is the last one, and after
    // that 1 is the only one.
    remove_saved_window(engine, files, "home", 2, effects);
    remove_saved_window(engine, files, "home", 1, effects);
    // The emptied layout itself stays; layout() would throw if it were gone.
    EXPECT_TRUE(layout("home").windows.empty());
    EXPECT_EQ(effects.size(), 3u);
    EXPECT_EQ(saved_file(), engine.store);
}

TEST_F(LayoutEdits, OpenIfClosedIsSwitchedForEveryWindowOfTheAppIgnoringAsciiCase) {
    // Absent counts as on, so the first toggle turns it off for both windows of the app.
    toggle_launch(engine, files, "home", "C:\\a\\App.exe", effects);
    EXPECT_EQ(layout("home").windows[0].launch, false);
    EXPECT_EQ(layout("home").windows[2].launch, false);
    EXPECT_EQ(layout("home").windows[1].launch, true) << "other apps keep theirs";

    // A third spelling still finds both windows, and they switch together from off to on.
    toggle_launch(engine, files, "home", "C:\\A\\APP.exe", effects);
    EXPECT_EQ(layout("home").windows[0].launch, true);
    EXPECT_EQ(layout("home").windows[2].launch, true);
    EXPECT_EQ(effects, (Effects{Refresh{}, Refresh{}}));
    EXPECT_EQ(saved_file(), engine.store);
}

}  // namespace
}  // namespace brimlet
