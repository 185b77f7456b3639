#pragma once
// Timing helpers the benchmarks share.
#include <algorithm>
#include <chrono>
#include <vector>

namespace brimlet::bench {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// How long `f` took, in microseconds of the steady clock.
template <class F> double time_us(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

template <class F> double time_ms(F&& f) { return time_us(f) / 1000.0; }

}  // namespace brimlet::bench
