/*
 * Moves, shows and restacks simulated windows, picks the monitor for a rectangle and lists folders
 * implied by file paths. Windows are looked up by handle in one shared front-to-back list, whose
 * order is the stacking order. Showing a window maximised or restored raises it through
 * set_foreground_window, which ends in put_below. With raises_restored_late set, restoring a
 * maximised window also leaves a raise pending in late_raise, which the window's next move or a
 * pause consumes.
 */
#include "support/fake_win32.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "win/win32_constants.h"

namespace brimlet::testing {
namespace {

constexpr std::uint32_t kNoSize = win32::swp_no_size;
constexpr std::uint32_t kNoMove = win32::swp_no_move;
constexpr int kRestore = win32::sw_restore;
constexpr int kShowMaximized = win32::sw_show_maximized;

// Horizontal plus vertical gap, each 0 where the spans overlap or touch. A rectangle ending at x
// 100, y 100 and a monitor starting at x 300, y 150 are 200 + 50 = 250 apart.
std::int64_t distance(const PixelRect& r, const PixelRect& m) {
    auto gap = [](std::int64_t lo, std::int64_t hi, std::int64_t mlo, std::int64_t mhi) -> std::int64_t {
        if (hi <= mlo) return mlo - hi;
        if (lo >= mhi) return lo - mhi;
        return 0;
    };
    return gap(r.x, r.right(), m.x, m.right()) + gap(r.y, r.bottom(), m.y, m.bottom());
}

}  // namespace

std::optional<PixelRect> FakeWin32::window_rect(WindowHandle hwnd) {
    SimWindow* w = find(hwnd);
    if (!w) return std::nullopt;
    return w->outer;
}

std::optional<PixelRect> FakeWin32::extended_frame_bounds(WindowHandle hwnd) {
    SimWindow* w = find(hwnd);
    if (!w || !w->frame_bounds_available) return std::nullopt;
    return visible_of(*w);
}

bool FakeWin32::set_window_pos(WindowHandle hwnd, int x, int y, int cx, int cy, std::uint32_t flags) {
    set_window_pos_calls.push_back({hwnd, x, y, cx, cy, flags});
    if (late_raise == hwnd) put_below(*std::exchange(late_raise, std::nullopt), 0);
    // Must follow the late raise: put_below reorders the vector, so a pointer taken earlier could
    // end up at another window.
    SimWindow* w = find(hwnd);
    if (!w) return false;
    if (w->hung && !(flags & win32::swp_async_window_pos)) ++waits_on_hung;
    if (!(flags & kNoMove)) {
        w->outer.x = x;
        w->outer.y = y;
    }
    if (!(flags & kNoSize)) {
        // The position was already applied above, so a dropped sizing still moves the window and
        // reports success.
        if (w->ignored_sizings > 0) {
            --w->ignored_sizings;
            return true;
        }
        // The application enforces its minimum size on what it draws.
        int extra_w = w->border.left + w->border.right;
        int extra_h = w->border.top + w->border.bottom;
        // The minimum is for visible size, so the borders are added: with 7 on each side and a
        // minimum of 500, asking for 400 gives 514.
        w->outer.w = std::max(cx, w->min_visible_w + extra_w);
        w->outer.h = std::max(cy, w->min_visible_h + extra_h);
    }
    return true;
}

bool FakeWin32::show_window(WindowHandle hwnd, int command) {
    show_window_calls.emplace_back(hwnd, command);
    if (SimWindow* w = find(hwnd); w && w->hung) ++waits_on_hung;
    SimWindow* w = find(hwnd);
    if (!w) return false;
    // Read now because set_foreground_window below may restack the vector and leave w pointing at
    // another window.
    bool was_visible = w->visible;
    if (command == kShowMaximized) {
        // Maximising twice must not replace the saved rectangle with the maximised one.
        if (!w->maximized) w->restore_outer = w->outer;
        // Maximised on the monitor it sits on: visible bounds fill that work area.
        MonitorHandle m = monitor_from_rect(visible_of(*w));
        for (auto& info : monitor_list) {
            if (info.handle != m) continue;
            const PixelRect& a = info.work_area;
            // The invisible borders hang outside the work area: for x 0, width 1920 and borders of
            // 8, outer is x -8, width 1936.
            w->outer = {a.x - w->border.left, a.y - w->border.top, a.w + w->border.left + w->border.right,
                        a.h + w->border.top + w->border.bottom};
        }
        w->maximized = true;
        w->iconic = false;
    } else if (command == kRestore || command == win32::sw_show_no_activate) {
        if (w->maximized && raises_restored_late) late_raise = hwnd;
        if (w->maximized) w->outer = w->restore_outer;
        w->maximized = false;
        w->iconic = false;
    }
    if (command == kShowMaximized || command == kRestore) set_foreground_window(hwnd);
    return was_visible;
}

bool FakeWin32::set_foreground_window(WindowHandle hwnd) {
    if (!find(hwnd)) return false;
    foreground = hwnd;
    return put_below(hwnd, 0);
}

WindowHandle FakeWin32::window_above(WindowHandle hwnd) {
    // Starts at 1 because the front window has none above it; it gives 0, as an unknown handle
    // does.
    for (std::size_t i = 1; i < windows.size(); ++i)
        if (windows[i].first == hwnd) return windows[i - 1].first;
    return 0;
}

bool FakeWin32::put_below(WindowHandle hwnd, WindowHandle above) {
    auto it = std::find_if(windows.begin(), windows.end(), [&](auto& e) { return e.first == hwnd; });
    if (it == windows.end() || hwnd == above) return false;
    auto moved = std::move(*it);
    windows.erase(it);
    // Taken after the erase, which invalidates iterators. With above 0, raising B in topmost T,
    // then A, B gives T, B, A.
    auto at = windows.begin();
    // The top of its band: a normal window stays below the topmost ones.
    if (!above && !(moved.second.ex_style & win32::ws_ex_topmost))
        while (at != windows.end() && (at->second.ex_style & win32::ws_ex_topmost)) ++at;
    if (above) {
        // If above is not in the list, the window goes to the back.
        at = std::find_if(windows.begin(), windows.end(), [&](auto& e) { return e.first == above; });
        if (at != windows.end()) ++at;
    }
    windows.insert(at, std::move(moved));
    return true;
}

MonitorHandle FakeWin32::monitor_from_rect(const PixelRect& rect) {
    // Largest overlap, else the nearest monitor.
    MonitorHandle best = 0;
    std::int64_t best_area = 0;
    for (auto& m : monitor_list) {
        std::int64_t area = overlap_area(rect, m.frame);
        // Strictly greater, so equal overlaps keep the monitor listed first and zero overlap
        // leaves best at 0.
        if (area > best_area) { best_area = area; best = m.handle; }
    }
    if (best || monitor_list.empty()) return best;
    std::int64_t best_distance = INT64_MAX;
    for (auto& m : monitor_list) {
        std::int64_t d = distance(rect, m.frame);
        if (d < best_distance) { best_distance = d; best = m.handle; }
    }
    return best;
}

std::optional<std::vector<std::string>> FakeWin32::list_directory(const std::string& path) {
    std::string prefix = path;
    // The closing backslash keeps C:\app from matching files under C:\apps.
    if (!prefix.empty() && prefix.back() != '\\') prefix += '\\';
    std::set<std::string> names;
    for (auto& [file, bytes] : files) {
        if (file.rfind(prefix, 0) != 0) continue;
        std::string rest = file.substr(prefix.size());
        // Keeps the first path component; the set merges files sharing a subfolder into one name.
        names.insert(rest.substr(0, rest.find('\\')));
    }
    // Folders exist only through their files, so no names means no such folder.
    if (names.empty()) return std::nullopt;
    return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace brimlet::testing
