/*
 * Checks the arithmetic that places the toast window, from the size in the page's message to a
 * rectangle centred above the work area's bottom. The first test takes its sizes through the
 * message parser; the second calls the placement functions directly.
 */
#include <gtest/gtest.h>

#include "web/page_message.h"
#include "web/toast_placement.h"

namespace brimlet {
namespace {

TEST(ToastPlacement, TheCardIsCentredAboveTheWorkAreasBottomAtTheWindowsDpi) {
    const PixelRect work{0, 0, 1920, 1040};
    struct Case { const char* message; std::uint32_t dpi; PixelRect rect; };
    // A fractional width rounds up, and a missing w or h becomes 420 or 100. At 97 dpi, 300 * 97 /
    // 96 gives 303, and (1920 - 303) / 2 gives 808.
    const Case cases[] = {
        // 301 x 100, centred, its bottom 64 px above the work area's bottom.
        {R"({"action": "size", "w": 300.2})", 96, {809, 876, 301, 100}},
        {R"({"action": "size", "w": 300, "h": 100})", 144, {735, 794, 450, 150}},  // 150 %: 96 px above
        {R"({"action": "size", "w": 300, "h": 100})", 72, {810, 876, 300, 100}},   // below 97 counts as 96
        {R"({"action": "size", "w": 300, "h": 100})", 97, {808, 875, 303, 101}},
        {R"({"action": "size"})", 96, {750, 876, 420, 100}},
    };
    for (const Case& c : cases) {
        auto r = parse_toast_message(c.message);
        ASSERT_TRUE(r);
        EXPECT_EQ(toast_window_rect(r->w, r->h, work, c.dpi), c.rect) << c.message << " at " << c.dpi;
    }
}

TEST(ToastPlacement, WorksOnAWorkAreaAwayFromTheOriginAndNeverOverflows) {
    const PixelRect work{-1280, -200, 1280, 984};  // bottom at 784
    EXPECT_EQ(toast_window_rect(420, 100, work, 96), (PixelRect{-850, 620, 420, 100}));
    EXPECT_EQ(toast_staging_point(work), (PixelRect{-1270, 584, 0, 0}));
    // Doubling this width at 192 dpi would leave the 32-bit range, so it has to stop at the
    // maximum.
    const PixelRect huge = toast_window_rect(std::numeric_limits<std::int32_t>::max(), 10, work, 192);
    EXPECT_EQ(huge.w, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace brimlet
