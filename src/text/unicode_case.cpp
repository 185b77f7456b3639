#include "text/unicode_case.h"

#include <limits>

#include "text/utf16.h"

namespace brimlet {
namespace {

constexpr int kIcuBufferOverflow = 15;  // U_BUFFER_OVERFLOW_ERROR; errors are above 0, warnings below

// "" is ICU's root locale, the same mapping whatever language the machine is set to (a null
// locale would be the user's, which lowers "I" to a dotless i in Turkish).
std::optional<std::u16string> icu_lower(IcuToLower to_lower, std::u16string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 4)) return std::nullopt;
    auto length = static_cast<std::int32_t>(text.size());
    // Lowering rarely grows text ("İ" becomes two code units); the first call says by how much.
    std::u16string out(text.size() + 8, u'\0');
    int error = 0;
    std::int32_t needed = to_lower(out.data(), static_cast<std::int32_t>(out.size()), text.data(), length, "", &error);
    if (error == kIcuBufferOverflow && needed > 0) {
        out.assign(static_cast<std::size_t>(needed), u'\0');
        error = 0;
        needed = to_lower(out.data(), needed, text.data(), length, "", &error);
    }
    if (error > 0 || needed < 0 || static_cast<std::size_t>(needed) > out.size()) return std::nullopt;
    out.resize(static_cast<std::size_t>(needed));
    return out;
}

}  // namespace

std::u16string lower_utf16(std::u16string_view text, const CaseMapping& mapping) {
    if (text.empty()) return {};
    if (mapping.icu) {
        if (auto lower = icu_lower(mapping.icu, text)) return *lower;
    }
    if (mapping.simple) {
        if (auto lower = mapping.simple(text)) return *lower;
    }
    return std::u16string(text);
}

std::string unicode_lower(std::string_view utf8) {
    return utf16_to_utf8(lower_utf16(utf8_to_utf16(utf8), system_case_mapping()));
}

}  // namespace brimlet
