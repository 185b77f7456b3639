#pragma once
// Starting when the user signs in: one value of the current user's Run key.
#include <optional>
#include <string>

#include "system/install_paths.h"
#include "system/registry.h"

namespace brimlet {

inline constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char kRunValue[] = "Brimlet";

// True when the value reads as text; what it says is not compared.
bool is_start_at_login(Registry& registry);

// On writes the quoted installed executable followed by " --login"; off deletes the value (a
// missing one is fine). Returns the error text of creating the key or writing the value.
std::optional<std::string> set_start_at_login(Registry& registry, const InstallPaths& paths, bool on);

}  // namespace brimlet
