#pragma once
// The tray item "login" and the page action "toggleLogin": start at login flipped, a warning
// when that fails, and in every case the page and the menu shown the entry as it now is.
#include "engine/effect.h"
#include "system/install_paths.h"
#include "system/registry.h"

namespace brimlet {

Effects toggle_start_at_login(Registry& registry, const InstallPaths& paths);

}  // namespace brimlet
