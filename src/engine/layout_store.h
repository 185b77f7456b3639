#pragma once
// Loading and saving the layouts file.
#include "engine/desktop.h"
#include "engine/effect.h"
#include "engine/engine.h"
#include "engine/layout_files.h"

namespace brimlet {

// Builds the engine from the file and the screens connected now (`known_setup_key`). Never
// fails: a missing or invalid file gives no layouts.
Engine load_store(LayoutFiles& files, Desktop& desktop);

// Rewrites the whole file and appends Refresh, whatever happened. A failure leaves the old file
// as it was and appends, before the Refresh, one "warn" notice naming the file and the system's
// reason (not again while saves keep failing). True when the file was written.
bool save_store(Engine& engine, LayoutFiles& files, Effects& effects);

}  // namespace brimlet
