#pragma once
// Turns the pixels a drawn icon comes back with (blue, green, red, alpha; colour premultiplied
// by alpha) into the straight red, green, blue, alpha rows a PNG holds.
#include <cstdint>
#include <span>
#include <vector>

namespace brimlet {

// An icon without an alpha channel draws with every alpha byte 0: such pixels are taken as
// opaque with their colours as they are. Otherwise each colour is divided back by its alpha.
std::vector<std::uint8_t> straight_rgba_from_premultiplied_bgra(std::span<const std::uint8_t> bgra);

}  // namespace brimlet
