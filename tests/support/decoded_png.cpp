#include "support/decoded_png.h"

#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace brimlet::testing {

DecodedPng decode_png(const std::vector<std::uint8_t>& png) {
    DecodedPng d;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &d.width, &d.height, &d.channels, 4),
        stbi_image_free);
    if (pixels) d.rgba.assign(pixels.get(), pixels.get() + d.width * d.height * 4);
    return d;
}

}  // namespace brimlet::testing
