/*
 * Compares, lowercases and trims UTF-8 text without consulting the locale. Trimming decodes
 * forwards from the start, then steps backwards from the end with start_before and has
 * decode_utf8_at confirm each step.
 */
#include "engine/text_rules.h"

#include <algorithm>
#include <cstdint>

namespace brimlet {
namespace {

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// The Unicode White_Space property: a short, closed list.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Start of the code point that ends just before `end`.
std::size_t start_before(std::string_view s, std::size_t end) {
    // Needs end above 0. It steps back over at most three continuation bytes, so on malformed text
    // the result may not be a real start.
    std::size_t i = end - 1;
    while (i > 0 && end - i < 4 && (static_cast<std::uint8_t>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

}  // namespace

std::size_t decode_utf8_at(std::string_view s, std::size_t i, char32_t& out) {
    auto b = static_cast<std::uint8_t>(s[i]);
    // The lead byte's high bits give the length; a stray continuation byte gives 0. The caller
    // must keep i inside the text.
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) { out = 0xFFFD; return 1; }
    // The mask keeps the lead byte's payload bits. For E2 80 83 that is 2, which grows to 0x80 and
    // then 0x2003.
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        auto cont = static_cast<std::uint8_t>(s[i + k]);
        if ((cont & 0xC0) != 0x80) { out = 0xFFFD; return 1; }
        c = (c << 6) | (cont & 0x3F);
    }
    out = c;
    return len;
}

bool ascii_iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return lower_ascii(x) == lower_ascii(y); });
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower_ascii(c);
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
        // The decoded length must reach exactly to end. For a space followed by a stray 0x80, the
        // space decodes to length 1 but the span is 2, so trimming stops and both bytes stay.
        if (decode_utf8_at(s, start, c) != end - start || !is_white_space(c)) break;
        end = start;
    }
    return std::string(s.substr(begin, end - begin));
}

}  // namespace brimlet
