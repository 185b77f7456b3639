#pragma once
// Putting the windows of the last arrangement back as they were, and applying it again.
#include "engine/desktop.h"
#include "engine/effect.h"
#include "engine/engine.h"

namespace brimlet {

// Restores the undo snapshot directly, without a glide, and stops the work still pending for
// that apply. Returns false, doing nothing, when there is nothing to undo; an arrangement is
// undone once.
bool undo_last_apply(Engine& engine, Desktop& desktop);

// Applies the layout last applied again ("redo"); no effects when it no longer exists.
Effects redo_last_apply(Engine& engine, Desktop& desktop);

}  // namespace brimlet
