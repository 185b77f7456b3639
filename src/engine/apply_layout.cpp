/*
 * Turns a saved layout into effects for the caller to carry out. The layout's windows are grouped
 * by application; running applications are paired with their live windows and given a glide,
 * closed ones are started and polled for later. A new sequence number marks each apply, and the
 * follow-ups carry it so that those of an older apply can be recognised and dropped. The engine's
 * snapshot, pending launches and pending result are the state shared with the later stages.
 */
#include "engine/apply_layout.h"

#include <algorithm>
#include <utility>

#include "engine/glide_generation.h"
#include "engine/screen_sets.h"
#include "text/ascii_case.h"

namespace brimlet {
namespace {

// One application of a layout: its windows in layout order; the first stands for it.
struct AppGroup {
    std::string key;  // bundleID, fully lower-cased
    std::vector<SavedWindow> windows;
    const SavedWindow& first() const { return windows.front(); }
};

// Grouped by lower-cased bundleID, in order of first appearance.
std::vector<AppGroup> group_by_app(const std::vector<SavedWindow>& windows, Desktop& desktop) {
    // A linear search keeps the groups in layout order, which is also the order in which
    // applications are arranged, started and reported. Each group is created with its first
    // window, so first() has something to return.
    std::vector<AppGroup> groups;
    for (const SavedWindow& w : windows) {
        std::string key = desktop.unicode_lower(w.bundleID);
        auto it = std::find_if(groups.begin(), groups.end(), [&](const AppGroup& g) { return g.key == key; });
        if (it == groups.end()) groups.push_back({std::move(key), {w}});
        else it->windows.push_back(w);
    }
    return groups;
}

// The entries of one executable, as the system's file names compare, in listing order.
std::vector<WindowEntry> entries_of_exe(const std::vector<WindowEntry>& all, const std::string& exe) {
    std::vector<WindowEntry> out;
    for (const WindowEntry& e : all)
        if (ascii_iequals(e.exe, exe)) out.push_back(e);
    return out;
}

std::string joined(const std::vector<std::string>& names, const std::string& separator) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : separator) + n;
    return out;
}

// Saved windows paired with live ones: first by exact title, then the rest in order.
std::vector<Assignment> pair_windows(const std::vector<SavedWindow>& saved, const std::vector<WindowEntry>& live) {
    // Each live window is given away at most once: two saved windows with the same title take two
    // different live ones. Saved titles A, B and C against live B, X and A pair A with the third
    // and B with the first; C then gets X in the second pass.
    std::vector<bool> taken(live.size(), false);
    std::vector<std::optional<std::size_t>> partner(saved.size());
    for (std::size_t s = 0; s < saved.size(); ++s) {
        // An empty title identifies nothing, so such a window waits for the pairing by order.
        if (saved[s].title.empty()) continue;
        for (std::size_t l = 0; l < live.size(); ++l) {
            if (!taken[l] && live[l].title == saved[s].title) {
                taken[l] = true;
                partner[s] = l;
                break;
            }
        }
    }
    // This index only moves forward, which is enough because a taken window is never released.
    // When the live windows run out, the remaining saved ones stay without a partner.
    std::size_t next = 0;
    for (std::size_t s = 0; s < saved.size(); ++s) {
        if (partner[s]) continue;
        while (next < live.size() && taken[next]) ++next;
        if (next == live.size()) break;
        taken[next] = true;
        partner[s] = next;
    }
    std::vector<Assignment> out;
    for (std::size_t s = 0; s < saved.size(); ++s)
        if (partner[s]) out.push_back({saved[s], live[*partner[s]].hwnd});
    return out;
}

}  // namespace

std::size_t arrange_app(Desktop& desktop, std::uint64_t seq, bool demo, const std::vector<WindowEntry>& live,
                        const std::vector<SavedWindow>& saved, const std::vector<Screen>& screens, Effects& effects) {
    std::vector<Assignment> assignments = pair_windows(saved, live);
    // Windows to be maximised, and maximised ones that must become normal, do not glide: the
    // placement pass handles them.
    std::vector<GlideMove> moves;
    // Skipped windows remain in the assignments, so the placement pass still reaches them although
    // they have no move.
    for (const Assignment& a : assignments) {
        if (a.saved.maximized.value_or(false) || desktop.is_zoomed(a.hwnd)) continue;
        PlacementTarget target = placement_target(a.saved, screens);
        moves.push_back({desktop.visible_bounds(a.hwnd), target.target, target.area, a.hwnd});
    }
    // Read before the assignments are moved into the follow-up on the next line, which leaves the
    // vector without its contents.
    std::size_t count = assignments.size();
    // Added even when there are no moves, because the glide carries the follow-up that does the
    // actual placing.
    effects.push_back(Glide{FollowUp{FollowUpKind::PlacementPass, seq, std::move(assignments)}, std::move(moves), demo});
    return count;
}

Effects apply_layout(Engine& engine, Desktop& desktop, const std::string& name, const std::string& reason) {
    Effects effects;
    auto found = engine.store.layouts.find(name);
    // An unknown name returns before the sequence number changes, so an apply still in progress is
    // not disturbed.
    if (found == engine.store.layouts.end()) {
        effects.push_back(Notify{"No layout named \u201C" + name + "\u201D", NoticeKind::Warn});
        return effects;
    }
    const Layout layout = found->second;  // a copy: nothing below may change what is applied
    // From here on, follow-ups of the previous apply no longer match and their handlers return
    // without effect. Its pending launches are dropped with it.
    const std::uint64_t seq = ++engine.apply_seq;
    engine.pending_launches.clear();
    ++glide_generation;
    engine.last_applied = name;
    engine.redo_name = name;
    const MonotonicTime now = desktop.monotonic_clock();
    engine.last_arranged_at = now;
    effects.push_back(Refresh{});

    // The desktop is listed once for this stage and split by application: the snapshot, whether
    // it runs and the pairing all see the same list.
    std::vector<AppGroup> groups = group_by_app(layout.windows, desktop);
    std::vector<std::vector<WindowEntry>> live(groups.size());
    // The snapshot must be taken before anything is started or glided. It holds all listed windows
    // of the layout's applications, including surplus ones that no saved window is paired with.
    engine.undo_snapshot.clear();
    const std::vector<WindowEntry> listed = desktop.list_windows();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        live[g] = entries_of_exe(listed, groups[g].first().bundleID);
        for (const WindowEntry& w : live[g])
            engine.undo_snapshot.push_back({desktop.visible_bounds(w.hwnd), w.hwnd, desktop.is_zoomed(w.hwnd)});
    }

    engine.demo = reason == "demo";
    std::vector<std::string> handled, failed;
    std::size_t total = 0;
    std::uint64_t launches = 0;
    // Stays empty when no application is arranged in this stage; apply_screens is then left empty
    // too.
    std::optional<std::vector<Screen>> screens;  // listed once, when the first app is arranged
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const SavedWindow& app = groups[g].first();
        const std::string& exe = app.bundleID;
        if (!live[g].empty()) {
            if (!screens) screens = desktop.list_screens();
            std::size_t n = arrange_app(desktop, seq, engine.demo, live[g], groups[g].windows, *screens, effects);
            if (n > 0) {
                handled.push_back(exe);
                // Counts pairs, not saved windows: three saved and two running add 2. A closed
                // application that starts adds all its saved windows, since none can be paired
                // yet.
                total += n;
            }
        } else if (!opens_if_closed(app)) {
            // The three checks run in this order and stop at the first that fails, so a launch is
            // attempted only for an existing file that is not a hosted app.
            continue;  // neither started nor reported
        } else if (!desktop.file_exists(exe) || desktop.is_hosted_app(exe) || !desktop.launch_app(exe)) {
            failed.push_back(app.app);
        } else {
            handled.push_back(exe);
            total += groups[g].windows.size();
            ++launches;
            // The key is the path exactly as the layout has it; the follow-up carries the same
            // string, so handle_launch_wait finds this entry again.
            engine.pending_launches[exe] = PendingLaunch{groups[g].windows, now, std::nullopt};
            effects.push_back(Schedule{FollowUp{FollowUpKind::LaunchWait, seq, exe}, kLaunchPollMs});
        }
    }
    engine.demo = false;
    engine.apply_screens.reset();
    if (screens) engine.apply_screens = Engine::ScreensRead{now, std::move(*screens)};

    if (!handled.empty()) {
        effects.push_back(Arranged{name, handled, reason, total});
        // Must be set before finish_apply, which takes its report from here. With launches
        // outstanding, the report waits until handle_launch_wait has counted them down.
        engine.pending_result = PendingResult{name, failed, seq, launches};
        if (launches == 0) finish_apply(engine, effects);
        return effects;
    }
    engine.undo_snapshot.clear();  // nothing moved: undo has nothing to do
    if (!failed.empty()) {
        effects.push_back(Notify{"Couldn't open " + joined(failed, ", "), NoticeKind::Warn});
    } else {
        effects.push_back(Notify{"None of the apps in " + name +
                                     " are open\nTurn on \u201COpen if closed\u201D to have them opened",
                                 NoticeKind::Warn});
    }
    return effects;
}

Effects apply_auto_layout_for_key(Engine& engine, Desktop& desktop, const std::string& key,
                                  const std::string& reason) {
    auto name = auto_layout_for_key(engine.store, key);
    if (!name) return {};
    return apply_layout(engine, desktop, *name, reason);
}

Effects apply_auto_layout(Engine& engine, Desktop& desktop, const std::string& reason) {
    return apply_auto_layout_for_key(engine, desktop, current_setup_key(desktop), reason);
}

// An empty optional tells the caller that no layout belongs to these screens, which an empty list
// of effects would not make clear.
std::optional<Effects> apply_layout_for_screens(Engine& engine, Desktop& desktop) {
    auto name = layout_for_screens(engine.store, current_setup_key(desktop));
    if (!name) return std::nullopt;
    return apply_layout(engine, desktop, *name, "manual");
}

void finish_apply(Engine& engine, Effects& effects) {
    // Taking the result out is what makes the report come once: a second call finds nothing. An
    // outdated result is emptied in the same way, but not reported.
    std::optional<PendingResult> result = std::exchange(engine.pending_result, std::nullopt);
    if (result && result->seq == engine.apply_seq)
        effects.push_back(ArrangedAfterLaunch{result->layout_name, result->failed_apps});
}

}  // namespace brimlet
