/*
 * Copies the decoder's result into the tests' own image record; undecodable input leaves the sizes
 * 0 and the pixels empty.
 */
#include "support/decoded_png.h"

#include "win/png_decode.h"

namespace brimlet::testing {

DecodedPng decode_png(const std::vector<std::uint8_t>& png) {
    DecodedPng d;
    if (auto image = decode_png_rgba(png)) {
        d.width = image->width;
        d.height = image->height;
        d.channels = image->stored_channels;
        d.rgba = std::move(image->rgba);
    }
    return d;
}

}  // namespace brimlet::testing
