/*
 * Follows a notice from its text to the place where the user sees it. The first tests check the
 * functions that build toasts and page messages; the later ones run effects through a dispatcher
 * and look at what the two recording pages received. The choice depends on whether the main window
 * is active and whether a toast window exists. Arrangement reports are also counted in the
 * registry, and a round count queues a second toast behind the first.
 */
#include <gtest/gtest.h>

#include "app/dispatcher.h"
#include "app/notices.h"
#include "support/fake_desktop.h"
#include "support/memory_layout_files.h"
#include "support/memory_registry.h"
#include "support/recording_glides.h"
#include "support/recording_shell.h"
#include "support/recording_toast_window.h"
#include "system/settings.h"
#include "web/page_scripts.h"

namespace brimlet {
namespace {

using testing::RecordingPage;
using testing::RecordingShell;
using testing::RecordingToastWindow;

// The display time depends on the detail text: 3 seconds without any and 4.5 with some. A trailing
// newline, as in "Title only\n", counts as no detail and leaves no stray dot. The kind "applied"
// becomes "ok" in the toast.
TEST(NoticeToast, TakesTheFirstLineAsTitleAndJoinsTheOthersWithMiddleDots) {
    struct Case { std::string text; NoticeKind kind; ToastDescription toast; };
    const Case cases[] = {
        {"Saved", NoticeKind::Applied, {"Saved", "", {}, "ok", std::nullopt, 3.0}},
        {"Couldn\u2019t check for updates\nCheck your internet connection and try again", NoticeKind::Warn,
         {"Couldn\u2019t check for updates", "Check your internet connection and try again", {}, "warn", std::nullopt, 4.5}},
        {"Saved \u201COne\u201D\nline two\nline three", NoticeKind::Info,
         {"Saved \u201COne\u201D", "line two \u00B7 line three", {}, "info", std::nullopt, 4.5}},
        {"Title only\n", NoticeKind::Info, {"Title only", "", {}, "info", std::nullopt, 3.0}},
    };
    for (const Case& c : cases) EXPECT_EQ(notice_toast(c.text, c.kind), c.toast) << c.text;
}

// The "silent" key appears only when it is true. In these raw strings \n is the two-character JSON
// escape, so a line break in the text stays inside one JSON string.
TEST(NotifyMessage, MarksSilentNoticesOnly) {
    EXPECT_EQ(notify_message("a\nb", "warn", false), R"({"type":"notify","text":"a\nb","kind":"warn"})");
    EXPECT_EQ(notify_message("a", "applied", true), R"({"type":"notify","text":"a","kind":"applied","silent":true})");
}

TEST(ArrangementToasts, SayHowManyWindowsWithUndoForSevenSeconds) {
    // The last number is the count of windows and the list holds the programs. They can differ,
    // and the wording follows the count: 1 gives "1 window", 3 gives "3 windows".
    Arranged one{"Desk", {"C:\\a.exe"}, "manual", 1};
    EXPECT_EQ(arranged_toast(one),
              (ToastDescription{"Desk arranged", "1 window put in place", {"C:\\a.exe"}, "ok", "undo", 7.0}));
    Arranged three{"Home", {"C:\\a.exe", "C:\\b.exe"}, "display change", 3};
    EXPECT_EQ(arranged_toast(three).sub, "3 windows put in place");
    // The demonstration uses fixed wording and takes just the program list from the report. It
    // offers no undo and stays for 5 seconds instead of 7.
    EXPECT_EQ(demo_toast(three), (ToastDescription{"That\u2019s Brimlet", "Your windows, put back right where you had them",
                                                   {"C:\\a.exe", "C:\\b.exe"}, "ok", std::nullopt, 5.0}));
    EXPECT_EQ(undo_confirmation_toast(),
              (ToastDescription{"Windows put back", "Back to how they were before", {}, "undo", "redo", 7.0}));
    // The names of the programs that failed are joined with commas in the title, and the layout's
    // name moves to the second line.
    EXPECT_EQ(launch_failure_toast({"Home", {"Mail", "Notes"}}),
              (ToastDescription{"Couldn't open Mail, Notes", "Everything else in Home is in place", {}, "warn",
                                std::nullopt, 5.0}));
}

TEST(Milestones, AreTheFirstFewRoundCountsAndEveryThousand) {
    // Beyond 500 only multiples of 1000 count; 4294967000 is the last of them that fits in 32
    // bits.
    for (std::uint32_t n : {10u, 50u, 100u, 250u, 500u, 1000u, 2000u, 7000u, 4294967000u}) {
        EXPECT_TRUE(is_milestone(n)) << n;
    }
    // 0 is listed because it is divisible by 1000 and needs to be excluded by a rule of its own.
    // 1500 shows that half thousands do not count.
    for (std::uint32_t n : {0u, 1u, 9u, 11u, 49u, 200u, 251u, 999u, 1001u, 1500u, 4294967295u}) {
        EXPECT_FALSE(is_milestone(n)) << n;
    }
    EXPECT_EQ(milestone_toast(1000), (ToastDescription{"Your windows, put back 1,000 times",
                                                       "Thanks for letting Brimlet park them",
                                                       {"app.brimlet.Brimlet"}, "ok", std::nullopt, 6.0}));
}

TEST(Milestones, GroupDigitsInThreesWithCommas) {
    struct Case { std::uint32_t n; const char* text; };
    // The groups are counted from the right: 25000 has a short first group and gives "25,000",
    // while 100000 has a full one and must not begin with a comma.
    const Case cases[] = {{0, "0"}, {10, "10"}, {999, "999"}, {1000, "1,000"}, {25000, "25,000"},
                          {100000, "100,000"}, {1000000, "1,000,000"}, {4294967295u, "4,294,967,295"}};
    for (const Case& c : cases) EXPECT_EQ(with_thousands_commas(c.n), c.text);
}

// Notices carried out by the dispatcher, with a toast window unless the test removes it.
class NoticeRouting : public ::testing::Test {
protected:
    // Both pages count as ready before a test begins, so the tests deal with where a notice goes
    // and not with what happens while a page is still loading.
    void SetUp() override {
        state.page_ready = true;
        state.toast = std::make_unique<ToastHost>(toast_window, toast_page);
        state.toast->page_ready();
    }
    // Builds the script the toast page is expected to receive, so a test compares the entire call
    // and not just part of its text.
    std::string toast_sent(const ToastDescription& t) { return "toast(" + toast_json(t) + ")"; }

    AppState state;
    RecordingShell shell;
    RecordingPage main_page;
    RecordingToastWindow toast_window;
    RecordingPage toast_page;
    testing::FakeDesktop desktop;
    testing::RecordingGlides glides;
    testing::MemoryRegistry registry;
    testing::MemoryLayoutFiles layout_files;
    Dispatcher dispatcher{state, shell, main_page, desktop, layout_files, glides, registry};
};

TEST_F(NoticeRouting, ANoticeWhileTheMainWindowIsActiveIsShownOnlyInThePage) {
    shell.visible = shell.active = true;
    dispatcher.run_effects({Notify{"Saved\ndetail", NoticeKind::Applied}});
    EXPECT_EQ(main_page.notices(), std::vector<std::string>{notify_message("Saved\ndetail", "applied", false)});
    EXPECT_TRUE(toast_page.scripts.empty());
}

TEST_F(NoticeRouting, ANoticeWhileAnotherProgramIsActiveIsAToastAndReachesThePageSilently) {
    // A window that is visible but not active is treated like a hidden one: the user is looking at
    // something else, so the toast carries the notice and the page gets a silent copy.
    for (bool visible : {true, false}) {
        toast_page.scripts.clear();
        main_page.scripts.clear();
        shell.visible = visible;
        shell.active = false;
        dispatcher.run_effects({Notify{"Couldn't change Start at Login: denied", NoticeKind::Warn}});
        EXPECT_EQ(toast_page.scripts, std::vector<std::string>{toast_sent(
                                          notice_toast("Couldn't change Start at Login: denied", NoticeKind::Warn))});
        EXPECT_EQ(main_page.notices(), std::vector<std::string>{notify_message(
                                           "Couldn't change Start at Login: denied", "warn", true)});
    }
}

TEST_F(NoticeRouting, WithoutAToastWindowEveryNoticeIsShownByThePage) {
    state.toast.reset();
    // Four effects lead to three notices: the two successful reports about "Home" together give a
    // single "Home arranged". With no toast to name the program that failed, the page's own notice
    // has to include that detail.
    dispatcher.run_effects({Notify{"Brimlet updated to 1.4", NoticeKind::Applied},
                            Arranged{"Home", {}, "manual", 2},
                            ArrangedAfterLaunch{"Home", {}},
                            ArrangedAfterLaunch{"Work", {"Mail"}}});
    EXPECT_EQ(main_page.notices(), (std::vector<std::string>{
                                       notify_message("Brimlet updated to 1.4", "applied", false),
                                       notify_message("Home arranged", "applied", false),
                                       notify_message("Couldn't open Mail\nEverything else in Work is in place", "warn", false)}));
}

TEST_F(NoticeRouting, TheClosingReportOfAnApplyGoesSilentlyToThePageAndFailuresAlsoToTheToast) {
    // A report without failures shows no toast; the page just records it silently.
    dispatcher.run_effects({ArrangedAfterLaunch{"Home", {}}});
    EXPECT_EQ(main_page.notices(), std::vector<std::string>{notify_message("Home arranged", "applied", true)});
    EXPECT_TRUE(toast_page.scripts.empty());

    main_page.scripts.clear();
    // The page's text stays "Home arranged" and just its kind changes to "warn". The names of the
    // programs that did not open appear in the toast.
    dispatcher.run_effects({ArrangedAfterLaunch{"Home", {"Mail", "Notes"}}});
    EXPECT_EQ(main_page.notices(), std::vector<std::string>{notify_message("Home arranged", "warn", true)});
    EXPECT_EQ(toast_page.scripts, std::vector<std::string>{toast_sent(launch_failure_toast({"Home", {"Mail", "Notes"}}))});
}

// Two toasts are handed over first, one to be on show and one to wait behind it. The demonstration
// must displace the first and clear the second, or an unrelated message would follow it.
TEST_F(NoticeRouting, TheDemonstrationShowsItsOwnToastInPlaceOfAnyOther) {
    state.toast->show_toast(ToastDescription{"Work arranged", "", {}, "ok", "undo", 7.0});
    state.toast->show_toast(ToastDescription{"waiting", "", {}, "info", std::nullopt, 3.0});
    dispatcher.run_effects({Arranged{"First", {"C:\\a.exe"}, "demo", 1}});
    EXPECT_EQ(state.toast->on_show(), demo_toast(Arranged{"First", {"C:\\a.exe"}, "demo", 1}));
    EXPECT_TRUE(state.toast->queue().empty());
}

// Arrangement reports counted in the registry, with the stored count set before each.
class ArrangementCount : public NoticeRouting {
protected:
    void store_count(std::uint32_t n) {
        std::string bytes(4, '\0');
        // Writes the number lowest byte first, the order of a registry DWORD: 999 is 0x3E7 and
        // becomes E7 03 00 00.
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
        registry.put(kSettingsKey, kArrangeCount, RegistryData{reg::kDword, bytes});
    }
    std::optional<std::uint32_t> stored_count() { return registry.dword(kSettingsKey, kArrangeCount); }
    const Arranged home{"Home", {"C:\\a.exe"}, "manual", 2};
};

TEST_F(ArrangementCount, TheMilestoneWaitsUntilTheArrangedToastHasFaded) {
    struct Case { std::uint32_t before; std::optional<std::string> milestone; };
    // The first number is the count before the report, so 9 becomes 10 and reaches a milestone,
    // while 1499 becomes 1500 and does not.
    const Case cases[] = {
        {9, "Your windows, put back 10 times"},
        {10, std::nullopt},
        {999, "Your windows, put back 1,000 times"},
        {1499, std::nullopt},
        {4294966999u, "Your windows, put back 4,294,967,000 times"},
    };
    for (const Case& c : cases) {
        store_count(c.before);
        dispatcher.run_effects({home});
        state.toast->page_sized(420, 100);
        // The new count is already stored while the arranged toast is still on show, so it does
        // not depend on the milestone being displayed.
        EXPECT_EQ(stored_count(), c.before + 1);
        EXPECT_EQ(state.toast->on_show(), arranged_toast(home)) << c.before;
        if (!c.milestone) {
            EXPECT_TRUE(state.toast->queue().empty()) << c.before;
            // Ends the toast so that the next row starts with none on show.
            state.toast->page_hidden();
            continue;
        }
        ASSERT_EQ(state.toast->queue().size(), 1u) << c.before;
        // Hiding the arranged toast is what lets the waiting milestone be sent to the page.
        state.toast->page_hidden();
        EXPECT_EQ(toast_page.scripts.back(), toast_sent(milestone_toast(c.before + 1)));
        EXPECT_EQ(state.toast->on_show()->title, *c.milestone);
        state.toast->page_sized(420, 100);
        state.toast->page_hidden();
    }
}

TEST_F(ArrangementCount, StaysAtTheLargestCountAndStartsFromOneWhenUnreadable) {
    store_count(4294967295u);
    // Adding one to the largest 32-bit value would wrap around to 0 and start the milestones over,
    // so the count stays where it is.
    dispatcher.run_effects({home});
    EXPECT_EQ(stored_count(), 4294967295u);

    // The four bytes would be a usable number, 57, if only their length were checked. Their type
    // says text, so they are ignored and the report becomes number 1.
    registry.put(kSettingsKey, kArrangeCount, RegistryData{reg::kSz, std::string("9\0\0\0", 4)});
    dispatcher.run_effects({home});
    EXPECT_EQ(stored_count(), 1u) << "a count of another type reads as 0";

    // A settings key that cannot be opened: the count is taken as 1 and nothing is written.
    registry.fail_opening(kSettingsKey, reg::kAccessDenied);
    // A failure to reach the count must not cost the user the report itself: the arranged toast
    // still appears, and a count of 1 brings no milestone.
    dispatcher.run_effects({home});
    EXPECT_EQ(state.toast->on_show(), arranged_toast(home));
    EXPECT_TRUE(state.toast->queue().empty());
}

TEST_F(ArrangementCount, NeitherTheDemonstrationNorAReportWithoutAToastIsCounted) {
    // 9 is one short of a milestone, and neither effect may move it: the demonstration is not a
    // real arrangement, and the second report comes after the toast window has been removed.
    store_count(9);
    dispatcher.run_effects({Arranged{"First", {}, "demo", 3}});
    state.toast.reset();
    dispatcher.run_effects({home});
    EXPECT_EQ(stored_count(), 9u);
}

}  // namespace
}  // namespace brimlet
