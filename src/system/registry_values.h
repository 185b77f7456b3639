#pragma once
// Text and 32-bit numbers over the Registry port: which stored types count, how UTF-16 becomes
// UTF-8, and how a number is laid out.
#include <cstdint>
#include <string>
#include <string_view>

#include "system/registry.h"

namespace brimlet {

// REG_SZ, REG_EXPAND_SZ or REG_MULTI_SZ as UTF-8 (unpaired surrogates become U+FFFD). A string
// ends at its NUL; the strings of a REG_MULTI_SZ are joined with line feeds. Any other type
// fails with ERROR_INVALID_DATA.
SystemResult<std::string> read_text_value(RegistryKey& key, const std::string& name);

// A 4-byte REG_DWORD, or a REG_DWORD_BIG_ENDIAN byte-swapped. Another type or size fails with
// ERROR_INVALID_DATA.
SystemResult<std::uint32_t> read_number_value(RegistryKey& key, const std::string& name);

// REG_SZ: UTF-16 with its terminating NUL.
std::uint32_t write_text_value(RegistryKey& key, const std::string& name, const std::string& text);
std::uint32_t write_number_value(RegistryKey& key, const std::string& name, std::uint32_t number);

// The stored forms, for the registry implementations and their tests.
std::string text_value_bytes(const std::string& text);
std::string number_value_bytes(std::uint32_t number);
// Little-endian UTF-16 units; an odd last byte is dropped.
std::u16string utf16_from_bytes(std::string_view bytes);

}  // namespace brimlet
