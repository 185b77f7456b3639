#include "system/update_version.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

namespace brimlet {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A part of digits only is its number (too large ones count as the largest); anything else is 0.
std::uint64_t part_number(std::string_view part) {
    if (part.empty() || !std::all_of(part.begin(), part.end(), is_digit)) return 0;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error == std::errc::result_out_of_range) return std::numeric_limits<std::uint64_t>::max();
    return value;
}

std::vector<std::uint64_t> parts_of(std::string_view version) {
    std::vector<std::uint64_t> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = version.find('.', start);
        parts.push_back(part_number(version.substr(start, dot == std::string_view::npos ? dot : dot - start)));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

}  // namespace

bool is_newer_version(std::string_view offered, std::string_view current) {
    std::vector<std::uint64_t> a = parts_of(offered), b = parts_of(current);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        std::uint64_t x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

bool is_plain_version(std::string_view version) {
    if (version.empty() || !is_digit(version.front())) return false;
    if (version.find("..") != std::string_view::npos) return false;
    return std::all_of(version.begin(), version.end(), [](char c) {
        return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-';
    });
}

}  // namespace brimlet
