#pragma once
// The main window: "Brimlet", created hidden, 1120 x 760 logical pixels inside and never less
// than 900 x 620. Closing it only hides it. Its page host fills it with the main page.
#include <windows.h>

#include <memory>

#include "app/event_proxy.h"

namespace brimlet {

class MainWindow {
public:
    // `icon` may be null (the system's default icon); the window does not own it.
    static std::unique_ptr<MainWindow> create(HINSTANCE instance, HICON icon, std::shared_ptr<EventProxy> proxy);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND handle() const { return window_; }

    // Visible, restored when minimised, and in front.
    void show();
    void hide();
    bool visible() const;
    bool active() const;

private:
    MainWindow(HWND window, std::shared_ptr<EventProxy> proxy) : window_(window), proxy_(std::move(proxy)) {}
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

    HWND window_ = nullptr;
    std::shared_ptr<EventProxy> proxy_;
};

}  // namespace brimlet
