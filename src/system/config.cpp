/*
 * Hands out texts fixed at build time. Single values come straight from build macros, while
 * config_text looks its key up in the built-in JSON through config_text_in, which accepts any
 * text.
 */
#include "system/config.h"

#include <rapidjson/document.h>

#include "system/build_settings.h"

namespace brimlet {

std::string_view builtin_config_text() { return BRIMLET_CONFIG_TEXT; }

std::optional<std::string> config_text(const std::string& key) {
    return config_text_in(builtin_config_text(), key);
}

std::optional<std::string> config_text_in(std::string_view text, const std::string& key) {
    rapidjson::Document doc;
    // The iterative parser keeps deep nesting off the call stack, and text in an invalid encoding
    // counts as a parse error.
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text.data(),
                                                                                      text.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    auto member = doc.FindMember(rapidjson::StringRef(key.data(), key.size()));
    if (member == doc.MemberEnd() || !member->value.IsString()) return std::nullopt;
    // Copied out because the document dies on return; the explicit length keeps embedded zero
    // characters.
    std::string value(member->value.GetString(), member->value.GetStringLength());
    if (value.empty()) return std::nullopt;
    return value;
}

std::string_view program_version() { return BRIMLET_VERSION_TEXT; }

std::string_view product_web_address() { return BRIMLET_WEB_ADDRESS_TEXT; }

std::string_view webview2_download_address() { return BRIMLET_WEBVIEW2_DOWNLOAD_ADDRESS_TEXT; }

}  // namespace brimlet
