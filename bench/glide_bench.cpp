// A 10-window glide under the Wine rig: how close each frame comes to its schedule, and how many
// system calls a frame makes against the least it could (one SetWindowPos per window whose
// rectangle changed). Run by scripts/bench.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/glide_thread.h"
#include "bench_desktop.h"
#include "counting_api.h"
#include "engine/glide.h"
#include "engine/glide_generation.h"
#include "engine/screen_sets.h"
#include "win/screens.h"
#include "win/win32_desktop.h"
#include "win/window_list.h"

namespace brimlet::bench {
namespace {

constexpr int kWindows = 10;
constexpr int kGlides = 5;

using Clock = std::chrono::steady_clock;

// The glide's own clock, noting how late each frame starts against the moment it was due.
class LatenessClock final : public GlideClock {
public:
    std::unique_ptr<GlideClock> inner = make_glide_clock();
    std::vector<double> lateness_ms;

    Clock::time_point now() override { return inner->now(); }
    void sleep_until(Clock::time_point when) override {
        inner->sleep_until(when);
        lateness_ms.push_back(std::chrono::duration<double, std::milli>(inner->now() - when).count());
    }
};

PixelRect start_rect(int i) { return {60 + i * 25, 60 + i * 20, 400, 300}; }

}  // namespace
}  // namespace brimlet::bench

int main() {
    using namespace brimlet;
    using namespace brimlet::bench;
    std::vector<std::vector<std::string>> specs(2);
    for (int i = 0; i < kWindows; ++i) {
        PixelRect r = start_rect(i);
        specs[i % 2].push_back("title=Gliding " + std::to_string(i + 1) + ";rect=" + std::to_string(r.x) + "," +
                               std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h));
    }
    std::string error;
    std::shared_ptr<void> fixtures = open_fixture_windows(specs, error);
    if (!fixtures) {
        std::fprintf(stderr, "glide_bench: %s\n", error.c_str());
        return 1;
    }
    CountingApi api;
    Win32Desktop desktop(api);
    std::vector<Screen> screens = list_screens(api);
    std::vector<WindowHandle> windows;
    for (const WindowEntry& e : list_windows(api))
        if (e.title.rfind("Gliding ", 0) == 0) windows.push_back(e.hwnd);
    if (windows.size() != kWindows || screens.empty()) {
        std::fprintf(stderr, "glide_bench: %zu windows, %zu screens\n", windows.size(), screens.size());
        return 1;
    }

    std::size_t frames = 0, within_4ms = 0, calls = 0, moves = 0;
    double worst_ms = 0;
    for (int glide = 0; glide < kGlides; ++glide) {
        // A 5 x 2 grid over every screen, from the start rectangles.
        std::vector<GlideMove> plan_moves;
        for (int i = 0; i < kWindows; ++i) {
            PixelRect r = start_rect(i);
            SetWindowPos(reinterpret_cast<HWND>(windows[i]), nullptr, r.x, r.y, r.w, r.h,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
            const Screen& s = screens[i % screens.size()];
            SavedWindow w{"Fixture", "", "", s.uuid, s.name, Unit{(i / 2 % 5) * 0.2, (i % 2) * 0.5, 0.2, 0.5}, {}, {}};
            PlacementTarget t = placement_target(w, screens);
            plan_moves.push_back({desktop.visible_bounds(windows[i]), t.target, t.area, windows[i]});
        }
        auto plan = plan_glide(plan_moves, {}, false, glide_generation.load(), desktop);
        if (!plan) {
            std::fprintf(stderr, "glide_bench: nothing to glide (client-area animations off?)\n");
            return 1;
        }
        LatenessClock clock;
        api.calls = api.set_window_pos_calls = 0;
        run_glide(*plan, desktop, clock, [](FollowUp) {});
        calls += api.calls;
        moves += api.set_window_pos_calls;
        frames += clock.lateness_ms.size() + 1;  // the first frame is drawn at the start
        for (double late : clock.lateness_ms) {
            within_4ms += late <= 4.0;
            worst_ms = std::max(worst_ms, late);
        }
        within_4ms += 1;
    }
    std::printf("%d glides of %d windows on %zu screens (%zu frames)\n\n", kGlides, kWindows, screens.size(), frames);
    std::printf("frames drawn within 4 ms of their schedule: %.2f %% (goal: at least 99 %%); worst lateness %.2f ms\n",
                100.0 * double(within_4ms) / double(frames), worst_ms);
    std::printf("system calls per frame %.2f against the minimum %.2f (one SetWindowPos per window that moved): "
                "ratio %.2f\n",
                double(calls) / double(frames), double(moves) / double(frames), double(calls) / double(moves));
    return 0;
}
