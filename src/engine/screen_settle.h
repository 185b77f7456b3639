#pragma once
// What the engine does once the screens have been quiet for a while after a display change or a
// wake: remember which screens are connected and put back their auto-apply layout.
#include "engine/desktop.h"
#include "engine/effect.h"
#include "engine/engine.h"

namespace brimlet {

// Only a change of which screens are connected applies; a new resolution or arrangement just
// shows the screens again (Refresh).
Effects display_settled(Engine& engine, Desktop& desktop);

// After a wake the auto layout is applied even on the same screens. Nothing is shown otherwise,
// unless the screens are not the ones known before: then the page and menu show the new ones.
Effects wake_settled(Engine& engine, Desktop& desktop);

}  // namespace brimlet
