#pragma once
// The desktop's vocabulary as the engine sees it: pixel rectangles, screens and windows.
#include <cstdint>
#include <string>

namespace brimlet {

// A window handle carried through portable code; the Win32 edge converts it to and from HWND.
using WindowHandle = std::uintptr_t;

// Physical pixels in virtual-screen coordinates (the process is per-monitor DPI aware).
struct PixelRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;

    std::int64_t right() const { return std::int64_t{x} + w; }
    std::int64_t bottom() const { return std::int64_t{y} + h; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The area two rectangles share; 0 when they only touch or do not meet.
inline std::int64_t overlap_area(const PixelRect& a, const PixelRect& b) {
    std::int64_t w = (a.right() < b.right() ? a.right() : b.right()) - (a.x > b.x ? a.x : b.x);
    std::int64_t h = (a.bottom() < b.bottom() ? a.bottom() : b.bottom()) - (a.y > b.y ? a.y : b.y);
    return (w > 0 && h > 0) ? w * h : 0;
}

// How a window's outer rectangle differs from its visible bounds (an invisible resize border):
// outer = visible + offset, field by field.
struct FrameOffset {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    friend bool operator==(const FrameOffset&, const FrameOffset&) = default;
};

// What became of an asked move: on its way, refused by the system (the window stays), or
// impossible because the window is gone.
enum class MoveAsked { asked, refused, gone };

// Two rectangles count as the same placement when each of x, y, w and h is within this
// (placement, verification, undo and the glide all use it).
inline constexpr int placement_tolerance_px = 2;

inline bool same_placement(const PixelRect& a, const PixelRect& b) {
    auto within = [](std::int32_t p, std::int32_t q) {
        std::int64_t d = std::int64_t{p} - q;
        return d <= placement_tolerance_px && d >= -placement_tolerance_px;
    };
    return within(a.x, b.x) && within(a.y, b.y) && within(a.w, b.w) && within(a.h, b.h);
}

// One connected screen.
struct Screen {
    std::string uuid;  // 16 lowercase hex characters
    std::string name;
    PixelRect frame;
    PixelRect work_area;
    bool primary = false;
    friend bool operator==(const Screen&, const Screen&) = default;
};

// One arrangeable top-level window.
struct WindowEntry {
    std::string exe;  // full executable path, case as the system reports it
    std::string title;
    WindowHandle hwnd = 0;
    friend bool operator==(const WindowEntry&, const WindowEntry&) = default;
};

}  // namespace brimlet
