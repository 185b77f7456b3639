#pragma once
// The desktop the engine works on, made of the portable desktop pieces over one Win32Api.
#include "engine/desktop.h"
#include "win/win32_api.h"

namespace brimlet {

class Win32Desktop final : public Desktop {
public:
    explicit Win32Desktop(Win32Api& api) : api_(api) {}

    std::vector<Screen> list_screens() override;
    std::vector<WindowEntry> windows_of_exe(const std::string& exe) override;
    std::vector<WindowEntry> list_windows() override;
    std::vector<SavedWindow> current_windows() override;

    PixelRect visible_bounds(WindowHandle hwnd) override;
    void set_visible_bounds(WindowHandle hwnd, const PixelRect& target) override;
    std::optional<FrameOffset> frame_offset(WindowHandle hwnd) override;
    PixelRect visible_bounds_by(WindowHandle hwnd, const FrameOffset& offset) override;
    MoveAsked request_visible_bounds(WindowHandle hwnd, const PixelRect& target, const FrameOffset& offset) override;
    PixelRect place_window(WindowHandle hwnd, const PixelRect& target, const PixelRect& area,
                           bool maximized) override;
    bool is_window(WindowHandle hwnd) override;
    bool is_zoomed(WindowHandle hwnd) override;
    void restore_window(WindowHandle hwnd) override;
    void maximize_window(WindowHandle hwnd) override;
    bool is_hung(WindowHandle hwnd) override;
    std::uint32_t window_process(WindowHandle hwnd) override;
    std::uint32_t window_thread(WindowHandle hwnd) override;

    bool launch_app(const std::string& exe) override;
    bool file_exists(const std::string& path) override;
    bool is_hosted_app(const std::string& exe) override;
    bool client_area_animations() override;

    std::string unicode_lower(std::string_view text) override;
    std::chrono::system_clock::time_point wall_clock() override;
    std::chrono::steady_clock::time_point monotonic_clock() override;

private:
    Win32Api& api_;
};

}  // namespace brimlet
