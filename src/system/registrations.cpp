#include "system/registrations.h"

#include <algorithm>
#include <cstdint>

#include "system/config.h"
#include "system/registry_values.h"

namespace brimlet {
namespace {

struct TextValue {
    const char* name;
    std::string text;
};

void write_key(Registry& registry, const std::string& path, const std::vector<TextValue>& texts,
               const std::vector<std::pair<const char*, std::uint32_t>>& numbers = {}) {
    auto key = registry.create_key(RegistryRoot::CurrentUser, path);
    if (!key.ok()) return;
    for (const TextValue& value : texts) write_text_value(*key.value, value.name, value.text);
    for (const auto& [name, number] : numbers) write_number_value(*key.value, name, number);
}

}  // namespace

void refresh_registrations(const Installation& installation) {
    const InstallPaths& paths = installation.paths;
    if (!is_absolute_windows_path(paths.installed_exe)) return;
    Registry& registry = installation.registry;
    const std::string exe = quoted_exe(paths);

    const std::string scheme = kUrlSchemeKey;
    write_key(registry, scheme, {{"", "URL:Brimlet"}, {"URL Protocol", ""}});
    write_key(registry, scheme + "\\DefaultIcon", {{"", exe + ",0"}});
    write_key(registry, scheme + "\\shell\\open\\command", {{"", exe + " \"%1\""}});

    auto size = installation.files.file_size(paths.installed_exe);
    const auto size_kib = static_cast<std::uint32_t>(std::min<std::uint64_t>(size.value_or(0) / 1024, UINT32_MAX));
    write_key(registry, kUninstallKey,
              {{"DisplayName", "Brimlet"},
               {"DisplayVersion", config_text("version").value_or("")},
               {"Publisher", "Brimlet"},
               {"DisplayIcon", exe + ",0"},
               {"InstallLocation", paths.install_folder},
               {"URLInfoAbout", std::string(product_web_address())},
               {"UninstallString", exe + " --uninstall"}},
              {{"NoModify", 1}, {"NoRepair", 1}, {"EstimatedSize", size_kib}});

    if (!installation.files.exists(paths.shortcut)) create_shortcut(installation);
}

void create_shortcut(const Installation& installation) {
    const InstallPaths& paths = installation.paths;
    // A shortcut relative to wherever this process runs would land in a stranger's folder.
    if (!is_absolute_windows_path(paths.shortcut) || !is_absolute_windows_path(paths.installed_exe)) return;
    installation.files.write_shortcut({paths.shortcut, paths.installed_exe, paths.install_folder,
                                       paths.installed_exe, 0, "Brimlet"});
}

void stop_other_copies(Processes& processes) {
    const std::uint32_t self = processes.own_id();
    for (std::uint32_t id : processes.processes_named(kExeName)) {
        // Asked first, so that it takes its tray icon away and finishes what it is writing;
        // ended outright only when it does not quit in time.
        if (id != self && !processes.ask_copy_to_quit(id, kPoliteQuitWaitMs)) processes.end_process(id);
    }
}

}  // namespace brimlet
