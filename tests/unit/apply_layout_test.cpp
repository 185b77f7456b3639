/*
 * Checks how a layout is applied, from matching saved windows with live ones to the last report
 * after apps have been started. apply_layout does its work on an Engine and a simulated desktop
 * and returns a list of effects; the tests read that list and then play the event loop themselves
 * by moving the clock with advance() and handing follow-ups back to their handlers. Each follow-up
 * carries the apply_seq of the apply that made it, and this number decides whether it still
 * counts. Apps that had to be started keep their state in pending_launches and pending_result
 * until their wait ends.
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

// Copies out the effects of one type and keeps their order, so a test can look at the glides or
// reports without knowing where the others stand in the list.
template <class T> std::vector<T> all_of(const Effects& effects) {
    std::vector<T> out;
    for (const Effect& e : effects)
        if (auto* x = std::get_if<T>(&e)) out.push_back(*x);
    return out;
}

// std::get throws when the payload holds another type, so a glide whose follow-up is not a list of
// assignments fails the test here.
std::vector<Assignment> assignments_of(const Glide& g) { return std::get<std::vector<Assignment>>(g.follow_up.payload); }

class ApplyLayout : public ::testing::Test, public testing::ApplyDesktop {
protected:
    Effects apply(const std::string& name, const std::string& reason = "manual") {
        return apply_layout(engine, desktop, name, reason);
    }
};

TEST_F(ApplyLayout, PairsSavedWindowsByExactTitleThenInOrder) {
    struct Case {
        std::vector<std::string> saved, live;
        std::vector<std::pair<std::string, std::string>> pairs;  // saved title -> live title
    };
    // Exact titles are paired first, wherever they stand: in the first case "alpha" takes the
    // third live window although "beta" comes first. What is left over is then paired in order,
    // and a saved window without a partner is dropped. In the last case "Alpha" takes its exact
    // match, which leaves "alpha" for the saved window with an empty title.
    const Case cases[] = {
        {{"alpha", "beta"}, {"beta", "gamma", "alpha"}, {{"alpha", "alpha"}, {"beta", "beta"}}},
        {{"alpha", "beta"}, {"x-ray", "yankee"}, {{"alpha", "x-ray"}, {"beta", "yankee"}}},
        {{"one", "two", "three"}, {"other"}, {{"one", "other"}}},
        {{"Alpha", ""}, {"alpha", "Alpha"}, {{"Alpha", "Alpha"}, {"", "alpha"}}},  // case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.front() + " against " + c.live.front());
        // The desktop is shared by all the cases, so windows from the case before would otherwise
        // join the matching.
        desktop.windows_by_exe.clear();
        std::vector<SavedWindow> saved;
        for (const std::string& t : c.saved) saved.push_back(saved_window("C:\\ed.exe", t));
        add_layout("Desk", saved);
        // Assignments name a window by its handle only; this map leads back to the live title.
        std::map<WindowHandle, std::string> titles;
        for (const std::string& t : c.live) titles[run("C:\\ed.exe", t)] = t;

        Effects effects = apply("Desk");
        auto glides = all_of<Glide>(effects);
        ASSERT_EQ(glides.size(), 1u);
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const Assignment& a : assignments_of(glides[0])) pairs.emplace_back(a.saved.title, titles[a.hwnd]);
        EXPECT_EQ(pairs, c.pairs);
        ASSERT_EQ(all_of<Arranged>(effects).size(), 1u);
        // The reported count is that of the pairs made, not of the windows saved: three saved
        // against one live gives 1.
        EXPECT_EQ(all_of<Arranged>(effects)[0].window_count, c.pairs.size());
    }
}

TEST_F(ApplyLayout, ReportsRefreshArrangedAndTheClosingReportWhenNothingWasStarted) {
    // The ed app appears in two spellings with the mail app in between, so this covers both the
    // grouping and its order.
    add_layout("Desk", {saved_window("C:\\Ed.exe", "a"), saved_window("C:\\mail.exe", "inbox"),
                        saved_window("c:\\ed.EXE", "b")});
    WindowHandle a = run("C:\\Ed.exe", "a", {100, 100, 400, 300});
    run("C:\\mail.exe", "inbox");
    // A maximised window still gets its assignment but no glide move, which is why the first glide
    // below has one assignment and no moves.
    desktop.zoomed.insert(a);
    // The counter is global and other tests raise it too, so only the difference can be checked.
    std::uint64_t generation = glide_generation.load();

    Effects effects = apply("Desk", "wake");

    // The five are the refresh, two glides, the report of what was arranged and the closing
    // report, in that order.
    ASSERT_EQ(effects.size(), 5u);
    EXPECT_EQ(effects[0], Effect{Refresh{}});
    // One glide per application, grouped by lower-cased path, in order of first appearance.
    auto glides = all_of<Glide>(effects);
    ASSERT_EQ(glides.size(), 2u);
    EXPECT_EQ(assignments_of(glides[0]).size(), 1u);  // the ed group lists only C:\Ed.exe's window
    EXPECT_TRUE(glides[0].moves.empty());              // maximised now: left to the placement pass
    ASSERT_EQ(glides[1].moves.size(), 1u);
    // The saved place is a quarter in from the left and top and half as wide and high: 1920 / 4 =
    // 480, 1040 / 4 = 260, then 960 by 520.
    EXPECT_EQ(glides[1].moves[0].to, (PixelRect{480, 260, 960, 520}));
    EXPECT_EQ(glides[1].moves[0].area, testing::kApplyScreen.work_area);
    // An app is reported in the spelling that came first, and the 2 counts the windows paired, not
    // the three saved.
    EXPECT_EQ(effects[3], Effect{(Arranged{"Desk", {"C:\\Ed.exe", "C:\\mail.exe"}, "wake", 2})});
    EXPECT_EQ(effects[4], Effect{(ArrangedAfterLaunch{"Desk", {}})});
    EXPECT_EQ(glides[0].follow_up.seq, engine.apply_seq);
    EXPECT_EQ(engine.apply_seq, 1u);
    EXPECT_EQ(glide_generation.load(), generation + 1);
    EXPECT_EQ(engine.last_applied, "Desk");
    EXPECT_EQ(engine.redo_name, "Desk");
    EXPECT_EQ(engine.last_arranged_at, desktop.now);
    EXPECT_EQ(desktop.screen_listings, 1);  // once for the whole stage
    EXPECT_EQ(desktop.window_listings, 1);  // the desktop too, split by application
    // With no app started there is nothing to wait for, so the closing report went out at once and
    // no result is kept.
    EXPECT_FALSE(engine.pending_result);
}

TEST_F(ApplyLayout, StartsClosedAppsThatMayBeOpenedAndListsThoseThatCannotBe) {
    add_layout("Desk", {saved_window("C:\\run.exe", "r"), saved_window("C:\\start.exe", "s1"),
                        saved_window("C:\\start.exe", "s2"), saved_window("C:\\off.exe", "o", false),
                        saved_window("C:\\gone.exe", "g"), saved_window("C:\\hosted.exe", "h"),
                        saved_window("C:\\fails.exe", "f")});
    run("C:\\run.exe", "r");
    // gone.exe is left out on purpose. It fails for want of a file, while fails.exe exists but is
    // missing from the launchable list below.
    desktop.existing_files = {"C:\\start.exe", "C:\\off.exe", "C:\\hosted.exe", "C:\\fails.exe"};
    desktop.hosted = {"C:\\hosted.exe"};
    // hosted.exe could be launched here, so its absence from the launched list shows that it is
    // refused before any attempt.
    desktop.launchable = {"C:\\start.exe", "C:\\hosted.exe"};

    Effects effects = apply("Desk");

    // start.exe has two saved windows but is started once. fails.exe is listed because the attempt
    // was made, even though it did not succeed.
    EXPECT_EQ(desktop.launched, (std::vector<std::string>{"C:\\start.exe", "C:\\fails.exe"}));
    EXPECT_EQ(all_of<Schedule>(effects),
              (std::vector<Schedule>{{FollowUp{FollowUpKind::LaunchWait, 1, std::string("C:\\start.exe")}, 500}}));
    // The count of 3 is one window of run.exe and the two awaited from start.exe; apps that could
    // not be opened add nothing.
    EXPECT_EQ(all_of<Arranged>(effects),
              (std::vector<Arranged>{{"Desk", {"C:\\run.exe", "C:\\start.exe"}, "manual", 3}}));
    EXPECT_TRUE(all_of<ArrangedAfterLaunch>(effects).empty());  // once the started app is handled
    EXPECT_TRUE(all_of<Notify>(effects).empty());
    ASSERT_TRUE(engine.pending_result);
    // off.exe is missing here because it was not meant to be opened: being closed is no failure
    // for it.
    EXPECT_EQ(engine.pending_result->failed_apps,
              (std::vector<std::string>{"App C:\\gone.exe", "App C:\\hosted.exe", "App C:\\fails.exe"}));
    EXPECT_EQ(engine.pending_result->launches_left, 1u);
    ASSERT_TRUE(engine.pending_launches.contains("C:\\start.exe"));
    EXPECT_EQ(engine.pending_launches.at("C:\\start.exe").windows.size(), 2u);
}

TEST_F(ApplyLayout, WarnsWhenNothingCouldBeArrangedAndLeavesNothingToUndo) {
    struct Case {
        std::vector<SavedWindow> windows;
        std::string warning;
    };
    // The first case has no app that may be opened, so the warning points to the setting. In the
    // second, a.exe and c.exe may be opened but do not exist; b.exe may not be opened and is left
    // out of the names.
    const Case cases[] = {
        {{saved_window("C:\\a.exe", "a", false), saved_window("C:\\b.exe", "b", false)},
         "None of the apps in Desk are open\nTurn on \u201COpen if closed\u201D to have them opened"},
        {{saved_window("C:\\a.exe", "a"), saved_window("C:\\b.exe", "b", false), saved_window("C:\\c.exe", "c")},
         "Couldn't open App C:\\a.exe, App C:\\c.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        add_layout("Desk", c.windows);
        // A window of another app is running; it is not the layout's, so nothing is snapshotted.
        run("C:\\other.exe", "x");
        Effects effects = apply("Desk");
        // There is no arranged report and no closing report, only the warning after the refresh.
        EXPECT_EQ(effects, (Effects{Refresh{}, Notify{c.warning, NoticeKind::Warn}}));
        EXPECT_TRUE(engine.undo_snapshot.empty());
        EXPECT_FALSE(undo_last_apply(engine, desktop));
        EXPECT_TRUE(desktop.actions.empty());
    }
}

TEST_F(ApplyLayout, AnUnknownNameOnlyWarns) {
    // The name is looked up before anything changes: there is no refresh, the sequence number
    // stays at 0, and there is nothing to redo.
    EXPECT_EQ(apply("Nowhere"), (Effects{Notify{"No layout named \u201CNowhere\u201D", NoticeKind::Warn}}));
    EXPECT_EQ(engine.apply_seq, 0u);
    EXPECT_FALSE(engine.redo_name);
}

TEST_F(ApplyLayout, OnlyTheDemonstrationGlidesAsADemo) {
    add_layout("Desk", {saved_window("C:\\a.exe", "a")});
    run("C:\\a.exe", "a");
    EXPECT_TRUE(all_of<Glide>(apply("Desk", "demo"))[0].demo);
    // The mark travels with the glide and leaves no trace in the engine, so the manual apply that
    // follows is an ordinary one.
    EXPECT_FALSE(engine.demo);
    EXPECT_FALSE(all_of<Glide>(apply("Desk", "manual"))[0].demo);
}

// A started app whose first window shows after 2 s, while its second saved window never does.
TEST_F(ApplyLayout, AStartedAppIsArrangedThreeSecondsAfterItsFirstWindowShows) {
    add_layout("Desk", {saved_window("C:\\slow.exe", "main"), saved_window("C:\\slow.exe", "second")});
    desktop.existing_files = desktop.launchable = {"C:\\slow.exe"};
    apply("Desk");

    double elapsed = 0;
    Effects effects;
    // The limit of 100 polls, 50 s in all, ends the test even if the wait were to go on asking for
    // another poll.
    for (int poll = 0; poll < 100; ++poll) {
        advance(0.5);
        elapsed += 0.5;
        // The comparison is exact because steps of 0.5 add up without rounding. The window appears
        // before this poll, so the poll at 2.0 s is the first to see it.
        if (elapsed == 2.0) run("C:\\slow.exe", "main");
        effects = handle_launch_wait(engine, desktop, engine.apply_seq, "C:\\slow.exe");
        // A wait that goes on schedules its next poll; a list without one means that the wait has
        // ended.
        if (all_of<Schedule>(effects).empty()) break;
    }
    // First seen at 2.0 s plus 3 s of grace for the second window makes 5.0 s.
    EXPECT_EQ(elapsed, 5.0);
    auto glides = all_of<Glide>(effects);
    ASSERT_EQ(glides.size(), 1u);
    // The window that did not show is left out, and the closing report does not list the app as
    // failed.
    EXPECT_EQ(assignments_of(glides[0]).size(), 1u);
    EXPECT_EQ(assignments_of(glides[0])[0].saved.title, "main");
    EXPECT_EQ(all_of<ArrangedAfterLaunch>(effects), (std::vector<ArrangedAfterLaunch>{{"Desk", {}}}));
    EXPECT_TRUE(engine.pending_launches.empty());
    EXPECT_FALSE(engine.pending_result);
}

TEST_F(ApplyLayout, ALaunchWaitEndsWhenEveryWindowShowedOrAfterTwentySeconds) {
    add_layout("Desk", {saved_window("C:\\fast.exe", "f"), saved_window("C:\\never.exe", "n")});
    desktop.existing_files = desktop.launchable = {"C:\\fast.exe", "C:\\never.exe"};
    apply("Desk");
    ASSERT_EQ(engine.pending_result->launches_left, 2u);

    advance(0.5);
    run("C:\\fast.exe", "f");
    Effects fast = handle_launch_wait(engine, desktop, engine.apply_seq, "C:\\fast.exe");
    // Its only saved window is up, so the wait ends at once without the three seconds of grace.
    EXPECT_EQ(all_of<Glide>(fast).size(), 1u);
    EXPECT_TRUE(all_of<ArrangedAfterLaunch>(fast).empty());  // one launch is still awaited

    // Together with the 0.5 s above this makes 19.5 s, just short of the limit, so one more poll
    // is still asked for.
    advance(19.0);  // 19.5 s after the start
    EXPECT_EQ(all_of<Schedule>(handle_launch_wait(engine, desktop, engine.apply_seq, "C:\\never.exe")).size(), 1u);
    advance(0.5);
    Effects never = handle_launch_wait(engine, desktop, engine.apply_seq, "C:\\never.exe");
    // At 20.0 s the wait gives up. This was the last launch, so the closing report goes out,
    // although no window of the app ever showed.
    EXPECT_EQ(never, (Effects{ArrangedAfterLaunch{"Desk", {}}}));  // nothing to arrange, still reported
}

TEST_F(ApplyLayout, ANewerApplyDropsEveryFollowUpOfTheOlderOne) {
    // A becomes apply 1 with a launch and a placement outstanding; B then becomes apply 2 and
    // takes over the window of on.exe.
    add_layout("A", {saved_window("C:\\late.exe", "l"), saved_window("C:\\on.exe", "o")});
    add_layout("B", {saved_window("C:\\on.exe", "o", std::nullopt, {0, 0, 0.5, 1})});
    desktop.existing_files = desktop.launchable = {"C:\\late.exe"};
    run("C:\\on.exe", "o");
    Effects a = apply("A");
    FollowUp a_placement = all_of<Glide>(a)[0].follow_up;
    Effects b = apply("B");
    FollowUp b_placement = all_of<Glide>(b)[0].follow_up;

    // The awaited window does show, so it is the old sequence number that stops the wait, not a
    // lack of windows.
    run("C:\\late.exe", "l");
    advance(5);
    EXPECT_TRUE(handle_apply_follow_up(engine, desktop, FollowUp{FollowUpKind::LaunchWait, 1, std::string("C:\\late.exe")}).empty());
    EXPECT_TRUE(handle_apply_follow_up(engine, desktop, a_placement).empty());
    EXPECT_TRUE(desktop.placements.empty());
    // The launches A was waiting for are gone as well, so nothing of it can be taken up again
    // later.
    EXPECT_TRUE(engine.pending_launches.empty());

    Effects placed = handle_apply_follow_up(engine, desktop, b_placement);
    ASSERT_EQ(desktop.placements.size(), 1u);
    // Half the width and the full height of the 1920 by 1040 work area: this is B's place, not the
    // one A had saved.
    EXPECT_EQ(desktop.placements[0].target, (PixelRect{0, 0, 960, 1040}));
    ASSERT_EQ(all_of<Schedule>(placed).size(), 1u);
    EXPECT_EQ(all_of<Schedule>(placed)[0].follow_up.kind, FollowUpKind::VerifyPass);
    EXPECT_EQ(all_of<Schedule>(placed)[0].delay_ms, 500u);
}

}  // namespace
}  // namespace brimlet
