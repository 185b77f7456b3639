#include "system/install_self.h"

#include "system/webview_loader_file.h"

namespace brimlet {

bool running_installed_copy(const Installation& installation) {
    auto running = installation.processes.own_executable_path();
    return running.ok() && same_windows_path(running.value, installation.paths.installed_exe);
}

std::optional<std::string> install_self(const Installation& installation, const std::string& passed) {
    const InstallPaths& paths = installation.paths;
    Processes& processes = installation.processes;
    // A relative folder would be made inside whatever folder this copy was started in.
    if (!is_absolute_windows_path(paths.install_folder)) {
        return "The folder for programs in your profile is not known, because LOCALAPPDATA is not set.";
    }
    if (std::uint32_t error = installation.files.create_directories(paths.install_folder)) {
        return system_error_text(error);
    }
    stop_other_copies(processes);
    processes.sleep_ms(kSettleAfterStoppingMs);

    auto running = processes.own_executable_path();
    if (!running.ok()) return system_error_text(running.error);
    if (std::uint32_t error = installation.files.copy_file(running.value, paths.installed_exe)) {
        return system_error_text(error);
    }
    // The installed copy cannot show its pages without the loader it carries; whatever lies
    // beside this copy is not looked at.
    if (!installation.webview_loader.empty()) {
        const std::string where = *webview_loader_path(paths, true);  // the folder is absolute (above)
        if (std::uint32_t error = place_webview_loader(installation.files, where, installation.webview_loader)) {
            return system_error_text(error);
        }
    }
    refresh_registrations(installation);
    create_shortcut(installation);

    // If the installed copy cannot be started, this one keeps running rather than leaving the
    // user with nothing.
    if (std::uint32_t error = processes.start({paths.installed_exe, passed, false, false})) {
        return system_error_text(error);
    }
    return std::nullopt;
}

bool install_unless_installed(const Installation& installation, const std::string& passed,
                              const MessageBoxFn& message_box) {
    if (running_installed_copy(installation)) return false;
    auto error = install_self(installation, passed);
    if (!error) return true;
    message_box(kInstallFailed + *error, false);
    return false;
}

}  // namespace brimlet
