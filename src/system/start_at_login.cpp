#include "system/start_at_login.h"

#include "system/processes.h"
#include "system/registry_values.h"

namespace brimlet {

bool is_start_at_login(Registry& registry) {
    auto key = registry.open_key(RegistryRoot::CurrentUser, kRunKey, reg::kRead);
    return key.ok() && read_text_value(*key.value, kRunValue).ok();
}

std::optional<std::string> set_start_at_login(Registry& registry, const InstallPaths& paths, bool on) {
    if (!on) {
        auto key = registry.open_key(RegistryRoot::CurrentUser, kRunKey, reg::kSetValue);
        if (key.ok()) key.value->delete_value(kRunValue);
        return std::nullopt;
    }
    // Windows would look for a relative program in whatever folder sign-in starts it from.
    if (!is_absolute_windows_path(paths.installed_exe)) {
        return "The installed copy's location is not known, because LOCALAPPDATA is not set.";
    }
    auto key = registry.create_key(RegistryRoot::CurrentUser, kRunKey);
    if (!key.ok()) return system_error_text(key.error);
    std::uint32_t error = write_text_value(*key.value, kRunValue, quoted_exe(paths) + " --login");
    if (error != reg::kSuccess) return system_error_text(error);
    return std::nullopt;
}

}  // namespace brimlet
