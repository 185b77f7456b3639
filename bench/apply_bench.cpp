// Arranging 20 fixture windows with the glide off, as layouts of 1, 4 and 7 executables: the
// whole apply (apply_layout, then its placement passes the way the program runs them: on the
// apply's reading of the screens, each application on a placement worker of its own)
// against the floor, the same placement calls straight on Win32 with nothing of ours around
// them, in the same rounds. Run under the Wine rig by scripts/bench.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/placement_workers.h"
#include "bench_desktop.h"
#include "bench_timing.h"
#include "engine/apply_layout.h"
#include "engine/apply_passes.h"
#include "engine/screen_sets.h"
#include "placement_baseline.h"
#include "win/screens.h"
#include "win/win32_api_impl.h"
#include "win/win32_desktop.h"
#include "win/window_list.h"

namespace brimlet::bench {
namespace {

constexpr int kWindows = 20;  // the layouts compared by executables
constexpr int kRounds = 30;
constexpr int kWarmRounds = 3;

std::string rect_text(const PixelRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h);
}

// Where each window starts every round: stacked on the primary screen.
PixelRect start_rect(int i) { return {40 + i * 20, 40 + i * 15, 420, 300}; }

// Counts the Placed reports the workers post, so the apply can wait for the last window.
class Reports {
public:
    void post(AppEvent) {
        std::lock_guard lock(mutex_);
        ++count_;
        arrived_.notify_all();
    }
    void wait_for(std::size_t n) {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [&] { return count_ >= n; });
        count_ = 0;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::size_t count_ = 0;
};

struct Bench {
    Win32ApiImpl api;
    Win32Desktop desktop{api};
    Engine engine;
    std::vector<Screen> screens;
    std::vector<WindowHandle> windows;  // in layout order
    std::vector<Assignment> assignments;
    Reports reports;
    PlacementWorkers workers{std::make_shared<Win32Desktop>(api), [this](AppEvent e) { reports.post(std::move(e)); }};

    int count = kWindows;

    // A grid five wide over every screen, window i of the layout in cell i.
    bool set_up(std::string& error) {
        screens = list_screens(api);
        std::vector<WindowEntry> listed = list_windows(api);
        Layout layout{setup_key(screens), {}, std::nullopt, 1.0, {}};
        const int per_screen = (count + int(screens.size()) - 1) / int(screens.size());
        const int rows = (per_screen + 4) / 5;
        for (int i = 0; i < count; ++i) {
            std::string title = "Arranged " + std::to_string(i + 1);
            auto it = std::find_if(listed.begin(), listed.end(), [&](const WindowEntry& e) { return e.title == title; });
            if (it == listed.end()) {
                error = "no window " + title;
                return false;
            }
            windows.push_back(it->hwnd);
            const Screen& s = screens[i % screens.size()];
            int cell = i / int(screens.size());
            Unit unit{(cell % 5) * 0.2, double(cell / 5) / rows, 0.2, 1.0 / rows};
            layout.windows.push_back(SavedWindow{"Fixture", it->exe, title, s.uuid, s.name, unit, std::nullopt, std::nullopt});
            assignments.push_back({layout.windows.back(), it->hwnd});
        }
        engine.store.layouts["Bench"] = layout;
        return true;
    }
    void scatter() {
        for (int i = 0; i < count; ++i) {
            PixelRect r = start_rect(i);
            SetWindowPos(reinterpret_cast<HWND>(windows[i]), nullptr, r.x, r.y, r.w, r.h,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        }
    }
    std::size_t placed_count() {
        std::size_t n = 0;
        for (const Assignment& a : assignments)
            n += desktop.visible_bounds(a.hwnd) == placement_target(a.saved, screens).target;
        return n;
    }

    // What the program runs for the apply event with the glide off: the apply, then its
    // placement passes together (one reading of the screens, one worker per application), until
    // the last application reports its windows placed.
    void arrange() {
        Effects effects = apply_layout(engine, desktop, "Bench", "manual");
        // With nothing to glide the passes follow at once, on the screens the apply read.
        auto read = std::exchange(engine.apply_screens, std::nullopt);
        std::vector<Screen> batch_screens = read ? std::move(read->screens) : desktop.list_screens();
        std::size_t runs = 0;
        for (const Effect& e : effects) {
            const auto* g = std::get_if<Glide>(&e);
            if (!g) continue;
            const auto& group = std::get<std::vector<Assignment>>(g->follow_up.payload);
            std::map<std::uint32_t, std::vector<Assignment>> by_process;
            for (const Assignment& a : group) by_process[desktop.window_process(a.hwnd)].push_back(a);
            for (auto& [process, part] : by_process) {
                ++runs;
                workers.run(process, [part = std::move(part), &batch_screens](Desktop& d) {
                    return std::optional<AppEvent>(FollowUp{FollowUpKind::Placed, 0,
                                                            place_assignments(d, part, batch_screens, [] { return true; })});
                });
            }
        }
        reports.wait_for(runs);
    }
};

struct Figures {
    int executables, windows;
    double whole_ms, floor_ms, bare_ms;
};

// One layout of `windows` windows over `executables` applications, one process each.
bool measure(int executables, int windows, Figures& out, std::string& error) {
    std::vector<std::vector<std::string>> specs(executables);
    for (int i = 0; i < windows; ++i)
        specs[i % executables].push_back("title=Arranged " + std::to_string(i + 1) + ";rect=" + rect_text(start_rect(i)));
    std::shared_ptr<void> fixtures = open_fixture_windows(specs, error, executables > 1);
    Bench b;
    b.count = windows;
    if (!fixtures || !b.set_up(error)) return false;
    std::vector<std::pair<WindowHandle, PixelRect>> targets;
    for (const Assignment& a : b.assignments) targets.push_back({a.hwnd, placement_target(a.saved, b.screens).target});

    std::vector<double> whole, floor, bare;
    std::size_t placed_whole = 0, placed_floor = 0;
    for (int round = 0; round < kRounds + kWarmRounds; ++round) {
        const bool warm = round < kWarmRounds;
        b.scatter();
        double us = time_us([&] { b.arrange(); });
        placed_whole += b.placed_count();
        if (!warm) whole.push_back(us);

        b.scatter();
        std::size_t n = 0;
        us = time_us([&] { n = baseline_placement(targets); });
        placed_floor += n;
        if (!warm) floor.push_back(us);

        b.scatter();
        us = time_us([&] { n = floor_set_window_pos(targets); });
        if (!warm && n == targets.size()) bare.push_back(us);
    }
    b.workers.stop(std::chrono::milliseconds(2000));
    const std::size_t expected = std::size_t(windows) * (kRounds + kWarmRounds);
    if (placed_whole != expected || placed_floor != expected) {
        error = "windows not at their targets (" + std::to_string(placed_whole) + " and " + std::to_string(placed_floor) +
                " of " + std::to_string(expected) + ")";
        return false;
    }
    out = {executables, windows, median(whole) / 1000, median(floor) / 1000, bare.empty() ? 0.0 : median(bare) / 1000};
    return true;
}

}  // namespace
}  // namespace brimlet::bench

int main() {
    using namespace brimlet::bench;
    // 20 windows over 1, 4 and 7 executables; then 10 and 40 windows over 4, to see the cost grow
    // with the windows.
    const std::pair<int, int> layouts[] = {{1, kWindows}, {4, kWindows}, {7, kWindows}, {4, 10}, {4, 40}};
    std::vector<Figures> figures;
    for (auto [executables, windows] : layouts) {
        std::string error;
        Figures f{};
        if (!measure(executables, windows, f, error)) {
            std::fprintf(stderr, "apply_bench (%d windows, %d executables): %s\n", windows, executables, error.c_str());
            return 1;
        }
        figures.push_back(f);
    }
    std::printf("arranging fixture windows, glide off; medians of %d rounds each\n", kRounds);
    std::printf("floor: the placement calls straight on Win32 (the screens once, then per window in turn: exists,\n"
                "hung, bounds, maximised, the two monitor lookups, the move, the read-back)\n\n");
    for (const Figures& f : figures)
        std::printf("%2d windows, %d executable%s: whole apply %.2f ms (%.2f a window), floor %.2f ms: ratio %.2f "
                    "(goal: at most 1.2); one bare SetWindowPos per window %.2f ms\n",
                    f.windows, f.executables, f.executables == 1 ? " " : "s", f.whole_ms, f.whole_ms / f.windows,
                    f.floor_ms, f.whole_ms / f.floor_ms, f.bare_ms);
    return 0;
}
