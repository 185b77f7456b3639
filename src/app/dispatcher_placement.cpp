// The moves that wait on other programs: placement, its verify pass and undo. With a placement
// runner attached they run away from the event loop, one application at a time each, and report
// back as events; without one, here and at once.
#include <chrono>
#include <map>

#include "app/dispatcher.h"
#include "engine/apply_passes.h"
#include "engine/apply_undo.h"
#include "engine/glide_generation.h"

namespace brimlet {
namespace {

// Grouped by the process the windows belong to, keeping their order within each.
template <class Item, class Handle>
std::map<std::uint32_t, std::vector<Item>> by_process(Desktop& desktop, const std::vector<Item>& items, Handle handle) {
    std::map<std::uint32_t, std::vector<Item>> groups;
    for (const Item& item : items) groups[desktop.window_process(handle(item))].push_back(item);
    return groups;
}

// The moves of one apply stop before the next window once a newer apply or an undo has begun.
StillCurrent current_apply() {
    return [generation = glide_generation.load()] { return glide_generation.load() == generation; };
}

// Passes posted together arrive within a few milliseconds of one another; a pass of the same
// apply that comes later (after a started application's windows appeared) reads afresh.
constexpr auto kSharedReadingFor = std::chrono::seconds(1);

}  // namespace

const std::vector<Screen>& Dispatcher::pass_screens(const FollowUp& pass) {
    const auto now = desktop_.monotonic_clock();
    if (!pass_screens_ || pass_screens_->kind != pass.kind || pass_screens_->seq != pass.seq ||
        now - pass_screens_->at >= kSharedReadingFor)
        pass_screens_ = ScreenReading{pass.kind, pass.seq, now, desktop_.list_screens()};
    return pass_screens_->screens;
}

void Dispatcher::place(const FollowUp& pass) {
    // A glide of an earlier apply must not move these windows after they are placed.
    glides_.finish_stale();
    if (pass.seq != state_.engine.apply_seq) return;
    const std::uint64_t seq = pass.seq;
    if (const auto* assignments = std::get_if<std::vector<Assignment>>(&pass.payload)) {
        const std::vector<Screen>& screens = pass_screens(pass);
        if (!placements_) {
            run_effects(handle_placed(state_.engine, seq, place_assignments(desktop_, *assignments, screens,
                                                                            [] { return true; })));
            return;
        }
        auto groups = by_process(desktop_, *assignments, [](const Assignment& a) { return a.hwnd; });
        for (auto& [process, group] : groups)
            placements_->run(process, [seq, group = std::move(group), screens, still = current_apply()](Desktop& desktop) {
                return std::optional<AppEvent>(
                    FollowUp{FollowUpKind::Placed, seq, place_assignments(desktop, group, screens, still)});
            });
    } else if (const auto* placed = std::get_if<std::vector<PlacedWindow>>(&pass.payload)) {
        const std::vector<Screen>& screens = pass_screens(pass);
        if (!placements_) {
            verify_placements(desktop_, *placed, screens, [] { return true; });
            return;
        }
        auto groups = by_process(desktop_, *placed, [](const PlacedWindow& p) { return p.assignment.hwnd; });
        for (auto& [process, group] : groups)
            placements_->run(process, [group = std::move(group), screens, still = current_apply()](Desktop& desktop) {
                verify_placements(desktop, group, screens, still);
                return std::optional<AppEvent>();
            });
    }
}

void Dispatcher::undo() {
    // A glide frame in flight would land after undo's moves and leave a window mid-glide.
    if (!state_.engine.undo_snapshot.empty()) glides_.stop();
    std::optional<std::vector<UndoEntry>> snapshot = take_undo_snapshot(state_.engine, desktop_);
    if (!snapshot) return;
    if (!placements_) {
        put_back(desktop_, *snapshot);
    } else {
        // Behind whatever placement of the same application is still running, which stops at
        // its next window now that the generation has moved on.
        auto groups = by_process(desktop_, *snapshot, [](const UndoEntry& e) { return e.hwnd; });
        for (auto& [process, group] : groups)
            placements_->run(process, [group = std::move(group)](Desktop& desktop) {
                put_back(desktop, group);
                return std::optional<AppEvent>();
            });
    }
    confirm_undo();
}

}  // namespace brimlet
