#pragma once
// Reads a .lnk file back through the shell's own link object.
#include <optional>
#include <string>

#include "system/files.h"

namespace brimlet::testing {

std::optional<ShellShortcut> read_shortcut(const std::string& path);

}  // namespace brimlet::testing
