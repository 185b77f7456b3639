/*
 * Checks the conversion between registry data and the program's own values: UTF-8 text and 32-bit
 * numbers. The read tests plant raw bytes with a type in an in-memory registry and read them
 * through an opened key; the write tests go the other way and compare the stored bytes. A failure
 * comes back as a system error code next to an empty or zero value.
 */
#include <gtest/gtest.h>

#include "support/memory_registry.h"
#include "system/registry_values.h"

namespace brimlet {
namespace {

using testing::MemoryRegistry;
using namespace std::literals;

constexpr char kKey[] = "Software\\Test";

// Gives the bytes as the registry stores them, whatever the byte order of the machine: U+00EB
// becomes EB 00. The view carries its own length, so NULs inside the text are kept.
std::string utf16le(std::u16string_view units) {
    std::string bytes;
    for (char16_t u : units) {
        bytes += char(u & 0xFF);
        bytes += char(u >> 8);
    }
    return bytes;
}

// Text ends at the first NUL, whether or not one was stored. Only the multi-string type reads on,
// and its closing NULs leave no line feed at the end.
TEST(RegistryText, ReadsTheThreeStringTypesAndRefusesOthers) {
    struct Case {
        const char* what;
        RegistryData data;
        std::uint32_t error;
        std::string text;
    };
    // The sv suffix matters: without it a literal would be cut at its first NUL and the cases with
    // inner or closing NULs would test nothing. The lone surrogate is built from its number
    // because a literal cannot name one with a universal character escape.
    const Case cases[] = {
        {"REG_SZ with its NUL", {reg::kSz, utf16le(u"Zoë\0"sv)}, reg::kSuccess, "Zoë"},
        {"REG_SZ without a NUL", {reg::kSz, utf16le(u"abc"sv)}, reg::kSuccess, "abc"},
        {"REG_SZ ends at an inner NUL", {reg::kSz, utf16le(u"ab\0cd"sv)}, reg::kSuccess, "ab"},
        {"REG_EXPAND_SZ is not expanded", {reg::kExpandSz, utf16le(u"%TEMP%\\x\0"sv)}, reg::kSuccess, "%TEMP%\\x"},
        {"REG_MULTI_SZ joins with line feeds",
         {reg::kMultiSz, utf16le(u"one\0two\0\0"sv)}, reg::kSuccess, "one\ntwo"},
        {"an odd last byte is dropped", {reg::kSz, utf16le(u"ok"sv) + "x"}, reg::kSuccess, "ok"},
        {"a surrogate pair", {reg::kSz, utf16le(u"\U0001D11E"sv)}, reg::kSuccess, "\xF0\x9D\x84\x9E"},
        {"an unpaired surrogate becomes U+FFFD",
         {reg::kSz, utf16le(std::u16string(1, char16_t(0xD800)) + u"z")}, reg::kSuccess, "\xEF\xBF\xBDz"},
        {"empty data", {reg::kSz, ""}, reg::kSuccess, ""},
        {"REG_DWORD is no text", {reg::kDword, std::string(4, '\0')}, reg::kInvalidData, ""},
        {"REG_BINARY is no text", {reg::kBinary, utf16le(u"abc"sv)}, reg::kInvalidData, ""},
    };
    for (const Case& c : cases) {
        MemoryRegistry registry;
        registry.put(kKey, "V", c.data);
        auto key = registry.open_key(RegistryRoot::CurrentUser, kKey, reg::kRead);
        // Stops the test before the key is dereferenced, since a failed open leaves no key to read
        // from.
        ASSERT_TRUE(key.ok());
        auto text = read_text_value(*key.value, "V");
        EXPECT_EQ(text.error, c.error) << c.what;
        // Compared for refused types as well, where the text has to be empty.
        EXPECT_EQ(text.value, c.text) << c.what;
    }
}

// Both the type and the length have to fit. Four bytes stored as REG_BINARY are refused, and an
// eight-byte REG_QWORD is refused rather than cut down to 32 bits.
TEST(RegistryNumber, ReadsFourBytesInEitherOrderAndRefusesTheRest) {
    struct Case {
        const char* what;
        RegistryData data;
        std::uint32_t error;
        std::uint32_t number;
    };
    // The same four bytes 01 02 03 04 give 0x04030201 in little-endian order and 0x01020304 in
    // big-endian order, so a mixed-up order cannot pass.
    const Case cases[] = {
        {"REG_DWORD little-endian", {reg::kDword, std::string("\x01\x02\x03\x04", 4)}, reg::kSuccess, 0x04030201},
        {"REG_DWORD_BIG_ENDIAN swapped", {reg::kDwordBigEndian, std::string("\x01\x02\x03\x04", 4)},
         reg::kSuccess, 0x01020304},
        {"the largest number", {reg::kDword, std::string(4, '\xFF')}, reg::kSuccess, 0xFFFFFFFF},
        {"three bytes", {reg::kDword, std::string(3, '\x01')}, reg::kInvalidData, 0},
        {"five bytes", {reg::kDword, std::string(5, '\x01')}, reg::kInvalidData, 0},
        {"REG_QWORD", {reg::kQword, std::string(8, '\x01')}, reg::kInvalidData, 0},
        {"REG_SZ \"1\"", {reg::kSz, utf16le(u"1\0"sv)}, reg::kInvalidData, 0},
        {"REG_BINARY of four bytes", {reg::kBinary, std::string(4, '\x01')}, reg::kInvalidData, 0},
    };
    for (const Case& c : cases) {
        MemoryRegistry registry;
        registry.put(kKey, "N", c.data);
        auto key = registry.open_key(RegistryRoot::CurrentUser, kKey, reg::kRead);
        ASSERT_TRUE(key.ok());
        auto number = read_number_value(*key.value, "N");
        EXPECT_EQ(number.error, c.error) << c.what;
        // A refused value reads as 0, which is also a valid number, so only the error tells the
        // two apart.
        EXPECT_EQ(number.value, c.number) << c.what;
    }
}

TEST(RegistryWrite, TextIsUtf16WithItsNulAndNumbersAreLittleEndianDwords) {
    MemoryRegistry registry;
    auto key = registry.create_key(RegistryRoot::CurrentUser, kKey);
    ASSERT_TRUE(key.ok());
    EXPECT_EQ(write_text_value(*key.value, "T", "A\xC3\xA9\xF0\x9D\x84\x9E"), reg::kSuccess);
    EXPECT_EQ(write_number_value(*key.value, "N", 0x01020304), reg::kSuccess);
    // The text is one, one and two UTF-16 units long, since U+1D11E needs a surrogate pair. With
    // the closing NUL that makes five units, or ten bytes.
    EXPECT_EQ(registry.value(kKey, "T"), (RegistryData{reg::kSz, utf16le(u"Aé\U0001D11E\0"sv)}));
    EXPECT_EQ(registry.value(kKey, "N"), (RegistryData{reg::kDword, std::string("\x04\x03\x02\x01", 4)}));
    // An empty text is one NUL, not nothing.
    EXPECT_EQ(write_text_value(*key.value, "E", ""), reg::kSuccess);
    // Two bytes, because one UTF-16 NUL is two bytes wide.
    EXPECT_EQ(registry.value(kKey, "E"), (RegistryData{reg::kSz, std::string(2, '\0')}));
}

TEST(RegistryWrite, InvalidUtf8IsWrittenAsReplacementCharacters) {
    MemoryRegistry registry;
    auto key = registry.create_key(RegistryRoot::CurrentUser, kKey);
    ASSERT_TRUE(key.ok());
    // The literal is split because b is a hex digit and would otherwise become part of the escape.
    // The write goes ahead with U+FFFD in place of the bad byte instead of failing.
    write_text_value(*key.value, "T", "a\xFF" "b");
    EXPECT_EQ(registry.text(kKey, "T"), "a\xEF\xBF\xBD" "b");
}

// A missing value and a missing key give the same code, which differs from the kInvalidData given
// for a value of the wrong type.
TEST(RegistryErrors, MissingValuesAndKeyRightsComeBackAsSystemCodes) {
    MemoryRegistry registry;
    registry.put(kKey, "V", {reg::kDword, std::string(4, '\0')});
    auto reader = registry.open_key(RegistryRoot::CurrentUser, kKey, reg::kRead);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(read_text_value(*reader.value, "Missing").error, reg::kFileNotFound);
    EXPECT_EQ(read_number_value(*reader.value, "Missing").error, reg::kFileNotFound);
    // A key opened for reading cannot be written.
    EXPECT_EQ(write_number_value(*reader.value, "V", 1), reg::kAccessDenied);
    EXPECT_EQ(registry.open_key(RegistryRoot::CurrentUser, "Software\\Absent", reg::kRead).error,
              reg::kFileNotFound);
    // Releasing the key closes its handle. The count is then zero only if the failed open above
    // left no handle behind either.
    reader.value.reset();
    EXPECT_EQ(registry.open_handles(), 0);
}

}  // namespace
}  // namespace brimlet
