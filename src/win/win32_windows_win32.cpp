// Win32Api: window geometry and the top-level window list.
#include "win/win32_api_impl.h"

#include <windows.h>
#include <dwmapi.h>

#include "win/win32_constants.h"

#include "win/win32_api_util_win32.h"

namespace brimlet {

using namespace win32;

namespace {

// Callers pass these values straight through set_window_pos and show_window to the system, so a
// constant that differs from the Windows header must stop the build.
static_assert(win32::swp_no_size == SWP_NOSIZE && win32::swp_no_move == SWP_NOMOVE &&
              win32::swp_no_z_order == SWP_NOZORDER && win32::swp_no_activate == SWP_NOACTIVATE &&
              win32::swp_no_owner_z_order == SWP_NOOWNERZORDER &&
              win32::swp_async_window_pos == SWP_ASYNCWINDOWPOS);
static_assert(win32::sw_show_maximized == SW_SHOWMAXIMIZED && win32::sw_restore == SW_RESTORE);

// A path can be 32,767 characters long, with its NUL; most fit the first buffer, and doubling it
// reaches the longest exactly.
constexpr std::size_t kLongestPath = 32768;
constexpr std::size_t kFirstPathBuffer = 512;

}  // namespace

std::optional<PixelRect> Win32ApiImpl::window_rect(WindowHandle hwnd) {
    RECT r;
    if (!GetWindowRect(to_hwnd(hwnd), &r)) return std::nullopt;
    return from_rect(r);
}

// Fails where DWM has no bounds to give; visible_bounds then falls back to window_rect.
std::optional<PixelRect> Win32ApiImpl::extended_frame_bounds(WindowHandle hwnd) {
    RECT r;
    if (FAILED(DwmGetWindowAttribute(to_hwnd(hwnd), DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof r))) return std::nullopt;
    return from_rect(r);
}

// A null insert-after handle means HWND_TOP, so flags without swp_no_z_order would raise the
// window.
bool Win32ApiImpl::set_window_pos(WindowHandle hwnd, int x, int y, int cx, int cy, std::uint32_t flags) {
    return SetWindowPos(to_hwnd(hwnd), nullptr, x, y, cx, cy, flags) != 0;
}

// ShowWindow returns whether the window was visible before the call, so false does not mean that
// the command failed.
bool Win32ApiImpl::show_window(WindowHandle hwnd, int command) { return ShowWindow(to_hwnd(hwnd), command) != 0; }

bool Win32ApiImpl::is_zoomed(WindowHandle hwnd) { return IsZoomed(to_hwnd(hwnd)) != 0; }

bool Win32ApiImpl::is_window(WindowHandle hwnd) { return IsWindow(to_hwnd(hwnd)) != 0; }

bool Win32ApiImpl::is_hung_app_window(WindowHandle hwnd) { return IsHungAppWindow(to_hwnd(hwnd)) != 0; }

WindowHandle Win32ApiImpl::foreground_window() { return from_hwnd(GetForegroundWindow()); }

bool Win32ApiImpl::set_foreground_window(WindowHandle hwnd) { return SetForegroundWindow(to_hwnd(hwnd)) != 0; }

// Gives 0 when nothing lies above the window, which ends the walk in window_to_stay_below.
WindowHandle Win32ApiImpl::window_above(WindowHandle hwnd) { return from_hwnd(GetWindow(to_hwnd(hwnd), GW_HWNDPREV)); }

bool Win32ApiImpl::put_below(WindowHandle hwnd, WindowHandle above) {
    // An `above` of 0 is what window_to_stay_below returns when it finds no window to stay under,
    // so the window then goes to the top.
    HWND after = above ? to_hwnd(above) : HWND_TOP;
    return SetWindowPos(to_hwnd(hwnd), after, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER) != 0;
}

MonitorHandle Win32ApiImpl::monitor_from_rect(const PixelRect& rect) {
    RECT r = to_rect(rect);
    // The nearest monitor is chosen even for a rectangle that lies off every screen, so
    // move_window can compare the two handles without a case for "none".
    return reinterpret_cast<MonitorHandle>(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST));
}

namespace {

BOOL CALLBACK collect_window(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<WindowHandle>*>(list)->push_back(from_hwnd(hwnd));
    // Returning FALSE would end the enumeration after this window.
    return TRUE;
}

}  // namespace

std::vector<WindowHandle> Win32ApiImpl::enum_windows() {
    std::vector<WindowHandle> list;
    // EnumWindows calls back before it returns, so passing the address of a local list is sound.
    EnumWindows(collect_window, reinterpret_cast<LPARAM>(&list));
    return list;
}

bool Win32ApiImpl::is_window_visible(WindowHandle hwnd) { return IsWindowVisible(to_hwnd(hwnd)) != 0; }

bool Win32ApiImpl::is_iconic(WindowHandle hwnd) { return IsIconic(to_hwnd(hwnd)) != 0; }

std::optional<std::uint32_t> Win32ApiImpl::cloaked(WindowHandle hwnd) {
    DWORD value = 0;
    // A failed query stays distinct from the value 0, which means not cloaked; the caller decides
    // how to treat it.
    if (FAILED(DwmGetWindowAttribute(to_hwnd(hwnd), DWMWA_CLOAKED, &value, sizeof value))) return std::nullopt;
    return value;
}

WindowHandle Win32ApiImpl::owner(WindowHandle hwnd) { return from_hwnd(GetWindow(to_hwnd(hwnd), GW_OWNER)); }

std::uint64_t Win32ApiImpl::ex_style(WindowHandle hwnd) {
    // Going through the unsigned pointer-sized type keeps a 32-bit build from sign-extending the
    // styles into the upper half. A failed read gives 0, which looks the same as no styles.
    return static_cast<std::uintptr_t>(GetWindowLongPtrW(to_hwnd(hwnd), GWL_EXSTYLE));
}

// GetWindowTextLengthW and GetWindowTextW send the window a message when it can, which waits
// for as long as its application is hung; InternalGetWindowText reads what the system keeps.
// It only tells how much it copied, so the buffer grows until the title fits.
std::string Win32ApiImpl::window_text(WindowHandle hwnd) {
    constexpr int kLongestRead = 1 << 16;
    for (int size = 256;; size *= 2) {
        std::wstring buffer(static_cast<std::size_t>(size), L'\0');
        int copied = InternalGetWindowText(to_hwnd(hwnd), buffer.data(), size);
        if (copied <= 0) return {};
        // The count leaves out the NUL, so 255 units in a buffer of 256 may be a title cut short,
        // and it is read again with 512. At 65536 units whatever was copied is accepted, which
        // bounds the loop.
        if (copied < size - 1 || size >= kLongestRead) return text_of({buffer.data(), static_cast<std::size_t>(copied)});
    }
}

std::string Win32ApiImpl::class_name(WindowHandle hwnd) {
    WCHAR buffer[256] = {};
    if (GetClassNameW(to_hwnd(hwnd), buffer, 256) == 0) return {};
    // The whole buffer is handed over, NULs included; the text ends at the first of them.
    return text_of({buffer, 256});
}

std::uint32_t Win32ApiImpl::window_process_id(WindowHandle hwnd) {
    // Stays 0 when the window no longer exists.
    DWORD pid = 0;
    GetWindowThreadProcessId(to_hwnd(hwnd), &pid);
    return pid;
}

std::uint32_t Win32ApiImpl::window_thread_id(WindowHandle hwnd) {
    return GetWindowThreadProcessId(to_hwnd(hwnd), nullptr);
}

std::uint32_t Win32ApiImpl::current_process_id() { return GetCurrentProcessId(); }

std::optional<std::string> Win32ApiImpl::process_image_path(std::uint32_t pid) {
    // The limited query right is enough for the image path and is granted for many processes that
    // refuse fuller access, such as elevated ones.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return std::nullopt;
    // With long paths a program's path passes MAX_PATH; the system refuses a buffer that is too
    // short, so it grows, up to the longest path there is.
    std::optional<std::string> path;
    // The sizes tried are 512, 1024 and so on to 32768, six doublings in all. A refusal at 32768
    // makes the next size 65536, which ends the loop with no path.
    for (std::wstring buffer(kFirstPathBuffer, L'\0'); buffer.size() <= kLongestPath; buffer.resize(buffer.size() * 2)) {
        // The call reads this as the buffer's capacity and overwrites it with the length copied,
        // without the NUL, so it is set afresh on each turn.
        DWORD size = static_cast<DWORD>(buffer.size());
        if (QueryFullProcessImageNameW(process, 0, buffer.data(), &size)) {
            path = text_of({buffer.data(), size});
            break;
        }
        // A larger buffer cures only this error; after another one, such as the process having
        // ended, retrying would not help.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    }
    // The loop breaks on success instead of returning so that the process handle is closed here.
    CloseHandle(process);
    return path;
}

}  // namespace brimlet
