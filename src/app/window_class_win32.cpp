/*
 * Registers the window class a spec describes and creates one window of it, with zero position and
 * size. A class that already exists is accepted, so several windows can share it; the first
 * registration's settings then stay in force.
 */
#include "app/window_class_win32.h"

namespace brimlet {

HWND create_window(HINSTANCE instance, const WindowSpec& spec) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = spec.procedure;
    window_class.hInstance = instance;
    window_class.hIcon = spec.icon;
    window_class.hIconSm = spec.icon;
    window_class.hCursor = spec.cursor;
    window_class.hbrBackground = spec.background;
    window_class.lpszClassName = spec.class_name;
    if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
    // The creation parameter is null, so the procedure finds no object pointer in the messages
    // that arrive before this call returns.
    return CreateWindowExW(spec.ex_style, spec.class_name, spec.title, spec.style, 0, 0, 0, 0, spec.parent, nullptr,
                           instance, nullptr);
}

}  // namespace brimlet
