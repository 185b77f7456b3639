/*
 * Decodes PNG bytes through stb_image, built into this file as static functions limited to PNG and
 * memory input. The header's size is checked first, then the pixels are decoded and copied into
 * the result.
 */
#include "win/png_decode.h"

#include <climits>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace brimlet {

std::optional<RgbaImage> decode_png_rgba(std::span<const std::uint8_t> png, int max_side) {
    // stb_image takes the length as an int, so a larger span could not be passed on intact.
    if (png.empty() || png.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(png.data());
    const int length = static_cast<int>(png.size());
    RgbaImage image;
    // The header first, so an oversized picture is refused before its pixels are allocated.
    if (!stbi_info_from_memory(bytes, length, &image.width, &image.height, &image.stored_channels)) return std::nullopt;
    if (image.width <= 0 || image.height <= 0 || image.width > max_side || image.height > max_side) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file stores; the unique_ptr frees the decoder's
    // buffer on every return.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(bytes, length, &width, &height, &channels, 4),
                                                      stbi_image_free);
    if (!pixels || width != image.width || height != image.height) return std::nullopt;
    image.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return image;
}

}  // namespace brimlet
