#pragma once
// PNG encoding of straight RGBA pixels, in memory.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace brimlet {

using PngBytes = std::vector<std::uint8_t>;

// `rgba` holds `width` x `height` pixels, rows top to bottom. Nothing when the sizes disagree
// or the encoder fails.
std::optional<PngBytes> encode_png_rgba(std::span<const std::uint8_t> rgba, int width, int height);

}  // namespace brimlet
