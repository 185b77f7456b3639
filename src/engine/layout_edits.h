#pragma once
// The small edits behind the main page's actions. Each saves the store once when it changes it.
#include <cstdint>
#include <string>

#include "engine/effect.h"
#include "engine/engine.h"
#include "engine/layout_files.h"

namespace brimlet {

void rename_layout(Engine& engine, LayoutFiles& files, const std::string& name, const std::string& new_name,
                   Effects& effects);
void delete_layout(Engine& engine, LayoutFiles& files, const std::string& name, Effects& effects);
void toggle_auto_apply(Engine& engine, LayoutFiles& files, const std::string& name, Effects& effects);
// No save: the caller saves.
void set_auto_apply(Engine& engine, const std::string& name, bool on);
// `index` counts from 1.
void move_saved_window(Engine& engine, LayoutFiles& files, const std::string& name, std::uint64_t index,
                       const std::string& screen_uuid, const Unit& unit, Effects& effects);
void remove_saved_window(Engine& engine, LayoutFiles& files, const std::string& name, std::uint64_t index,
                         Effects& effects);
void toggle_launch(Engine& engine, LayoutFiles& files, const std::string& name, const std::string& bundle_id,
                   Effects& effects);

}  // namespace brimlet
