#include "system/uninstall.h"

#include "system/start_at_login.h"

namespace brimlet {

std::string delayed_folder_removal_arguments(const std::string& install_folder) {
    // /v:off: with delayed expansion on (a user setting) "!" in the path would be expanded too.
    return "/v:off /c timeout /t 2 /nobreak >nul & rmdir /s /q \"" + install_folder + "\"";
}

void uninstall(const Installation& installation, const MessageBoxFn& message_box) {
    if (!message_box(kUninstallQuestion, true)) return;
    const InstallPaths& paths = installation.paths;
    Processes& processes = installation.processes;
    stop_other_copies(processes);
    set_start_at_login(installation.registry, paths, false);
    if (is_absolute_windows_path(paths.shortcut)) installation.files.delete_file(paths.shortcut);
    installation.registry.delete_tree(kUrlSchemeKey);
    installation.registry.delete_tree(kUninstallKey);

    std::optional<std::string> refusal = install_folder_removal_refusal(paths);
    const std::string cmd = processes.system_folder() + "\\cmd.exe";
    if (!refusal && !is_absolute_windows_path(cmd)) refusal = "the command interpreter was not found";
    std::string done = kUninstalled;
    if (refusal) done += "\n\nIts folder was left in place because " + *refusal + ": " + paths.install_folder;
    message_box(done, false);
    // Only now: the folder goes two seconds later, and this executable must have exited by then,
    // not still be waiting for the box above to be closed.
    if (!refusal) processes.start({cmd, delayed_folder_removal_arguments(paths.install_folder), true, false});
}

}  // namespace brimlet
