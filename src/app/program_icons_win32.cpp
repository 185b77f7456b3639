#include "app/program_icons_win32.h"

#include "app/resources/resource_ids.h"

namespace brimlet {

int small_icon_side(UINT dpi) {
    if (dpi == 0) dpi = USER_DEFAULT_SCREEN_DPI;
    int side = GetSystemMetricsForDpi(SM_CXSMICON, dpi);
    // A system that cannot say: the small icon is 16 logical pixels.
    return side > 0 ? side : MulDiv(16, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

HICON program_icon(HINSTANCE instance, int side) {
    if (side <= 0) return nullptr;
    // Not shared: the caller owns it and destroys it when the size changes.
    return static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(BRIMLET_IDI_APP), IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
}

}  // namespace brimlet
