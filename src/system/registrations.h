#pragma once
// The program's registrations with Windows, all under the current user: the "brimlet:" address
// scheme, the entry in the list of installed apps and the Start-menu shortcut.
#include <functional>
#include <string>
#include <string_view>

#include "system/files.h"
#include "system/install_paths.h"
#include "system/processes.h"
#include "system/registry.h"

namespace brimlet {

inline constexpr char kUrlSchemeKey[] = "Software\\Classes\\brimlet";
inline constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brimlet";
inline constexpr char kExeName[] = "Brimlet.exe";

// The ports and paths the install, login and removal flows work with.
struct Installation {
    Registry& registry;
    Files& files;
    Processes& processes;
    InstallPaths paths;
    // The WebView2 loader carried inside this executable; empty in a build without one.
    std::string_view webview_loader = {};
};

// Shows a message box: asks OK/Cancel when `ask`, else informs. True when the user chose OK.
using MessageBoxFn = std::function<bool(const std::string& text, bool ask)>;

// Writes every value of the address scheme and the uninstall entry, and makes the shortcut when
// its file is missing. A write that fails is skipped; the next start tries again. Nothing is
// written while the install folder is no full path: the entries would point nowhere.
void refresh_registrations(const Installation& installation);

// (Re)writes the Start-menu shortcut to the installed executable; failures are ignored.
void create_shortcut(const Installation& installation);

// How long a copy asked to quit has before it is ended outright.
inline constexpr std::uint32_t kPoliteQuitWaitMs = 5000;

// Ends every other running Brimlet.exe that this process may end, never this process: each is
// asked to quit, and ended outright only when it has not after kPoliteQuitWaitMs.
void stop_other_copies(Processes& processes);

}  // namespace brimlet
