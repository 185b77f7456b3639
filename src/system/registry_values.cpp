#include "system/registry_values.h"

#include <algorithm>

#include "text/utf16.h"

namespace brimlet {
namespace {

std::string multi_string_text(std::u16string_view units) {
    std::string text;
    bool first = true;
    while (!units.empty()) {
        std::u16string_view one = until_nul(units);
        if (one.empty()) break;  // the empty string ends the list
        if (!first) text += '\n';
        text += utf16_to_utf8(one);
        first = false;
        units.remove_prefix(std::min(units.size(), one.size() + 1));
    }
    return text;
}

}  // namespace

SystemResult<std::string> read_text_value(RegistryKey& key, const std::string& name) {
    auto data = key.query_value(name);
    if (!data.ok()) return {{}, data.error};
    const std::uint32_t type = data.value.type;
    if (type != reg::kSz && type != reg::kExpandSz && type != reg::kMultiSz) {
        return {{}, reg::kInvalidData};
    }
    std::u16string units = utf16_from_bytes(data.value.bytes);
    if (type == reg::kMultiSz) return {multi_string_text(units), reg::kSuccess};
    return {utf16_to_utf8(until_nul(units)), reg::kSuccess};
}

SystemResult<std::uint32_t> read_number_value(RegistryKey& key, const std::string& name) {
    auto data = key.query_value(name);
    if (!data.ok()) return {0, data.error};
    const std::string& b = data.value.bytes;
    if (b.size() != 4) return {0, reg::kInvalidData};
    auto byte = [&](std::size_t i) { return std::uint32_t(std::uint8_t(b[i])); };
    if (data.value.type == reg::kDword) {
        return {byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24, reg::kSuccess};
    }
    if (data.value.type == reg::kDwordBigEndian) {
        return {byte(3) | byte(2) << 8 | byte(1) << 16 | byte(0) << 24, reg::kSuccess};
    }
    return {0, reg::kInvalidData};
}

std::u16string utf16_from_bytes(std::string_view bytes) {
    std::u16string units(bytes.size() / 2, u'\0');  // an odd last byte is no whole unit
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = char16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8));
    }
    return units;
}

std::string text_value_bytes(const std::string& text) {
    std::u16string units = utf8_to_utf16(text);
    units += u'\0';
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t u : units) {
        bytes += char(u & 0xFF);
        bytes += char(u >> 8);
    }
    return bytes;
}

std::string number_value_bytes(std::uint32_t number) {
    return {char(number & 0xFF), char((number >> 8) & 0xFF), char((number >> 16) & 0xFF),
            char(number >> 24)};
}

std::uint32_t write_text_value(RegistryKey& key, const std::string& name, const std::string& text) {
    return key.set_value(name, {reg::kSz, text_value_bytes(text)});
}

std::uint32_t write_number_value(RegistryKey& key, const std::string& name, std::uint32_t number) {
    return key.set_value(name, {reg::kDword, number_value_bytes(number)});
}

}  // namespace brimlet
