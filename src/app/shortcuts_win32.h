#pragma once
// The global shortcuts on a hidden window of their own: Ctrl+Alt+Shift+L, M and S always, and
// Ctrl+Alt+Shift+Z while a toast offers Undo or Redo. Each press arrives as a Shortcut event with
// the program's id for it; holding does not repeat.
#include <windows.h>

#include <array>
#include <cstddef>
#include <memory>

#include "app/event_proxy.h"

namespace brimlet {

class Shortcuts {
public:
    // Registers L, M and S in that order. A combination another program owns stays inactive,
    // silently. Nothing when the service's window cannot be made (then no shortcut at all).
    static std::unique_ptr<Shortcuts> register_shortcuts(HINSTANCE instance, std::shared_ptr<EventProxy> proxy);
    ~Shortcuts();
    Shortcuts(const Shortcuts&) = delete;

    // Registers Ctrl+Alt+Shift+Z, or gives it back; failing to get it is silent.
    void set_toast_shortcut(bool on);
    Shortcuts& operator=(const Shortcuts&) = delete;

private:
    Shortcuts(HWND window, std::shared_ptr<EventProxy> proxy) : window_(window), proxy_(std::move(proxy)) {}
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void pressed(std::size_t index);
    void check_released(std::size_t index);

    HWND window_ = nullptr;
    std::shared_ptr<EventProxy> proxy_;
    std::array<bool, 4> held_{};  // by shortcut, in the order of their table
};

}  // namespace brimlet
