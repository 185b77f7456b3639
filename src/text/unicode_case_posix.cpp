/*
 * Offers the ICU linked into the program as the case mapping, with no simple fallback.
 */
#include "text/unicode_case.h"

#include <unicode/ustring.h>

namespace brimlet {
namespace {

std::int32_t linked_icu_lower(char16_t* dest, std::int32_t capacity, const char16_t* src, std::int32_t length,
                              const char* locale, int* error) {
    // ICU takes a UErrorCode pointer, so the int goes in and out through a local.
    UErrorCode status = static_cast<UErrorCode>(*error);
    std::int32_t result = u_strToLower(dest, capacity, src, length, locale, &status);
    *error = status;
    return result;
}

}  // namespace

const CaseMapping& system_case_mapping() {
    static const CaseMapping mapping{linked_icu_lower, nullptr};
    return mapping;
}

}  // namespace brimlet
