/*
 * Checks the way from the system's windows to a saved layout. list_windows filters the fake
 * desktop down to the windows worth saving, current_windows turns those into records with an app
 * name, a screen and a unit rectangle within its work area, and one test goes on through capture,
 * storing and reloading. Display names and hosted apps have tables of their own. The window tests
 * share a fixture whose fake desktop knows one process and one screen; a second screen is added
 * where the choice between screens matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/capture_layout.h"
#include "engine/layout_store.h"
#include "support/fake_win32.h"
#include "support/memory_layout_files.h"
#include "win/app_display_name.h"
#include "win/screens.h"
#include "win/win32_desktop.h"
#include "win/window_list.h"

namespace brimlet {
namespace {

using testing::FakeWin32;
using testing::SimWindow;

constexpr std::uint32_t kEditorPid = 100;
const std::string kEditor = "C:\\Apps\\Editor\\editor.exe";

// A normal 800 x 600 window of the editor with a 7-pixel invisible border on the sides and bottom.
SimWindow app_window(std::string title = "Notes - Editor") {
    SimWindow w;
    w.outer = {93, 100, 814, 607};
    w.border = {7, 0, 7, 7};
    w.title = std::move(title);
    w.pid = kEditorPid;
    return w;
}

// Builds the raw bytes of a version string, low byte first and closed by a NUL of two bytes: "E"
// gives 45 00 00 00.
std::vector<std::uint8_t> utf16le(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// A value as some resource tools write it, without the closing NUL.
std::vector<std::uint8_t> unterminated(std::u16string_view text) {
    std::vector<std::uint8_t> bytes = utf16le(text);
    // The last two bytes are the NUL that utf16le always adds, so the size cannot drop below zero
    // even for empty text.
    bytes.resize(bytes.size() - 2);
    return bytes;
}

MonitorInfo monitor(MonitorHandle handle, const char* device, PixelRect frame, PixelRect work, bool primary = false) {
    return {handle, device, frame, work, primary};
}

class WindowList : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to differ from kEditorPid, as windows of the own process are not listed.
        desk.own_pid = 1;
        desk.process_paths[kEditorPid] = kEditor;
        desk.monitor_list = {monitor(1, "\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true)};
    }
    FakeWin32 desk;
};

// Starts from a window that is listed and applies one change per case, so a missing entry can only
// come from the rule that change touches.
TEST_F(WindowList, SkipsAWindowForEachRuleAlone) {
    struct Case {
        const char* what;
        // Gets the desktop as well as the window, because the process rules depend on the own
        // process id and the table of paths.
        std::function<void(SimWindow&, FakeWin32&)> change;
        bool listed;
    };
    // Failures do not all go the same way: a cloak query that fails keeps the window, a process
    // path that cannot be had drops it. Class names must match exactly, so "progman" in lower case
    // is listed. The style cases try the bits on both sides of 0x80 and 0x08000000 to catch a mask
    // that is too wide. For the size, the border takes 14 off the width and 7 off the height: an
    // outer 74 x 47 is just 60 x 40 visible, while an outer 60 x 40 shows only 46 x 33.
    const std::vector<Case> cases = {
        {"an ordinary window", [](SimWindow&, FakeWin32&) {}, true},
        {"invisible", [](SimWindow& w, FakeWin32&) { w.visible = false; }, false},
        {"minimised", [](SimWindow& w, FakeWin32&) { w.iconic = true; }, false},
        {"cloaked", [](SimWindow& w, FakeWin32&) { w.cloaked = 2; }, false},
        {"cloak query failing", [](SimWindow& w, FakeWin32&) { w.cloaked = std::nullopt; }, true},
        {"owned", [](SimWindow& w, FakeWin32&) { w.owner = 77; }, false},
        {"tool window", [](SimWindow& w, FakeWin32&) { w.ex_style = 0x80 | 0x100; }, false},
        {"no-activate window", [](SimWindow& w, FakeWin32&) { w.ex_style = 0x08000000; }, false},
        {"other extended styles", [](SimWindow& w, FakeWin32&) { w.ex_style = 0x00000100 | 0x00040000; }, true},
        // Each rule looks at its own bit only.
        {"tool window alone", [](SimWindow& w, FakeWin32&) { w.ex_style = 0x80; }, false},
        {"modal dialog frame alone", [](SimWindow& w, FakeWin32&) { w.ex_style = 0x00000001; }, true},
        {"the bits beside the tool window's", [](SimWindow& w, FakeWin32&) { w.ex_style = 0x40 | 0x100; }, true},
        {"the bits beside no-activate's", [](SimWindow& w, FakeWin32&) { w.ex_style = 0x04000000 | 0x10000000; }, true},
        {"untitled", [](SimWindow& w, FakeWin32&) { w.title.clear(); }, false},
        {"desktop", [](SimWindow& w, FakeWin32&) { w.class_name = "Progman"; }, false},
        {"desktop worker", [](SimWindow& w, FakeWin32&) { w.class_name = "WorkerW"; }, false},
        {"taskbar", [](SimWindow& w, FakeWin32&) { w.class_name = "Shell_TrayWnd"; }, false},
        {"second taskbar", [](SimWindow& w, FakeWin32&) { w.class_name = "Shell_SecondaryTrayWnd"; }, false},
        {"core window", [](SimWindow& w, FakeWin32&) { w.class_name = "Windows.UI.Core.CoreWindow"; }, false},
        {"xaml host", [](SimWindow& w, FakeWin32&) { w.class_name = "XamlExplorerHostIslandWindow"; }, false},
        {"shell class in other case", [](SimWindow& w, FakeWin32&) { w.class_name = "progman"; }, true},
        {"own process", [](SimWindow& w, FakeWin32& d) { w.pid = d.own_pid; }, false},
        {"process that cannot be queried", [](SimWindow& w, FakeWin32& d) { w.pid = 200; d.process_paths[200] = std::nullopt; }, false},
        {"process that cannot be opened", [](SimWindow& w, FakeWin32&) { w.pid = 300; }, false},
        // Visible bounds decide, not the outer rectangle with its invisible border.
        {"exactly 60 x 40 visible", [](SimWindow& w, FakeWin32&) { w.outer = {0, 0, 74, 47}; }, true},
        {"59 x 40 visible", [](SimWindow& w, FakeWin32&) { w.outer = {0, 0, 73, 47}; }, false},
        {"60 x 39 visible", [](SimWindow& w, FakeWin32&) { w.outer = {0, 0, 74, 46}; }, false},
        {"60 x 40 outer only", [](SimWindow& w, FakeWin32&) { w.outer = {0, 0, 60, 40}; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Works on a copy, so a changed path table does not reach the next case.
        FakeWin32 d = desk;
        SimWindow w = app_window();
        // The change is made before the window is added, so the fake holds the changed window, and
        // w.title below is the title it was listed under.
        c.change(w, d);
        d.add_window(10, w);
        std::vector<WindowEntry> listed = list_windows(d);
        if (c.listed) {
            EXPECT_EQ(listed, (std::vector<WindowEntry>{{kEditor, w.title, 10}}));
        } else {
            EXPECT_TRUE(listed.empty());
        }
    }
}

TEST_F(WindowList, KeepsTheSystemOrderAndOpensEachProcessOncePerCall) {
    desk.process_paths[200] = std::nullopt;  // elevated: cannot be opened
    desk.process_paths[300] = "C:\\Apps\\Other\\other.exe";
    desk.add_window(1, app_window("one"));
    desk.add_window(2, app_window("hidden")).visible = false;
    desk.add_window(3, app_window("elevated")).pid = 200;
    desk.add_window(4, app_window("two"));
    desk.add_window(5, app_window("elevated too")).pid = 200;
    SimWindow hidden_other = app_window("never asked");
    hidden_other.pid = 400;
    hidden_other.iconic = true;  // skipped before its process is looked up
    desk.add_window(6, hidden_other);
    desk.add_window(7, app_window("other")).pid = 300;
    desk.add_window(8, app_window("three"));

    std::vector<WindowEntry> listed = list_windows(desk);

    EXPECT_EQ(listed, (std::vector<WindowEntry>{{kEditor, "one", 1},
                                                {kEditor, "two", 4},
                                                {"C:\\Apps\\Other\\other.exe", "other", 7},
                                                {kEditor, "three", 8}}));
    // Processes 100, 200 and 300 are asked once each, although 100 has three listed windows and
    // 200 has two. The failed answer for 200 is thus kept for the rest of the call as well, and
    // 400 is not asked because its only window is minimised.
    EXPECT_EQ(desk.process_lookups, 3);
    list_windows(desk);  // nothing is remembered between calls
    EXPECT_EQ(desk.process_lookups, 6);
}

TEST_F(WindowList, FindsAnAppsWindowsIgnoringAsciiCaseOnly) {
    desk.process_paths[kEditorPid] = "C:\\Program Files\\App\\app.exe";
    desk.process_paths[300] = "C:\\Ünï\\tool.exe";
    desk.add_window(1, app_window("a"));
    desk.add_window(2, app_window("b")).pid = 300;
    desk.add_window(3, app_window("c"));

    // The query's spelling only selects; the entries carry the path as the system reports it.
    EXPECT_EQ(windows_of_exe(desk, "c:\\program files\\app\\APP.EXE"),
              (std::vector<WindowEntry>{{"C:\\Program Files\\App\\app.exe", "a", 1},
                                        {"C:\\Program Files\\App\\app.exe", "c", 3}}));
    // Ü and ï are written here exactly as in the stored path and only the ASCII letters differ, so
    // this matches.
    EXPECT_EQ(windows_of_exe(desk, "c:\\ÜNï\\TOOL.EXE").size(), 1u);
    EXPECT_TRUE(windows_of_exe(desk, "c:\\ünï\\tool.exe").empty());  // Ü and ü differ beyond ASCII
    // The whole path has to match; a path that is merely the beginning of another finds nothing.
    EXPECT_TRUE(windows_of_exe(desk, "C:\\Program Files\\App\\app").empty());
}

TEST(IsHostedApp, RecognisesTheFrameHostAndPackagedApps) {
    struct Case {
        const char* exe;
        bool hosted;
    };
    // The frame host is recognised by the end of the path including the backslash, so the bare
    // file name, a longer name ending the same way and a ".bak" copy all fail. A packaged app is
    // recognised by a folder called exactly WindowsApps, which WindowsAppsOld is not.
    const Case cases[] = {
        {"C:\\Windows\\System32\\ApplicationFrameHost.exe", true},
        {"c:\\windows\\system32\\APPLICATIONFRAMEHOST.EXE", true},
        {"C:\\Program Files\\WindowsApps\\Maker.Paint_11.0_x64\\Paint.exe", true},
        {"\\applicationframehost.exe", true},
        {"applicationframehost.exe", false},
        {"C:\\Tools\\myapplicationframehost.exe", false},
        {"C:\\Tools\\ApplicationFrameHost.exe.bak", false},
        {"C:\\WindowsAppsOld\\app.exe", false},
        {"C:\\Program Files\\Editor\\editor.exe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exe);
        EXPECT_EQ(is_hosted_app(c.exe), c.hosted);
    }
}

// Adds a desk with two screens and a way to capture a single window. Tests that do not call
// use_two_screens keep the one screen from the base fixture, and for them screens stays empty.
class CurrentWindows : public WindowList {
protected:
    // Two screens side by side; the right one has its taskbar on top.
    void use_two_screens() {
        desk.monitor_list = {
            monitor(1, "\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true),
            monitor(2, "\\\\.\\DISPLAY2", {1920, 0, 1920, 1080}, {1920, 40, 1920, 1040}),
        };
        // A snapshot in the order list_screens gives, which need not be the order of the monitors
        // above; hence screen_at looks a screen up by its left edge.
        screens = list_screens(desk);
        // A failed ASSERT only leaves this helper, not the test that called it.
        ASSERT_EQ(screens.size(), 2u);
    }
    // Needs use_two_screens first, since it reads both entries. An x that is not the first
    // screen's gives the second without any check.
    const Screen& screen_at(int x) const { return screens[0].frame.x == x ? screens[0] : screens[1]; }

    // A window whose visible bounds are `r` exactly.
    SavedWindow capture_one(PixelRect r, bool maximized = false) {
        SimWindow w = app_window();
        // The reverse of taking the border off: 7 more on the left, right and bottom, so that the
        // visible part is r.
        w.outer = {r.x - 7, r.y, r.w + 14, r.h + 7};
        w.maximized = maximized;
        desk.add_window(10, w);
        std::vector<SavedWindow> saved = current_windows(desk);
        // EXPECT rather than ASSERT, which cannot be used in a function returning a value. The
        // test therefore runs on after a failure, and the check for empty below keeps it from
        // reading a record that is not there.
        EXPECT_EQ(saved.size(), 1u);
        return saved.empty() ? SavedWindow{} : saved[0];
    }

    std::vector<Screen> screens;
};

TEST_F(CurrentWindows, ChoosesTheScreenHoldingMostOfTheWindowAndTheLaterOneOnATie) {
    use_two_screens();
    struct Case {
        const char* what;
        PixelRect bounds;
        const Screen* screen;
    };
    // At x 1520 the window has 400 columns on both screens, and the later one in the list wins;
    // one column either way makes it 401 to 399. A window on no screen, or one starting at the
    // right screen's bottom edge, overlaps both by nothing, which is a tie again. The ties name
    // screens[1] because list order decides them, not position.
    const Case cases[] = {
        {"all on the left", {100, 100, 800, 600}, &screen_at(0)},
        {"mostly on the left", {1500, 100, 800, 600}, &screen_at(0)},
        {"mostly on the right", {1700, 100, 800, 600}, &screen_at(1920)},
        {"exactly half on each", {1520, 100, 800, 600}, &screens[1]},
        {"one column more on the left", {1519, 100, 800, 600}, &screen_at(0)},
        {"one column more on the right", {1521, 100, 800, 600}, &screen_at(1920)},
        {"on no screen", {9000, 9000, 800, 600}, &screens[1]},
        {"touching an edge only", {1920, 1080, 800, 600}, &screens[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // capture_one expects exactly one window, so the one from the case before has to go.
        desk.windows.clear();
        SavedWindow saved = capture_one(c.bounds);
        EXPECT_EQ(saved.screen, c.screen->uuid);
        EXPECT_EQ(saved.screenName, c.screen->name);
    }
}

TEST_F(CurrentWindows, MeasuresUnitsInTheWorkAreaToFourDecimals) {
    use_two_screens();
    struct Case {
        const char* what;
        PixelRect bounds;
        Unit unit;
    };
    // Positions are taken relative to the work area and divided by its size: on the right screen
    // (2400 - 1920) / 1920 = 0.25 and (300 - 40) / 1040 = 0.25. Rounding is to the nearest: 1280 /
    // 1920 gives 0.6667 and 100 / 1040 gives 0.0962. Values are not clamped, so a window one pixel
    // left of the area gets -1 / 1920, stored as -0.0005.
    const Case cases[] = {
        {"1000 px of 1920", {0, 0, 1000, 520}, {0, 0, 0.5208, 0.5}},
        {"on the right screen below its taskbar", {1920 + 480, 40 + 260, 960, 520}, {0.25, 0.25, 0.5, 0.5}},
        {"thirds", {640, 0, 640, 1040}, {0.3333, 0, 0.3333, 1}},
        {"two thirds round up", {1280, 0, 640, 100}, {0.6667, 0, 0.3333, 0.0962}},
        {"left of the work area", {-1, 0, 1000, 520}, {-0.0005, 0, 0.5208, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desk.windows.clear();
        SavedWindow saved = capture_one(c.bounds);
        EXPECT_EQ(saved.unit, c.unit);
        // For a normal window both fields stay unset, which is not the same as holding false.
        EXPECT_FALSE(saved.maximized.has_value());
        EXPECT_FALSE(saved.launch.has_value());
    }
}

TEST_F(CurrentWindows, StoresAMaximisedWindowAsTheWholeWorkArea) {
    use_two_screens();
    // Reaches 7 pixels beyond the work area on all four sides, as 1920 + 14 = 1934 and 1040 + 14 =
    // 1054. Measured like a normal window it would store a width of 1.0073 and a slightly negative
    // position.
    SavedWindow saved = capture_one({1913, 33, 1934, 1054}, true);
    EXPECT_EQ(saved.unit, (Unit{0, 0, 1, 1}));
    EXPECT_EQ(saved.maximized, true);
    EXPECT_EQ(saved.screen, screen_at(1920).uuid);
}

TEST_F(CurrentWindows, FillsTheRecordFromTheWindow) {
    SavedWindow saved = capture_one({100, 52, 960, 520});
    // Asks the same desk for its screens again, as the fixture's own list is not filled here.
    std::vector<Screen> one = list_screens(desk);
    // The name "editor" is the file's stem, since the desk has no version values for it. The unit
    // comes from 100 / 1920 = 0.0521, 52 / 1040 = 0.05 and two exact halves.
    EXPECT_EQ(saved, (SavedWindow{"editor", kEditor, "Notes - Editor", one[0].uuid, one[0].name,
                                  Unit{0.0521, 0.05, 0.5, 0.5}, std::nullopt, std::nullopt}));
}

TEST_F(CurrentWindows, GivesHostedAppsTheirTitleAndNoLaunch) {
    const std::string frame_host = "C:\\Windows\\System32\\ApplicationFrameHost.exe";
    desk.process_paths[kEditorPid] = frame_host;
    // Gives the host a usable description, so the test shows that the title is preferred to it and
    // not merely used for want of one.
    desk.version_values[frame_host]["\\StringFileInfo\\040904b0\\FileDescription"] = utf16le(u"Application Frame Host");
    SavedWindow saved = capture_one({100, 100, 800, 600});
    EXPECT_EQ(saved.app, "Notes - Editor");
    EXPECT_EQ(saved.bundleID, frame_host);
    // Explicitly false, where an ordinary app leaves the field unset.
    EXPECT_EQ(saved.launch, false);
}

// A screen may report an empty work area; dividing by it would store infinite units, which the
// file cannot hold.
TEST_F(CurrentWindows, AnEmptyWorkAreaGivesAFiniteUnitThatFillsThatAxisAndTheLayoutReloads) {
    struct Case {
        const char* what;
        PixelRect work;
        Unit unit;
    };
    // The axes are handled separately. Without a width the window gets x 0 and w 1, while its
    // height is measured as usual: 100 / 1040 = 0.0962 and 520 / 1040 = 0.5. Without a height it
    // is the other way round, with 100 / 1920 = 0.0521 and 960 / 1920 = 0.5.
    const Case cases[] = {
        {"no width", {0, 0, 0, 1040}, {0, 0.0962, 1, 0.5}},
        {"no height", {0, 0, 1920, 0}, {0.0521, 0, 0.5, 1}},
        {"nothing at all", {0, 0, 0, 0}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desk.windows.clear();
        desk.monitor_list = {monitor(1, "\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, c.work, true)};
        SavedWindow saved = capture_one({100, 100, 960, 520});
        EXPECT_EQ(saved.unit, c.unit);

        testing::MemoryLayoutFiles files;
        Engine engine;
        // Built on the same desk, so capture_layout sees the window that capture_one left there.
        Win32Desktop desktop(desk);
        ASSERT_TRUE(capture_layout(engine, desktop, files, "Desk", true).saved);
        // Loads into a new engine, so the unit compared below has been through the stored bytes
        // and is not the one still in memory.
        Engine reloaded = load_store(files, desktop);
        ASSERT_TRUE(reloaded.store.layouts.contains("Desk")) << files.bytes.value_or("");
        EXPECT_EQ(reloaded.store.layouts.at("Desk").windows.at(0).unit, c.unit);
    }
}

// With no screen to measure against, a window that would otherwise be listed is left out of the
// result.
TEST_F(CurrentWindows, IsEmptyWithoutScreens) {
    desk.monitor_list.clear();
    desk.add_window(10, app_window());
    EXPECT_TRUE(current_windows(desk).empty());
}

TEST(AppDisplayName, TakesTheDescriptionThenTheFileStemThenTheTitle) {
    using Values = std::map<std::string, std::vector<std::uint8_t>>;
    // The block that is read when the translation table is missing or too short to hold one entry.
    const std::string us = "\\StringFileInfo\\040904b0\\FileDescription";
    const std::string translation = "\\VarFileInfo\\Translation";
    struct Case {
        const char* what;
        std::string exe;
        std::optional<Values> version;
        std::string name;
    };
    // A translation entry is four bytes, two words with the low byte first: 07 04 E4 04 names the
    // block 040704e4. If that block has no description, the later entries and the 040904b0 block
    // are not tried and the file stem is used. The stem ends at the last dot, unless that dot
    // starts the name. A description is cut at its first NUL, then trimmed, with the no-break
    // space and the wide space U+3000 counting as blanks; if nothing is left, the stem is used
    // again.
    const std::vector<Case> cases = {
        {"no version resource", "C:\\Tools\\run.me.exe", std::nullopt, "run.me"},
        {"no extension", "C:\\Tools\\runme", std::nullopt, "runme"},
        {"a name starting with its only dot", "C:\\Tools\\.runme", std::nullopt, ".runme"},
        {"a name with a leading and a later dot", "C:\\Tools\\.run.exe", std::nullopt, ".run"},
        {"a dot in a folder only", "C:\\my.tools\\runme", std::nullopt, "runme"},
        {"no file name at all", "C:\\Tools\\", std::nullopt, "Window title"},
        {"the description of the listed translation",
         "C:\\Tools\\ed.exe",
         Values{{translation, {0x07, 0x04, 0xE4, 0x04}},
                {"\\StringFileInfo\\040704e4\\FileDescription", utf16le(u"Textbearbeitung")},
                {us, utf16le(u"Not this one")}},
         "Textbearbeitung"},
        {"only the first translation counts",
         "C:\\Tools\\ed.exe",
         Values{{translation, {0x07, 0x04, 0xE4, 0x04, 0x09, 0x04, 0xB0, 0x04}}, {us, utf16le(u"Editor")}},
         "ed"},
        {"no translation table", "C:\\Tools\\ed.exe", Values{{us, utf16le(u"Editor")}}, "Editor"},
        {"a translation of 3 bytes", "C:\\Tools\\ed.exe",
         Values{{translation, {0x07, 0x04, 0xE4}}, {us, utf16le(u"Editor")}}, "Editor"},
        {"trimmed and cut at its NUL", "C:\\Tools\\ed.exe",
         Values{{us, utf16le(std::u16string(u"\u00A0 Caf\u00E9 Editor \t") + u'\0' + u"junk")}}, "Café Editor"},
        {"a blank description", "C:\\Tools\\ed.exe", Values{{us, utf16le(u"  \u3000")}}, "ed"},
        {"a description without its closing NUL", "C:\\Tools\\ed.exe", Values{{us, unterminated(u"Editor")}}, "Editor"},
        {"a description with an odd byte at its end", "C:\\Tools\\ed.exe",
         Values{{us, [] { auto b = unterminated(u"Editor"); b.push_back('!'); return b; }()}}, "Editor"},
        {"no description in the block", "C:\\Tools\\ed.exe", Values{{translation, {0x09, 0x04, 0xB0, 0x04}}}, "ed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Many cases share the path of ed.exe, so each gets a new desk and a new DisplayNames, and
        // no version values carry over.
        FakeWin32 desk;
        if (c.version) desk.version_values[c.exe] = *c.version;
        DisplayNames names(desk);
        EXPECT_EQ(names.of(c.exe, "Window title"), c.name);
    }
}

}  // namespace
}  // namespace brimlet
