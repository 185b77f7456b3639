#include "app/message_window_win32.h"

#include <string_view>

#include "app/hand_over.h"
#include "web/window_class_win32.h"

namespace brimlet {

std::unique_ptr<MessageWindow> MessageWindow::create(HINSTANCE instance, std::shared_ptr<EventProxy> proxy) {
    // Top-level (not message-only), so FindWindowW and the system's broadcasts reach it; no
    // styles and no size.
    HWND window = create_window(
        instance, {.class_name = kMessageWindowClass, .procedure = window_proc, .title = kMessageWindowClass});
    if (!window) return nullptr;
    std::unique_ptr<MessageWindow> messages(new MessageWindow(window, std::move(proxy)));
    set_window_owner(window, messages.get());
    return messages;
}

MessageWindow::~MessageWindow() {
    set_window_owner(window_, nullptr);
    DestroyWindow(window_);
}

LRESULT CALLBACK MessageWindow::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* messages = window_owner<MessageWindow>(window);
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
        case WM_CLOSE:
            // Not destroyed here: quitting takes the window down with the rest.
            proxy.post(MenuChoice{"quit"});
            return 0;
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
