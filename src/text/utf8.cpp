#include "text/utf8.h"

#include <cstdint>
#include <cstring>

namespace brimlet {
namespace {

// The Unicode White_Space property: a short, closed list.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Start of the code point that ends just before `end`.
std::size_t start_before(std::string_view s, std::size_t end) {
    std::size_t i = end - 1;
    while (i > 0 && end - i < 4 && (static_cast<std::uint8_t>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

// A decoded length of 1 for a byte above ASCII means the decoder replaced it.
bool is_replaced_byte(std::string_view s, std::size_t i, std::size_t len) {
    return len == 1 && static_cast<std::uint8_t>(s[i]) >= 0x80;
}

}  // namespace

std::size_t decode_utf8_at(std::string_view s, std::size_t i, char32_t& out) {
    out = 0xFFFD;
    if (i >= s.size()) return 1;
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[i + k]); };
    std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    // The well-formed sequences: the second byte's range excludes overlong forms, surrogates and
    // values above U+10FFFF; later bytes are plain continuation bytes.
    std::size_t len;
    std::uint8_t second_lo = 0x80, second_hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) len = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        if (lead == 0xE0) second_lo = 0xA0;
        if (lead == 0xED) second_hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        if (lead == 0xF0) second_lo = 0x90;
        if (lead == 0xF4) second_hi = 0x8F;
    } else {
        return 1;  // a continuation byte, C0, C1 or F5-FF
    }
    if (s.size() - i < len) return 1;
    if (byte(1) < second_lo || byte(1) > second_hi) return 1;
    char32_t c = lead & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 1;
        c = (c << 6) | (byte(k) & 0x3F);
    }
    out = c;
    return len;
}

bool is_valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        // Runs of ASCII eight bytes at a time: whole files are checked on every load.
        std::uint64_t chunk;
        while (s.size() - i >= sizeof chunk) {
            std::memcpy(&chunk, s.data() + i, sizeof chunk);
            if (chunk & 0x8080808080808080ull) break;
            i += sizeof chunk;
        }
        if (i == s.size()) break;
        char32_t c;
        std::size_t len = decode_utf8_at(s, i, c);
        if (is_replaced_byte(s, i, len)) return false;
        i += len;
    }
    return true;
}

std::string to_valid_utf8(std::string_view s) {
    if (is_valid_utf8(s)) return std::string(s);
    std::string out;
    out.reserve(s.size() + 8);
    for (std::size_t i = 0; i < s.size();) {
        char32_t c;
        std::size_t len = decode_utf8_at(s, i, c);
        if (is_replaced_byte(s, i, len)) out += "\xEF\xBF\xBD";
        else out.append(s.substr(i, len));
        i += len;
    }
    return out;
}

std::string trim_unicode_space(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        char32_t c;
        std::size_t len = decode_utf8_at(s, begin, c);
        if (!is_white_space(c)) break;
        begin += len;
    }
    std::size_t end = s.size();
    while (end > begin) {
        std::size_t start = start_before(s, end);
        char32_t c;
        if (decode_utf8_at(s, start, c) != end - start || !is_white_space(c)) break;
        end = start;
    }
    return std::string(s.substr(begin, end - begin));
}

}  // namespace brimlet
