#include "text/unicode_case.h"

#include <windows.h>

namespace brimlet {
namespace {

// LCMapStringEx in the invariant locale: one code unit to one, so "İ", "ẞ" and a final sigma
// lower differently from ICU; used only where icu.dll is missing (before Windows 10 1903).
std::optional<std::u16string> lcmap_lower(std::u16string_view text) {
    if (text.size() > 0x3FFFFFFF) return std::nullopt;
    auto source = reinterpret_cast<const wchar_t*>(text.data());
    int size = static_cast<int>(text.size());
    int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, source, size, nullptr, 0, nullptr, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::u16string lower(static_cast<std::size_t>(length), u'\0');
    length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, source, size, reinterpret_cast<wchar_t*>(lower.data()),
                           length, nullptr, nullptr, 0);
    if (length <= 0) return std::nullopt;
    lower.resize(static_cast<std::size_t>(length));
    return lower;
}

CaseMapping load_case_mapping() {
    CaseMapping mapping{nullptr, lcmap_lower};
    // Only from the system folder, never a DLL of that name planted beside the executable. The
    // module stays loaded for the life of the process.
    if (HMODULE icu = LoadLibraryExW(L"icu.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        mapping.icu = reinterpret_cast<IcuToLower>(reinterpret_cast<void*>(GetProcAddress(icu, "u_strToLower")));
    }
    return mapping;
}

}  // namespace

const CaseMapping& system_case_mapping() {
    static const CaseMapping mapping = load_case_mapping();
    return mapping;
}

}  // namespace brimlet
