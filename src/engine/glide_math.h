#pragma once
// The arithmetic of a glide: where windows gather, the clockwise order they fly out in, the
// timing, the easing and the interpolation between rectangles.
#include <cstddef>
#include <vector>

#include "engine/apply_records.h"
#include "engine/desktop_types.h"

namespace brimlet {

inline constexpr double kGatherEndS = 0.5;
inline constexpr double kHoldS = 0.65;  // no window flies out before this
inline constexpr double kFlyOutS = 0.6;
inline constexpr double kFramesPerS = 60.0;

// The window at its target size, centred in its target work area.
PixelRect gather_rect(const GlideMove& move);

// 0 at twelve o'clock growing clockwise to just under 2 pi; -1 for a target centred on its
// screen (within 4 pixels), which goes first.
double glide_angle(const GlideMove& move);

// Indices of the moves by glide angle; equal angles keep the moves' order.
std::vector<std::size_t> glide_order(const std::vector<GlideMove>& moves);

struct GlideTiming {
    double stagger_s = 0;  // between one window's fly-out and the next
    double total_s = 0;    // when the last window arrives
};
GlideTiming glide_timing(std::size_t move_count);

// Cubic ease in and out.
double ease(double p);

// Each of x, y, w and h moved from a to b by the fraction p, rounded half away from zero and
// saturated to 32 bits; not-a-number gives 0.
PixelRect lerp_rect(const PixelRect& a, const PixelRect& b, double p);

}  // namespace brimlet
