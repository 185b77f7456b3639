#pragma once
// The toast's host window: borderless, see-through, always on top, never activated and without a
// taskbar button. It starts hidden and appears only when the toast page has measured its card.
#include <windows.h>

#include <memory>

#include "web/toast_window.h"

namespace brimlet {

class Win32ToastWindow final : public ToastWindow {
public:
    // Nothing when the window cannot be created; the program then runs without a toast.
    static std::unique_ptr<Win32ToastWindow> create(HINSTANCE instance);
    ~Win32ToastWindow() override;
    Win32ToastWindow(const Win32ToastWindow&) = delete;
    Win32ToastWindow& operator=(const Win32ToastWindow&) = delete;

    HWND handle() const { return window_; }

    PixelRect primary_work_area() override;
    void move_to(int x, int y) override;
    std::uint32_t dpi() override;
    void show_at(const PixelRect& rect) override;
    void hide() override;

private:
    explicit Win32ToastWindow(HWND window) : window_(window) {}
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    HWND window_ = nullptr;
};

}  // namespace brimlet
