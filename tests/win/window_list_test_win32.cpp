// The window filter, app names and capture with real windows of the fixture program.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/capture_layout.h"
#include "engine/layout_json.h"
#include "text/ascii_case.h"
#include "fixture_process.h"
#include "fixture_process_win32.h"
#include "support/temp_dir.h"
#include "system/disk_layout_files.h"
#include "text/utf16.h"
#include "win/screens.h"
#include "win/win32_api_impl.h"
#include "win/win32_desktop.h"
#include "win/window_list.h"

namespace brimlet::testing {
namespace {

// The leading backslash makes this match the whole file name, so a path ending in
// "my_window_fixture.exe" does not count. Lowering first lets the path come back in any ASCII
// case.
bool is_fixture_exe(const std::string& exe) { return ascii_lower(exe).ends_with("\\window_fixture.exe"); }

class WindowsOnTheRig : public ::testing::Test {
protected:
    std::uint32_t pid_of(WindowHandle hwnd) { return api.window_process_id(hwnd); }

    // Titles of the listed windows that belong to one process.
    std::set<std::string> listed_titles(const std::vector<WindowEntry>& entries, std::uint32_t pid) {
        // A set, because the order of listing does not matter here. Two windows with the same
        // title count once, so titles within one test must differ.
        std::set<std::string> titles;
        for (const WindowEntry& e : entries)
            if (pid_of(e.hwnd) == pid) titles.insert(e.title);
        return titles;
    }

    Win32ApiImpl api;
};

TEST_F(WindowsOnTheRig, ListsOnlyArrangeableWindows) {
    // The three popups pin the smallest listed size from both sides: 59 x 40 fails by width alone,
    // 60 x 39 by height alone, and 60 x 40 just passes. The owned window names its owner by title.
    auto fixture = FixtureProcess::start({
        "title=Listing: plain;rect=100,100,640,480",
        "title=Listing: tool;tool=1;rect=120,120,400,300",
        "title=Listing: owned;owner=Listing: plain;rect=140,140,400,300",
        "title=Listing: minimised;minimized=1;rect=160,160,400,300",
        "title=Listing: no activate;noactivate=1;rect=180,180,400,300",
        "untitled=1;rect=200,200,400,300",
        "title=Listing: 59 wide;style=popup;rect=300,600,59,40",
        "title=Listing: 39 high;style=popup;rect=400,600,60,39",
        "title=Listing: 60 x 40;style=popup;rect=500,600,60,40",
    });
    ASSERT_TRUE(fixture);
    WindowHandle plain = fixture->window("Listing: plain");
    ASSERT_NE(plain, 0u);
    // Proves the owned window really exists, so that its absence from the list below is down to
    // the filter and not to a window that was never made.
    ASSERT_NE(fixture->window("Listing: owned"), 0u);
    std::uint32_t pid = pid_of(plain);
    // A window of this process, which the program's own windows stand for.
    HWND own = CreateWindowExW(0, L"STATIC", L"Listing: own window", WS_POPUP | WS_CAPTION | WS_VISIBLE, 600, 100,
                               400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // It is visible, titled, without an owner and 400 x 300, so belonging to this process is what
    // has to keep it out of the list.
    ASSERT_TRUE(own);

    std::vector<WindowEntry> listed = list_windows(api);

    // Exact equality checks both directions: the two arrangeable windows are there, and none of
    // the fixture's other seven is.
    EXPECT_EQ(listed_titles(listed, pid), (std::set<std::string>{"Listing: plain", "Listing: 60 x 40"}));
    EXPECT_TRUE(listed_titles(listed, GetCurrentProcessId()).empty());
    // Other programs may have windows open on the desktop, so only the fixture's entries are
    // checked.
    for (const WindowEntry& e : listed) {
        if (pid_of(e.hwnd) != pid) continue;
        EXPECT_TRUE(is_fixture_exe(e.exe)) << e.exe;
    }
    auto entry = std::find_if(listed.begin(), listed.end(), [&](const WindowEntry& e) { return e.hwnd == plain; });
    ASSERT_NE(entry, listed.end());
    // The same path in capitals must find the same windows, since Windows paths ignore case. Only
    // a to z are changed, so bytes of non-ASCII characters in the path stay as they are.
    std::string shouted = entry->exe;
    for (char& c : shouted) c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    EXPECT_EQ(listed_titles(windows_of_exe(api, shouted), pid), listed_titles(listed, pid));
    DestroyWindow(own);
}

TEST_F(WindowsOnTheRig, NamesAnAppByTheDescriptionInItsVersionResource) {
    auto fixture = FixtureProcess::start({"title=Named window;rect=100,100,640,480"});
    ASSERT_TRUE(fixture);
    ASSERT_NE(fixture->window("Named window"), 0u);

    std::vector<SavedWindow> windows = current_windows(api);
    auto named = std::find_if(windows.begin(), windows.end(), [](const SavedWindow& w) { return w.title == "Named window"; });
    ASSERT_NE(named, windows.end());
    // The fixture's only translation is 0407/04e4, and its description is padded with spaces.
    EXPECT_EQ(named->app, "Brimlet Test Window");
    // On Windows the bundleID field carries the path of the program's exe.
    EXPECT_TRUE(is_fixture_exe(named->bundleID)) << named->bundleID;
    EXPECT_FALSE(named->launch.has_value());
}

TEST_F(WindowsOnTheRig, ReadsAVersionResourceThatLiesAboutItsLengthOnlyWithinItsBlock) {
    // Its FileDescription claims 0xFFFF characters (131,070 bytes) in a block of a few hundred.
    auto fixture = FixtureProcess::start({"title=Lying window;rect=100,100,640,480"},
                                         BRIMLET_LYING_VERSION_FIXTURE_EXE);
    ASSERT_TRUE(fixture);
    WindowHandle hwnd = fixture->window("Lying window");
    ASSERT_NE(hwnd, 0u);
    std::optional<std::string> exe = api.process_image_path(pid_of(hwnd));
    ASSERT_TRUE(exe);
    auto info = api.file_version_info(*exe);
    ASSERT_TRUE(info);

    // The path's middle part names the translation, language then code page in hex, and has to
    // match the one in the fixture's resource.
    auto value = api.query_version_value(*info, "\\StringFileInfo\\040904b0\\FileDescription");
    ASSERT_TRUE(value);
    // A value cut off at the block's end must be shorter than the block, which also holds the
    // headers and keys before it. Taking the claimed 0xFFFF characters at their word would far
    // exceed it.
    EXPECT_LT(value->size(), info->size());

    std::vector<SavedWindow> windows = current_windows(api);
    auto lying = std::find_if(windows.begin(), windows.end(), [](const SavedWindow& w) { return w.title == "Lying window"; });
    ASSERT_NE(lying, windows.end());
    EXPECT_EQ(lying->app, "Lying Description");
}

// The screens win_screens (tests/win/CMakeLists.txt) sets up.
const PixelRect kPrimary{0, 0, 1920, 1080};
// The bottom 40 pixels are reserved, so heights on this screen are measured against 1040, not
// 1080.
const PixelRect kPrimaryWork{0, 0, 1920, 1040};
// Left of the primary screen and starting above it, so its coordinates are negative: x runs from
// -1280 to 0 and y from -200 to 824.
const PixelRect kSecond{-1280, -200, 1280, 1024};

TEST_F(WindowsOnTheRig, CapturesWindowsOnTwoScreensIntoTheLayoutsFile) {
    std::vector<Screen> screens = list_screens(api);
    auto find_screen = [&](const PixelRect& frame) {
        return std::find_if(screens.begin(), screens.end(), [&](const Screen& s) { return s.frame == frame; });
    };
    // The order matters: both screens are known to be found before the primary one is dereferenced
    // for its work area. Stopping here on failure also keeps the two dereferences below valid.
    ASSERT_TRUE(screens.size() == 2 && find_screen(kPrimary) != screens.end() && find_screen(kSecond) != screens.end() &&
                find_screen(kPrimary)->work_area == kPrimaryWork)
        << "run through CTest, whose win_screens test sets the screens (or scripts/rig/screens "
           "--workarea -1280,-200,3200,1240 1920x1080+0+0* 1280x1024-1280-200)";
    const Screen& primary = *find_screen(kPrimary);
    const Screen& second = *find_screen(kSecond);

    auto fixture = FixtureProcess::start({
        "title=Capture: right;rect=192,104,960,520",
        "title=Capture: left;rect=-1152,-56,640,512",
        "title=Capture: left maximised;rect=-1200,-150,500,400;maximized=1",
        "title=Capture: mostly right;rect=-100,300,400,300",
    });
    ASSERT_TRUE(fixture);
    ASSERT_NE(fixture->window("Capture: mostly right"), 0u);

    TempDir dir;
    DiskLayoutFiles files(dir.file("layouts.json"));
    Engine engine;
    Win32Desktop desktop(api);
    CaptureResult result = capture_layout(engine, desktop, files, "On the rig", false);
    ASSERT_TRUE(result.saved);

    // The layout is read back from disk, so the checks cover what was written and parsed, not what
    // the engine holds in memory.
    std::optional<Store> file = parse_store(read_file(files.path()));
    ASSERT_TRUE(file);
    const Layout& layout = file->layouts.at("On the rig");
    std::vector<std::string> uuids = {primary.uuid, second.uuid};
    // The key joins the screen ids in sorted order, so it does not depend on the order in which
    // the screens were listed.
    std::sort(uuids.begin(), uuids.end());
    EXPECT_EQ(layout.setupKey, uuids[0] + "+" + uuids[1]);
    EXPECT_EQ(layout.autoApply, true);

    struct Expected {
        const Screen* screen;
        Unit unit;
        bool maximized;
    };
    // Units are x, y, width and height as fractions of the screen's work area, to four places. For
    // "left", x is (-1152 + 1280) / 1280 = 0.1 and y is (-56 + 200) / 1024 = 0.1406. "Mostly
    // right" has 300 of its 400 pixels of width on the primary screen, so it belongs there, with a
    // negative x of -100 / 1920 = -0.0521.
    std::map<std::string, Expected> expected = {
        {"Capture: right", {&primary, {0.1, 0.1, 0.5, 0.5}, false}},
        {"Capture: left", {&second, {0.1, 0.1406, 0.5, 0.5}, false}},
        {"Capture: left maximised", {&second, {0, 0, 1, 1}, true}},
        {"Capture: mostly right", {&primary, {-0.0521, 0.2885, 0.2083, 0.2885}, false}},
    };
    std::set<std::string> seen;
    for (const SavedWindow& w : layout.windows) {
        auto it = expected.find(w.title);
        // The capture may also take in windows of other programs, which are passed over.
        if (it == expected.end()) continue;
        SCOPED_TRACE(w.title);
        seen.insert(w.title);
        EXPECT_EQ(w.screen, it->second.screen->uuid);
        EXPECT_EQ(w.screenName, it->second.screen->name);
        EXPECT_EQ(w.unit, it->second.unit);
        // An absent flag counts as not maximised.
        EXPECT_EQ(w.maximized.value_or(false), it->second.maximized);
        EXPECT_EQ(w.app, "Brimlet Test Window");
    }
    // Without this count, a window missing from the layout would go unnoticed, as the loop only
    // checks those it finds.
    EXPECT_EQ(seen.size(), expected.size());
}

// With long paths on, a program's path can pass the 1,024 characters a short buffer holds: its
// windows are listed all the same, under their full path.
TEST_F(WindowsOnTheRig, AProgramStartedFromAPathLongerThan1024CharactersIsListed) {
    TempDir root;
    std::wstring folder = to_wide(root.path());
    // Six levels of a backslash and 200 characters add 1,206 to the root's length, which passes
    // 1,024 while each name stays under the 255 a single component may have.
    for (int i = 0; i < 6; ++i) {
        folder += L"\\" + std::wstring(200, static_cast<wchar_t>(L'a' + i));
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr)) << GetLastError();
    }
    const std::wstring exe = folder + L"\\window_fixture.exe";
    ASSERT_GT(exe.size(), 1024u);
    ASSERT_TRUE(CopyFileW(windows_path(BRIMLET_WINDOW_FIXTURE_EXE).c_str(), (L"\\\\?\\" + exe).c_str(), FALSE))
        << GetLastError();
    auto fixture = FixtureProcess::start({"title=Listing: from far away;rect=100,100,640,480"}, from_wide(exe));
    ASSERT_TRUE(fixture);
    WindowHandle window = fixture->window("Listing: from far away");
    ASSERT_NE(window, 0u);

    std::vector<WindowEntry> listed = list_windows(api);
    auto entry = std::find_if(listed.begin(), listed.end(), [&](const WindowEntry& e) { return e.hwnd == window; });
    ASSERT_NE(entry, listed.end());
    EXPECT_EQ(ascii_lower(entry->exe), ascii_lower(from_wide(exe)));
    // The direct query must give the very same path as the list, letter case included.
    EXPECT_EQ(api.process_image_path(pid_of(window)), entry->exe);

    // Ended, then taken away deepest first: removing the folder as a whole would stop at MAX_PATH.
    fixture.reset();
    // This has to follow the reset, since Windows does not delete the exe of a running process.
    EXPECT_TRUE(DeleteFileW((L"\\\\?\\" + exe).c_str())) << GetLastError();
    // Each pass cuts the path at its last backslash, and the loop ends when only the root is left.
    // RemoveDirectoryW takes only empty folders, so the exe and the deeper levels must be gone
    // first.
    for (; folder.size() > root.path().size(); folder.resize(folder.rfind(L'\\')))
        RemoveDirectoryW((L"\\\\?\\" + folder).c_str());
}

}  // namespace
}  // namespace brimlet::testing
