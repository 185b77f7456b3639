#pragma once
// The configuration built into the program (the update feed, the key update files are signed
// with, the version) and the other build settings. Nothing on disk overrides them.
#include <optional>
#include <string>
#include <string_view>

namespace brimlet {

// JSON, one object of string members.
std::string_view builtin_config_text();

// The member's text; nothing when it is missing, not a string or empty. Parses the whole text on
// every call.
std::optional<std::string> config_text(const std::string& key);
std::optional<std::string> config_text_in(std::string_view text, const std::string& key);

// The program's own version, as the build gives it ("1.4").
std::string_view program_version();

// The product's web site.
std::string_view product_web_address();

// The web view runtime's public download page, offered when the runtime is missing.
std::string_view webview2_download_address();

}  // namespace brimlet
