/*
 * Checks that undo puts windows back as they were before the last apply and that redo applies the
 * same layout again. Applying takes a snapshot of the windows of the layout's apps; undo compares
 * it with the present state, moves what differs and uses the snapshot up. Undo also raises
 * apply_seq and the glide generation, which stops glides and follow-ups of the undone apply. The
 * fake desktop notes each step as text in desktop.actions, so the tests can check the order of the
 * steps as well as where the windows end up.
 */
#include <gtest/gtest.h>

#include "engine/apply_layout.h"
#include "engine/apply_passes.h"
#include "engine/apply_undo.h"
#include "engine/glide_generation.h"
#include "support/apply_fixture.h"

namespace brimlet {
namespace {

using testing::saved_window;

class UndoRedo : public ::testing::Test, public testing::ApplyDesktop {
protected:
    Effects apply(const std::string& name) { return apply_layout(engine, desktop, name, "manual"); }
};

TEST_F(UndoRedo, PutsEachWindowBackByItsStateBeforeAndNow) {
    const PixelRect before{100, 100, 400, 300};
    struct Case {
        const char* name;
        bool maximized_before, maximized_now;
        PixelRect now;
        std::vector<std::string> actions;  // for window 1
    };
    // Differences of up to 2 pixels count as unmoved: {102, 98, 402, 298} is 2 off on every side
    // and needs no action, while 3 pixels do. A window to be maximised again gets its old bounds
    // first, so that it is maximised on its former screen. One that is maximised now must be
    // restored before its bounds are set.
    const Case cases[] = {
        {"maximised, still maximised in place", true, true, {102, 98, 402, 298}, {}},
        {"maximised, maximised elsewhere", true, true, {2000, 0, 1920, 1040},
         {"restore 1", "bounds 1 100,100,400,300", "maximize 1"}},
        {"maximised, now normal", true, false, before, {"bounds 1 100,100,400,300", "maximize 1"}},
        {"normal, now maximised", false, true, {0, 0, 1920, 1040}, {"restore 1", "bounds 1 100,100,400,300"}},
        {"normal, moved 3 pixels", false, false, {103, 100, 400, 300}, {"bounds 1 100,100,400,300"}},
        {"normal, moved 2 pixels", false, false, {102, 102, 398, 302}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Engine and desktop start anew in each case, so no snapshot, window or action is carried
        // over from the one before.
        engine = Engine{};
        desktop = testing::FakeDesktop{};
        desktop.screens = {testing::kApplyScreen};
        add_layout("Desk", {saved_window("C:\\a.exe", "a")});
        desktop.windows_by_exe["C:\\a.exe"] = {{"C:\\a.exe", "a", 1}};
        desktop.bounds[1] = before;
        if (c.maximized_before) desktop.zoomed.insert(1);
        apply("Desk");
        // The placement pass is not run here; the state after the apply is set by hand, so each
        // case controls exactly what undo finds.
        desktop.bounds[1] = c.now;
        desktop.zoomed.erase(1);
        if (c.maximized_now) desktop.zoomed.insert(1);

        // Undo reports success even in the cases where no window needed to move, as there was a
        // snapshot to use.
        EXPECT_TRUE(undo_last_apply(engine, desktop));
        EXPECT_EQ(desktop.actions, c.actions);
    }
}

TEST_F(UndoRedo, UndoRestoresEveryWindowOfTheLayoutsAppsOnceAndRedoAppliesAgain) {
    add_layout("Desk", {saved_window("C:\\a.exe", "a"), saved_window("C:\\b.exe", "b")});
    WindowHandle a = run("C:\\a.exe", "a", {10, 10, 300, 200});
    // The snapshot takes in every window of the layout's apps, so this one is put back too,
    // although no saved window was paired with it.
    WindowHandle spare = run("C:\\a.exe", "not in the layout", {50, 60, 300, 200});
    WindowHandle b = run("C:\\b.exe", "b", {0, 0, 1920, 1040});
    desktop.zoomed.insert(b);
    Effects effects = apply("Desk");
    for (const Effect& e : effects)
        if (auto* g = std::get_if<Glide>(&e)) handle_apply_follow_up(engine, desktop, g->follow_up);
    desktop.bounds[spare] = {500, 500, 300, 200};  // moved by the user meanwhile
    // The placement pass has taken b out of its maximised state, so undo has something to bring
    // back.
    ASSERT_FALSE(desktop.zoomed.contains(b));
    std::uint64_t seq = engine.apply_seq, generation = glide_generation.load();
    advance(4);

    ASSERT_TRUE(undo_last_apply(engine, desktop));

    EXPECT_EQ(desktop.bounds[a], (PixelRect{10, 10, 300, 200}));
    EXPECT_EQ(desktop.bounds[spare], (PixelRect{50, 60, 300, 200}));
    EXPECT_TRUE(desktop.zoomed.contains(b));
    EXPECT_EQ(engine.apply_seq, seq + 1);
    EXPECT_EQ(glide_generation.load(), generation + 1);
    EXPECT_EQ(engine.last_arranged_at, desktop.now);

    desktop.actions.clear();
    // The snapshot was used up by the first undo. The second one returns false, touches no window
    // and leaves the sequence number alone.
    EXPECT_FALSE(undo_last_apply(engine, desktop));
    EXPECT_TRUE(desktop.actions.empty());
    EXPECT_EQ(engine.apply_seq, seq + 1);

    Effects again = redo_last_apply(engine, desktop);
    ASSERT_FALSE(again.empty());
    // Index 3 follows the refresh and one glide for each of the two apps.
    EXPECT_EQ(std::get<Arranged>(again[3]), (Arranged{"Desk", {"C:\\a.exe", "C:\\b.exe"}, "redo", 2}));
    // Redo remembers only the name, so once the layout is gone there is nothing to apply.
    engine.store.layouts.clear();
    EXPECT_TRUE(redo_last_apply(engine, desktop).empty());
}

TEST_F(UndoRedo, UndoStopsTheWorkOfTheUndoneApplyAndLeavesHungWindowsAlone) {
    add_layout("Desk", {saved_window("C:\\a.exe", "a"), saved_window("C:\\late.exe", "l"),
                        saved_window("C:\\h.exe", "h")});
    WindowHandle a = run("C:\\a.exe", "a", {10, 10, 300, 200});
    WindowHandle h = run("C:\\h.exe", "h", {10, 10, 300, 200});
    desktop.existing_files = desktop.launchable = {"C:\\late.exe"};
    apply("Desk");
    // Both windows are moved away alike, so the hung state is the only reason why h stays where it
    // is.
    desktop.bounds[a] = desktop.bounds[h] = {900, 10, 300, 200};
    desktop.hung.insert(h);

    ASSERT_TRUE(undo_last_apply(engine, desktop));

    EXPECT_EQ(desktop.bounds[a], (PixelRect{10, 10, 300, 200}));
    EXPECT_EQ(desktop.bounds[h], (PixelRect{900, 10, 300, 200}));
    EXPECT_EQ(desktop.waits_on_hung, 0);
    EXPECT_TRUE(engine.pending_launches.empty());
    EXPECT_FALSE(engine.pending_result);
    run("C:\\late.exe", "l");
    // Undo raised the number by one, so this is the wait of the undone apply. The window has shown
    // by now, yet it is not arranged.
    EXPECT_TRUE(handle_launch_wait(engine, desktop, engine.apply_seq - 1, "C:\\late.exe").empty());
}

}  // namespace
}  // namespace brimlet
