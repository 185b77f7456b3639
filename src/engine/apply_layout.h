#pragma once
// Applying a layout: the undo snapshot, pairing saved windows with running ones, starting closed
// applications and asking for the glide. The later stages are the handlers in apply_passes.h.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/desktop.h"
#include "engine/effect.h"
#include "engine/engine.h"

namespace brimlet {

// How often a started application is looked at for its windows.
inline constexpr std::uint64_t kLaunchPollMs = 500;

// `reason` is "manual", "redo", "demo", "wake" or "display change"; only "demo" changes what
// happens (the glide runs even when nothing moves far). All are reported in Arranged.
Effects apply_layout(Engine& engine, Desktop& desktop, const std::string& name, const std::string& reason);

// The auto-apply layout of the screens connected now, if there is one.
Effects apply_auto_layout(Engine& engine, Desktop& desktop, const std::string& reason);
// The same for screens whose setup key the caller has just computed.
Effects apply_auto_layout_for_key(Engine& engine, Desktop& desktop, const std::string& key,
                                  const std::string& reason);

// The layout for the screens connected now, as "manual"; nothing when none belongs to them.
std::optional<Effects> apply_layout_for_screens(Engine& engine, Desktop& desktop);

// Pairs the saved windows of one application with its running windows `live` (by exact title,
// then in order) and appends one Glide for them; returns how many were paired. The windows and
// screens are the ones its caller listed for this stage.
std::size_t arrange_app(Desktop& desktop, std::uint64_t seq, bool demo, const std::vector<WindowEntry>& live,
                        const std::vector<SavedWindow>& saved, const std::vector<Screen>& screens, Effects& effects);

// The closing report of the current apply, once; a report of an older apply is dropped.
void finish_apply(Engine& engine, Effects& effects);

}  // namespace brimlet
