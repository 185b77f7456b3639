/*
 * Converts a clock reading to seconds by way of whole 100-nanosecond ticks.
 */
#include "engine/time_stamp.h"

#include <cstdint>

namespace brimlet {

double seconds_since_1970(std::chrono::system_clock::time_point t) {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    std::int64_t ticks = std::chrono::duration_cast<Ticks>(t.time_since_epoch()).count();
    if (ticks < 0) return 0.0;
    // Splitting keeps the whole seconds exact: 15,000,000 ticks give 1 + 0.5.
    return double(ticks / 10'000'000) + double(ticks % 10'000'000) / 1e7;
}

}  // namespace brimlet
