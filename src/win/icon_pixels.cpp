/*
 * Reorders BGRA pixels to RGBA in two passes: the first looks for a non-zero alpha byte, the
 * second converts each pixel according to that finding.
 */
#include "win/icon_pixels.h"

#include <algorithm>

namespace brimlet {
namespace {

// `alpha` must not be 0, so the caller handles that case first. Colour 64 at alpha 128 gives 16320
// / 128 = 127; a colour above its alpha would pass 255 and is capped.
std::uint8_t unpremultiply(std::uint8_t colour, std::uint8_t alpha) {
    return static_cast<std::uint8_t>(std::min(255u, colour * 255u / alpha));
}

}  // namespace

std::vector<std::uint8_t> straight_rgba_from_premultiplied_bgra(std::span<const std::uint8_t> bgra) {
    const std::size_t pixels = bgra.size() / 4;
    bool has_alpha = false;
    for (std::size_t i = 0; i < pixels && !has_alpha; ++i) has_alpha = bgra[i * 4 + 3] != 0;

    std::vector<std::uint8_t> rgba(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t b = bgra[i * 4], g = bgra[i * 4 + 1], r = bgra[i * 4 + 2], a = bgra[i * 4 + 3];
        std::uint8_t* out = &rgba[i * 4];
        if (!has_alpha) {
            out[0] = r, out[1] = g, out[2] = b, out[3] = 255;
        } else if (a == 0) {
            out[0] = out[1] = out[2] = out[3] = 0;
        } else {
            out[0] = unpremultiply(r, a), out[1] = unpremultiply(g, a), out[2] = unpremultiply(b, a), out[3] = a;
        }
    }
    return rgba;
}

}  // namespace brimlet
