#pragma once
// Reading and setting where a window is drawn, as opposed to its outer rectangle, which can
// include an invisible resize border. Every layout read and placement goes through these.
#include <optional>

#include "engine/desktop_types.h"
#include "win/win32_api.h"

namespace brimlet {

// The DWM extended frame bounds, or the window rectangle where those are unavailable.
PixelRect visible_bounds(Win32Api& api, WindowHandle hwnd);

// Makes the visible bounds equal `target`, keeping z-order and focus as they are.
void set_visible_bounds(Win32Api& api, WindowHandle hwnd, const PixelRect& target);
// Outer rectangle minus visible bounds; nothing once the window is gone.
std::optional<FrameOffset> frame_offset(Win32Api& api, WindowHandle hwnd);
// One SetWindowPos to `target` with an offset read earlier, not waiting for the window's thread
// to carry it out. Only a failed move asks whether the window still exists.
MoveAsked request_visible_bounds(Win32Api& api, WindowHandle hwnd, const PixelRect& target, const FrameOffset& offset);

// Restores a maximised or minimised window without activating or raising it.
void restore_in_place(Win32Api& api, WindowHandle hwnd);
// Maximises a window on the screen it is on. No show command maximises without activating, so
// the window that had the foreground gets it back and this one goes back to its place in the
// stacking order.
void maximize_in_place(Win32Api& api, WindowHandle hwnd);

// Moves and sizes a normal window to `target` (crossing screens if needed); a window that
// refuses the size is kept inside `area` with the target's anchoring.
void move_window(Win32Api& api, WindowHandle hwnd, const PixelRect& target, const PixelRect& area);

// Brings the window into the maximised or normal state on the screen whose work area is `area`
// (normal: at `target`) and returns its visible bounds afterwards.
PixelRect place_window(Win32Api& api, WindowHandle hwnd, const PixelRect& target, const PixelRect& area,
                       bool maximized);

}  // namespace brimlet
