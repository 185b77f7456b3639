#pragma once
// Installing the running copy into the user's profile and handing over to the installed one.
#include <optional>
#include <string>
#include <vector>

#include "system/registrations.h"

namespace brimlet {

// Whether the running executable is the installed one (compared component by component). A
// running path that cannot be learnt counts as not installed.
bool running_installed_copy(const Installation& installation);

// Creates the install folder, stops the other copies, copies this executable into place,
// registers it, rewrites the shortcut and starts the installed copy with `passed`, the command
// line after the program that makes it read the same start as this one. Returns nothing on
// success (the caller exits), else the system's error text.
std::optional<std::string> install_self(const Installation& installation, const std::string& passed);

inline constexpr std::uint32_t kSettleAfterStoppingMs = 400;

inline constexpr char kInstallFailed[] = "Brimlet couldn\u2019t install itself:\n\n";

// Start-up's check: a copy that is not the installed one installs itself and hands over. True
// when the installed copy has taken over and this process is to exit; after a failure the user
// is told and this copy runs on from where it is.
bool install_unless_installed(const Installation& installation, const std::string& passed,
                              const MessageBoxFn& message_box);

}  // namespace brimlet
