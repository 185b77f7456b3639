#pragma once
// "BrimletMessages": the hidden top-level window a second start finds by its class, and where
// display changes and resume notices arrive. Everything it receives becomes an event; WM_CLOSE
// (from an install or a removal) quits, as the tray's Quit does.
#include <windows.h>

#include <memory>

#include "app/event_proxy.h"
#include "system/message_window_class.h"

namespace brimlet {

class MessageWindow {
public:
    // Nothing when the class or the window cannot be made; the triggers and hand-overs then
    // never reach this instance.
    static std::unique_ptr<MessageWindow> create(HINSTANCE instance, std::shared_ptr<EventProxy> proxy);
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

private:
    MessageWindow(HWND window, std::shared_ptr<EventProxy> proxy) : window_(window), proxy_(std::move(proxy)) {}
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    HWND window_ = nullptr;
    std::shared_ptr<EventProxy> proxy_;
};

}  // namespace brimlet
