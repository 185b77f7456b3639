/*
 * Hands the shell a freshly built tray menu; the overload without a key works one out from the
 * desktop first, which a caller already holding the key avoids.
 */
#include "app/dispatcher.h"
#include "app/tray_menu.h"
#include "engine/screen_sets.h"
#include "system/start_at_login.h"

namespace brimlet {

void Dispatcher::rebuild_tray_menu() { rebuild_tray_menu(current_setup_key(desktop_)); }

void Dispatcher::rebuild_tray_menu(const std::string& key) {
    shell_.set_tray_menu(build_tray_menu({state_.engine.store, state_.engine.last_applied, key, is_start_at_login(registry_),
                                          [&](std::string_view text) { return desktop_.unicode_lower(text); }}));
}

}  // namespace brimlet
