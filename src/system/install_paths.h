#pragma once
// Where the installed program and its shortcut live, and the rules for comparing and removing
// those paths. Paths are Windows paths in UTF-8.
#include <optional>
#include <string>
#include <vector>

namespace brimlet {

struct InstallPaths {
    std::string install_folder;   // LOCALAPPDATA\Programs\Brimlet
    std::string installed_exe;    // the install folder\Brimlet.exe
    std::string shortcut;         // APPDATA\Microsoft\Windows\Start Menu\Programs\Brimlet.lnk
    // LOCALAPPDATA as it was read; empty when it was not set.
    std::string local_app_data;
};

// An unset (or empty) variable leaves the rest of the path relative.
InstallPaths install_paths(const std::optional<std::string>& local_app_data,
                           const std::optional<std::string>& app_data);
// From this process's environment.
InstallPaths install_paths_from_environment();

// The installed executable between double quotes.
std::string quoted_exe(const InstallPaths& paths);

// "C:\..." or "\\server\share\...": a path that does not depend on the current folder.
bool is_absolute_windows_path(const std::string& path);

// The components of a path, split at either slash, empty ones dropped.
std::vector<std::string> path_components(const std::string& path);

// Component by component, ignoring letter case and which slashes separate them.
bool same_windows_path(const std::string& a, const std::string& b);

// Why the install folder must not be handed to `rmdir /s /q`, or nothing when it may: it must be
// absolute, lie inside the local application data, and hold nothing the command interpreter
// would expand or end a quoted argument at.
std::optional<std::string> install_folder_removal_refusal(const InstallPaths& paths);

}  // namespace brimlet
