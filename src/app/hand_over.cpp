/*
 * Converts hand-over text between UTF-8 and UTF-16; decoding cuts the input to 65,534 bytes before
 * converting, so oversized data costs no extra work.
 */
#include "app/hand_over.h"

#include <algorithm>

#include "system/registry_values.h"
#include "text/utf16.h"

namespace brimlet {

std::string decode_hand_over(std::string_view bytes) {
    std::u16string units = utf16_from_bytes(bytes.substr(0, std::min(bytes.size(), 2 * kHandOverMaxUnits)));
    return utf16_to_utf8(until_nul(units));
}

std::u16string encode_hand_over(const std::string& text) {
    std::u16string units = utf8_to_utf16(text);
    units += u'\0';
    return units;
}

}  // namespace brimlet
