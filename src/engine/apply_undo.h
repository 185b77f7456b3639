#pragma once
// Putting the windows of the last arrangement back as they were, and applying it again.
#include <optional>
#include <vector>

#include "engine/desktop.h"
#include "engine/effect.h"
#include "engine/engine.h"

namespace brimlet {

// Restores the undo snapshot directly, without a glide, and stops the work still pending for
// that apply. Returns false, doing nothing, when there is nothing to undo; an arrangement is
// undone once.
bool undo_last_apply(Engine& engine, Desktop& desktop);

// The two halves of it: taking the snapshot (stopping the pending work; nothing when there is
// nothing to undo), and the moves, which touch only the desktop and may run away from the event
// loop.
std::optional<std::vector<UndoEntry>> take_undo_snapshot(Engine& engine, Desktop& desktop);
void put_back(Desktop& desktop, const std::vector<UndoEntry>& snapshot);

// Applies the layout last applied again ("redo"); no effects when it no longer exists.
Effects redo_last_apply(Engine& engine, Desktop& desktop);

}  // namespace brimlet
