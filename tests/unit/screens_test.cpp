/*
 * Checks how list_screens turns the monitors, display paths and names held by a FakeWin32 into a
 * sorted list of Screen records. The usual course is to fill a fresh fake through connect, alter
 * single fields where a fault or an odd value is needed, call list_screens and compare the result.
 * A screen's uuid is expected to be the first 16 hex digits of a SHA-256 over lower-cased text:
 * the device path if it can be read, else the GDI device name. The same few uuids therefore recur
 * across tests, and a change to the hashed text breaks them together.
 */
#include <gtest/gtest.h>

#include "support/fake_win32.h"
#include "system/sha256.h"
#include "text/unicode_case.h"
#include "win/screens.h"

namespace brimlet {
namespace {

using testing::FakeWin32;

// Output technology numbers as Windows reports them for a display target. Both are external
// connections, so the friendly name decides what the screen is called.
constexpr std::uint32_t kHdmi = 5;
constexpr std::uint32_t kDisplayPortExternal = 10;

// One monitor with an active display path behind it (source and target id n).
void connect(FakeWin32& api, std::uint32_t n, const std::string& device, const DisplayTargetName& target,
             PixelRect frame = {}, bool primary = false) {
    // The frame also serves as the work area, so a test that needs the two to differ must change
    // the monitor entry afterwards.
    api.monitor_list.push_back({n, device, frame, frame, primary});
    // The path list is optional, and unset stands for a configuration that cannot be read, so the
    // first call has to create it.
    if (!api.display_paths) api.display_paths.emplace();
    api.display_paths->push_back({0, 0, n, 0, 0, n});
    // The GDI name is keyed by source id and the target name by target id. Both are n here, so a
    // second call with the same n would overwrite the names of the first.
    api.gdi_names[n] = device;
    api.target_names[n] = target;
}

// The capitals matter: the hash comes out different unless the path is lower-cased first.
const std::string kDellPath = "\\\\?\\DISPLAY#DELA0B1#5&2a4b1c0&0&UID4353#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}";

TEST(Sha256, MatchesTheKnownDigest) {
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // The first 16 digits, f7278a646604e201, are the fallback uuid expected further down, so this
    // check tells a hashing fault from a fault in list_screens.
    EXPECT_EQ(sha256_hex("\\\\.\\display1"), "f7278a646604e2014a0cef331e681b09133ba805bde06c810467dce077c4c286");
}

TEST(ListScreens, IdentifiesAScreenByItsLowerCasedDevicePath) {
    // printf '%s' '<the path in lower case>' | sha256sum
    const std::string expected = "fdf69f1e35a29a40";
    // Both spellings must give one uuid, so a screen keeps its identity if the reported path
    // changes case.
    for (const std::string& path : {kDellPath, unicode_lower(kDellPath)}) {
        SCOPED_TRACE(path);
        FakeWin32 api;
        connect(api, 1, "\\\\.\\DISPLAY1", {kDisplayPortExternal, "DELL U2720Q", path});
        auto screens = list_screens(api);
        ASSERT_EQ(screens.size(), 1u);
        EXPECT_EQ(screens[0].uuid, expected);
    }
}

// A built-in technology overrides whatever friendly name is reported. For the others the name is
// trimmed at both ends, and one with nothing left becomes "Display".
TEST(ListScreens, NamesScreensByOutputTechnologyAndFriendlyName) {
    struct Case { std::uint32_t technology; const char* friendly; const char* name; };
    const Case cases[] = {
        {6, "LG Panel", "Built-in Display"},            // LVDS
        {11, "Sharp LQ156", "Built-in Display"},        // embedded DisplayPort
        {13, "", "Built-in Display"},                   // embedded UDI
        {0x80000000, "Display1", "Built-in Display"},   // internal
        {kDisplayPortExternal, "DELL U2720Q", "DELL U2720Q"},
        {kHdmi, "  LG ULTRAFINE \t", "LG ULTRAFINE"},
        {kHdmi, "", "Display"},
        {kHdmi, "   ", "Display"},
        {kHdmi, "\u00a0\u3000", "Display"},  // Unicode spaces count as blank too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.friendly);
        FakeWin32 api;
        connect(api, 1, "\\\\.\\DISPLAY1", {c.technology, c.friendly, kDellPath});
        auto screens = list_screens(api);
        ASSERT_EQ(screens.size(), 1u);
        EXPECT_EQ(screens[0].name, c.name);
    }
}

TEST(ListScreens, ListsScreensInUuidOrderNotLeftToRightNorPrimaryFirst) {
    FakeWin32 api;
    connect(api, 1, "\\\\.\\DISPLAY1", {kHdmi, "Left", "\\\\?\\DISPLAY#LEFT#1"}, {-1920, 0, 1920, 1080});
    connect(api, 2, "\\\\.\\DISPLAY2", {kHdmi, "Middle", "\\\\?\\DISPLAY#MIDDLE#2"}, {0, 0, 2560, 1440}, true);
    connect(api, 3, "\\\\.\\DISPLAY3", {kHdmi, "Right", "\\\\?\\DISPLAY#RIGHT#3"}, {2560, 0, 1920, 1080});
    // Takes 40 pixels off the top, 1440 - 40 = 1400, so a mix-up of frame and work area shows in
    // the comparison.
    api.monitor_list[1].work_area = {0, 40, 2560, 1400};

    auto screens = list_screens(api);

    // By uuid 2d50 comes before 5371 and ac51, which puts the rightmost screen first and the
    // primary one last.
    std::vector<Screen> expected = {
        {"2d5020707580f6db", "Right", {2560, 0, 1920, 1080}, {2560, 0, 1920, 1080}, false},
        {"537140692ea7a375", "Left", {-1920, 0, 1920, 1080}, {-1920, 0, 1920, 1080}, false},
        {"ac5128bb1b019fc5", "Middle", {0, 0, 2560, 1440}, {0, 40, 2560, 1400}, true},
    };
    EXPECT_EQ(screens, expected);
}

// The device paths differ only in their last digit, which is enough for separate hashes. The
// indexes below rely on 67d7 sorting before cbba.
TEST(ListScreens, IdenticalMonitorsShareANameButNotAUuid) {
    FakeWin32 api;
    connect(api, 1, "\\\\.\\DISPLAY1", {kHdmi, "Twin", "\\\\?\\DISPLAY#SAME#1"});
    connect(api, 2, "\\\\.\\DISPLAY2", {kHdmi, "Twin", "\\\\?\\DISPLAY#SAME#2"});
    auto screens = list_screens(api);
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].uuid, "67d7ed32b80a412a");
    EXPECT_EQ(screens[1].uuid, "cbba366c5cae0a70");
    EXPECT_EQ(screens[0].name, "Twin");
    EXPECT_EQ(screens[1].name, "Twin");
}

TEST(ListScreens, MatchesPathsByGdiNameIgnoringAsciiCaseAndTakesTheFirstMatch) {
    FakeWin32 api;
    connect(api, 1, "\\\\.\\DISPLAY1", {kHdmi, "First", "\\\\?\\DISPLAY#SAME#1"});
    api.gdi_names[1] = "\\\\.\\display1";
    // A second path onto the same source (a cloned output) does not take the monitor over.
    api.display_paths->push_back({0, 0, 1, 0, 0, 2});
    // Target 2 has a complete name of its own, so only the order of the paths keeps "Clone" out of
    // the result.
    api.target_names[2] = {kHdmi, "Clone", "\\\\?\\DISPLAY#SAME#2"};

    auto screens = list_screens(api);

    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].name, "First");
    EXPECT_EQ(screens[0].uuid, "67d7ed32b80a412a");
}

// Each case breaks one link between the monitor and its device path but leaves the monitor entry
// alone. Frame and primary flag therefore survive, while the friendly name is lost with the path
// and "Display" takes its place.
TEST(ListScreens, AMonitorWithoutAUsablePathIsIdentifiedByItsDeviceName) {
    // sha256("\\.\display1") begins f7278a646604e201.
    struct Case { const char* what; void (*break_it)(FakeWin32&); };
    const Case cases[] = {
        {"display configuration unreadable", [](FakeWin32& api) { api.display_paths.reset(); }},
        {"source name request fails", [](FakeWin32& api) { api.gdi_names.clear(); }},
        {"target name request fails", [](FakeWin32& api) { api.target_names.clear(); }},
        {"path for another source", [](FakeWin32& api) { api.gdi_names[1] = "\\\\.\\DISPLAY9"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWin32 api;
        connect(api, 1, "\\\\.\\DISPLAY1", {kHdmi, "DELL U2720Q", kDellPath}, {0, 0, 800, 600}, true);
        c.break_it(api);
        auto screens = list_screens(api);
        ASSERT_EQ(screens.size(), 1u);
        EXPECT_EQ(screens[0], (Screen{"f7278a646604e201", "Display", {0, 0, 800, 600}, {0, 0, 800, 600}, true}));
    }
}

// At most five queries are made, with pauses doubling from 20 to 160 ms between them, 300 ms in
// all. Four failures still let the fifth query succeed; a fifth failure falls back at once, with
// no pause after it. A failed target name request has the same effect as a failed query: the whole
// configuration is read again.
TEST(ListScreens, ReadsAConfigurationThatFailsWhileScreensChangeAgainBeforeFallingBack) {
    struct Case {
        const char* what;
        int query_failures;
        int target_name_failures;
        const char* uuid;  // fdf69f1e35a29a40 from the device path, f7278a646604e201 the fallback
        std::vector<std::uint32_t> pauses_ms;  // one before each query again
    };
    const std::vector<std::uint32_t> all_pauses = {20, 40, 80, 160};
    const Case cases[] = {
        {"read at once", 0, 0, "fdf69f1e35a29a40", {}},
        {"query fails once", 1, 0, "fdf69f1e35a29a40", {20}},
        {"query fails four times", 4, 0, "fdf69f1e35a29a40", all_pauses},
        {"query fails five times: fallback", 5, 0, "f7278a646604e201", all_pauses},
        {"a path's request fails once", 0, 1, "fdf69f1e35a29a40", {20}},
        {"a path's request fails five times: fallback", 0, 5, "f7278a646604e201", all_pauses},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWin32 api;
        connect(api, 1, "\\\\.\\DISPLAY1", {kHdmi, "DELL U2720Q", kDellPath});
        api.display_config_failures = c.query_failures;
        api.target_name_failures = c.target_name_failures;
        auto screens = list_screens(api);
        ASSERT_EQ(screens.size(), 1u);
        EXPECT_EQ(screens[0].uuid, c.uuid);
        EXPECT_EQ(api.pauses_ms, c.pauses_ms);
        EXPECT_EQ(api.display_config_queries, static_cast<int>(c.pauses_ms.size()) + 1);
    }
}

// Only the uuid falls back here. The target name request itself succeeded, so its friendly name is
// still used.
TEST(ListScreens, AnEmptyDevicePathFallsBackToTheGdiName) {
    FakeWin32 api;
    connect(api, 1, "\\\\.\\DISPLAY1", {kHdmi, "DELL U2720Q", ""});
    auto screens = list_screens(api);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].uuid, "f7278a646604e201");
    EXPECT_EQ(screens[0].name, "DELL U2720Q");
}

TEST(ListScreens, NoMonitorsGiveNoScreens) {
    FakeWin32 api;
    // An empty list, unlike an unset one, is a configuration that was read and holds no paths.
    api.display_paths.emplace();
    EXPECT_TRUE(list_screens(api).empty());
}

}  // namespace
}  // namespace brimlet
