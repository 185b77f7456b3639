#pragma once
// Loading and saving the layouts file.
#include <optional>
#include <string>

#include "engine/desktop.h"
#include "engine/effect.h"
#include "engine/engine.h"

namespace brimlet {

// "<APPDATA>\Brimlet\layouts.json" (".\Brimlet\layouts.json" without APPDATA); the folder is
// created, ignoring failure.
std::string default_layouts_path(const std::optional<std::string>& app_data);

// Builds the engine from the file and the screens connected now (`known_setup_key`). Never
// fails: a missing or invalid file gives no layouts.
Engine load_store(const std::string& file_path, Desktop& desktop);

// Rewrites the whole file through "layouts.json.tmp" and appends Refresh, whatever happened.
// A failure leaves the old file as it was and appends, before the Refresh, one "warn" notice
// naming the file and the system's reason (not again while saves keep failing). True when the
// file was written.
bool save_store(Engine& engine, Effects& effects);

}  // namespace brimlet
