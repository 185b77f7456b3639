#pragma once
// The program's own icon at the size the system asks for at a DPI, from the executable's icon
// resource: the notification area and a window's title bar want the small icon's size, which
// grows with the scale (16 px at 100 %, 20 at 125 %, 24 at 150 %, 32 at 200 %).
#include <windows.h>

namespace brimlet {

// The small icon's side at `dpi`, as the system reports it.
int small_icon_side(UINT dpi);

// The executable's icon `side` pixels square, null when it cannot be made. A size the resource
// holds is used as drawn; another is scaled from the nearest.
HICON program_icon(HINSTANCE instance, int side);

// One icon, destroyed when replaced or when its holder goes.
class OwnedIcon {
public:
    OwnedIcon() = default;
    explicit OwnedIcon(HICON icon) : icon_(icon) {}
    ~OwnedIcon() { reset(); }
    OwnedIcon(const OwnedIcon&) = delete;
    OwnedIcon& operator=(const OwnedIcon&) = delete;
    OwnedIcon(OwnedIcon&& other) noexcept : icon_(other.icon_) { other.icon_ = nullptr; }
    OwnedIcon& operator=(OwnedIcon&& other) noexcept {
        if (this != &other) {
            reset(other.icon_);
            other.icon_ = nullptr;
        }
        return *this;
    }

    HICON get() const { return icon_; }
    void reset(HICON icon = nullptr) {
        if (icon_ && icon_ != icon) DestroyIcon(icon_);
        icon_ = icon;
    }

private:
    HICON icon_ = nullptr;
};

}  // namespace brimlet
