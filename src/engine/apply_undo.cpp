/*
 * Reverts the last arrangement or applies its layout again. An undo first takes the snapshot out
 * of the engine, which makes that apply's follow-ups and a running glide stale, and only then
 * moves windows, so that the older work does not compete with it.
 */
#include "engine/apply_undo.h"

#include <utility>

#include "engine/apply_layout.h"
#include "engine/glide_generation.h"

namespace brimlet {

std::optional<std::vector<UndoEntry>> take_undo_snapshot(Engine& engine, Desktop& desktop) {
    if (engine.undo_snapshot.empty()) return std::nullopt;
    ++engine.apply_seq;
    engine.pending_launches.clear();
    engine.pending_result.reset();
    // A running glide checks this number before each window and ends without posting its
    // follow-ups once it differs.
    ++glide_generation;
    engine.last_arranged_at = desktop.monotonic_clock();
    return std::exchange(engine.undo_snapshot, {});
}

void put_back(Desktop& desktop, const std::vector<UndoEntry>& snapshot) {
    for (const UndoEntry& e : snapshot) {
        // A hung application would hold the program until it answers; its windows stay put.
        if (!desktop.is_window(e.hwnd) || desktop.is_hung(e.hwnd)) continue;
        const bool maximized_now = desktop.is_zoomed(e.hwnd);
        // With the tolerance of 2 pixels, x at 102 against a saved 100 counts as unmoved, 103 as
        // moved.
        auto moved = [&] { return !same_placement(desktop.visible_bounds(e.hwnd), e.bounds); };
        if (e.maximized && maximized_now) {
            if (!moved()) continue;
            // Restored before the move, so that maximizing again fills the screen the saved bounds
            // lie on.
            desktop.restore_window(e.hwnd);
            desktop.set_visible_bounds(e.hwnd, e.bounds);
            desktop.maximize_window(e.hwnd);
        } else if (e.maximized) {
            desktop.set_visible_bounds(e.hwnd, e.bounds);
            desktop.maximize_window(e.hwnd);
        } else if (maximized_now) {
            desktop.restore_window(e.hwnd);
            desktop.set_visible_bounds(e.hwnd, e.bounds);
        } else if (moved()) {
            desktop.set_visible_bounds(e.hwnd, e.bounds);
        }
    }
}

bool undo_last_apply(Engine& engine, Desktop& desktop) {
    std::optional<std::vector<UndoEntry>> snapshot = take_undo_snapshot(engine, desktop);
    if (!snapshot) return false;
    put_back(desktop, *snapshot);
    return true;
}

Effects redo_last_apply(Engine& engine, Desktop& desktop) {
    if (!engine.redo_name || !engine.store.layouts.contains(*engine.redo_name)) return {};
    // A copy, so the name survives a change of redo_name during the apply.
    std::string name = *engine.redo_name;
    return apply_layout(engine, desktop, name, "redo");
}

}  // namespace brimlet
