#include "system/base64.h"

#include <cstdint>

namespace brimlet {
namespace {

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

// libgpg-error's decoder skips what it does not know, so a damaged text would still decode;
// the rules here are short enough to keep strict.
std::optional<std::string> decode_base64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t group = 0; group < text.size(); group += 4) {
        bool last = group + 4 == text.size();
        std::size_t data_chars = last ? 4 - padding : 4;
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            int value = i < data_chars ? sextet(text[group + i]) : 0;
            if (value < 0) return std::nullopt;
            bits = bits << 6 | static_cast<std::uint32_t>(value);
        }
        out.push_back(static_cast<char>(bits >> 16));
        if (data_chars > 2) out.push_back(static_cast<char>(bits >> 8 & 0xFF));
        if (data_chars > 3) out.push_back(static_cast<char>(bits & 0xFF));
        // Bits that belong to no byte must be zero.
        if ((data_chars == 2 && (bits & 0xFFFF) != 0) || (data_chars == 3 && (bits & 0xFF) != 0)) return std::nullopt;
    }
    return out;
}

}  // namespace brimlet
