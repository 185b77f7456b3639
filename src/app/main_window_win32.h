#pragma once
// The main window: "Brimlet", created hidden, 1120 x 760 logical pixels inside and never less
// than 900 x 620. Closing it only hides it. Its page host fills it with the main page.
#include <windows.h>

#include <memory>

#include "app/event_proxy.h"
#include "app/program_icons_win32.h"

namespace brimlet {

class MainWindow {
public:
    // Its icon is the built-in 256 x 256 picture, and its title bar's the program's icon at the
    // small icon's size for the window's DPI; the system's default when they cannot be made.
    static std::unique_ptr<MainWindow> create(HINSTANCE instance, std::shared_ptr<EventProxy> proxy);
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
    MainWindow(HINSTANCE instance, HWND window, std::shared_ptr<EventProxy> proxy, OwnedIcon big_icon)
        : instance_(instance), window_(window), proxy_(std::move(proxy)), big_icon_(std::move(big_icon)) {}
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    // The title bar's icon for `dpi`; the one it replaces is destroyed once the window has let go.
    void set_small_icon(UINT dpi);

    HINSTANCE instance_ = nullptr;
    HWND window_ = nullptr;
    std::shared_ptr<EventProxy> proxy_;
    // Destroyed after the window (members go after the destructor's body).
    OwnedIcon big_icon_;
    OwnedIcon small_icon_;
};

}  // namespace brimlet
