#pragma once
// The one pair of UTF-8 <-> UTF-16 conversions used at Win32 calls. Portable, so the rules
// (unpaired surrogates become U+FFFD) are tested natively.
#include <string>
#include <string_view>

namespace brimlet {

std::string utf16_to_utf8(std::u16string_view s);
std::u16string utf8_to_utf16(std::string_view s);

// Cuts a fixed-size UTF-16 buffer at its first NUL.
std::u16string_view until_nul(std::u16string_view s);

#ifdef _WIN32
// wchar_t is UTF-16 on Windows.
inline std::wstring to_wide(std::string_view s) {
    auto u16 = utf8_to_utf16(s);
    return std::wstring(u16.begin(), u16.end());
}
inline std::string from_wide(std::wstring_view s) {
    return utf16_to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(s.data()), s.size()));
}
#endif

}  // namespace brimlet
