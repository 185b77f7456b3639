#pragma once
// The real Win32Api (Windows build only): each method is one short system call, with handles
// released before it returns and UTF-16 converted at the call.
#include <memory>

#include "engine/desktop.h"
#include "win/win32_api.h"

namespace brimlet {

class Win32ApiImpl final : public Win32Api {
public:
    // Window geometry.
    std::optional<PixelRect> window_rect(WindowHandle hwnd) override;
    std::optional<PixelRect> extended_frame_bounds(WindowHandle hwnd) override;
    bool set_window_pos(WindowHandle hwnd, int x, int y, int cx, int cy, std::uint32_t flags) override;
    bool show_window(WindowHandle hwnd, int command) override;
    bool is_zoomed(WindowHandle hwnd) override;
    bool is_window(WindowHandle hwnd) override;
    bool is_hung_app_window(WindowHandle hwnd) override;
    WindowHandle foreground_window() override;
    bool set_foreground_window(WindowHandle hwnd) override;
    WindowHandle window_above(WindowHandle hwnd) override;
    bool put_below(WindowHandle hwnd, WindowHandle above) override;
    MonitorHandle monitor_from_rect(const PixelRect& rect) override;

    // Top-level windows.
    std::vector<WindowHandle> enum_windows() override;
    bool is_window_visible(WindowHandle hwnd) override;
    bool is_iconic(WindowHandle hwnd) override;
    std::optional<std::uint32_t> cloaked(WindowHandle hwnd) override;
    WindowHandle owner(WindowHandle hwnd) override;
    std::uint64_t ex_style(WindowHandle hwnd) override;
    std::string window_text(WindowHandle hwnd) override;
    std::string class_name(WindowHandle hwnd) override;
    std::uint32_t window_process_id(WindowHandle hwnd) override;
    std::uint32_t window_thread_id(WindowHandle hwnd) override;
    std::uint32_t current_process_id() override;
    std::optional<std::string> process_image_path(std::uint32_t pid) override;

    // Version resources.
    std::optional<std::vector<std::uint8_t>> file_version_info(const std::string& path) override;
    std::optional<std::vector<std::uint8_t>> query_version_value(const std::vector<std::uint8_t>& info,
                                                                 const std::string& sub_block) override;

    // Monitors and display configuration.
    std::vector<MonitorInfo> monitors() override;
    std::optional<std::vector<DisplayPathIds>> active_display_paths() override;
    std::optional<std::string> source_gdi_name(const DisplayPathIds& path) override;
    std::optional<DisplayTargetName> target_name(const DisplayPathIds& path) override;

    // Icons.
    std::optional<std::vector<std::uint8_t>> draw_icon_bgra(const std::string& path, int index, int size) override;
    std::optional<StockIcon> stock_application_icon() override;

    // Files, processes and the shell.
    std::string own_executable_path() override;
    bool file_exists(const std::string& path) override;
    std::optional<std::string> read_file(const std::string& path, std::size_t max_bytes) override;
    std::optional<std::vector<std::string>> list_directory(const std::string& path) override;
    bool create_process(const std::string& exe, const std::string& working_directory) override;
    void shell_open(const std::string& url) override;

    std::optional<bool> client_area_animation() override;
    void pause_ms(std::uint32_t ms) override;
};

// A desktop over a Win32 layer of its own, for threads that may outlive whoever made it.
std::shared_ptr<Desktop> make_shared_win32_desktop();

}  // namespace brimlet
