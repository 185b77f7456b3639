#include "app/message_window_win32.h"

#include <string_view>

#include "app/hand_over.h"

namespace brimlet {

std::unique_ptr<MessageWindow> MessageWindow::create(HINSTANCE instance, std::shared_ptr<EventProxy> proxy) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.lpszClassName = kMessageWindowClass;
    if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
    // Top-level (not message-only), so FindWindowW and the system's broadcasts reach it.
    HWND window = CreateWindowExW(0, kMessageWindowClass, kMessageWindowClass, 0, 0, 0, 0, 0, nullptr, nullptr,
                                  instance, nullptr);
    if (!window) return nullptr;
    std::unique_ptr<MessageWindow> messages(new MessageWindow(window, std::move(proxy)));
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(messages.get()));
    return messages;
}

MessageWindow::~MessageWindow() {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

LRESULT CALLBACK MessageWindow::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* messages = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!messages) return DefWindowProcW(window, message, wparam, lparam);
    EventProxy& proxy = *messages->proxy_;
    switch (message) {
        case WM_COPYDATA: {
            // The system copied exactly cbData bytes into this process; nothing past them is read.
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
            std::string_view bytes;
            if (data && data->lpData) bytes = {static_cast<const char*>(data->lpData), data->cbData};
            proxy.post(HandOver{decode_hand_over(bytes)});
            return TRUE;
        }
        case WM_DISPLAYCHANGE:
            proxy.post(DisplayChanged{});
            break;
        case WM_POWERBROADCAST:
            if (wparam == PBT_APMRESUMESUSPEND || wparam == PBT_APMRESUMEAUTOMATIC) proxy.post(Woke{});
            break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace brimlet
