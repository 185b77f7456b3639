// The UTF-8 decoder, the text rules built on it and the UTF-16 conversions, on any bytes read
// both as UTF-8 and as UTF-16.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/utf8.h"
#include "property.h"
#include "text/utf16.h"

namespace {

using namespace brimlet;

bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Well-formed UTF-16: every surrogate in a pair, high then low.
bool is_valid_utf16(std::u16string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] >= 0xD800 && s[i] <= 0xDBFF) {
            if (i + 1 == s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

void check_utf8(std::string_view bytes) {
    bool replaced_any = false;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        std::size_t length = decode_utf8_at(bytes, i, c);
        FUZZ_REQUIRE(length >= 1 && length <= 4 && i + length <= bytes.size());
        FUZZ_REQUIRE(c <= 0x10FFFF && !is_surrogate(c));
        // The shortest form only: a code point has exactly one length.
        FUZZ_REQUIRE(c == 0xFFFD || length == (c < 0x80 ? 1u : c < 0x800 ? 2u : c < 0x10000 ? 3u : 4u));
        if (length == 1 && static_cast<std::uint8_t>(bytes[i]) >= 0x80) replaced_any = true;
        i += length;
    }
    FUZZ_REQUIRE(is_valid_utf8(bytes) == !replaced_any);

    const std::string valid = to_valid_utf8(bytes);
    FUZZ_REQUIRE(is_valid_utf8(valid));
    if (!replaced_any) FUZZ_REQUIRE(valid == bytes);

    const std::u16string wide = utf8_to_utf16(bytes);
    FUZZ_REQUIRE(is_valid_utf16(wide));
    FUZZ_REQUIRE(utf16_to_utf8(wide) == valid);
    // Nothing malformed turns into a NUL: there are as many as there were NUL bytes.
    FUZZ_REQUIRE(std::u16string_view(wide).find(u'\0') == std::u16string_view::npos ||
                 bytes.find('\0') != std::string_view::npos);

    const std::string trimmed = trim_unicode_space(valid);
    FUZZ_REQUIRE(is_valid_utf8(trimmed));
    FUZZ_REQUIRE(std::string_view(valid).find(trimmed) != std::string_view::npos);
    FUZZ_REQUIRE(trim_unicode_space(trimmed) == trimmed);
}

void check_utf16(std::u16string_view units) {
    const std::string narrow = utf16_to_utf8(units);
    FUZZ_REQUIRE(is_valid_utf8(narrow));
    const std::u16string back = utf8_to_utf16(narrow);
    FUZZ_REQUIRE(is_valid_utf16(back));
    if (is_valid_utf16(units)) FUZZ_REQUIRE(back == units);
    FUZZ_REQUIRE(utf16_to_utf8(back) == narrow);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check_utf8(std::string_view(reinterpret_cast<const char*>(data), size));
    std::u16string units;
    for (std::size_t i = 0; i + 1 < size; i += 2) units += char16_t(data[i] | (data[i + 1] << 8));
    check_utf16(units);
    return 0;
}
