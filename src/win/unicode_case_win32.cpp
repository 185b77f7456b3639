/*
 * Lower-cases by way of UTF-16 with two LCMapStringEx calls: the first returns the length needed,
 * the second fills a buffer of that length.
 */
#include "win/unicode_case.h"

#include <windows.h>

#include "win/utf16.h"

namespace brimlet {

std::string unicode_lower(std::string_view utf8) {
    std::wstring text = to_wide(utf8);
    // LCMapStringEx fails on a source length of 0, so empty text returns early.
    if (text.empty()) return {};
    // The invariant locale, so the result does not depend on the user's language.
    int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, text.data(), static_cast<int>(text.size()),
                               nullptr, 0, nullptr, nullptr, 0);
    if (length <= 0) return from_wide(text);
    // The source length is passed explicitly, so the count includes no terminating null.
    std::wstring lower(static_cast<std::size_t>(length), L'\0');
    length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, text.data(), static_cast<int>(text.size()),
                           lower.data(), length, nullptr, nullptr, 0);
    if (length <= 0) return from_wide(text);
    lower.resize(static_cast<std::size_t>(length));
    return from_wide(lower);
}

}  // namespace brimlet
