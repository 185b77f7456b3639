#include "web/window_class_win32.h"

namespace brimlet {

HWND create_window(HINSTANCE instance, const WindowParams& params) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = params.procedure;
    window_class.hInstance = instance;
    window_class.hIcon = params.icon;
    // None: the system makes the small one from `icon` at its own size; a window that has a
    // sharper one sets it itself.
    window_class.hIconSm = nullptr;
    window_class.hCursor = params.cursor;
    window_class.hbrBackground = params.background;
    window_class.lpszClassName = params.class_name;
    if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
    return CreateWindowExW(params.ex_style, params.class_name, params.title, params.style, 0, 0, params.width,
                           params.height, params.parent, nullptr, instance, nullptr);
}

}  // namespace brimlet
