// Arranging 20 fixture windows of 4 processes with the glide off: the whole apply (apply_layout,
// then the placement pass it asks for), and the placement pass against the system calls it must
// make. Run under the Wine rig by scripts/bench.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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

constexpr int kWindows = 20;
constexpr int kProcesses = 4;
constexpr int kRounds = 40;

std::string rect_text(int x, int y, int w, int h) {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," + std::to_string(h);
}

// Where each window starts every round: stacked on the primary screen.
PixelRect start_rect(int i) { return {40 + i * 20, 40 + i * 15, 420, 300}; }

struct Bench {
    Win32ApiImpl api;
    Win32Desktop desktop{api};
    Engine engine;
    std::vector<Screen> screens;
    std::vector<WindowHandle> windows;  // in layout order
    std::vector<Assignment> assignments;

    // A 5 x 4 grid over every screen, window i of the layout in cell i.
    bool set_up(std::string& error) {
        screens = list_screens(api);
        std::vector<WindowEntry> listed = list_windows(api);
        std::string exe;
        for (int i = 0; i < kWindows; ++i) {
            std::string title = "Arranged " + std::to_string(i + 1);
            auto it = std::find_if(listed.begin(), listed.end(), [&](const WindowEntry& e) { return e.title == title; });
            if (it == listed.end()) {
                error = "no window " + title;
                return false;
            }
            windows.push_back(it->hwnd);
            exe = it->exe;
        }
        Layout layout{setup_key(screens), {}, std::nullopt, 1.0, {}};
        for (int i = 0; i < kWindows; ++i) {
            const Screen& s = screens[i % screens.size()];
            int cell = i / int(screens.size());
            Unit unit{(cell % 5) * 0.2, (cell / 5) * 0.25, 0.2, 0.25};
            layout.windows.push_back(SavedWindow{"Fixture", exe, "Arranged " + std::to_string(i + 1), s.uuid, s.name,
                                                 unit, std::nullopt, std::nullopt});
            assignments.push_back({layout.windows.back(), windows[i]});
        }
        engine.store.layouts["Bench"] = layout;
        return true;
    }
    void scatter() {
        for (int i = 0; i < kWindows; ++i) {
            PixelRect r = start_rect(i);
            SetWindowPos(reinterpret_cast<HWND>(windows[i]), nullptr, r.x, r.y, r.w, r.h,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        }
    }
    std::size_t placed_count() {
        std::size_t n = 0;
        for (const Assignment& a : assignments)
            n += visible_bounds(a.hwnd) == placement_target(a.saved, screens).target;
        return n;
    }
    PixelRect visible_bounds(WindowHandle hwnd) { return desktop.visible_bounds(hwnd); }

    // What the dispatcher runs for the apply event with the glide off: the apply, then at once
    // each placement pass it asked for. Returns how long the apply itself took.
    double arrange() {
        Effects effects;
        double apply_us = time_us([&] { effects = apply_layout(engine, desktop, "Bench", "manual"); });
        for (const Effect& e : effects)
            if (auto* g = std::get_if<Glide>(&e)) handle_apply_follow_up(engine, desktop, g->follow_up);
        return apply_us;
    }
};

}  // namespace
}  // namespace brimlet::bench

int main() {
    using namespace brimlet;
    using namespace brimlet::bench;
    std::vector<std::vector<std::string>> specs(kProcesses);
    for (int i = 0; i < kWindows; ++i) {
        PixelRect r = start_rect(i);
        specs[i % kProcesses].push_back("title=Arranged " + std::to_string(i + 1) + ";rect=" + rect_text(r.x, r.y, r.w, r.h));
    }
    std::string error;
    std::shared_ptr<void> fixtures = open_fixture_windows(specs, error);
    Bench b;
    if (!fixtures || !b.set_up(error)) {
        std::fprintf(stderr, "apply_bench: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::pair<WindowHandle, PixelRect>> targets;
    for (const Assignment& a : b.assignments) targets.push_back({a.hwnd, placement_target(a.saved, b.screens).target});

    std::vector<double> whole, apply_part, pass, baseline, floor;
    std::size_t placed_whole = 0, placed_pass = 0, placed_baseline = 0;
    for (int round = 0; round < kRounds + 3; ++round) {
        bool warm = round < 3;
        b.scatter();
        double apply_us = 0;
        double us = time_us([&] { apply_us = b.arrange(); });
        placed_whole += b.placed_count();
        if (!warm) {
            whole.push_back(us);
            apply_part.push_back(apply_us);
        }

        b.scatter();
        std::uint64_t seq = b.engine.apply_seq;
        us = time_us([&] { handle_placement_pass(b.engine, b.desktop, seq, b.assignments); });
        placed_pass += b.placed_count();
        if (!warm) pass.push_back(us);

        b.scatter();
        std::size_t n = 0;
        us = time_us([&] { n = baseline_placement(targets); });
        placed_baseline += n;
        if (!warm) baseline.push_back(us);

        b.scatter();
        us = time_us([&] { n = floor_set_window_pos(targets); });
        if (!warm && n == targets.size()) floor.push_back(us);
    }
    const std::size_t expected = std::size_t(kWindows) * (kRounds + 3);
    if (placed_whole != expected || placed_pass != expected) {
        std::fprintf(stderr, "apply_bench: windows not at their targets (%zu and %zu of %zu)\n", placed_whole,
                     placed_pass, expected);
        return 1;
    }
    std::printf("arranging %d fixture windows of %d processes on %zu screens, glide off; medians of %d rounds\n\n",
                kWindows, kProcesses, b.screens.size(), kRounds);
    double w = median(whole);
    std::printf("apply event to the last window placed: %.2f ms, %.3f ms per window (goal: under 20 ms)\n", w / 1000,
                w / 1000 / kWindows);
    std::printf("  of which apply_layout (listing, screens, undo snapshot, pairing): %.2f ms\n",
                median(apply_part) / 1000);
    double p = median(pass), base = median(baseline);
    std::printf("placement pass %.2f ms against the calls it must make %.2f ms: ratio %.2f (goal: at most 1.2)\n",
                p / 1000, base / 1000, p / base);
    std::printf("(the baseline put %zu of %zu windows at their targets' corners)\n", placed_baseline, expected);
    if (!floor.empty())
        std::printf("floor, one SetWindowPos per window and nothing else: %.2f ms\n", median(floor) / 1000);
    return 0;
}
