/*
 * Makes a square icon from a PNG stored in the module's resources. The bytes are decoded to RGBA,
 * copied into a colour bitmap in the byte order Windows uses, and joined with a blank mask. Any
 * step that fails gives a null icon, and the temporary bitmaps are deleted on either path.
 */
#include "app/png_icon_win32.h"

#include <cstdint>
#include <span>
#include <vector>

#include "win/png_decode.h"

namespace brimlet {
namespace {

std::span<const std::uint8_t> resource_bytes(HINSTANCE instance, int id) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(instance, found);
    DWORD size = SizeofResource(instance, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    // The span points into the loaded module, so there is nothing to free, and it must not outlive
    // the module.
    return {static_cast<const std::uint8_t*>(data), size};
}

// A 32-bit top-down DIB section with straight alpha: what CreateIconIndirect takes for colour.
HBITMAP colour_bitmap(const RgbaImage& image) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = image.width;
    // A negative height makes the first row the top one, matching the order of the decoded pixels.
    header.bV5Height = -image.height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !bits) return bitmap;
    auto* out = static_cast<std::uint8_t*>(bits);
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        // Red and blue change places because the masks above put blue in the lowest byte: RGBA 10
        // 20 30 255 is stored as 30 20 10 255.
        out[i + 0] = image.rgba[i + 2];
        out[i + 1] = image.rgba[i + 1];
        out[i + 2] = image.rgba[i + 0];
        out[i + 3] = image.rgba[i + 3];
    }
    return bitmap;
}

}  // namespace

HICON icon_from_png_resource(HINSTANCE instance, int id, int side) {
    std::optional<RgbaImage> image = decode_png_rgba(resource_bytes(instance, id), side);
    if (!image || image->width != side || image->height != side) return nullptr;
    HBITMAP colour = colour_bitmap(*image);
    // Drawing follows the alpha channel; the mask (all "show") is for whatever ignores alpha.
    std::vector<std::uint8_t> clear_mask(static_cast<std::size_t>((side + 15) / 16) * 2 * side, 0);
    // Monochrome rows are padded to 16 bits, hence the size of the buffer: a side of 20 takes 4
    // bytes a row, 80 in all.
    HBITMAP mask = CreateBitmap(side, side, 1, 1, clear_mask.data());
    HICON icon = nullptr;
    if (colour && mask) {
        ICONINFO info{};
        info.fIcon = TRUE;
        info.hbmColor = colour;
        info.hbmMask = mask;
        icon = CreateIconIndirect(&info);
    }
    // CreateIconIndirect copies both bitmaps, so these can go even when the icon was made; the
    // icon itself is the caller's to destroy.
    if (colour) DeleteObject(colour);
    if (mask) DeleteObject(mask);
    return icon;
}

}  // namespace brimlet
