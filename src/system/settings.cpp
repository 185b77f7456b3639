#include "system/settings.h"

#include <limits>

#include "system/registry_values.h"

namespace brimlet {
namespace {

// The key is created when missing and closed again as soon as the one read or write is done.
RegistryKeyHandle open_settings(Registry& registry) {
    auto key = registry.create_key(RegistryRoot::CurrentUser, kSettingsKey);
    return key.ok() ? std::move(key.value) : nullptr;
}

}  // namespace

bool setting_flag(Registry& registry, const std::string& name, bool default_value) {
    RegistryKeyHandle key = open_settings(registry);
    if (!key) return default_value;
    auto number = read_number_value(*key, name);
    return number.ok() ? number.value != 0 : default_value;
}

void set_setting_flag(Registry& registry, const std::string& name, bool on) {
    if (RegistryKeyHandle key = open_settings(registry)) write_number_value(*key, name, on ? 1 : 0);
}

std::uint32_t setting_count(Registry& registry, const std::string& name) {
    RegistryKeyHandle key = open_settings(registry);
    if (!key) return 0;
    auto number = read_number_value(*key, name);
    return number.ok() ? number.value : 0;
}

std::uint32_t increment_setting_count(Registry& registry, const std::string& name) {
    std::uint32_t count = setting_count(registry, name);
    if (count < std::numeric_limits<std::uint32_t>::max()) ++count;
    if (RegistryKeyHandle key = open_settings(registry)) write_number_value(*key, name, count);
    return count;
}

}  // namespace brimlet
