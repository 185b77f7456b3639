/*
 * Works out where the toast window goes, scaling sizes in 64 bits and clamping the results to 32.
 */
#include "web/toast_placement.h"

#include <algorithm>
#include <limits>

namespace brimlet {
namespace {

std::int32_t clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

PixelRect toast_staging_point(const PixelRect& work_area) {
    return {clamp32(std::int64_t{work_area.x} + 10), clamp32(work_area.bottom() - 200), 0, 0};
}

PixelRect toast_window_rect(std::int32_t css_w, std::int32_t css_h, const PixelRect& work_area,
                            std::uint32_t dpi) {
    // At 144 DPI a card of 400 by 80 becomes 600 by 120 pixels. In a work area at x 0, 1920 wide
    // with its bottom at 1040, x is 660 and y is 1040 - 120 - 96 = 824.
    const std::int64_t scale = dpi < 97 ? 96 : dpi;
    const std::int64_t w = std::int64_t{css_w} * scale / 96;
    const std::int64_t h = std::int64_t{css_h} * scale / 96;
    const std::int64_t x = work_area.x + (std::int64_t{work_area.w} - w) / 2;
    const std::int64_t y = work_area.bottom() - h - 64 * scale / 96;
    return {clamp32(x), clamp32(y), clamp32(w), clamp32(h)};
}

}  // namespace brimlet
