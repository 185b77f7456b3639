#pragma once
// The layouts file's time stamps: seconds since 1970-01-01 00:00 UTC as a 64-bit float.
#include <chrono>

namespace brimlet {

// Whole seconds plus the fraction at 100-nanosecond resolution; a clock before 1970 gives 0.0.
double seconds_since_1970(std::chrono::system_clock::time_point t);

}  // namespace brimlet
