#pragma once
// The toast's host window as the toast host needs it. The Win32 window implements it; tests
// record it.
#include <cstdint>

#include "engine/desktop_types.h"

namespace brimlet {

class ToastWindow {
public:
    virtual ~ToastWindow() = default;

    // The primary screen's work area (SPI_GETWORKAREA).
    virtual PixelRect primary_work_area() = 0;
    // Moves the window without sizing or activating it, keeping it topmost.
    virtual void move_to(int x, int y) = 0;
    // The DPI of the screen the window is on now.
    virtual std::uint32_t dpi() = 0;
    // Places the window topmost and shows it without activating it.
    virtual void show_at(const PixelRect& rect) = 0;
    virtual void hide() = 0;
};

}  // namespace brimlet
