/*
 * Records where a window goes while a test runs, and prepares a layouts file that sends a fixture
 * window somewhere new. A sampling thread and the test's own thread share the sample list and the
 * stop flag under one mutex. The layout side captures the live desktop into an engine of its own,
 * lets a callback edit the result and writes it out, then derives the expected target from the
 * edited record.
 */
#include "arranged_fixture.h"

#include <windows.h>

#include "engine/capture_layout.h"
#include "engine/layout_store.h"
#include "engine/screen_sets.h"
#include "system/disk_layout_files.h"
#include "win/win32_api_impl.h"
#include "win/win32_desktop.h"
#include "win/window_geometry.h"

namespace brimlet::testing {

using Clock = std::chrono::steady_clock;

WindowWatch::WindowWatch(WindowHandle window) : window_(window) {
    thread_ = std::thread([this] {
        Win32ApiImpl api;
        for (;;) {
            PixelRect bounds = visible_bounds(api, window_);
            {
                std::lock_guard lock(mutex_);
                if (stop_) return;
                // Only changes are stored, so a window that stands still adds nothing after its
                // first sample.
                if (samples_.empty() || !(samples_.back().bounds == bounds)) samples_.push_back({Clock::now(), bounds});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

WindowWatch::~WindowWatch() {
    {
        // The lock must be released before the join: the thread needs it to see the flag, and
        // would otherwise never finish.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    thread_.join();
}

PixelRect WindowWatch::now() const {
    Win32ApiImpl api;
    return visible_bounds(api, window_);
}

// Scans the recorded changes, oldest first. With A recorded at 0 ms and B at 20 ms, asking from A
// since 10 ms gives 20 ms. A window already away from `from` at `since` counts only once a later
// change is recorded.
std::optional<Clock::time_point> WindowWatch::first_move_after(Clock::time_point since, const PixelRect& from,
                                                                std::chrono::milliseconds limit) const {
    auto deadline = Clock::now() + limit;
    for (;;) {
        {
            // Held for the scan alone, so the sampling thread can add entries while this one
            // sleeps.
            std::lock_guard lock(mutex_);
            for (const Sample& s : samples_)
                if (s.at >= since && !(s.bounds == from)) return s.at;
        }
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Reads the window directly instead of the samples, and looks before checking the deadline, so a
// zero limit still gets one look.
bool WindowWatch::reaches(const PixelRect& where, std::chrono::milliseconds limit) const {
    auto deadline = Clock::now() + limit;
    while (!same_placement(now(), where)) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::optional<std::vector<Screen>> capture_and_edit(const std::string& app_data, const std::string& name,
                                                    const std::function<bool(Layout&)>& edit) {
    Win32ApiImpl api;
    Win32Desktop desktop(api);
    DiskLayoutFiles files(default_layouts_path(app_data));
    Engine engine;
    capture_layout(engine, desktop, files, name, true);
    auto layout = engine.store.layouts.find(name);
    // A missing layout or a refused edit returns before the store is saved with the edit.
    if (layout == engine.store.layouts.end() || !edit(layout->second)) return std::nullopt;
    Effects ignored;
    save_store(engine, files, ignored);
    return desktop.list_screens();
}

std::optional<ArrangedFixture> ArrangedFixture::make(const std::string& title, const std::string& outer_rect,
                                                     Unit unit, bool auto_apply, const std::string& app_data,
                                                     const std::string& name) {
    auto fixture = FixtureProcess::start({"title=" + title + ";rect=" + outer_rect});
    if (!fixture) return std::nullopt;
    WindowHandle window = fixture->window(title);
    if (!window) return std::nullopt;

    SavedWindow saved;
    auto screens = capture_and_edit(app_data, name, [&](Layout& layout) {
        for (SavedWindow& w : layout.windows)
            if (w.title == title) {
                w.unit = unit;
                // Copied after the new unit is set, so the target below is computed from the
                // edited position, not the captured one.
                saved = w;
                if (auto_apply) layout.autoApply = true;
                return true;
            }
        return false;
    });
    if (!screens) return std::nullopt;

    Win32ApiImpl api;
    ArrangedFixture out{std::move(*fixture)};
    out.window = window;
    out.start = visible_bounds(api, window);
    out.target = placement_target(saved, *screens).target;
    return out;
}

void ArrangedFixture::move_back() const {
    Win32ApiImpl api;
    set_visible_bounds(api, window, start);
}

}  // namespace brimlet::testing
