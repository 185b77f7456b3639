/*
 * Reads the registry at the moment of the call and asks for the opposite; an error text becomes a
 * warning queued before the refresh.
 */
#include "app/login_toggle.h"

#include "system/start_at_login.h"

namespace brimlet {

Effects toggle_start_at_login(Registry& registry, const InstallPaths& paths) {
    Effects effects;
    if (auto error = set_start_at_login(registry, paths, !is_start_at_login(registry))) {
        effects.push_back(Notify{"Couldn't change Start at Login: " + *error, NoticeKind::Warn});
    }
    effects.push_back(Refresh{});
    return effects;
}

}  // namespace brimlet
