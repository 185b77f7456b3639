/*
 * Checks reading and writing of yes/no settings and counters under one registry key, using a
 * MemoryRegistry that can be told to refuse opening or writing. Reads never report an error: a
 * missing, malformed or unreachable value gives the caller's default, or 0 for a counter. Writes
 * that fail are dropped without a sign to the caller. Some tests also check that no key handle
 * stays open.
 */
#include <gtest/gtest.h>

#include "support/memory_registry.h"
#include "system/registry_values.h"
#include "system/settings.h"

namespace brimlet {
namespace {

using testing::MemoryRegistry;

TEST(Settings, AnEmptyRegistryGivesTheDefaults) {
    MemoryRegistry registry;
    EXPECT_TRUE(setting_flag(registry, kAutoInstallUpdates, true));
    EXPECT_FALSE(setting_flag(registry, kTourDone, false));
    EXPECT_FALSE(setting_flag(registry, kDemoDone, false));
    EXPECT_EQ(setting_count(registry, kArrangeCount), 0u);
    EXPECT_EQ(registry.open_handles(), 0);
}

// The defaults are picked so that a wrong reading shows: in the rows that must be rejected, taking
// the stored bytes as a number would give the opposite of the default, and in the accepted rows
// the stored value itself is the opposite.
TEST(Settings, StoredValuesThatAreNoFourByteNumberGiveTheDefault) {
    struct Case {
        const char* what;
        RegistryData data;
        bool default_value;
        bool expected;
    };
    // Data with zero bytes inside is built with an explicit length, since a plain C string would
    // end at the first of them.
    const Case cases[] = {
        {"TourDone as REG_SZ \"1\"", {reg::kSz, text_value_bytes("1")}, false, false},
        {"REG_SZ \"0\" against a yes default", {reg::kSz, text_value_bytes("0")}, true, true},
        {"a two-byte REG_DWORD", {reg::kDword, std::string("\x01\x00", 2)}, false, false},
        {"a REG_QWORD of 1", {reg::kQword, std::string("\x01\0\0\0\0\0\0\0", 8)}, false, false},
        {"REG_DWORD 0", {reg::kDword, number_value_bytes(0)}, true, false},
        {"REG_DWORD 2 is yes", {reg::kDword, number_value_bytes(2)}, false, true},
        {"big-endian 1", {reg::kDwordBigEndian, std::string("\0\0\0\x01", 4)}, false, true},
        {"big-endian 0", {reg::kDwordBigEndian, std::string(4, '\0')}, true, false},
    };
    for (const Case& c : cases) {
        MemoryRegistry registry;
        registry.put(kSettingsKey, kTourDone, c.data);
        EXPECT_EQ(setting_flag(registry, kTourDone, c.default_value), c.expected) << c.what;
    }
}

// With nothing stored, the first toggle starts from the default true and writes 0; the second
// reads that 0 back and writes 1.
TEST(Settings, ToggleTwiceWritesZeroThenOne) {
    MemoryRegistry registry;
    set_setting_flag(registry, kAutoInstallUpdates, !setting_flag(registry, kAutoInstallUpdates, true));
    EXPECT_EQ(registry.value(kSettingsKey, kAutoInstallUpdates), (RegistryData{reg::kDword, number_value_bytes(0)}));
    set_setting_flag(registry, kAutoInstallUpdates, !setting_flag(registry, kAutoInstallUpdates, true));
    EXPECT_EQ(registry.value(kSettingsKey, kAutoInstallUpdates), (RegistryData{reg::kDword, number_value_bytes(1)}));
    EXPECT_EQ(registry.open_handles(), 0);
}

TEST(Settings, AKeyThatCannotBeOpenedGivesDefaultsAndDropsWrites) {
    MemoryRegistry registry;
    // A readable 1 is stored before opening is made to fail, so the false below can only come from
    // the default.
    registry.put(kSettingsKey, kTourDone, {reg::kDword, number_value_bytes(1)});
    registry.fail_opening(kSettingsKey, reg::kAccessDenied);
    EXPECT_FALSE(setting_flag(registry, kTourDone, false));
    set_setting_flag(registry, kDemoDone, true);
    // The count that could not be read is taken as 0, and the caller still gets 0 + 1 although
    // nothing is stored.
    EXPECT_EQ(increment_setting_count(registry, kArrangeCount), 1u);
    EXPECT_FALSE(registry.value(kSettingsKey, kDemoDone));
    EXPECT_FALSE(registry.value(kSettingsKey, kArrangeCount));
}

TEST(Settings, AFailedWriteIsDroppedSilently) {
    MemoryRegistry registry;
    registry.fail_writing(kSettingsKey, reg::kAccessDenied);
    set_setting_flag(registry, kTourDone, true);
    EXPECT_FALSE(setting_flag(registry, kTourDone, false));
}

// The counter stops at 0xFFFFFFFF, where adding one would wrap to 0. A value in another form is
// replaced by the new count as a plain number: big-endian 7 becomes 8, and the text "41" becomes
// 1.
TEST(ArrangeCount, CountsUpFromTheStoredValueAndStaysAtTheTop) {
    struct Case {
        std::optional<RegistryData> stored;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {std::nullopt, 1},
        {RegistryData{reg::kDword, number_value_bytes(41)}, 42},
        {RegistryData{reg::kDwordBigEndian, std::string("\0\0\0\x07", 4)}, 8},
        {RegistryData{reg::kSz, text_value_bytes("41")}, 1},  // unreadable counts as 0
        {RegistryData{reg::kDword, number_value_bytes(0xFFFFFFFE)}, 0xFFFFFFFF},
        {RegistryData{reg::kDword, number_value_bytes(0xFFFFFFFF)}, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        MemoryRegistry registry;
        if (c.stored) registry.put(kSettingsKey, kArrangeCount, *c.stored);
        EXPECT_EQ(increment_setting_count(registry, kArrangeCount), c.expected);
        EXPECT_EQ(registry.dword(kSettingsKey, kArrangeCount), c.expected);
        EXPECT_EQ(setting_count(registry, kArrangeCount), c.expected);
    }
}

}  // namespace
}  // namespace brimlet
