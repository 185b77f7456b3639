// Win32Api: drawing icons and the stock application icon.
#include "win/win32_api_impl.h"

#include <windows.h>
#include <shellapi.h>

#include "win/win32_api_util_win32.h"

namespace brimlet {

using namespace win32;

namespace {

// Frees what drawing an icon holds, however far it got.
struct IconDrawing {
    HICON icon = nullptr;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old_bitmap = nullptr;
    ~IconDrawing() {
        // GDI does not delete a bitmap that is still selected into a device context, so the old
        // one goes back in first. Each null check skips a step the drawing never reached.
        if (old_bitmap) SelectObject(dc, old_bitmap);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        if (icon) DestroyIcon(icon);
    }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> Win32ApiImpl::draw_icon_bgra(const std::string& path, int index, int size) {
    IconDrawing d;
    UINT extracted = PrivateExtractIconsW(to_wide(path).c_str(), index, size, size, &d.icon, nullptr, 1, 0);
    // A missing file is reported as 0xFFFFFFFF rather than 0, so both values mean that there is no
    // icon.
    if (extracted == 0 || extracted == 0xFFFFFFFF || !d.icon) return std::nullopt;

    d.dc = CreateCompatibleDC(nullptr);
    if (!d.dc) return std::nullopt;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The pixel memory belongs to the bitmap, so `bits` is valid only while `d` lives.
    d.bitmap = CreateDIBSection(d.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!d.bitmap || !bits) return std::nullopt;

    d.old_bitmap = SelectObject(d.dc, d.bitmap);
    DrawIconEx(d.dc, 0, 0, d.icon, size, size, 0, nullptr, DI_NORMAL);
    // GDI may batch drawing calls; the pixels must be complete before they are read directly from
    // memory.
    GdiFlush();
    const auto* first = static_cast<const std::uint8_t*>(bits);
    // Rows of 32-bit pixels need no padding, so a size of 32 gives 32 * 32 * 4 = 4096 bytes.
    return std::vector<std::uint8_t>(first, first + static_cast<std::size_t>(size) * size * 4);
}

std::optional<StockIcon> Win32ApiImpl::stock_application_icon() {
    SHSTOCKICONINFO info{};
    // This is the 64-bit layout: 4 bytes of size, 4 of padding, 8 of handle, two 4-byte indexes
    // and 520 of path.
    static_assert(sizeof info == 544);
    info.cbSize = sizeof info;
    if (FAILED(SHGetStockIconInfo(SIID_APPLICATION, 0, &info))) return std::nullopt;
    return StockIcon{text_of({info.szPath, MAX_PATH}), info.iIcon};
}

}  // namespace brimlet
