#pragma once
#include <cstdint>

namespace brimlet {

// A result, or the system error code that prevented it (never 0 on failure).
template <class T>
struct SystemResult {
    T value{};
    std::uint32_t error = 0;
    bool ok() const { return error == 0; }
};

}  // namespace brimlet
