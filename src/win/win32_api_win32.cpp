#include "win/win32_api_impl.h"

#include <windows.h>
#include <dwmapi.h>
#include <shellapi.h>

#include "win/utf16.h"
#include "win/win32_constants.h"

namespace brimlet {
namespace {

static_assert(win32::swp_no_size == SWP_NOSIZE && win32::swp_no_move == SWP_NOMOVE &&
              win32::swp_no_z_order == SWP_NOZORDER && win32::swp_no_activate == SWP_NOACTIVATE &&
              win32::swp_no_owner_z_order == SWP_NOOWNERZORDER);
static_assert(win32::sw_show_maximized == SW_SHOWMAXIMIZED && win32::sw_restore == SW_RESTORE);

HWND to_hwnd(WindowHandle handle) { return reinterpret_cast<HWND>(handle); }
WindowHandle from_hwnd(HWND hwnd) { return reinterpret_cast<WindowHandle>(hwnd); }

PixelRect from_rect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }
RECT to_rect(const PixelRect& r) {
    return {r.x, r.y, static_cast<LONG>(r.right()), static_cast<LONG>(r.bottom())};
}

}  // namespace

// ---- Window geometry ----

std::optional<PixelRect> Win32ApiImpl::window_rect(WindowHandle hwnd) {
    RECT r;
    if (!GetWindowRect(to_hwnd(hwnd), &r)) return std::nullopt;
    return from_rect(r);
}

std::optional<PixelRect> Win32ApiImpl::extended_frame_bounds(WindowHandle hwnd) {
    RECT r;
    if (FAILED(DwmGetWindowAttribute(to_hwnd(hwnd), DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof r))) return std::nullopt;
    return from_rect(r);
}

bool Win32ApiImpl::set_window_pos(WindowHandle hwnd, int x, int y, int cx, int cy, std::uint32_t flags) {
    return SetWindowPos(to_hwnd(hwnd), nullptr, x, y, cx, cy, flags) != 0;
}

bool Win32ApiImpl::show_window(WindowHandle hwnd, int command) { return ShowWindow(to_hwnd(hwnd), command) != 0; }

bool Win32ApiImpl::is_zoomed(WindowHandle hwnd) { return IsZoomed(to_hwnd(hwnd)) != 0; }

bool Win32ApiImpl::is_window(WindowHandle hwnd) { return IsWindow(to_hwnd(hwnd)) != 0; }

MonitorHandle Win32ApiImpl::monitor_from_rect(const PixelRect& rect) {
    RECT r = to_rect(rect);
    return reinterpret_cast<MonitorHandle>(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST));
}

// ---- Top-level windows ----
namespace {

BOOL CALLBACK collect_window(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<WindowHandle>*>(list)->push_back(from_hwnd(hwnd));
    return TRUE;
}

std::string text_of(std::wstring_view buffer) {
    return utf16_to_utf8(until_nul(std::u16string_view(reinterpret_cast<const char16_t*>(buffer.data()), buffer.size())));
}

}  // namespace

std::vector<WindowHandle> Win32ApiImpl::enum_windows() {
    std::vector<WindowHandle> list;
    EnumWindows(collect_window, reinterpret_cast<LPARAM>(&list));
    return list;
}

bool Win32ApiImpl::is_window_visible(WindowHandle hwnd) { return IsWindowVisible(to_hwnd(hwnd)) != 0; }

bool Win32ApiImpl::is_iconic(WindowHandle hwnd) { return IsIconic(to_hwnd(hwnd)) != 0; }

std::optional<std::uint32_t> Win32ApiImpl::cloaked(WindowHandle hwnd) {
    DWORD value = 0;
    if (FAILED(DwmGetWindowAttribute(to_hwnd(hwnd), DWMWA_CLOAKED, &value, sizeof value))) return std::nullopt;
    return value;
}

WindowHandle Win32ApiImpl::owner(WindowHandle hwnd) { return from_hwnd(GetWindow(to_hwnd(hwnd), GW_OWNER)); }

std::uint64_t Win32ApiImpl::ex_style(WindowHandle hwnd) {
    return static_cast<std::uintptr_t>(GetWindowLongPtrW(to_hwnd(hwnd), GWL_EXSTYLE));
}

int Win32ApiImpl::window_text_length(WindowHandle hwnd) { return GetWindowTextLengthW(to_hwnd(hwnd)); }

std::string Win32ApiImpl::window_text(WindowHandle hwnd, int length) {
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(to_hwnd(hwnd), buffer.data(), length + 1);
    return text_of(buffer);
}

std::string Win32ApiImpl::class_name(WindowHandle hwnd) {
    WCHAR buffer[256] = {};
    if (GetClassNameW(to_hwnd(hwnd), buffer, 256) == 0) return {};
    return text_of({buffer, 256});
}

std::uint32_t Win32ApiImpl::window_process_id(WindowHandle hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(to_hwnd(hwnd), &pid);
    return pid;
}

std::uint32_t Win32ApiImpl::current_process_id() { return GetCurrentProcessId(); }

std::optional<std::string> Win32ApiImpl::process_image_path(std::uint32_t pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return std::nullopt;
    WCHAR buffer[1024] = {};
    DWORD size = 1024;
    BOOL ok = QueryFullProcessImageNameW(process, 0, buffer, &size);
    CloseHandle(process);
    if (!ok) return std::nullopt;
    return text_of({buffer, size});
}

// ---- Version resources ----
std::optional<std::vector<std::uint8_t>> Win32ApiImpl::file_version_info(const std::string& path) {
    std::wstring wide = to_wide(path);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(wide.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<std::uint8_t> info(size);
    if (!GetFileVersionInfoW(wide.c_str(), 0, size, info.data())) return std::nullopt;
    return info;
}

std::optional<std::vector<std::uint8_t>> Win32ApiImpl::query_version_value(const std::vector<std::uint8_t>& info,
                                                                           const std::string& sub_block) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), to_wide(sub_block).c_str(), &value, &length) || !value) return std::nullopt;
    // String values are measured in UTF-16 units, everything else in bytes.
    bool is_text = sub_block.starts_with("\\StringFileInfo\\");
    std::size_t bytes = is_text ? std::size_t{length} * 2 : length;
    auto* first = static_cast<const std::uint8_t*>(value);
    return std::vector<std::uint8_t>(first, first + bytes);
}

// ---- Monitors and display configuration ----

namespace {

static_assert(sizeof(MONITORINFOEXW) == 104 && sizeof(DISPLAYCONFIG_SOURCE_DEVICE_NAME) == 84 &&
              sizeof(DISPLAYCONFIG_TARGET_DEVICE_NAME) == 420);

// A fixed-size text field of a system structure, cut at its first NUL.
template <std::size_t N> std::string text_field(const WCHAR (&field)[N]) {
    return utf16_to_utf8(until_nul(std::u16string_view(reinterpret_cast<const char16_t*>(field), N)));
}

BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        reinterpret_cast<std::vector<MonitorInfo>*>(list)->push_back(
            {reinterpret_cast<MonitorHandle>(monitor), text_field(info.szDevice), from_rect(info.rcMonitor),
             from_rect(info.rcWork), (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    }
    return TRUE;
}

DISPLAYCONFIG_DEVICE_INFO_HEADER device_info_header(DISPLAYCONFIG_DEVICE_INFO_TYPE type, UINT32 size,
                                                    std::uint32_t adapter_low, std::int32_t adapter_high,
                                                    std::uint32_t id) {
    DISPLAYCONFIG_DEVICE_INFO_HEADER header{};
    header.type = type;
    header.size = size;
    header.adapterId.LowPart = adapter_low;
    header.adapterId.HighPart = adapter_high;
    header.id = id;
    return header;
}

}  // namespace

std::vector<MonitorInfo> Win32ApiImpl::monitors() {
    std::vector<MonitorInfo> list;
    EnumDisplayMonitors(nullptr, nullptr, collect_monitor, reinterpret_cast<LPARAM>(&list));
    return list;
}

std::optional<std::vector<DisplayPathIds>> Win32ApiImpl::active_display_paths() {
    UINT32 path_count = 0, mode_count = 0;
    if (GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &path_count, &mode_count) != ERROR_SUCCESS) return std::nullopt;
    std::vector<DISPLAYCONFIG_PATH_INFO> paths(path_count);
    std::vector<DISPLAYCONFIG_MODE_INFO> modes(mode_count);
    if (QueryDisplayConfig(QDC_ONLY_ACTIVE_PATHS, &path_count, paths.data(), &mode_count, modes.data(), nullptr) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    paths.resize(path_count);
    std::vector<DisplayPathIds> ids;
    for (const DISPLAYCONFIG_PATH_INFO& p : paths) {
        ids.push_back({p.sourceInfo.adapterId.LowPart, p.sourceInfo.adapterId.HighPart, p.sourceInfo.id,
                       p.targetInfo.adapterId.LowPart, p.targetInfo.adapterId.HighPart, p.targetInfo.id});
    }
    return ids;
}

std::optional<std::string> Win32ApiImpl::source_gdi_name(const DisplayPathIds& path) {
    DISPLAYCONFIG_SOURCE_DEVICE_NAME request{};
    request.header = device_info_header(DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME, sizeof request,
                                        path.source_adapter_low, path.source_adapter_high, path.source_id);
    if (DisplayConfigGetDeviceInfo(&request.header) != ERROR_SUCCESS) return std::nullopt;
    return text_field(request.viewGdiDeviceName);
}

std::optional<DisplayTargetName> Win32ApiImpl::target_name(const DisplayPathIds& path) {
    DISPLAYCONFIG_TARGET_DEVICE_NAME request{};
    request.header = device_info_header(DISPLAYCONFIG_DEVICE_INFO_GET_TARGET_NAME, sizeof request,
                                        path.target_adapter_low, path.target_adapter_high, path.target_id);
    if (DisplayConfigGetDeviceInfo(&request.header) != ERROR_SUCCESS) return std::nullopt;
    return DisplayTargetName{static_cast<std::uint32_t>(request.outputTechnology),
                             text_field(request.monitorFriendlyDeviceName), text_field(request.monitorDevicePath)};
}

// ---- Icons ----

namespace {

// Frees what drawing an icon holds, however far it got.
struct IconDrawing {
    HICON icon = nullptr;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old_bitmap = nullptr;
    ~IconDrawing() {
        if (old_bitmap) SelectObject(dc, old_bitmap);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        if (icon) DestroyIcon(icon);
    }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> Win32ApiImpl::draw_icon_bgra(const std::string& path, int index, int size) {
    IconDrawing d;
    UINT extracted = PrivateExtractIconsW(to_wide(path).c_str(), index, size, size, &d.icon, nullptr, 1, 0);
    if (extracted == 0 || extracted == 0xFFFFFFFF || !d.icon) return std::nullopt;

    d.dc = CreateCompatibleDC(nullptr);
    if (!d.dc) return std::nullopt;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    d.bitmap = CreateDIBSection(d.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!d.bitmap || !bits) return std::nullopt;

    d.old_bitmap = SelectObject(d.dc, d.bitmap);
    DrawIconEx(d.dc, 0, 0, d.icon, size, size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    const auto* first = static_cast<const std::uint8_t*>(bits);
    return std::vector<std::uint8_t>(first, first + static_cast<std::size_t>(size) * size * 4);
}

std::optional<StockIcon> Win32ApiImpl::stock_application_icon() {
    SHSTOCKICONINFO info{};
    static_assert(sizeof info == 544);
    info.cbSize = sizeof info;
    if (FAILED(SHGetStockIconInfo(SIID_APPLICATION, 0, &info))) return std::nullopt;
    std::u16string_view path(reinterpret_cast<const char16_t*>(info.szPath), MAX_PATH);
    return StockIcon{utf16_to_utf8(until_nul(path)), info.iIcon};
}

// ---- Files, processes and the shell ----

std::string Win32ApiImpl::own_executable_path() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return from_wide(std::wstring_view(buffer.data(), length));
        buffer.resize(buffer.size() * 2);  // cut short: try a larger buffer
    }
}

bool Win32ApiImpl::file_exists(const std::string& path) {
    return GetFileAttributesW(to_wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::string> Win32ApiImpl::read_file(const std::string& path) {
    HANDLE file = CreateFileW(to_wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> bytes;
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size) && size.QuadPart <= 0x7FFFFFFF) {
        std::string content(static_cast<std::size_t>(size.QuadPart), '\0');
        DWORD read = 0;
        if (content.empty() || (ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr) &&
                                read == content.size())) {
            bytes = std::move(content);
        }
    }
    CloseHandle(file);
    return bytes;
}

std::optional<std::vector<std::string>> Win32ApiImpl::list_directory(const std::string& path) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(to_wide(path + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return std::nullopt;
    std::vector<std::string> names;
    do {
        std::wstring_view name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(from_wide(name));
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

bool Win32ApiImpl::create_process(const std::string& exe, const std::string& working_directory) {
    std::wstring application = to_wide(exe);
    // The program's own name, quoted, and nothing after it.
    std::wstring command_line = L"\"" + application + L"\"";
    std::wstring directory = to_wide(working_directory);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

void Win32ApiImpl::shell_open(const std::string& url) {
    ShellExecuteW(nullptr, L"open", to_wide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace brimlet
