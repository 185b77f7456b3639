/*
 * Creates the main window hidden, sizes it for its screen and turns its messages into events for
 * the loop. The native window is made first, then the object that owns it, and only then are the
 * two tied together. Closing and activation are posted through the proxy instead of being acted on
 * here, while size limits and DPI changes are answered on the spot. Sizes are kept in logical
 * pixels and scaled to the window's DPI each time they are used.
 */
#include "app/main_window_win32.h"

#include "app/png_icon_win32.h"
#include "app/resources/resource_ids.h"
#include "web/window_class_win32.h"

namespace brimlet {
namespace {

constexpr wchar_t kMainWindowClass[] = L"BrimletMain";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kExStyle = 0;
constexpr SIZE kInnerSize{1120, 760};  // logical pixels
constexpr SIZE kMinInnerSize{900, 620};

UINT window_dpi(HWND window) {
    UINT dpi = GetDpiForWindow(window);
    // GetDpiForWindow gives 0 on failure; falling back to 96 keeps the scale at 1 instead of
    // producing an empty size.
    return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
}

// The outer size whose client area is `inner` logical pixels at `dpi`.
SIZE outer_size(SIZE inner, UINT dpi) {
    // At 144 DPI, 1120 x 760 becomes 1680 x 1140 before the frame is added.
    RECT rect{0, 0, MulDiv(inner.cx, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI),
              MulDiv(inner.cy, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI)};
    AdjustWindowRectExForDpi(&rect, kStyle, FALSE, kExStyle, dpi);
    // The adjustment moves left and top below zero, so the size is the difference, not right and
    // bottom alone.
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// Centred on the work area of the screen the window is on, as a window that is shown for the
// first time is expected to be.
void size_and_centre(HWND window) {
    SIZE outer = outer_size(kInnerSize, window_dpi(window));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    int x = 0, y = 0;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        const RECT& work = monitor.rcWork;
        x = work.left + (work.right - work.left - outer.cx) / 2;
        y = work.top + (work.bottom - work.top - outer.cy) / 2;
        // A window larger than the work area would start outside it: 1000 pixels of work area and
        // 1140 of window give x = -70, which is pulled back to the left edge.
        if (x < work.left) x = work.left;
        if (y < work.top) y = work.top;
    }
    SetWindowPos(window, nullptr, x, y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

std::unique_ptr<MainWindow> MainWindow::create(HINSTANCE instance, std::shared_ptr<EventProxy> proxy) {
    OwnedIcon icon(icon_from_png_resource(instance, BRIMLET_IDR_WINDOW_PNG, 256));
    HWND window = create_window(instance, {.class_name = kMainWindowClass,
                                           .procedure = window_proc,
                                           .title = L"Brimlet",
                                           .style = kStyle,
                                           .ex_style = kExStyle,
                                           .icon = icon.get(),
                                           .cursor = LoadCursorW(nullptr, IDC_ARROW),
                                           .background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)});
    if (!window) return nullptr;
    std::unique_ptr<MainWindow> main(new MainWindow(instance, window, std::move(proxy), std::move(icon)));
    // Messages sent while the window was being created found no owner and took the default
    // handling; from here on they reach handle().
    set_window_owner(window, main.get());
    if (main->big_icon_.get()) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(main->big_icon_.get()));
    main->set_small_icon(window_dpi(window));
    size_and_centre(window);
    return main;
}

MainWindow::~MainWindow() {
    // Cleared first because DestroyWindow sends messages before it returns, and those must not
    // reach an object that is being destroyed.
    set_window_owner(window_, nullptr);
    DestroyWindow(window_);
}

void MainWindow::set_small_icon(UINT dpi) {
    OwnedIcon icon(program_icon(instance_, small_icon_side(dpi)));
    // On failure the window keeps the icon it already has.
    if (!icon.get()) return;
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.get()));
    // The old icon is released only here, after the window has been given the new one.
    small_icon_ = std::move(icon);
}

void MainWindow::show() {
    if (!IsWindowVisible(window_)) ShowWindow(window_, SW_SHOW);
    // A minimised window still counts as visible, so restoring needs its own check.
    if (IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
    if (GetForegroundWindow() != window_) SetForegroundWindow(window_);
}

void MainWindow::hide() { ShowWindow(window_, SW_HIDE); }

bool MainWindow::visible() const { return IsWindowVisible(window_); }

bool MainWindow::active() const { return GetForegroundWindow() == window_; }

LRESULT CALLBACK MainWindow::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* main = window_owner<MainWindow>(window);
    if (!main) return DefWindowProcW(window, message, wparam, lparam);
    return main->handle(message, wparam, lparam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CLOSE:
            // Hidden by the loop's handler, never destroyed.
            proxy_->post(WindowEvent::MainCloseRequested);
            return 0;
        case WM_ACTIVATE:
            // The low word holds the activation state; the high word only tells whether the window
            // is minimised. The message still goes on to the default handling, which sets the
            // keyboard focus.
            if (LOWORD(wparam) != WA_INACTIVE) proxy_->post(WindowEvent::MainFocused);
            break;
        case WM_GETMINMAXINFO: {
            // Windows expects the minimum as an outer size in physical pixels, so it is worked out
            // again for the current DPI.
            SIZE min = outer_size(kMinInnerSize, window_dpi(window_));
            auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
            info->ptMinTrackSize = {min.cx, min.cy};
            return 0;
        }
        case WM_DPICHANGED: {
            // The low word of wparam is the new DPI, and lparam points to the rectangle Windows
            // suggests for it.
            set_small_icon(LOWORD(wparam));
            const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace brimlet
