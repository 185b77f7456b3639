/*
 * Compares a fresh setup key with the one the engine remembers, stores the new one and passes it
 * to apply_auto_layout_for_key, whose effects are returned to the caller.
 */
#include "engine/screen_settle.h"

#include <algorithm>
#include <utility>

#include "engine/apply_layout.h"
#include "engine/screen_sets.h"

namespace brimlet {

Effects display_settled(Engine& engine, Desktop& desktop) {
    std::string key = current_setup_key(desktop);
    Effects effects;
    if (key != engine.known_setup_key) {
        // Remembered whether or not a layout gets applied, so settling again on the same screens
        // only refreshes.
        engine.known_setup_key = key;
        effects = apply_auto_layout_for_key(engine, desktop, key, "display change");
    }
    effects.push_back(Refresh{});
    return effects;
}

Effects wake_settled(Engine& engine, Desktop& desktop) {
    std::string key = current_setup_key(desktop);
    // Must be worked out before the remembered key is overwritten.
    const bool changed = key != engine.known_setup_key;
    engine.known_setup_key = key;
    Effects effects = apply_auto_layout_for_key(engine, desktop, key, "wake");
    // Applying may already have produced a Refresh; a second one is not added.
    bool refreshes = std::any_of(effects.begin(), effects.end(),
                                 [](const Effect& e) { return std::holds_alternative<Refresh>(e); });
    if (changed && !refreshes) effects.push_back(Refresh{});
    return effects;
}

}  // namespace brimlet
