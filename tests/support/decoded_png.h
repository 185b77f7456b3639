#pragma once
// PNG bytes decoded to RGBA, so icon tests can check the pixels they got.
#include <cstdint>
#include <vector>

namespace brimlet::testing {

struct DecodedPng {
    int width = 0, height = 0, channels = 0;  // channels as stored in the file
    std::vector<std::uint8_t> rgba;           // empty when the bytes are not a PNG

    // The four bytes of one pixel.
    std::vector<std::uint8_t> at(int x, int y) const {
        auto first = rgba.begin() + (y * width + x) * 4;
        return {first, first + 4};
    }
};

DecodedPng decode_png(const std::vector<std::uint8_t>& png);

}  // namespace brimlet::testing
