/*
 * Tests that saving the current windows under a name gives the right layout, effects and file
 * bytes. The fixture sets up a fake desktop and a layouts file held in memory, and capture() runs
 * capture_layout on them. The tests then look at the returned effects, the engine's store and
 * last_applied, and the store parsed back from the file's bytes. The engine lives for a whole
 * test, so a later capture sees the layouts of earlier ones, which the auto-apply rules depend on.
 * One test sends page messages through a Dispatcher instead, and the last checks the time
 * conversion alone.
 */
#include <gtest/gtest.h>

#include "app/dispatcher.h"
#include "app/notices.h"
#include "engine/capture_layout.h"
#include "engine/layout_json.h"
#include "engine/time_stamp.h"
#include "support/fake_desktop.h"
#include "support/memory_layout_files.h"
#include "support/memory_registry.h"
#include "support/recording_glides.h"
#include "support/recording_shell.h"
#include "web/page_scripts.h"

namespace brimlet {
namespace {

using namespace std::chrono;

const std::string kNoWindows = "No windows to save on this desktop\nMinimized windows aren't included";
// Starts with a line break because it is appended to the "Saved" text as a second line.
const std::string kAutoLine = "\nAuto-applies when these screens connect";

// Fills the fields no test varies with the same values, so two calls with equal arguments give
// equal windows. An absent launch means no choice is recorded for the app.
SavedWindow window(const std::string& exe, const std::string& title, std::optional<bool> launch = std::nullopt) {
    return SavedWindow{"App", exe, title, "bbbb", "Right", Unit{0.1, 0.2, 0.5, 0.5}, launch, std::nullopt};
}

// Two screens and three windows on them; the layouts file lives in a temporary folder.
class CaptureLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // "bbbb" comes before "aaaa" on purpose: the setup key must sort the ids, while the saved
        // screen list keeps the desktop's order.
        desktop.screens = {Screen{"bbbb", "Right", {1920, 0, 2560, 1440}, {1920, 0, 2560, 1400}, false},
                           Screen{"aaaa", "Left", {0, 0, 1920, 1080}, {0, 40, 1920, 1040}, true}};
        desktop.current = {window("C:\\Apps\\Editor.exe", "Notes"), window("C:\\Apps\\Editor.exe", "Notes"),
                           window("C:\\Apps\\Mail.exe", "Inbox")};
        desktop.clock = system_clock::time_point(seconds(1'700'000'000) + nanoseconds(123'456'789));
    }

    CaptureResult capture(const std::string& name, bool quiet = false) {
        return capture_layout(engine, desktop, files, name, quiet);
    }
    // at() throws for a missing name, so the test fails instead of comparing against a blank
    // layout that operator[] would have inserted.
    const Layout& layout(const std::string& name) const { return engine.store.layouts.at(name); }
    // A file that is missing or does not parse becomes an empty Store, so equality with a filled
    // engine store proves that the file was written.
    Store saved_file() const { return parse_store(files.bytes.value_or("")).value_or(Store{}); }

    testing::MemoryLayoutFiles files;
    Engine engine;
    testing::FakeDesktop desktop;
};

TEST_F(CaptureLayout, SavesTheFirstLayoutOfAScreenSetAsAutoApplying) {
    // The name has spaces in front and a no-break space behind; both must be trimmed before it
    // becomes the key.
    CaptureResult result = capture("  Desk\u00A0");

    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.effects, (Effects{Refresh{}, Notify{"Saved \u201CDesk\u201D \u00B7 3 windows" + kAutoLine,
                                                          NoticeKind::Applied}}));
    const Layout& desk = layout("Desk");
    EXPECT_EQ(desk.setupKey, "aaaa+bbbb");
    // Takes the first rectangle of each Screen, not the second: "Left" is saved as {0, 0, 1920,
    // 1080}, not as {0, 40, 1920, 1040}.
    EXPECT_EQ(desk.screens, (std::vector<ScreenInfo>{{"bbbb", "Right", RectInfo{1920, 0, 2560, 1440}},
                                                     {"aaaa", "Left", RectInfo{0, 0, 1920, 1080}}}));
    EXPECT_EQ(desk.autoApply, true);
    // At this size a double cannot tell .1234567 from .1234568, so this shows that the clock's
    // time is used, but not how its last digits are cut. The TimeStamp test does that with a small
    // number.
    EXPECT_EQ(desk.savedAt, 1'700'000'000.1234567);
    EXPECT_EQ(desk.windows, desktop.current);  // duplicates kept, in order
    EXPECT_EQ(engine.last_applied, "Desk");
    EXPECT_EQ(saved_file(), engine.store);
}

TEST_F(CaptureLayout, SavesASecondNameForTheScreensWithoutAutoApply) {
    capture("Desk");
    CaptureResult result = capture("Evening");

    EXPECT_EQ(result.effects,
              (Effects{Refresh{}, Notify{"Saved \u201CEvening\u201D \u00B7 3 windows", NoticeKind::Applied}}));
    // "Desk" already auto-applies for aaaa+bbbb, so a new name for the same screens starts without
    // it and leaves "Desk" alone.
    EXPECT_EQ(layout("Evening").autoApply, false);
    EXPECT_EQ(layout("Desk").autoApply, true);
    EXPECT_EQ(engine.last_applied, "Evening");
}

TEST_F(CaptureLayout, AutoAppliesWhenOnlyOtherScreenSetsHaveAnAutoLayout) {
    // Its key "cccc" differs from aaaa+bbbb, so it neither stops "Desk" from auto-applying nor
    // loses its own flag.
    engine.store.layouts["Laptop"] = Layout{"cccc", {}, true, 1.0, {}};
    capture("Desk");
    EXPECT_EQ(layout("Desk").autoApply, true);
    EXPECT_EQ(layout("Laptop").autoApply, true);
}

TEST_F(CaptureLayout, ReplacingKeepsWhetherTheLayoutAutoApplied) {
    struct Case {
        const char* what;
        bool old_auto;
        bool other_auto;  // another layout auto-applies for these screens
        bool expected;
    };
    // The second row is the telling one: a new name would auto-apply here, since no layout does so
    // for these screens, but a replaced layout keeps its old false.
    const Case cases[] = {
        {"auto-applied", true, false, true},
        {"did not, and no other layout does", false, false, false},
        {"did not, while another layout does", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one engine, so the layouts of the previous case have to go first.
        engine.store.layouts.clear();
        engine.store.layouts["Desk"] = Layout{"aaaa+bbbb", {}, c.old_auto, 1.0, {window("C:\\Old.exe", "Old")}};
        engine.store.layouts["Other"] = Layout{"aaaa+bbbb", {}, c.other_auto, 1.0, {}};

        CaptureResult result = capture("Desk");

        EXPECT_EQ(layout("Desk").autoApply, c.expected);
        EXPECT_EQ(layout("Desk").windows, desktop.current);
        EXPECT_EQ(layout("Other").autoApply, c.other_auto && !c.expected);
        std::string note = "Saved \u201CDesk\u201D \u00B7 3 windows" + std::string(c.expected ? kAutoLine : "");
        EXPECT_EQ(result.effects, (Effects{Refresh{}, Notify{note, NoticeKind::Applied}}));
    }
}

TEST_F(CaptureLayout, ReplacingCarriesOverAppsNotToOpenMatchedRegardlessOfCase) {
    // Titles differ from the new windows' and paths differ in case, "Ü" included, so the match
    // must rest on the path and fold more than ASCII letters.
    engine.store.layouts["Desk"] = Layout{"aaaa+bbbb", {}, std::nullopt, 1.0,
                                          {window("c:\\apps\\editor.exe", "Old", false),
                                           window("C:\\ÜBER\\Chat.exe", "Chat", false),
                                           window("C:\\Apps\\Mail.exe", "Inbox", true),
                                           window("C:\\Apps\\Gone.exe", "Gone", false)}};
    desktop.current = {window("C:\\Apps\\Editor.exe", "Notes"), window("C:\\Apps\\EDITOR.exe", "Todo"),
                       window("c:\\über\\chat.exe", "Chat"), window("C:\\Apps\\Mail.exe", "Inbox"),
                       window("C:\\Apps\\New.exe", "New"), window("C:\\Hosted\\app.exe", "Hosted", false)};

    capture("Desk");

    std::vector<std::optional<bool>> launches;
    for (const SavedWindow& w : layout("Desk").windows) launches.push_back(w.launch);
    // One old editor entry serves both editor windows. Mail's old true is not carried over, New
    // has no old entry, and Hosted keeps the false it came with from the desktop. Gone has no
    // window now, so it adds nothing.
    EXPECT_EQ(launches, (std::vector<std::optional<bool>>{false, false, false, std::nullopt, std::nullopt, false}));
}

TEST_F(CaptureLayout, WarnsAndSavesNothingWithoutWindows) {
    engine.store.layouts["Desk"] = Layout{"aaaa+bbbb", {}, true, 1.0, {window("C:\\Old.exe", "Old")}};
    Store before = engine.store;
    desktop.current.clear();  // only minimised windows, which the desktop does not list

    CaptureResult result = capture("Desk");

    EXPECT_FALSE(result.saved);
    // The warning is the sole effect: nothing changed, so there is no Refresh, and the old "Desk"
    // must not be overwritten by an empty one.
    EXPECT_EQ(result.effects, (Effects{Notify{kNoWindows, NoticeKind::Warn}}));
    EXPECT_EQ(engine.store, before);
    EXPECT_FALSE(engine.last_applied.has_value());
    EXPECT_FALSE(files.exists());
}

TEST_F(CaptureLayout, DoesNothingForAnEmptyName) {
    // Each name is blank after trimming, including the ideographic space and the line separator.
    // The desktop does have windows, so the name alone stops the capture, without a warning.
    for (const char* name : {"", "   ", "\t\u3000\u2028"}) {
        SCOPED_TRACE(name);
        CaptureResult result = capture(name);
        EXPECT_FALSE(result.saved);
        EXPECT_TRUE(result.effects.empty());
        EXPECT_TRUE(engine.store.layouts.empty());
    }
    EXPECT_FALSE(files.exists());
}

TEST_F(CaptureLayout, QuietCaptureSavesAndRefreshesWithoutANote) {
    CaptureResult result = capture("Welcome", true);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.effects, (Effects{Refresh{}}));
    EXPECT_EQ(saved_file().layouts.at("Welcome").windows.size(), 3u);
}

// A capture whose file cannot be written is kept in memory, but does not claim to be saved.
TEST_F(CaptureLayout, ACaptureTheFileCannotTakeGivesTheSaveWarningInsteadOfTheNote) {
    files.replace_fails = "The system cannot find the path specified.";
    CaptureResult result = capture("Desk");
    // saved says that the layout was taken into the store, not that the file was written; the
    // warning among the effects tells of the file.
    EXPECT_TRUE(result.saved);
    EXPECT_TRUE(engine.store.layouts.contains("Desk"));
    ASSERT_EQ(result.effects.size(), 2u);
    EXPECT_EQ(std::get<Notify>(result.effects[0]).kind, NoticeKind::Warn);
    EXPECT_EQ(result.effects[1], Effect{Refresh{}});
}

TEST_F(CaptureLayout, SaysWindowsForASingleWindow) {
    desktop.current.resize(1);
    CaptureResult result = capture("One");
    EXPECT_EQ(result.effects,
              (Effects{Refresh{}, Notify{"Saved \u201COne\u201D \u00B7 1 windows" + kAutoLine, NoticeKind::Applied}}));
}

TEST_F(CaptureLayout, PageActionsSaveAndReplaceCaptureUnderTheirName) {
    // This state brings its own engine, so the fixture's engine plays no part here; the desktop
    // and the files are still the fixture's.
    AppState state;
    testing::RecordingShell shell;
    testing::RecordingPage page;
    testing::RecordingGlides glides;
    testing::MemoryRegistry registry;
    Dispatcher dispatcher{state, shell, page, desktop, files, glides, registry};
    state.page_ready = true;
    shell.visible = shell.active = true;

    dispatcher.dispatch(PageMessage{R"({"action": "save", "name": " Desk "})"});
    // With one window left, the second notice and the stored size show that replace swaps the
    // three windows out and does not add to them.
    desktop.current.resize(1);
    dispatcher.dispatch(PageMessage{R"({"action": "replace", "name": "Desk"})"});

    EXPECT_EQ(state.engine.store.layouts.at("Desk").windows.size(), 1u);
    EXPECT_EQ(state.engine.store.layouts.at("Desk").autoApply, true);
    EXPECT_EQ(page.notices(), (std::vector<std::string>{
                                  notify_message("Saved \u201CDesk\u201D \u00B7 3 windows" + kAutoLine, "applied", false),
                                  notify_message("Saved \u201CDesk\u201D \u00B7 1 windows" + kAutoLine, "applied", false)}));
    EXPECT_EQ(shell.tray_rebuilds, 2);
}

TEST(TimeStamp, CountsSecondsSince1970InHundredsOfNanoseconds) {
    using std::chrono::system_clock;
    EXPECT_EQ(seconds_since_1970(system_clock::time_point{}), 0.0);
    // 345'678'999 ns is 3'456'789 whole units of 100 ns with 99 ns left over. The rest is dropped,
    // as rounding would give 12.3456790.
    EXPECT_EQ(seconds_since_1970(system_clock::time_point(seconds(12) + nanoseconds(345'678'999))), 12.3456789);
    // Times before 1970 are held at zero and do not turn negative.
    EXPECT_EQ(seconds_since_1970(system_clock::time_point(-seconds(5))), 0.0);
}

}  // namespace
}  // namespace brimlet
