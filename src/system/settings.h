#pragma once
// The user's settings and progress marks: values of one key under the current user. Reads fall
// back to their defaults and failed writes are dropped, so settings never stop the program.
#include <cstdint>
#include <string>

#include "system/registry.h"

namespace brimlet {

inline constexpr char kSettingsKey[] = "Software\\Brimlet";

// Yes/no values and their defaults.
inline constexpr char kAutoInstallUpdates[] = "AutoInstallUpdates";  // default yes
inline constexpr char kTourDone[] = "TourDone";                      // default no
inline constexpr char kDemoDone[] = "DemoDone";                      // default no
// A count.
inline constexpr char kArrangeCount[] = "ArrangeCount";

// Any non-zero number is yes; a missing value, another type or size, or a key that cannot be
// opened gives `default_value`.
bool setting_flag(Registry& registry, const std::string& name, bool default_value);
// Writes 0 or 1.
void set_setting_flag(Registry& registry, const std::string& name, bool on);

// A count that cannot be read is 0.
std::uint32_t setting_count(Registry& registry, const std::string& name);
// Stores the count plus one, staying at 4294967295 once it gets there; returns the new count
// (also when it could not be stored).
std::uint32_t increment_setting_count(Registry& registry, const std::string& name);

}  // namespace brimlet
