#pragma once
// The desktop operations the engine is written against. The Win32 desktop implements them over
// Win32Api; engine tests use a fake.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/desktop_types.h"
#include "engine/layout_records.h"

namespace brimlet {

class Desktop {
public:
    virtual ~Desktop() = default;

    virtual std::vector<Screen> list_screens() = 0;
    virtual std::vector<WindowEntry> windows_of_exe(const std::string& exe) = 0;
    // Every arrangeable window, front to back: one listing that callers split by executable.
    virtual std::vector<WindowEntry> list_windows() = 0;
    virtual std::vector<SavedWindow> current_windows() = 0;

    virtual PixelRect visible_bounds(WindowHandle hwnd) = 0;
    virtual void set_visible_bounds(WindowHandle hwnd, const PixelRect& target) = 0;
    // Nothing once the window is gone.
    virtual std::optional<FrameOffset> frame_offset(WindowHandle hwnd) = 0;
    // The visible bounds from the outer rectangle and an offset read earlier: one call.
    virtual PixelRect visible_bounds_by(WindowHandle hwnd, const FrameOffset& offset) = 0;
    // One move to `target` with the offset read earlier, without waiting for the window's thread
    // to carry it out (SWP_ASYNCWINDOWPOS): the glide moves windows of other programs, and a
    // frozen one must not hold it up.
    virtual MoveAsked request_visible_bounds(WindowHandle hwnd, const PixelRect& target,
                                             const FrameOffset& offset) = 0;
    virtual PixelRect place_window(WindowHandle hwnd, const PixelRect& target, const PixelRect& area,
                                   bool maximized) = 0;
    virtual bool is_window(WindowHandle hwnd) = 0;
    virtual bool is_zoomed(WindowHandle hwnd) = 0;
    // Neither leaves the window activated or raised: the foreground and the stacking order
    // stay as they were.
    virtual void restore_window(WindowHandle hwnd) = 0;
    virtual void maximize_window(WindowHandle hwnd) = 0;
    // The window's application has not taken its messages for a while (IsHungAppWindow): moving
    // it would wait on it, so arranging leaves it where it is.
    virtual bool is_hung(WindowHandle hwnd) = 0;
    // The process the window belongs to (0 once it is gone); asking does not wait on it.
    virtual std::uint32_t window_process(WindowHandle hwnd) = 0;
    // The thread that takes the window's messages (0 once it is gone, or not known): it carries
    // out the moves of all its windows one after another, in the order they were asked.
    virtual std::uint32_t window_thread(WindowHandle hwnd) = 0;

    virtual bool launch_app(const std::string& exe) = 0;
    virtual bool file_exists(const std::string& path) = 0;
    // Apps behind the app frame host or installed as packages cannot be started by path.
    virtual bool is_hosted_app(const std::string& exe) = 0;

    // The system's client-area animation setting; a failed query counts as on.
    virtual bool client_area_animations() = 0;

    // Full Unicode lower-casing (the system's own case tables on Windows), which the engine
    // cannot do by itself.
    virtual std::string unicode_lower(std::string_view text) = 0;
    // The precise wall clock, for time stamps.
    virtual std::chrono::system_clock::time_point wall_clock() = 0;
    // A clock that never goes back, for waits and for when the last arrangement ran.
    virtual std::chrono::steady_clock::time_point monotonic_clock() = 0;
};

}  // namespace brimlet
