/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Malformed input on either side
 * becomes U+FFFD instead of an error; for UTF-8 input that judgement is left to decode_utf8_at.
 */
#include "text/utf16.h"

#include <cstdint>

#include "text/utf8.h"

namespace brimlet {
namespace {

// Does not check its argument: callers must pass no surrogate and nothing above U+10FFFF.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool is_high(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::string utf16_to_utf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char16_t u = s[i];
        if (is_high(u) && i + 1 < s.size() && is_low(s[i + 1])) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            append_utf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00));
            ++i;
        } else if (is_high(u) || is_low(u)) {
            // Consumes just the one unit, so an ordinary character after a lone high surrogate is
            // kept.
            append_utf8(out, 0xFFFD);
        } else {
            append_utf8(out, u);
        }
    }
    return out;
}

std::u16string utf8_to_utf16(std::string_view s) {
    std::u16string out;
    // Enough without regrowth, as no sequence yields more units than it has bytes.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t c;
        std::size_t len = decode_utf8_at(s, i, c);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += len;
    }
    return out;
}

std::u16string_view until_nul(std::u16string_view s) {
    auto nul = s.find(u'\0');
    // The result points into the caller's buffer; one filled to the end without a NUL is kept
    // whole.
    return nul == std::u16string_view::npos ? s : s.substr(0, nul);
}

}  // namespace brimlet
