/*
 * Opens groups of fixture windows, rewrites a captured layout so that it puts them elsewhere, and
 * works out where each one starts and should end up. The windows have to be open before the
 * capture, or it would have no record of them to edit. The lists of handles, starts and targets
 * share one index across all groups, which is what putting the windows back relies on.
 */
#include "arranged_desk.h"

#include <windows.h>

#include <algorithm>

#include "arranged_fixture.h"
#include "engine/screen_sets.h"
#include "win/win32_api_impl.h"
#include "win/window_geometry.h"

namespace brimlet::testing {

std::optional<ArrangedDesk> ArrangedDesk::make(const std::vector<std::vector<DeskWindow>>& groups,
                                               const std::string& app_data, const std::string& name) {
    ArrangedDesk desk;
    std::vector<const DeskWindow*> wanted;
    for (const auto& group : groups) {
        std::vector<std::string> specs;
        for (const DeskWindow& w : group) {
            specs.push_back("title=" + w.title + ";rect=" + w.outer_rect + (w.extra.empty() ? "" : ";" + w.extra));
            wanted.push_back(&w);
        }
        auto fixture = FixtureProcess::start(specs);
        if (!fixture) return std::nullopt;
        // Handles are read before the fixture is moved into the desk, because a moved-from fixture
        // holds no process to ask.
        for (const DeskWindow& w : group) desk.windows.push_back(fixture->window(w.title));
        desk.fixtures.push_back(std::move(*fixture));
    }

    std::vector<SavedWindow> saved;
    auto screens = capture_and_edit(app_data, name, [&](Layout& layout) {
        for (const DeskWindow* w : wanted) {
            // Records are gathered in the order of `wanted`, not of the capture, so saved[i]
            // belongs to desk.windows[i]. A title the capture lacks gives up the whole edit.
            auto it = std::find_if(layout.windows.begin(), layout.windows.end(),
                                   [&](const SavedWindow& s) { return s.title == w->title; });
            if (it == layout.windows.end()) return false;
            SavedWindow s = *it;
            s.unit = w->unit;
            if (w->maximized) s.maximized = true;
            saved.push_back(s);
        }
        layout.windows = saved;
        return true;
    });
    if (!screens) return std::nullopt;

    Win32ApiImpl api;
    for (std::size_t i = 0; i < desk.windows.size(); ++i) {
        desk.start.push_back(visible_bounds(api, desk.windows[i]));
        desk.target.push_back(placement_target(saved[i], *screens).target);
    }
    return desk;
}

void ArrangedDesk::move_back() const {
    Win32ApiImpl api;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // Restored first, so that a maximised window ends up normal at its starting bounds.
        if (api.is_zoomed(windows[i])) restore_in_place(api, windows[i]);
        set_visible_bounds(api, windows[i], start[i]);
    }
}

}  // namespace brimlet::testing
