// The screens as Wine reports them on the rig's Xorg, changed while this process runs. These tests
// set their own screens, so they run as their own CTest entry before the other Windows tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "engine/screen_sets.h"
#include "rig_host.h"
#include "win/screens.h"
#include "win/win32_api_impl.h"

namespace brimlet {
namespace {

// DUMMY0..2: the primary, one left of it, one right of it; the primary has a taskbar strip.
const std::vector<std::string> kThreeScreens = {"--workarea", "-1280,0,4800,1040", "1920x1080+0+0*",
                                                "1280x1024-1280+0", "1600x900+1920+0"};
const std::set<std::pair<int, int>> kThreeSizes = {{1920, 1080}, {1280, 1024}, {1600, 900}};

void change_screens(const std::vector<std::string>& args) {
    auto result = testing::rig_screens(args);
    ASSERT_TRUE(result) << "scripts/rig/screens did not run or did not finish";
    ASSERT_EQ(result->exit_code, 0) << result->output;
}

// The script returns once the monitors are new; give the display paths the same chance.
std::vector<Screen> screens_when(Win32Api& api, std::size_t count) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::vector<Screen> screens = list_screens(api);
    while (screens.size() != count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        screens = list_screens(api);
    }
    return screens;
}

std::map<std::pair<int, int>, std::string> uuid_by_size(const std::vector<Screen>& screens) {
    std::map<std::pair<int, int>, std::string> out;
    for (const Screen& s : screens) out[{s.frame.w, s.frame.h}] = s.uuid;
    return out;
}

bool is_lower_hex(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

class ScreenChanges : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(change_screens(kThreeScreens)); }
    Win32ApiImpl api;
};

TEST_F(ScreenChanges, ListsThreeScreensWithStableUuidsInUuidOrder) {
    auto screens = screens_when(api, 3);
    ASSERT_EQ(screens.size(), 3u);

    std::set<std::string> uuids;
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.uuid);
        EXPECT_EQ(s.uuid.size(), 16u);
        EXPECT_TRUE(is_lower_hex(s.uuid));
        EXPECT_FALSE(s.name.empty());
        uuids.insert(s.uuid);
    }
    EXPECT_EQ(uuids.size(), 3u);
    EXPECT_TRUE(std::is_sorted(screens.begin(), screens.end(),
                               [](const Screen& a, const Screen& b) { return a.uuid < b.uuid; }));

    std::map<std::pair<int, int>, Screen> by_size;
    for (const Screen& s : screens) by_size[{s.frame.w, s.frame.h}] = s;
    ASSERT_EQ(by_size.size(), 3u);
    const Screen& primary = by_size[{1920, 1080}];
    const Screen& left = by_size[{1280, 1024}];
    const Screen& right = by_size[{1600, 900}];
    EXPECT_EQ(primary.frame, (PixelRect{0, 0, 1920, 1080}));
    EXPECT_EQ(primary.work_area, (PixelRect{0, 0, 1920, 1040}));
    EXPECT_TRUE(primary.primary);
    EXPECT_EQ(left.frame, (PixelRect{-1280, 0, 1280, 1024}));
    EXPECT_EQ(left.work_area, (PixelRect{-1280, 0, 1280, 1024}));
    EXPECT_FALSE(left.primary);
    EXPECT_EQ(right.frame, (PixelRect{1920, 0, 1600, 900}));
    EXPECT_FALSE(right.primary);

    // Asking again gives the same identities.
    EXPECT_EQ(list_screens(api), screens);
}

TEST_F(ScreenChanges, TurningAnOutputOffAndOnGivesTheSmallerThenTheOriginalKey) {
    auto before = screens_when(api, 3);
    ASSERT_EQ(before.size(), 3u);
    const std::string original_key = setup_key(before);
    auto uuids = uuid_by_size(before);

    ASSERT_NO_FATAL_FAILURE(change_screens({"--off", "2"}));  // the 1600 x 900 one
    auto fewer = screens_when(api, 2);
    ASSERT_EQ(fewer.size(), 2u);
    std::vector<Screen> expected_left = before;
    std::erase_if(expected_left, [&](const Screen& s) { return s.uuid == uuids[{1600, 900}]; });
    EXPECT_EQ(setup_key(fewer), setup_key(expected_left));
    EXPECT_NE(setup_key(fewer), original_key);

    ASSERT_NO_FATAL_FAILURE(change_screens({"--on", "2"}));
    auto again = screens_when(api, 3);
    EXPECT_EQ(setup_key(again), original_key);
    EXPECT_EQ(uuid_by_size(again), uuids);
}

TEST_F(ScreenChanges, TheSameScreensInAnotherArrangementKeepTheirKey) {
    auto before = screens_when(api, 3);
    ASSERT_EQ(before.size(), 3u);
    auto uuids = uuid_by_size(before);

    // The same three outputs, moved about: each keeps its identity.
    ASSERT_NO_FATAL_FAILURE(change_screens({"1920x1080+0+0*", "1280x1024+1920+0", "1600x900+0-900"}));
    auto moved = screens_when(api, 3);
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(setup_key(moved), setup_key(before));
    EXPECT_EQ(uuid_by_size(moved), uuids);
    EXPECT_NE(moved, before);

    // Another primary: the set keeps its key. (Wine hands its monitor identities out in
    // enumeration order, so under Wine they may trade places; Windows ties them to the monitor.)
    ASSERT_NO_FATAL_FAILURE(change_screens({"1920x1080-1920+0", "1280x1024+0+0*", "1600x900+1280+0"}));
    auto new_primary = screens_when(api, 3);
    ASSERT_EQ(new_primary.size(), 3u);
    EXPECT_EQ(setup_key(new_primary), setup_key(before));
    for (const Screen& s : new_primary) EXPECT_EQ(s.primary, s.frame.w == 1280) << s.uuid;
}

}  // namespace
}  // namespace brimlet
