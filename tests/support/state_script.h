#pragma once
// Reads the state document back out of the main page's state script.
#include <optional>
#include <string>
#include <string_view>

namespace brimlet::testing {

// The document when `script` is a state push of the form the page evaluates, else nothing.
std::optional<std::string> document_of_state_script(std::string_view script);

}  // namespace brimlet::testing
