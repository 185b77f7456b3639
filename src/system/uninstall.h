#pragma once
// Removing the program: its registrations, its shortcut and (after it has exited) its folder.
// The settings and the layouts stay, for a later install to find.
#include <string>

#include "system/registrations.h"

namespace brimlet {

inline constexpr char kUninstallQuestion[] =
    "Remove Brimlet from this PC?\n\nYour saved layouts are kept in case you install it again.";
inline constexpr char kUninstalled[] = "Brimlet has been removed.";

// Asks first; a cancel changes nothing. Every later step is tried whatever happened before it.
void uninstall(const Installation& installation, const MessageBoxFn& message_box);

// The command interpreter's arguments that delete the install folder two seconds from now.
std::string delayed_folder_removal_arguments(const std::string& install_folder);

}  // namespace brimlet
