/*
 * Copies text one decoded sequence at a time and puts U+FFFD in place of each that fails to decode
 * or that acceptable refuses.
 */
#include "web/utf8_repair.h"

#include "engine/text_rules.h"

namespace brimlet {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// What a sequence of `len` bytes may encode: the shortest form only, no surrogates.
bool acceptable(char32_t c, std::size_t len) {
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c > 0x10FFFF) return false;
    switch (len) {
        case 2: return c >= 0x80;
        case 3: return c >= 0x800;
        case 4: return c >= 0x10000;
        default: return true;
    }
}

}  // namespace

std::string repair_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        std::size_t len = decode_utf8_at(text, i, c);
        // A real U+FFFD in the text is three bytes long, so this value with length 1 on a byte of
        // 0x80 or more means the decoding failed.
        bool whole = !(len == 1 && c == 0xFFFD && static_cast<unsigned char>(text[i]) >= 0x80);
        if (whole && acceptable(c, len)) out.append(text.substr(i, len));
        else out.append(kReplacement);
        i += len;
    }
    return out;
}

}  // namespace brimlet
