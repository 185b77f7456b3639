// The screens as Wine reports them on the rig's Xorg, changed while this process runs. These tests
// set their own screens, so they run as their own CTest entry before the other Windows tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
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

TEST_F(ScreenChanges, AChangeOfTheWorkAreaAloneReachesTheProgram) {
    // The same three outputs as kThreeScreens; only the taskbar strip grows.
    ASSERT_NO_FATAL_FAILURE(change_screens({"--workarea", "-1280,0,4800,1000", "1920x1080+0+0*", "1280x1024-1280+0",
                                            "1600x900+1920+0"}));
    std::map<std::pair<int, int>, PixelRect> work_by_size;
    for (const Screen& s : list_screens(api)) work_by_size[{s.frame.w, s.frame.h}] = s.work_area;
    EXPECT_EQ(work_by_size, (std::map<std::pair<int, int>, PixelRect>{{{1920, 1080}, {0, 0, 1920, 1000}},
                                                                      {{1280, 1024}, {-1280, 0, 1280, 1000}},
                                                                      {{1600, 900}, {1920, 0, 1600, 900}}}));
}

// What a screen is identified by when its display path cannot be read: its \\.\DISPLAYn name.
std::set<std::string> fallback_uuids() {
    std::set<std::string> uuids;
    for (int n = 1; n <= 16; ++n) uuids.insert(screen_uuid("\\\\.\\DISPLAY" + std::to_string(n)));
    return uuids;
}

TEST_F(ScreenChanges, IdentifiesEveryScreenByItsMonitorsDevicePath) {
    auto screens = screens_when(api, 3);
    ASSERT_EQ(screens.size(), 3u);

    // The device path of each monitor, asked of the system here step by step.
    std::set<std::string> device_path_uuids;
    auto paths = api.active_display_paths();
    ASSERT_TRUE(paths);
    for (const MonitorInfo& monitor : api.monitors()) {
        for (const DisplayPathIds& path : *paths) {
            if (api.source_gdi_name(path) != monitor.device_name) continue;
            auto target = api.target_name(path);
            ASSERT_TRUE(target);
            // Wine's dummy monitors: \\?\DISPLAY#Default_Monitor#000N&0000#{...}
            EXPECT_EQ(target->device_path.rfind("\\\\?\\DISPLAY#", 0), 0u) << target->device_path;
            device_path_uuids.insert(screen_uuid(target->device_path));
        }
    }
    ASSERT_EQ(device_path_uuids.size(), 3u);

    std::set<std::string> fallbacks = fallback_uuids();
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.uuid);
        EXPECT_TRUE(device_path_uuids.contains(s.uuid));
        EXPECT_FALSE(fallbacks.contains(s.uuid));
        // Wine reports every output as the machine's own panel; the fallback name is "Display".
        EXPECT_EQ(s.name, "Built-in Display");
    }
}

TEST_F(ScreenChanges, ListingWhileScreensChangeGivesNoFallbackIdentityOnceAChangeIsDone) {
    struct Listing {
        bool change_done;  // the last change had finished before this listing began
        std::vector<Screen> screens;
    };
    std::atomic<bool> change_done{true}, stop{false};
    std::atomic<std::size_t> listed_since_done{0};
    std::mutex mutex;
    std::vector<Listing> listings;
    std::thread lister([&] {
        Win32ApiImpl own_api;
        while (!stop) {
            bool done = change_done;
            std::vector<Screen> screens = list_screens(own_api);
            std::lock_guard lock(mutex);
            listings.push_back({done, std::move(screens)});
            if (done) ++listed_since_done;
        }
    });
    // After each change, a count of listings rather than a time: a loaded machine lists slower.
    constexpr std::size_t kListingsAfterEachChange = 20;
    const std::vector<std::string> two_screens = {"1920x1080+0+0*", "1280x1024-1280+0"};
    for (int change = 0; change < 6; ++change) {
        change_done = false;
        change_screens(change % 2 ? kThreeScreens : two_screens);
        listed_since_done = 0;
        change_done = true;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (listed_since_done < kListingsAfterEachChange && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_GE(listed_since_done, kListingsAfterEachChange) << "too few listings within 60 s of change " << change;
    }
    stop = true;
    lister.join();

    std::set<std::string> fallbacks = fallback_uuids();
    std::size_t after_a_change = 0, with_fallback = 0;
    for (const Listing& l : listings) {
        bool fallback = std::any_of(l.screens.begin(), l.screens.end(),
                                    [&](const Screen& s) { return fallbacks.contains(s.uuid) || s.name == "Display"; });
        with_fallback += fallback;
        if (!l.change_done) continue;
        ++after_a_change;
        EXPECT_FALSE(fallback) << "a listing after a finished change fell back";
    }
    std::printf("%zu listings, %zu after a finished change, %zu with a fallback identity\n", listings.size(),
                after_a_change, with_fallback);
    EXPECT_GE(after_a_change, 6 * kListingsAfterEachChange);
}

}  // namespace
}  // namespace brimlet
