#include "win/window_geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "win/win32_constants.h"

namespace brimlet {
namespace {

// The window keeps its place in the stacking order and does not take focus.
constexpr std::uint32_t place_flags = win32::swp_no_z_order | win32::swp_no_activate | win32::swp_no_owner_z_order;
static_assert(place_flags == 0x214);
constexpr std::uint32_t move_only_flags = place_flags | win32::swp_no_size;

std::int64_t area_of(const PixelRect& r) { return std::int64_t{r.w} * r.h; }

// A window that kept a size of its own (w, h) is placed inside `area` where the target would have
// put it: against the right or bottom edge when the target hugged that edge or would pass it.
PixelRect anchored_inside(const PixelRect& target, const PixelRect& area, std::int32_t w, std::int32_t h) {
    auto start = [](std::int32_t target_start, std::int32_t target_size, std::int32_t area_start,
                    std::int64_t area_end, std::int32_t size) {
        bool passes_end = std::int64_t{target_start} + size > area_end;
        bool hugs_end = std::int64_t{target_start} + target_size == area_end && target_start != area_start;
        std::int64_t at = (passes_end || hugs_end) ? area_end - size : target_start;
        return static_cast<std::int32_t>(std::max<std::int64_t>(at, area_start));
    };
    return {start(target.x, target.w, area.x, area.right(), w), start(target.y, target.h, area.y, area.bottom(), h),
            w, h};
}

// Where a window to be maximised is first put: the middle 80 % of the area, so that the system
// maximises it on that screen.
PixelRect middle_of(const PixelRect& area) {
    return {static_cast<std::int32_t>(area.x + area.w / 10), static_cast<std::int32_t>(area.y + area.h / 10),
            static_cast<std::int32_t>(std::int64_t{area.w} * 4 / 5),
            static_cast<std::int32_t>(std::int64_t{area.h} * 4 / 5)};
}

// More than half of `r` lies in `area`.
bool mostly_inside(const PixelRect& r, const PixelRect& area) { return area_of(r) < 2 * overlap_area(r, area); }

}  // namespace

PixelRect visible_bounds(Win32Api& api, WindowHandle hwnd) {
    if (auto frame = api.extended_frame_bounds(hwnd)) return *frame;
    return api.window_rect(hwnd).value_or(PixelRect{});
}

namespace {

bool set_with_offset(Win32Api& api, WindowHandle hwnd, const PixelRect& target, const FrameOffset& offset,
                     std::uint32_t flags) {
    return api.set_window_pos(hwnd, target.x + offset.x, target.y + offset.y, target.w + offset.w, target.h + offset.h,
                              flags);
}

}  // namespace

std::optional<FrameOffset> frame_offset(Win32Api& api, WindowHandle hwnd) {
    auto outer = api.window_rect(hwnd);
    if (!outer) return std::nullopt;
    // The rectangle just read stands in where there are no frame bounds.
    PixelRect visible = api.extended_frame_bounds(hwnd).value_or(*outer);
    return FrameOffset{outer->x - visible.x, outer->y - visible.y, outer->w - visible.w, outer->h - visible.h};
}

void set_visible_bounds(Win32Api& api, WindowHandle hwnd, const PixelRect& target) {
    if (auto offset = frame_offset(api, hwnd)) set_with_offset(api, hwnd, target, *offset, place_flags);
}

MoveAsked request_visible_bounds(Win32Api& api, WindowHandle hwnd, const PixelRect& target, const FrameOffset& offset) {
    if (set_with_offset(api, hwnd, target, offset, place_flags | win32::swp_async_window_pos)) return MoveAsked::asked;
    return api.is_window(hwnd) ? MoveAsked::refused : MoveAsked::gone;
}

namespace {

constexpr int kForegroundChecks = 25;  // 10 ms apart
constexpr int kStackingChecks = 5;     // 10 ms apart

bool topmost(Win32Api& api, WindowHandle hwnd) { return (api.ex_style(hwnd) & win32::ws_ex_topmost) != 0; }

// The window it lies just below, among the windows of its own band: a normal window put below a
// topmost one would join the topmost band.
WindowHandle window_to_stay_below(Win32Api& api, WindowHandle hwnd) {
    WindowHandle above = api.window_above(hwnd);
    if (topmost(api, hwnd)) return above;
    // Bounded: a stacking order that changes while it is read must not keep this going.
    for (int steps = 0; above && topmost(api, above) && steps < 10'000; ++steps) above = api.window_above(above);
    return above && !topmost(api, above) ? above : 0;
}

// Puts it back just below `above`, and keeps it there while a raise the system makes a moment
// after the calls returned may still come (seen under Wine 10-20 ms later, when the window's next
// move came before the change had settled); the next move waits that long.
void keep_below(Win32Api& api, WindowHandle hwnd, WindowHandle above) {
    for (int check = 0;; ++check) {
        if (api.window_above(hwnd) != above) api.put_below(hwnd, above);
        if (check == kStackingChecks) break;
        api.pause_ms(10);
    }
}

}  // namespace

void restore_in_place(Win32Api& api, WindowHandle hwnd) {
    const WindowHandle above = window_to_stay_below(api, hwnd);
    api.show_window(hwnd, win32::sw_show_no_activate);
    // Not activated, but some systems still raise it when it leaves the maximised state.
    keep_below(api, hwnd, above);
}

void maximize_in_place(Win32Api& api, WindowHandle hwnd) {
    const WindowHandle foreground = api.foreground_window();
    const WindowHandle above = window_to_stay_below(api, hwnd);
    api.show_window(hwnd, win32::sw_show_maximized);
    if (foreground && foreground != hwnd && api.foreground_window() != foreground) {
        // The switch back can take effect a moment later; until it has, the maximised window is
        // still being activated (and raised).
        api.set_foreground_window(foreground);
        for (int i = 0; i < kForegroundChecks && api.foreground_window() != foreground; ++i) api.pause_ms(10);
    }
    keep_below(api, hwnd, above);
}

void move_window(Win32Api& api, WindowHandle hwnd, const PixelRect& target, const PixelRect& area) {
    // Reaching the target's screen first lets the window adapt to that screen's DPI before it is
    // sized there; sized from the old screen it would be rescaled afterwards.
    if (api.monitor_from_rect(visible_bounds(api, hwnd)) != api.monitor_from_rect(target))
        api.set_window_pos(hwnd, target.x, target.y, 0, 0, move_only_flags);

    set_visible_bounds(api, hwnd, target);
    PixelRect actual = visible_bounds(api, hwnd);
    if (!same_placement(actual, target)) {
        set_visible_bounds(api, hwnd, target);
        actual = visible_bounds(api, hwnd);
    }
    if (same_placement(actual, target)) return;

    PixelRect kept = anchored_inside(target, area, actual.w, actual.h);
    if (std::abs(std::int64_t{kept.x} - actual.x) >= placement_tolerance_px ||
        std::abs(std::int64_t{kept.y} - actual.y) >= placement_tolerance_px)
        set_visible_bounds(api, hwnd, kept);
}

PixelRect place_window(Win32Api& api, WindowHandle hwnd, const PixelRect& target, const PixelRect& area,
                       bool maximized) {
    PixelRect visible = visible_bounds(api, hwnd);
    bool zoomed = api.is_zoomed(hwnd);
    if (maximized) {
        if (!(zoomed && mostly_inside(visible, area))) {
            if (zoomed) restore_in_place(api, hwnd);
            move_window(api, hwnd, middle_of(area), area);
            maximize_in_place(api, hwnd);
        }
    } else if (zoomed) {
        restore_in_place(api, hwnd);
        move_window(api, hwnd, target, area);
    } else if (!same_placement(visible, target)) {
        move_window(api, hwnd, target, area);
    }
    return visible_bounds(api, hwnd);
}

}  // namespace brimlet
