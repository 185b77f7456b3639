/*
 * Encodes RGBA pixels through stb_image_write, which hands its output to a callback that gathers
 * it in memory.
 */
#include "win/png_encode.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace brimlet {
namespace {

// `context` is the caller's `png` vector; appending keeps the output in order however many pieces
// it comes in.
void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<PngBytes*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::optional<PngBytes> encode_png_rgba(std::span<const std::uint8_t> rgba, int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    // The encoder gets only a pointer and would read past a short buffer; 128 x 128 needs 65536
    // bytes.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return std::nullopt;
    PngBytes png;
    const int stride = width * 4;
    if (!stbi_write_png_to_func(append_bytes, &png, width, height, 4, rgba.data(), stride)) return std::nullopt;
    if (png.empty()) return std::nullopt;
    return png;
}

}  // namespace brimlet
