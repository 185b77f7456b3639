#pragma once
// Full Unicode lower-casing of UTF-8 text with ICU's u_strToLower: linked natively, and on
// Windows the system's own icu.dll (Windows 10 1903 and later). Where that is missing, Windows'
// one-to-one case tables stand in.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brimlet {

// Malformed UTF-8 is read as U+FFFD; a failure of every case mapping leaves the text as it was.
std::string unicode_lower(std::string_view utf8);

// ICU's u_strToLower as its C interface declares it (UErrorCode is an int-sized enum).
using IcuToLower = std::int32_t (*)(char16_t* dest, std::int32_t capacity, const char16_t* src, std::int32_t length,
                                    const char* locale, int* error);
// A lowering that maps each UTF-16 unit to one; nothing when it fails.
using SimpleLower = std::optional<std::u16string> (*)(std::u16string_view text);

struct CaseMapping {
    IcuToLower icu = nullptr;       // nothing when ICU is not there
    SimpleLower simple = nullptr;   // the fallback, if any
};

// ICU's root-locale lowering when it is there and succeeds, else the fallback, else the text.
std::u16string lower_utf16(std::u16string_view text, const CaseMapping& mapping);

// What this build and system offer (unicode_case_posix.cpp, unicode_case_win32.cpp); found once.
const CaseMapping& system_case_mapping();

}  // namespace brimlet
