/*
 * Checks the conversion of premultiplied BGRA pixels to straight RGBA, for icons with an alpha
 * channel and for icons without one.
 */
#include "win/icon_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace brimlet {
namespace {

using Pixels = std::vector<std::uint8_t>;

TEST(IconPixels, UnpremultipliesEachPixelAndSwapsToRgba) {
    struct Case {
        const char* name;
        Pixels bgra;
        Pixels rgba;
    };
    // Each colour is multiplied by 255 and divided by alpha, cut down to a whole number and capped
    // at 255: 100 at alpha 128 gives 199, and 200 at alpha 100 would give 510.
    const Case cases[] = {
        {"opaque keeps its colour", {10, 20, 30, 255}, {30, 20, 10, 255}},
        {"half transparent gets its colour back", {50, 100, 0, 128}, {0, 199, 99, 128}},
        {"nearly transparent", {1, 2, 3, 4}, {191, 127, 63, 4}},
        {"colour above alpha is capped", {200, 90, 7, 100}, {17, 229, 255, 100}},
        {"fully transparent becomes all zero", {10, 20, 30, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An opaque pixel beside it, so the icon has an alpha channel.
        Pixels bgra = c.bgra;
        bgra.insert(bgra.end(), {0, 0, 0, 255});
        Pixels rgba = straight_rgba_from_premultiplied_bgra(bgra);
        ASSERT_EQ(rgba.size(), 8u);
        EXPECT_EQ(Pixels(rgba.begin(), rgba.begin() + 4), c.rgba);
    }
}

TEST(IconPixels, TreatsAnIconWithoutAlphaAsOpaque) {
    // With alpha 0 in all three pixels the colours are just swapped and alpha becomes 255; scaling
    // them would blank the whole icon.
    const Pixels bgra = {10, 20, 30, 0, 0, 0, 0, 0, 255, 128, 1, 0};
    const Pixels expected = {30, 20, 10, 255, 0, 0, 0, 255, 1, 128, 255, 255};
    EXPECT_EQ(straight_rgba_from_premultiplied_bgra(bgra), expected);
}

}  // namespace
}  // namespace brimlet
