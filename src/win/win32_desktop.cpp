#include "win/win32_desktop.h"

#include "text/unicode_case.h"
#include "win/app_icons.h"
#include "win/screens.h"
#include "win/win32_constants.h"
#include "win/window_geometry.h"
#include "win/window_list.h"

namespace brimlet {

std::vector<Screen> Win32Desktop::list_screens() { return brimlet::list_screens(api_); }

std::vector<WindowEntry> Win32Desktop::windows_of_exe(const std::string& exe) {
    return brimlet::windows_of_exe(api_, exe);
}

std::vector<WindowEntry> Win32Desktop::list_windows() { return brimlet::list_windows(api_); }

std::vector<SavedWindow> Win32Desktop::current_windows() { return brimlet::current_windows(api_); }

PixelRect Win32Desktop::visible_bounds(WindowHandle hwnd) { return brimlet::visible_bounds(api_, hwnd); }

void Win32Desktop::set_visible_bounds(WindowHandle hwnd, const PixelRect& target) {
    brimlet::set_visible_bounds(api_, hwnd, target);
}

std::optional<FrameOffset> Win32Desktop::frame_offset(WindowHandle hwnd) { return brimlet::frame_offset(api_, hwnd); }

PixelRect Win32Desktop::visible_bounds_by(WindowHandle hwnd, const FrameOffset& offset) {
    PixelRect outer = api_.window_rect(hwnd).value_or(PixelRect{});
    return {outer.x - offset.x, outer.y - offset.y, outer.w - offset.w, outer.h - offset.h};
}

MoveAsked Win32Desktop::request_visible_bounds(WindowHandle hwnd, const PixelRect& target, const FrameOffset& offset) {
    return brimlet::request_visible_bounds(api_, hwnd, target, offset);
}

PixelRect Win32Desktop::place_window(WindowHandle hwnd, const PixelRect& target, const PixelRect& area,
                                     bool maximized) {
    return brimlet::place_window(api_, hwnd, target, area, maximized);
}

bool Win32Desktop::is_window(WindowHandle hwnd) { return api_.is_window(hwnd); }

bool Win32Desktop::is_zoomed(WindowHandle hwnd) { return api_.is_zoomed(hwnd); }

void Win32Desktop::restore_window(WindowHandle hwnd) { restore_in_place(api_, hwnd); }

void Win32Desktop::maximize_window(WindowHandle hwnd) { maximize_in_place(api_, hwnd); }

bool Win32Desktop::is_hung(WindowHandle hwnd) { return api_.is_hung_app_window(hwnd); }

std::uint32_t Win32Desktop::window_process(WindowHandle hwnd) { return api_.window_process_id(hwnd); }

std::uint32_t Win32Desktop::window_thread(WindowHandle hwnd) { return api_.window_thread_id(hwnd); }

bool Win32Desktop::launch_app(const std::string& exe) { return brimlet::launch_app(api_, exe); }

bool Win32Desktop::file_exists(const std::string& path) { return api_.file_exists(path); }

bool Win32Desktop::is_hosted_app(const std::string& exe) { return brimlet::is_hosted_app(exe); }

bool Win32Desktop::client_area_animations() { return api_.client_area_animation().value_or(true); }

std::string Win32Desktop::unicode_lower(std::string_view text) { return brimlet::unicode_lower(text); }

// The standard library's clock is the system's precise wall clock on both builds.
std::chrono::system_clock::time_point Win32Desktop::wall_clock() { return std::chrono::system_clock::now(); }

// QueryPerformanceCounter under the mingw runtime.
std::chrono::steady_clock::time_point Win32Desktop::monotonic_clock() { return std::chrono::steady_clock::now(); }

}  // namespace brimlet
