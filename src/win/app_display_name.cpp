#include "win/app_display_name.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "text/utf16.h"
#include "text/utf8.h"
#include "win/window_list.h"

namespace brimlet {
namespace {

// US English, Unicode: what a file without a usable translation table is read as.
constexpr std::uint16_t kDefaultLanguage = 0x0409;
constexpr std::uint16_t kDefaultCodePage = 0x04B0;

std::uint16_t read_u16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::string utf16le_text(const std::vector<std::uint8_t>& bytes) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(static_cast<char16_t>(read_u16(bytes, i)));
    return utf16_to_utf8(until_nul(text));
}

}  // namespace

std::optional<std::string> file_description(Win32Api& api, const std::string& exe) {
    auto info = api.file_version_info(exe);
    if (!info) return std::nullopt;
    std::uint16_t language = kDefaultLanguage;
    std::uint16_t code_page = kDefaultCodePage;
    auto translation = api.query_version_value(*info, "\\VarFileInfo\\Translation");
    if (translation && translation->size() > 3) {
        language = read_u16(*translation, 0);
        code_page = read_u16(*translation, 2);
    }
    char block[64];
    std::snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\FileDescription", language, code_page);
    auto value = api.query_version_value(*info, block);
    if (!value) return std::nullopt;
    std::string description = trim_unicode_space(utf16le_text(*value));
    if (description.empty()) return std::nullopt;
    return description;
}

std::string file_stem(std::string_view path) {
    std::size_t slash = path.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(name);
    return std::string(name.substr(0, dot));
}

std::string DisplayNames::of(const std::string& exe, const std::string& title) {
    if (is_hosted_app(exe) && !title.empty()) return title;
    auto it = by_exe_.find(exe);
    if (it == by_exe_.end()) {
        std::optional<std::string> description = file_description(api_, exe);
        it = by_exe_.emplace(exe, description ? *description : file_stem(exe)).first;
    }
    return it->second.empty() ? title : it->second;
}

}  // namespace brimlet
