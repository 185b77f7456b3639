/*
 * Feeds a Dispatcher one event at a time and reads the outcome from the app state, the return
 * value and in-memory fakes of the window, page, registry and layout file. A page message goes in
 * as JSON text, may change the layout store, and comes out as saved bytes, a rebuilt tray menu and
 * a state script for the page. Delayed work is recorded as a posted event, so a test moves time on
 * by sending that event back itself. Script lists and counters run from the start of each test,
 * which is why several tests clear them or note a value first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "app/dispatcher.h"
#include "engine/layout_json.h"
#include "support/fake_desktop.h"
#include "support/memory_layout_files.h"
#include "support/memory_registry.h"
#include "support/recording_glides.h"
#include "support/recording_shell.h"

namespace brimlet {
namespace {

using testing::RecordingPage;
using testing::RecordingShell;

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No automatic-apply choice is set here, so auto_applies is false for Home and the first
        // toggleAuto turns it on.
        state.engine.store.layouts["Home"] = Layout{"k", {}, std::nullopt, 1.0, {}};
        // A short document lets the tests compare state scripts as exact text. Each layout gives
        // its name, a + when it applies automatically, and a semicolon, so Home after one
        // toggleAuto reads "Home+;".
        state.state_document = [](const AppState& s) {
            std::string names;
            for (const auto& [name, layout] : s.engine.store.layouts) names += name + (auto_applies(layout) ? "+" : "") + ";";
            return "{\"layouts\":\"" + names + "\"}";
        };
    }

    bool send(const AppEvent& e) { return dispatcher.dispatch(e); }
    void page(const std::string& json) { send(PageMessage{json}); }
    // The ready message goes out before visible is set, so from a hidden window it pushes no
    // state. A test that wants that first state script sets visible itself beforehand.
    void make_page_ready() {
        page(R"({"action": "ready"})");
        shell.visible = true;
    }

    AppState state;
    RecordingShell shell;
    RecordingPage main_page;
    testing::FakeDesktop desktop;
    testing::RecordingGlides glides;
    testing::MemoryRegistry registry;
    testing::MemoryLayoutFiles layout_files;
    // Declared last because it is built from the members above: they are constructed before it and
    // destroyed after it.
    Dispatcher dispatcher{state, shell, main_page, desktop, layout_files, glides, registry};
};

TEST_F(DispatcherTest, EditingActionsReachTheStoreAndRefreshThroughThePorts) {
    shell.visible = true;
    make_page_ready();
    main_page.scripts.clear();

    // The new name has a space on each side, and the layout must end up under the trimmed key
    // "Office".
    page(R"({"action": "rename", "name": "Home", "newName": " Office "})");
    EXPECT_TRUE(state.engine.store.layouts.contains("Office"));
    ASSERT_EQ(main_page.scripts.size(), 1u);
    EXPECT_EQ(testing::document_of_state_script(main_page.scripts[0]), R"({"layouts":"Office;"})");
    // Counted from the start of the test, so the ready message rebuilt nothing. Each of the three
    // edits adds one, which gives the 3 at the end.
    EXPECT_EQ(shell.tray_rebuilds, 1);
    // The saved bytes are parsed back and compared as a store, so the file's formatting does not
    // matter here.
    EXPECT_EQ(parse_store(layout_files.bytes.value_or("")), state.engine.store);

    page(R"({"action": "toggleAuto", "name": "Office"})");
    EXPECT_EQ(state.engine.store.layouts.at("Office").autoApply, true);
    page(R"({"action": "delete", "name": "Office"})");
    EXPECT_TRUE(state.engine.store.layouts.empty());
    EXPECT_EQ(shell.tray_rebuilds, 3);
}

TEST_F(DispatcherTest, InvalidOrUnknownPageMessagesAreIgnored) {
    make_page_ready();
    main_page.scripts.clear();
    int rebuilds = shell.tray_rebuilds;
    // In turn: broken JSON, no action, an action that is not a string, and an action nobody knows.
    // The last three name the existing layout, so a message wrongly acted on could show up in the
    // store.
    for (const char* json : {"{", R"({"name": "Home"})", R"({"action": 1, "name": "Home"})",
                             R"({"action": "explode", "name": "Home"})"}) {
        send(PageMessage{json});
    }
    EXPECT_TRUE(main_page.scripts.empty());
    EXPECT_EQ(shell.tray_rebuilds, rebuilds);
    EXPECT_TRUE(state.engine.store.layouts.contains("Home"));
}

TEST_F(DispatcherTest, StateIsPushedOnlyWhileThePageIsReadyAndTheWindowVisible) {
    dispatcher.push_state();
    shell.visible = true;
    // Now the window is visible but the page has not reported ready, so one condition alone is not
    // enough.
    dispatcher.push_state();
    EXPECT_TRUE(main_page.scripts.empty()) << "page not ready yet";

    page(R"({"action": "ready"})");
    EXPECT_EQ(main_page.scripts.size(), 1u);
    shell.visible = false;
    dispatcher.push_state();
    EXPECT_EQ(main_page.scripts.size(), 1u) << "hidden window gets no state";
}

TEST_F(DispatcherTest, AnUnchangedDocumentIsNotSentAgainUntilThePageReloads) {
    shell.visible = true;
    make_page_ready();
    // This is the answer to the ready message, sent because the window was already visible. It is
    // the document the next two sends are measured against.
    ASSERT_EQ(main_page.scripts.size(), 1u);
    dispatcher.push_state();
    send(MenuChoice{"open"});
    EXPECT_EQ(main_page.scripts.size(), 1u) << "the page has this document already";

    page(R"({"action": "toggleAuto", "name": "Home"})");
    ASSERT_EQ(main_page.scripts.size(), 2u);
    EXPECT_EQ(testing::document_of_state_script(main_page.scripts[1]), R"({"layouts":"Home+;"})");

    // Hidden, the page misses nothing it does not get later; a page that loads again gets it all.
    shell.visible = false;
    // This turns the setting off again while the window is hidden, so the store now differs from
    // the last document sent, "Home+;".
    page(R"({"action": "toggleAuto", "name": "Home"})");
    EXPECT_EQ(main_page.scripts.size(), 2u);
    shell.visible = true;
    // The comparison is with what was last sent, not with what was ever sent: "Home;" already went
    // out first, yet it goes again because "Home+;" came in between.
    dispatcher.push_state();
    ASSERT_EQ(main_page.scripts.size(), 3u);
    EXPECT_EQ(testing::document_of_state_script(main_page.scripts[2]), R"({"layouts":"Home;"})");
    page(R"({"action": "ready"})");
    ASSERT_EQ(main_page.scripts.size(), 4u);
    EXPECT_EQ(main_page.scripts[3], main_page.scripts[2]);

    // After the page's own action the answer goes even when it is the same document: the page
    // may have changed its copy (a switch it flipped) and waits to be told.
    const std::string last = main_page.scripts.back();
    main_page.scripts.clear();
    page(R"({"action": "toggleLogin"})");
    // The document lists only layouts, so the login switch leaves it unchanged and the resend must
    // be equal to the last script. Counting that one text leaves room for other scripts in the
    // same answer.
    EXPECT_EQ(std::count(main_page.scripts.begin(), main_page.scripts.end(), last), 1);
}

TEST_F(DispatcherTest, APaneAskedForBeforeThePageIsReadyOpensWhenItIs) {
    EXPECT_FALSE(send(MenuChoice{"save"}));
    EXPECT_EQ(shell.shows, 1);
    // The page cannot take the request yet, so the pane is kept in the state. Showing the window
    // is not held back by that.
    EXPECT_EQ(state.pending_pane, "new");
    EXPECT_TRUE(main_page.scripts.empty());

    page(R"({"action": "ready"})");
    // Order matters: the state goes first, so the page has its data when it is told to open the
    // pane. The pending pane is then cleared, or a later ready message would open it again.
    ASSERT_EQ(main_page.scripts.size(), 2u);
    EXPECT_EQ(main_page.scripts[0].rfind("brimletReceive({type: 'state'", 0), 0u);
    EXPECT_EQ(main_page.scripts[1], R"(brimletReceive({"type":"show","pane":"new"}))");
    EXPECT_FALSE(state.pending_pane);

    // The save shortcut shows the window again and sends the pane anew.
    const std::size_t scripts_before = main_page.scripts.size();
    const int shows_before = shell.shows;
    send(Shortcut{kShortcutSave});
    EXPECT_EQ(shell.shows, shows_before + 1);
    ASSERT_GT(main_page.scripts.size(), scripts_before);
    EXPECT_EQ(main_page.scripts.back(), R"(brimletReceive({"type":"show","pane":"new"}))");
}

TEST_F(DispatcherTest, TheOpenShortcutHidesOnlyAVisibleActiveWindow) {
    send(Shortcut{kShortcutOpen});
    EXPECT_EQ(shell.shows, 1);
    // The window now counts as visible and active, so the same shortcut hides it.
    send(Shortcut{kShortcutOpen});
    EXPECT_EQ(shell.hides, 1);

    shell.visible = true;
    // Visible alone must not be enough to hide: a window behind another one is brought forward
    // instead, so shows goes up and hides stays at 1.
    shell.active = false;  // another window is in front
    send(Shortcut{kShortcutOpen});
    EXPECT_EQ(shell.shows, 2);
    EXPECT_EQ(shell.hides, 1);

    send(Shortcut{12345});
    EXPECT_EQ(shell.shows, 2);
}

TEST_F(DispatcherTest, OnlyQuitEndsTheProgram) {
    EXPECT_FALSE(send(MenuChoice{"no-such-item"}));
    EXPECT_FALSE(send(TrayClick{}));
    EXPECT_FALSE(send(HandOver{"show"}));
    EXPECT_FALSE(send(HandOver{"brimlet:anything"}));
    EXPECT_FALSE(send(ShowMain{}));
    EXPECT_FALSE(send(Timer{7}));
    // Six events, four shows: the tray click, both hand-overs and ShowMain bring the window up,
    // while the unknown menu item and the unknown timer do not.
    EXPECT_EQ(shell.shows, 4);
    EXPECT_TRUE(send(MenuChoice{"quit"}));
}

// Every kind of event, with the inputs each may carry; only the tray menu's quit item ends the
// program. A kind added to AppEvent must be added here too.
TEST_F(DispatcherTest, OnlyTheQuitMenuItemEndsTheProgram) {
    struct Case { const char* what; AppEvent event; };
    // The cases run in order on one dispatcher, so each inherits the state left by those before
    // it: Home is renamed to Away, applied and deleted, and the later menu choice for Home names a
    // layout that is gone. The settle steps carry 999, which the counters do not reach after one
    // display change and one wake.
    const Case cases[] = {
        {"page ready", PageMessage{R"({"action": "ready"})"}},
        {"page close", PageMessage{R"({"action": "close"})"}},
        {"page quit", PageMessage{R"({"action": "quit"})"}},
        {"page rename", PageMessage{R"({"action": "rename", "name": "Home", "newName": "Away"})"}},
        {"page apply", PageMessage{R"({"action": "apply", "name": "Away"})"}},
        {"page delete", PageMessage{R"({"action": "delete", "name": "Away"})"}},
        {"page message that is no JSON", PageMessage{"quit"}},
        {"toast undo", ToastMessage{R"({"action": "undo"})"}},
        {"toast redo", ToastMessage{R"({"action": "redo"})"}},
        {"toast quit", ToastMessage{R"({"action": "quit"})"}},
        {"tray click", TrayClick{}},
        {"menu open", MenuChoice{"open"}},
        {"menu save", MenuChoice{"save"}},
        {"menu apply for these screens", MenuChoice{"apply-current"}},
        {"menu apply a layout", MenuChoice{"apply:Home"}},
        {"menu login", MenuChoice{"login"}},
        {"menu updates", MenuChoice{"updates"}},
        {"menu quit in capitals", MenuChoice{"Quit"}},
        {"menu quit as a layout name", MenuChoice{"apply:quit"}},
        {"unknown menu item", MenuChoice{"no-such-item"}},
        {"open shortcut", Shortcut{kShortcutOpen}},
        {"save shortcut", Shortcut{kShortcutSave}},
        {"apply shortcut", Shortcut{kShortcutApplyForScreens}},
        {"toast shortcut", Shortcut{kShortcutToastAction}},
        {"unknown shortcut", Shortcut{12345}},
        {"display changed", DisplayChanged{}},
        {"woke", Woke{}},
        {"hand-over show", HandOver{"show"}},
        {"hand-over quit", HandOver{"quit"}},
        {"hand-over address", HandOver{"brimlet:anything"}},
        {"display settled", FollowUp{FollowUpKind::DisplaySettled, 999, {}}},
        {"wake settled", FollowUp{FollowUpKind::WakeSettled, 999, {}}},
        {"launch wait", FollowUp{FollowUpKind::LaunchWait, 999, std::string("C:\\a.exe")}},
        {"placement pass", FollowUp{FollowUpKind::PlacementPass, 999, std::vector<Assignment>{}}},
        {"verify pass", FollowUp{FollowUpKind::VerifyPass, 999, std::vector<PlacedWindow>{}}},
        {"timer", Timer{7}},
        {"show main", ShowMain{}},
        {"update check result", UpdateResult{CheckResult{}}},
        {"update download result", UpdateResult{DownloadResult{}}},
        {"toast view lost", ToastViewLost{}},
    };
    // One slot for each alternative of AppEvent, all false at first. The size comes from the
    // variant itself, so a new alternative adds a slot that stays false until a case covers it.
    std::vector<bool> kinds_seen(std::variant_size_v<AppEvent>);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kinds_seen[c.event.index()] = true;
        EXPECT_FALSE(send(c.event));
    }
    // This notices missing alternatives, not missing values inside one: a new FollowUpKind or menu
    // item needs its own case added by hand.
    EXPECT_EQ(std::count(kinds_seen.begin(), kinds_seen.end(), false), 0) << "every kind of event is in the table";
    EXPECT_TRUE(send(MenuChoice{"quit"}));
}

TEST_F(DispatcherTest, ClosingFromThePageHidesTheWindow) {
    shell.visible = true;
    page(R"({"action": "close"})");
    EXPECT_EQ(shell.hides, 1);
    EXPECT_FALSE(shell.visible);
}

// Display changes and wakes are counted apart. Two changes post steps 1 and 2, and the wake after
// them posts step 1 of its own count.
TEST_F(DispatcherTest, DisplayChangesAndWakesScheduleSettleStepsWithTheNewCounter) {
    send(DisplayChanged{});
    send(DisplayChanged{});
    send(Woke{});
    ASSERT_EQ(shell.posted.size(), 3u);
    for (auto& [delay, event] : shell.posted) EXPECT_EQ(delay, 3000u);
    EXPECT_EQ(std::get<FollowUp>(shell.posted[0].second), (FollowUp{FollowUpKind::DisplaySettled, 1, {}}));
    EXPECT_EQ(std::get<FollowUp>(shell.posted[1].second), (FollowUp{FollowUpKind::DisplaySettled, 2, {}}));
    EXPECT_EQ(std::get<FollowUp>(shell.posted[2].second), (FollowUp{FollowUpKind::WakeSettled, 1, {}}));
}

TEST_F(DispatcherTest, StaleSettleStepsAreDropped) {
    make_page_ready();
    send(DisplayChanged{});
    send(DisplayChanged{});
    int rebuilds = shell.tray_rebuilds;

    // The step carries 1 while the counter stands at 2, so it does nothing. Only the last change's
    // step rebuilds the tray, and a burst of changes is handled once.
    send(std::get<FollowUp>(shell.posted[0].second));  // the first change's step: stale
    EXPECT_EQ(shell.tray_rebuilds, rebuilds);
    send(std::get<FollowUp>(shell.posted[1].second));
    EXPECT_EQ(shell.tray_rebuilds, rebuilds + 1);
}

TEST_F(DispatcherTest, AWakeSettleMakesAWaitingDisplaySettleStale) {
    make_page_ready();
    send(Woke{});
    send(DisplayChanged{});
    int rebuilds = shell.tray_rebuilds;
    // Both steps are copied out before either is sent, so they stay valid even if a dispatch posts
    // more events and the list reallocates.
    FollowUp wake = std::get<FollowUp>(shell.posted[0].second);
    FollowUp display = std::get<FollowUp>(shell.posted[1].second);

    // The display step was posted with count 1. Handling the wake step raises display_counter to
    // 2, so the display step that follows is stale and the same settling is not done twice.
    send(wake);
    send(display);
    EXPECT_EQ(shell.tray_rebuilds, rebuilds) << "neither step found anything to show";
    EXPECT_EQ(state.display_counter, 2u);
}

TEST_F(DispatcherTest, ScheduleEffectsArePostedAfterTheirDelay) {
    FollowUp wait{FollowUpKind::LaunchWait, 4, std::string("C:\\a.exe")};
    // Schedule names the event first and the delay second, while the shell records the delay
    // first. The count and the path must come through unchanged.
    dispatcher.run_effects({Schedule{wait, 500}});
    ASSERT_EQ(shell.posted.size(), 1u);
    EXPECT_EQ(shell.posted[0].first, 500u);
    EXPECT_EQ(std::get<FollowUp>(shell.posted[0].second), wait);
}

}  // namespace
}  // namespace brimlet
