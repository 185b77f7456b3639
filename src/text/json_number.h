#pragma once
// Numbers in the layouts file: read exactly, written in the shortest form that reads back.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brimlet {

// A JSON number's text as the nearest 64-bit float. Nothing when it is not a number or lies
// beyond the float range; a number too small for it reads as zero of its sign.
std::optional<double> read_json_number(std::string_view text);

// The shortest digits that read back as the same float, laid out as JavaScript writes numbers
// (plain digits from 1e-6 up to below 1e21, the exponent form outside), with ".0" on whole
// numbers in plain form. Not for NaN or infinity, which JSON cannot hold.
struct JsonNumberText {
    char chars[40];
    std::size_t size = 0;
    std::string_view view() const { return {chars, size}; }
};
JsonNumberText json_number_text(double value);

}  // namespace brimlet
