#pragma once
// Every window of the program is made the same way: the class registered on first use, the
// window created, and the object that handles its messages kept in its user data.
#include <windows.h>

namespace brimlet {

struct WindowParams {
    const wchar_t* class_name = nullptr;
    WNDPROC procedure = nullptr;
    const wchar_t* title = L"";
    DWORD style = 0;
    DWORD ex_style = 0;
    HWND parent = nullptr;  // HWND_MESSAGE for a message-only window
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    int width = 0;
    int height = 0;
};

// At 0,0; null when the class cannot be registered or the window not created.
HWND create_window(HINSTANCE instance, const WindowParams& params);

// The object a window's procedure hands its messages to; null until it is set (messages sent
// while the window is being created) and after it is cleared.
template <class Owner>
Owner* window_owner(HWND window) {
    return reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}
inline void set_window_owner(HWND window, void* owner) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
}

}  // namespace brimlet
