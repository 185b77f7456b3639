#pragma once
#include <optional>
#include <string>

namespace brimlet {

// An environment variable as UTF-8; nothing when it is unset or not valid text.
std::optional<std::string> environment_variable(const std::string& name);

}  // namespace brimlet
