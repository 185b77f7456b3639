#pragma once
// Reads the registry from outside the test process: `reg export` in a process of its own, its
// UTF-16 .reg file given back as UTF-8.
#include <optional>
#include <string>

namespace brimlet::testing {

// "HKEY_CURRENT_USER\\Software\\..." exported with everything below it; nothing when reg fails
// (the key does not exist, say).
std::optional<std::string> reg_export(const std::string& key);

}  // namespace brimlet::testing
