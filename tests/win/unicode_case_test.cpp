// Lower-casing with what this system offers: ICU from icu.dll where Windows ships it, else the
// system's one-to-one case tables (so under Wine, which has no icu.dll).
#include <windows.h>

#include <gtest/gtest.h>

#include "text/unicode_case.h"

namespace brimlet {
namespace {

TEST(WinUnicodeLower, LowersWithTheSystemsIcuOrElseItsOneToOneTables) {
    bool system_has_icu = LoadLibraryExW(L"icu.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32) != nullptr;
    ASSERT_EQ(system_case_mapping().icu != nullptr, system_has_icu);
    ASSERT_NE(system_case_mapping().simple, nullptr);

    struct Case {
        const char* text;
        const char* with_icu;
        const char* with_tables;  // as Wine's tables give them
    };
    const Case cases[] = {
        {"İ", "i\u0307", "İ"},
        {"ẞ", "ß", "ẞ"},
        {"ΟΔΟΣ", "οδος", "οδοσ"},
        {"\\\\?\\DISPLAY#Default_Monitor#0001", "\\\\?\\display#default_monitor#0001",
         "\\\\?\\display#default_monitor#0001"},
        {"ÄÖÜ ДИСПЛЕЙ Ａ", "äöü дисплей ａ", "äöü дисплей ａ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(unicode_lower(c.text), system_has_icu ? c.with_icu : c.with_tables);
    }
}

}  // namespace
}  // namespace brimlet
