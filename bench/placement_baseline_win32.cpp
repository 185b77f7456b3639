/*
 * Moves windows by plain Win32 calls, as a yardstick for placement. The full pass measures each
 * window's invisible margins, widens the target by them, moves the window and measures again to
 * count hits. The floor pass skips all that and only issues the moves.
 */
#include "placement_baseline.h"

#include <windows.h>
#include <dwmapi.h>

namespace brimlet::bench {
namespace {

// The window keeps its place in the stacking order and does not take focus.
constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

RECT visible_of(HWND hwnd, RECT& outer) {
    GetWindowRect(hwnd, &outer);
    RECT frame;
    // Without DWM bounds the outer rectangle stands in, which makes every margin zero.
    if (SUCCEEDED(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame))) return frame;
    return outer;
}

}  // namespace

std::size_t baseline_placement(const std::vector<std::pair<WindowHandle, PixelRect>>& targets) {
    if (baseline_screens() == 0) return 0;
    std::size_t placed = 0;
    for (const auto& [handle, target] : targets) {
        HWND hwnd = reinterpret_cast<HWND>(handle);
        // SetWindowPos on another thread's window can wait for that thread, so a hung one would
        // stall the pass.
        if (!IsWindow(hwnd) || IsHungAppWindow(hwnd)) continue;
        RECT outer;
        RECT visible = visible_of(hwnd, outer);
        if (IsZoomed(hwnd)) continue;  // the benchmark's windows are all normal
        RECT to{target.x, target.y, target.x + target.w, target.y + target.h};
        // Reaching the target's screen first, so the window takes that screen's DPI.
        if (MonitorFromRect(&visible, MONITOR_DEFAULTTONEAREST) != MonitorFromRect(&to, MONITOR_DEFAULTTONEAREST))
            SetWindowPos(hwnd, nullptr, target.x, target.y, 0, 0, kPlaceFlags | SWP_NOSIZE);
        // With outer 93,100 to 507,407 and visible 100,100 to 500,400, a target of 0,0 sized 800 x
        // 600 becomes -7,0 sized 814 x 607.
        SetWindowPos(hwnd, nullptr, target.x + (outer.left - visible.left), target.y + (outer.top - visible.top),
                     target.w + (outer.right - outer.left) - (visible.right - visible.left),
                     target.h + (outer.bottom - outer.top) - (visible.bottom - visible.top), kPlaceFlags);
        RECT after = visible_of(hwnd, outer);
        placed += after.left == target.x && after.top == target.y;
    }
    return placed;
}

// Counts calls that succeeded, not windows that reached their target.
std::size_t floor_set_window_pos(const std::vector<std::pair<WindowHandle, PixelRect>>& targets) {
    std::size_t moved = 0;
    for (const auto& [handle, t] : targets)
        moved += SetWindowPos(reinterpret_cast<HWND>(handle), nullptr, t.x, t.y, t.w, t.h, kPlaceFlags) != 0;
    return moved;
}

}  // namespace brimlet::bench
