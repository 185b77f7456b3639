// A 10-window glide under the Wine rig: how close each frame comes to its schedule, how many
// system calls a frame makes against the least it could (one SetWindowPos per window whose
// rectangle changed), and when the windows really took each rectangle (the fixture notes the
// time of every WM_WINDOWPOSCHANGED). Run by scripts/bench.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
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

long long now_us() {
    LARGE_INTEGER count{}, frequency{};
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<long long>(count.QuadPart * 1'000'000.0 / frequency.QuadPart);
}

// The glide's own clock, noting how late each frame starts against the moment it was due, and
// the due moment of the frame being drawn (on the fixture's clock: the performance counter).
class LatenessClock final : public GlideClock {
public:
    std::unique_ptr<GlideClock> inner = make_glide_clock();
    std::vector<double> lateness_ms;
    long long due_us = now_us();

    Clock::time_point now() override { return inner->now(); }
    void sleep_until(Clock::time_point when) override {
        long long ahead_us = std::chrono::duration_cast<std::chrono::microseconds>(when - inner->now()).count();
        due_us = now_us() + ahead_us;
        inner->sleep_until(when);
        lateness_ms.push_back(std::chrono::duration<double, std::milli>(inner->now() - when).count());
    }
};

// One move the glide asked for: which window, the outer rectangle, when its frame was due and
// when the call was made.
struct Asked {
    WindowHandle hwnd;
    PixelRect outer;
    long long due_us, called_us;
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
    double worst_ms = 0, in_set_window_pos_ms = 0;
    std::vector<std::vector<Asked>> asked(kGlides);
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
        Sleep(100);  // the start positions settle before the glide is timed
        auto plan = plan_glide(plan_moves, {}, false, glide_generation.load(), desktop);
        if (!plan) {
            std::fprintf(stderr, "glide_bench: nothing to glide (client-area animations off?)\n");
            return 1;
        }
        LatenessClock clock;
        api.calls = api.set_window_pos_calls = 0;
        api.set_window_pos_ms = 0;
        api.on_set_window_pos = [&](WindowHandle hwnd, const PixelRect& outer) {
            asked[glide].push_back({hwnd, outer, clock.due_us, now_us()});
        };
        run_glide(*plan, desktop, clock, [](FollowUp) {});
        api.on_set_window_pos = nullptr;
        calls += api.calls;
        moves += api.set_window_pos_calls;
        in_set_window_pos_ms += api.set_window_pos_ms;
        frames += clock.lateness_ms.size() + 1;  // the first frame is drawn at the start
        for (double late : clock.lateness_ms) {
            within_4ms += late <= 4.0;
            worst_ms = std::max(worst_ms, late);
        }
        within_4ms += 1;
    }
    Sleep(500);  // the last moves reach the fixtures

    // When each asked rectangle was taken: the first time the window stood there at or after the
    // call. One the window never stood at (overtaken by a later move) counts as missed.
    std::map<WindowHandle, std::vector<TimedRect>> taken = fixture_positions(fixtures);
    auto taken_at = [&](const Asked& a) -> std::optional<long long> {
        for (const TimedRect& t : taken[a.hwnd])
            if (t.at_us >= a.called_us && t.outer == a.outer) return t.at_us;
        return std::nullopt;
    };
    std::size_t in_frame = 0, in_4ms = 0, missed = 0, total = 0;
    std::vector<double> lags_ms;
    for (const auto& glide : asked)
        for (const Asked& a : glide) {
            ++total;
            auto at = taken_at(a);
            if (!at) {
                ++missed;
                continue;
            }
            double lag = double(*at - a.due_us) / 1000.0;
            lags_ms.push_back(lag);
            in_frame += lag <= 1000.0 / 60;
            in_4ms += lag <= 4.0;
        }
    std::sort(lags_ms.begin(), lags_ms.end());
    auto quantile = [&](double q) { return lags_ms.empty() ? 0.0 : lags_ms[std::size_t(q * double(lags_ms.size() - 1))]; };

    std::printf("%d glides of %d windows on %zu screens (%zu frames)\n\n", kGlides, kWindows, screens.size(), frames);
    std::printf("glide thread awake within 4 ms of each frame's schedule: %.2f %%; worst lateness %.2f ms\n",
                100.0 * double(within_4ms) / double(frames), worst_ms);
    std::printf("system calls per frame %.2f against the floor %.2f (one SetWindowPos per window that moved): "
                "ratio %.2f (goal: at most 1.2)\n",
                double(calls) / double(frames), double(moves) / double(frames), double(calls) / double(moves));
    // An application that cannot take a frame's moves in time has its windows take turns, so a
    // glide may ask fewer moves than one in which every application keeps up.
    std::printf("moves asked %.1f a glide; each SetWindowPos took the glide thread %.3f ms on average\n",
                double(moves) / kGlides, moves ? in_set_window_pos_ms / double(moves) : 0.0);
    if (total == 0 || lags_ms.empty()) {
        std::fprintf(stderr, "glide_bench: the fixtures recorded none of the %zu moves\n", total);
        return 1;
    }
    std::printf("rectangles the windows took within one frame (16.7 ms) of their frame's due time: %.2f %% "
                "(goal: at least 95 %%); within 4 ms: %.2f %%; never taken: %zu of %zu\n",
                100.0 * double(in_frame) / double(total), 100.0 * double(in_4ms) / double(total), missed, total);
    std::printf("lag from due time to taken: median %.2f ms, p95 %.2f ms, worst %.2f ms\n\n", quantile(0.5),
                quantile(0.95), lags_ms.back());

    // The time-line of the last glide: each frame's due time and the lag of every move in it.
    std::printf("time-line of the last glide (frame due at ms: lag of each window's move in ms, - never taken)\n");
    const std::vector<Asked>& last = asked.back();
    for (std::size_t i = 0; i < last.size();) {
        const long long due = last[i].due_us;
        std::string line;
        for (; i < last.size() && last[i].due_us == due; ++i) {
            auto at = taken_at(last[i]);
            char lag[32];
            std::snprintf(lag, sizeof lag, at ? " %+.1f" : " -", at ? double(*at - due) / 1000.0 : 0.0);
            line += lag;
        }
        std::printf("%8.1f:%s\n", double(due - last.front().due_us) / 1000.0, line.c_str());
    }
    return 0;
}
