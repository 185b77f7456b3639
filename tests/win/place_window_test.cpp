// place_window with real windows of the fixture program on the rig's screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fixture_process.h"
#include "win/win32_api_impl.h"
#include "win/window_geometry.h"

namespace brimlet::testing {
namespace {

std::string text(const PixelRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h);
}

PixelRect grown(const PixelRect& r, int by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// The screens win_screens (tests/win/CMakeLists.txt) sets up: two of different sizes, one at
// negative coordinates.
class PlaceWindowOnScreens : public ::testing::Test {
protected:
    void SetUp() override {
        screens = api.monitors();
        bool negative = std::any_of(screens.begin(), screens.end(),
                                    [](const MonitorInfo& m) { return m.frame.x < 0 || m.frame.y < 0; });
        bool sizes_differ = std::any_of(screens.begin(), screens.end(), [&](const MonitorInfo& m) {
            return m.frame.w != screens[0].frame.w || m.frame.h != screens[0].frame.h;
        });
        ASSERT_TRUE(screens.size() >= 2 && negative && sizes_differ)
            << "run through CTest, whose win_screens test sets the screens (or scripts/rig/screens "
               "--workarea -1280,-200,3200,1240 1920x1080+0+0* 1280x1024-1280-200)";
    }

    // Places the window and checks that what it returns is what the window reports afterwards.
    PixelRect place(WindowHandle hwnd, const PixelRect& target, const MonitorInfo& screen, bool maximized) {
        PixelRect result = place_window(api, hwnd, target, screen.work_area, maximized);
        EXPECT_EQ(result, visible_bounds(api, hwnd)) << "returned " << text(result);
        EXPECT_EQ(api.monitor_from_rect(result), screen.handle) << "on " << screen.device_name;
        EXPECT_EQ(api.is_zoomed(hwnd), maximized);
        return result;
    }

    Win32ApiImpl api;
    std::vector<MonitorInfo> screens;
};

TEST_F(PlaceWindowOnScreens, PutsANormalWindowExactlyAtTargetsOnEveryScreen) {
    auto fixture = FixtureProcess::start({"title=Placed normally;rect=100,100,640,480"});
    ASSERT_TRUE(fixture);
    WindowHandle hwnd = fixture->window("Placed normally");
    ASSERT_NE(hwnd, 0u);

    for (const MonitorInfo& screen : screens) {
        const PixelRect& work = screen.work_area;
        SCOPED_TRACE(screen.device_name + " work area " + text(work));
        const PixelRect targets[] = {
            {work.x + work.w / 8, work.y + work.h / 8, work.w / 2, work.h / 2},
            {static_cast<int>(work.right()) - 700, static_cast<int>(work.bottom()) - 500, 700, 500},
        };
        for (const PixelRect& target : targets) {
            SCOPED_TRACE("target " + text(target));
            EXPECT_EQ(place(hwnd, target, screen, false), target);
        }
    }
}

TEST_F(PlaceWindowOnScreens, MaximisesAWindowOnEveryScreenAndRestoresItToATarget) {
    auto fixture = FixtureProcess::start({"title=Placed maximised;rect=200,150,800,600;maximized=1"});
    ASSERT_TRUE(fixture);
    WindowHandle hwnd = fixture->window("Placed maximised");
    ASSERT_NE(hwnd, 0u);
    ASSERT_TRUE(api.is_zoomed(hwnd));

    // From the last screen back to the first, so each step leaves a maximised window elsewhere.
    for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen) {
        const PixelRect& work = screen->work_area;
        SCOPED_TRACE(screen->device_name + " work area " + text(work));
        PixelRect maximised = place(hwnd, {work.x, work.y, 400, 300}, *screen, true);
        // The work area exactly, or with the frame's overhang where there are no frame bounds
        // (Wine has no DWM): the same few pixels on every side.
        int overhang = work.x - maximised.x;
        EXPECT_EQ(maximised, grown(work, overhang));
        EXPECT_GE(overhang, 0);
        EXPECT_LE(overhang, 16);
        // A second request for the same state leaves it as it is.
        EXPECT_EQ(place(hwnd, {work.x, work.y, 400, 300}, *screen, true), maximised);
    }
    for (const MonitorInfo& screen : screens) {
        SCOPED_TRACE(screen.device_name);
        const PixelRect& work = screen.work_area;
        PixelRect target{work.x + 40, work.y + 30, work.w / 2, work.h / 2};
        place(hwnd, work, screen, true);
        EXPECT_EQ(place(hwnd, target, screen, false), target);
    }
}

TEST_F(PlaceWindowOnScreens, KeepsAWindowThatRefusesItsSizeFlushRightOnTheScreen) {
    auto fixture = FixtureProcess::start({"title=Wide at least;rect=100,100,1000,600;min=900,0"});
    ASSERT_TRUE(fixture);
    WindowHandle hwnd = fixture->window("Wide at least");
    ASSERT_NE(hwnd, 0u);

    for (const MonitorInfo& screen : screens) {
        const PixelRect& work = screen.work_area;
        SCOPED_TRACE(screen.device_name + " work area " + text(work));
        PixelRect flush_right{static_cast<int>(work.right()) - 600, work.y + 100, 600, 400};
        EXPECT_EQ(place(hwnd, flush_right, screen, false),
                  (PixelRect{static_cast<int>(work.right()) - 900, work.y + 100, 900, 400}));
        PixelRect flush_left{work.x, work.y + 50, 600, 400};
        EXPECT_EQ(place(hwnd, flush_left, screen, false), (PixelRect{work.x, work.y + 50, 900, 400}));
    }
}

// The glide's move: the offset read once, one asynchronous SetWindowPos per move, and a move of
// a window that is gone reported as such (its handle is not moved again).
TEST(GlideMove, TakesTheOffsetReadOnceAndTellsAGoneWindowFromALiveOne) {
    Win32ApiImpl api;
    auto fixture = FixtureProcess::start({"title=Glided;rect=100,100,640,480"});
    ASSERT_TRUE(fixture);
    const WindowHandle hwnd = fixture->window("Glided");
    ASSERT_NE(hwnd, 0u);
    std::optional<FrameOffset> offset = frame_offset(api, hwnd);
    ASSERT_TRUE(offset);
    const PixelRect outer = api.window_rect(hwnd).value();
    const PixelRect visible = visible_bounds(api, hwnd);
    EXPECT_EQ((PixelRect{visible.x + offset->x, visible.y + offset->y, visible.w + offset->w, visible.h + offset->h}),
              outer);

    const PixelRect target{300, 200, 500, 400};
    EXPECT_EQ(request_visible_bounds(api, hwnd, target, *offset), MoveAsked::asked);
    // Asked without waiting: the fixture's thread carries it out a moment later.
    for (int i = 0; i < 200 && visible_bounds(api, hwnd) != target; ++i) api.pause_ms(10);
    EXPECT_EQ(visible_bounds(api, hwnd), target);

    fixture.reset();  // ends the fixture and its window
    EXPECT_FALSE(api.is_window(hwnd));
    EXPECT_FALSE(frame_offset(api, hwnd));
    EXPECT_EQ(request_visible_bounds(api, hwnd, target, *offset), MoveAsked::gone);
}

}  // namespace
}  // namespace brimlet::testing
