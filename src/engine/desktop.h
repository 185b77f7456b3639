#pragma once
// The desktop operations the engine is written against. The Win32 desktop implements them over
// Win32Api; engine tests use a fake.
#include <chrono>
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
    virtual std::vector<SavedWindow> current_windows() = 0;

    virtual PixelRect visible_bounds(WindowHandle hwnd) = 0;
    virtual void set_visible_bounds(WindowHandle hwnd, const PixelRect& target) = 0;
    virtual PixelRect place_window(WindowHandle hwnd, const PixelRect& target, const PixelRect& area,
                                   bool maximized) = 0;
    virtual bool is_window(WindowHandle hwnd) = 0;
    virtual bool is_zoomed(WindowHandle hwnd) = 0;
    virtual void restore_window(WindowHandle hwnd) = 0;   // ShowWindow SW_RESTORE
    virtual void maximize_window(WindowHandle hwnd) = 0;  // ShowWindow SW_SHOWMAXIMIZED

    virtual bool launch_app(const std::string& exe) = 0;
    virtual bool file_exists(const std::string& path) = 0;

    // Full Unicode lower-casing (the system's own case tables on Windows), which the engine
    // cannot do by itself.
    virtual std::string unicode_lower(std::string_view text) = 0;
    // The precise wall clock, for time stamps.
    virtual std::chrono::system_clock::time_point wall_clock() = 0;
};

}  // namespace brimlet
