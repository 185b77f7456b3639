#pragma once
// PNG decoding to straight RGBA pixels, in memory.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace brimlet {

struct RgbaImage {
    int width = 0;
    int height = 0;
    int stored_channels = 0;         // as the file had them
    std::vector<std::uint8_t> rgba;  // width x height pixels, rows top to bottom
};

// Nothing when the bytes are not a PNG this decoder reads, or larger than `max_side` pixels a side.
std::optional<RgbaImage> decode_png_rgba(std::span<const std::uint8_t> png, int max_side = 4096);

}  // namespace brimlet
