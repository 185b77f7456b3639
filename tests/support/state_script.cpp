#include "support/state_script.h"

#include <rapidjson/document.h>

namespace brimlet::testing {

std::optional<std::string> document_of_state_script(std::string_view script) {
    constexpr std::string_view head = "brimletReceive({type: 'state', state: JSON.parse(";
    constexpr std::string_view tail = ")})";
    if (!script.starts_with(head) || !script.ends_with(tail)) return std::nullopt;
    // The argument is a double-quoted script string; the escapes the program writes (\" \\ \u00XX)
    // mean the same in JSON, so a JSON reader takes its value.
    const std::string_view quoted = script.substr(head.size(), script.size() - head.size() - tail.size());
    rapidjson::Document d;
    d.Parse(quoted.data(), quoted.size());
    if (d.HasParseError() || !d.IsString()) return std::nullopt;
    return std::string(d.GetString(), d.GetStringLength());
}

}  // namespace brimlet::testing
