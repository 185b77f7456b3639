#include "web/toast_window_win32.h"

#include <dwmapi.h>

#include "web/window_class_win32.h"

namespace brimlet {
namespace {

constexpr wchar_t kClassName[] = L"BrimletToast";
constexpr int kLogicalWidth = 420;
constexpr int kLogicalHeight = 100;

// No frame, no title bar, not resizable; the extended styles keep it out of the taskbar and
// the keyboard focus, above every other window.
constexpr DWORD kStyle = WS_POPUP;
constexpr DWORD kExStyle = WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

// Lets the desktop show through wherever the page draws nothing. Without composition this fails
// and the window is merely borderless.
void make_see_through(HWND window) {
    HRGN nowhere = CreateRectRgn(0, 0, -1, -1);
    DWM_BLURBEHIND blur{};
    blur.dwFlags = DWM_BB_ENABLE | DWM_BB_BLURREGION;
    blur.fEnable = TRUE;
    blur.hRgnBlur = nowhere;
    DwmEnableBlurBehindWindow(window, &blur);
    if (nowhere) DeleteObject(nowhere);
}

}  // namespace

std::unique_ptr<Win32ToastWindow> Win32ToastWindow::create(HINSTANCE instance) {
    const UINT dpi = GetDpiForSystem();
    // No background brush: nothing is painted, only the page's card shows.
    HWND window = create_window(instance, {.class_name = kClassName,
                                           .procedure = &Win32ToastWindow::window_proc,
                                           .title = L"Brimlet",
                                           .style = kStyle,
                                           .ex_style = kExStyle,
                                           .cursor = LoadCursorW(nullptr, IDC_ARROW),
                                           .width = MulDiv(kLogicalWidth, dpi, 96),
                                           .height = MulDiv(kLogicalHeight, dpi, 96)});
    if (!window) return nullptr;
    make_see_through(window);
    return std::unique_ptr<Win32ToastWindow>(new Win32ToastWindow(window));
}

Win32ToastWindow::~Win32ToastWindow() {
    if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK Win32ToastWindow::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;  // a click on the card keeps the user's window active
        case WM_ERASEBKGND: return 1;
        case WM_CLOSE: return 0;  // only the main window can be closed
        default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

PixelRect Win32ToastWindow::primary_work_area() {
    RECT r{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return {};
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Win32ToastWindow::move_to(int x, int y) {
    SetWindowPos(window_, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

std::uint32_t Win32ToastWindow::dpi() { return GetDpiForWindow(window_); }

void Win32ToastWindow::show_at(const PixelRect& rect) {
    SetWindowPos(window_, HWND_TOPMOST, rect.x, rect.y, rect.w, rect.h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Win32ToastWindow::hide() { ShowWindow(window_, SW_HIDE); }

}  // namespace brimlet
