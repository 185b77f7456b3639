/*
 * Carries out the stages of an apply that come after its start. A started application is polled
 * until its windows are there and is then arranged like a running one; after a glide the windows
 * are placed, and after a short delay checked and, if they moved, placed again. Each handler first
 * compares its sequence number with the engine's, so a newer apply silently ends the older chain.
 * The next stage is requested by returning a scheduled follow-up, not by waiting.
 */
#include "engine/apply_passes.h"

#include <chrono>

#include "engine/apply_layout.h"
#include "engine/screen_sets.h"

namespace brimlet {
namespace {

constexpr std::uint64_t kVerifyDelayMs = 500;
constexpr double kAfterFirstWindowS = 3.0;
constexpr double kLaunchCapS = 20.0;

double seconds_between(MonotonicTime from, MonotonicTime to) {
    return std::chrono::duration<double>(to - from).count();
}

// A hung application would hold the caller until it answers; its windows are left alone.
bool can_move(Desktop& desktop, WindowHandle hwnd) { return desktop.is_window(hwnd) && !desktop.is_hung(hwnd); }

// The target is worked out again from the saved window and the given screens, not taken from the
// glide. A window saved without a maximized value is placed as a normal one.
PixelRect place(Desktop& desktop, const Assignment& a, const std::vector<Screen>& screens) {
    PlacementTarget target = placement_target(a.saved, screens);
    return desktop.place_window(a.hwnd, target.target, target.area, a.saved.maximized.value_or(false));
}

}  // namespace

Effects handle_launch_wait(Engine& engine, Desktop& desktop, std::uint64_t seq, const std::string& exe) {
    Effects effects;
    if (seq != engine.apply_seq) return effects;
    std::vector<WindowEntry> live = desktop.windows_of_exe(exe);
    auto pending = engine.pending_launches.find(exe);
    if (pending == engine.pending_launches.end()) return effects;
    PendingLaunch& launch = pending->second;
    const MonotonicTime now = desktop.monotonic_clock();
    // Set once and not reset, so the wait after the first window is not prolonged by windows that
    // follow.
    if (!live.empty() && !launch.first_window_seen) launch.first_window_seen = now;

    // Waiting ends when enough windows exist, 3 s after the first one was seen, or 20 s after the
    // start. With three saved windows, two of them seen from 1 s on, the first poll at or after 4
    // s arranges those two.
    bool over = (launch.first_window_seen && seconds_between(*launch.first_window_seen, now) >= kAfterFirstWindowS) ||
                live.size() >= launch.windows.size() || seconds_between(launch.started, now) >= kLaunchCapS;
    if (!over) {
        effects.push_back(Schedule{FollowUp{FollowUpKind::LaunchWait, seq, exe}, kLaunchPollMs});
        return effects;
    }
    // The windows are moved out first, because erasing the entry also ends the reference to it.
    std::vector<SavedWindow> saved = std::move(launch.windows);
    engine.pending_launches.erase(pending);
    if (!live.empty()) arrange_app(desktop, engine.apply_seq, false, live, saved, desktop.list_screens(), effects);
    // Reached even when no window ever appeared, so an application that shows nothing cannot hold
    // back the report. With two launches left the count drops to 1; the next one to end makes it 0
    // and closes the apply. The test against zero keeps the unsigned count from wrapping.
    if (engine.pending_result) {
        std::uint64_t left = engine.pending_result->launches_left;
        engine.pending_result->launches_left = left > 0 ? left - 1 : 0;
        if (left <= 1) finish_apply(engine, effects);
    }
    return effects;
}

std::vector<PlacedWindow> place_assignments(Desktop& desktop, const std::vector<Assignment>& assignments,
                                            const std::vector<Screen>& screens, const StillCurrent& still_current) {
    std::vector<PlacedWindow> placed;
    for (const Assignment& a : assignments) {
        // Asked before each window, so a pass that is no longer current stops between two windows.
        // A window that cannot be moved is only skipped, and being absent from the result it is
        // not verified later either.
        if (!still_current()) break;
        if (!can_move(desktop, a.hwnd)) continue;
        placed.push_back({a, place(desktop, a, screens)});
    }
    return placed;
}

void verify_placements(Desktop& desktop, const std::vector<PlacedWindow>& placed, const std::vector<Screen>& screens,
                       const StillCurrent& still_current) {
    for (const PlacedWindow& p : placed) {
        if (!still_current()) break;
        if (!can_move(desktop, p.assignment.hwnd)) continue;
        // Compares with the bounds place_window returned, not with the wanted target, so a window
        // that settled at a different size is not placed again for that alone.
        if (!same_placement(desktop.visible_bounds(p.assignment.hwnd), p.bounds)) place(desktop, p.assignment, screens);
    }
}

// Common end of both ways of placing: handle_placement_pass places the windows itself, while a
// Placed follow-up arrives with windows already placed.
Effects handle_placed(Engine& engine, std::uint64_t seq, std::vector<PlacedWindow> placed) {
    Effects effects;
    if (seq != engine.apply_seq) return effects;
    effects.push_back(Schedule{FollowUp{FollowUpKind::VerifyPass, seq, std::move(placed)}, kVerifyDelayMs});
    return effects;
}

Effects handle_placement_pass(Engine& engine, Desktop& desktop, std::uint64_t seq,
                              const std::vector<Assignment>& assignments) {
    if (seq != engine.apply_seq) return {};
    // The sequence number was checked just above, so the pass runs through with a condition that
    // always holds. The screens are listed anew, as they may have changed during the glide.
    return handle_placed(engine, seq,
                         place_assignments(desktop, assignments, desktop.list_screens(), [] { return true; }));
}

// For applications that move their own windows right after being placed; tried once.
Effects handle_verify_pass(Engine& engine, Desktop& desktop, std::uint64_t seq,
                           const std::vector<PlacedWindow>& placed) {
    if (seq != engine.apply_seq) return {};
    // No follow-up is returned, which ends the chain for these windows.
    verify_placements(desktop, placed, desktop.list_screens(), [] { return true; });
    return {};
}

// A payload that does not fit its kind is ignored and gives no effects, as do the two settled
// kinds.
Effects handle_apply_follow_up(Engine& engine, Desktop& desktop, const FollowUp& f) {
    switch (f.kind) {
        case FollowUpKind::LaunchWait:
            if (auto* exe = std::get_if<std::string>(&f.payload)) return handle_launch_wait(engine, desktop, f.seq, *exe);
            break;
        case FollowUpKind::PlacementPass:
            if (auto* a = std::get_if<std::vector<Assignment>>(&f.payload))
                return handle_placement_pass(engine, desktop, f.seq, *a);
            break;
        case FollowUpKind::VerifyPass:
            if (auto* p = std::get_if<std::vector<PlacedWindow>>(&f.payload))
                return handle_verify_pass(engine, desktop, f.seq, *p);
            break;
        case FollowUpKind::Placed:
            if (auto* p = std::get_if<std::vector<PlacedWindow>>(&f.payload)) return handle_placed(engine, f.seq, *p);
            break;
        case FollowUpKind::DisplaySettled:
        case FollowUpKind::WakeSettled:
            break;
    }
    return {};
}

}  // namespace brimlet
