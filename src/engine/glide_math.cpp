#include "engine/glide_math.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <numbers>

namespace brimlet {
namespace {

std::int32_t saturated(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

std::int32_t saturated(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t lerp(std::int32_t a, std::int32_t b, double p) {
    // The difference is exact in 64 bits, where 32 bits could wrap.
    double difference = double(std::int64_t{b} - a);
    return saturated(std::round(double(a) + difference * p));
}

}  // namespace

PixelRect gather_rect(const GlideMove& m) {
    // Integer halves round toward zero, as C++ division does.
    return {saturated((std::int64_t{m.area.w} - m.to.w) / 2 + m.area.x),
            saturated((std::int64_t{m.area.h} - m.to.h) / 2 + m.area.y), m.to.w, m.to.h};
}

double glide_angle(const GlideMove& m) {
    std::int64_t dx = (std::int64_t{m.to.w} / 2 + m.to.x) - m.area.x - std::int64_t{m.area.w} / 2;
    std::int64_t dy = (std::int64_t{m.to.h} / 2 + m.to.y) - m.area.y - std::int64_t{m.area.h} / 2;
    if (std::hypot(double(dx), double(dy)) < 4.0) return -1.0;
    double angle = std::atan2(double(dx), -double(dy));
    return angle < 0 ? angle + 2 * std::numbers::pi : angle;
}

std::vector<std::size_t> glide_order(const std::vector<GlideMove>& moves) {
    std::vector<double> angles;
    for (const GlideMove& m : moves) angles.push_back(glide_angle(m));
    std::vector<std::size_t> order(moves.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return std::strong_order(angles[a], angles[b]) < 0; });
    return order;
}

GlideTiming glide_timing(std::size_t n) {
    double stagger = n >= 2 ? std::min(1.6 / double(n - 1), 0.28) : 0.0;
    double total = kHoldS + kFlyOutS + (n >= 1 ? double(n - 1) : 0.0) * stagger;
    return {stagger, total};
}

double ease(double p) {
    if (p < 0.5) return 4 * p * p * p;
    double q = 2 - 2 * p;
    return 1 - q * q * q / 2;
}

PixelRect lerp_rect(const PixelRect& a, const PixelRect& b, double p) {
    return {lerp(a.x, b.x, p), lerp(a.y, b.y, p), lerp(a.w, b.w, p), lerp(a.h, b.h, p)};
}

}  // namespace brimlet
