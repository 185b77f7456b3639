// How much current_windows costs over the system calls it is required to make, with 10, 50 and 200
// fixture windows spread over a few processes; beside it, the floor of enumeration alone. Run
// under the Wine rig by scripts/bench.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench_desktop.h"
#include "bench_timing.h"
#include "win/app_display_name.h"
#include "win/screens.h"
#include "win/win32_api_impl.h"
#include "win/window_list.h"

namespace brimlet::bench {
namespace {

constexpr int kProcesses = 4;

// `count` normal windows, dealt out over the processes, staggered across the primary screen.
std::vector<std::vector<std::string>> window_specs(int count) {
    std::vector<std::vector<std::string>> per_process(kProcesses);
    for (int i = 0; i < count; ++i) {
        int x = 20 + (i % 40) * 30, y = 20 + (i / 40) * 60;
        per_process[i % kProcesses].push_back("title=Bench window " + std::to_string(i + 1) + ";rect=" +
                                              std::to_string(x) + "," + std::to_string(y) + ",400,300");
    }
    return per_process;
}

struct Row {
    int windows = 0;
    std::size_t listed = 0;
    double baseline_us = 0;  // the required calls, straight on Win32
    double current_us = 0;
    double floor_us = 0;     // enumeration alone
    // What current_windows pays once per call whatever the window count, and what one window
    // query costs, to read the figures by.
    double screens_us = 0;
    double description_us = 0;
    double window_rect_us = 0;
};

std::optional<Row> measure(Win32ApiImpl& api, int count) {
    std::string error;
    std::shared_ptr<void> fixtures = open_fixture_windows(window_specs(count), error);
    if (!fixtures) {
        std::fprintf(stderr, "current_windows_bench: %s\n", error.c_str());
        return std::nullopt;
    }
    std::unordered_set<WindowHandle> listed;
    for (const WindowEntry& e : list_windows(api)) listed.insert(e.hwnd);

    // Fewer rounds for more windows keep each size at a few seconds; the loops alternate so that
    // drift in the system affects them alike.
    const int rounds = count <= 10 ? 200 : count <= 50 ? 60 : 20;
    std::vector<double> baseline, current, floor;
    std::size_t sink = 0, baseline_kept = 0, current_kept = 0;
    for (int warm = 0; warm < 3; ++warm) {
        baseline_kept = baseline_current_windows();
        current_kept = current_windows(api).size();
        sink += floor_listing(listed);
    }
    if (current_kept == 0 || baseline_kept < current_kept) return std::nullopt;  // the figures would mean nothing
    for (int round = 0; round < rounds; ++round) {
        baseline.push_back(time_us([&] { sink += baseline_current_windows(); }));
        current.push_back(time_us([&] { sink += current_windows(api).size(); }));
        floor.push_back(time_us([&] { sink += floor_listing(listed); }));
    }
    std::vector<double> screens, description, window_rect;
    const std::string exe = list_windows(api).front().exe;
    for (int round = 0; round < 20; ++round) {
        screens.push_back(time_us([&] { sink += list_screens(api).size(); }));
        description.push_back(time_us([&] { sink += file_description(api, exe).has_value(); }));
        window_rect.push_back(time_us([&] {
            for (WindowHandle hwnd : listed) sink += api.window_rect(hwnd).has_value();
        }) / double(listed.size()));
    }
    if (sink == 0) return std::nullopt;
    return Row{count, listed.size(), median(baseline), median(current), median(floor), median(screens),
               median(description), median(window_rect)};
}

}  // namespace
}  // namespace brimlet::bench

int main() {
    using namespace brimlet::bench;
    brimlet::Win32ApiImpl api;
    std::vector<Row> rows;
    for (int count : {10, 50, 200}) {
        auto row = measure(api, count);
        if (!row) {
            std::fprintf(stderr, "current_windows_bench: could not open %d fixture windows\n", count);
            return 1;
        }
        rows.push_back(*row);
    }
    std::printf("current_windows against the calls it is required to make (screens with their display paths and\n"
                "hashed ids, every filter call in the filter's order, one process query per process, visible\n"
                "bounds, IsZoomed, one version resource per executable), medians over alternating runs,\n"
                "%d fixture processes; goal: ratio at most 1.10\n\n", kProcesses);
    std::printf("%8s %7s %13s %13s %6s %16s %16s\n", "windows", "listed", "baseline us", "current us", "ratio",
                "baseline us/win", "current us/win");
    for (const Row& r : rows) {
        double n = double(r.listed);
        std::printf("%8d %7zu %13.1f %13.1f %6.2f %16.2f %16.2f\n", r.windows, r.listed, r.baseline_us, r.current_us,
                    r.current_us / r.baseline_us, r.baseline_us / n, r.current_us / n);
    }
    std::printf("\nfloor, not a baseline: enumeration alone (title, rectangle and process of the windows known to be\n"
                "listed), far less than a listing must ask\n\n");
    std::printf("%8s %13s %13s %14s\n", "windows", "floor us", "current us", "current/floor");
    for (const Row& r : rows)
        std::printf("%8d %13.1f %13.1f %14.2f\n", r.windows, r.floor_us, r.current_us, r.current_us / r.floor_us);
    // Linear growth shows as one cost per added window, the same between every pair of sizes.
    std::printf("\ncost of each added window (us):  %-12s %-12s %s\n", "baseline", "current", "ratio");
    for (std::size_t i = 1; i < rows.size(); ++i) {
        double added = double(rows[i].listed) - double(rows[i - 1].listed);
        double base = (rows[i].baseline_us - rows[i - 1].baseline_us) / added;
        double cur = (rows[i].current_us - rows[i - 1].current_us) / added;
        std::printf("  from %3zu to %3zu windows       %-12.1f %-12.1f %.2f\n", rows[i - 1].listed, rows[i].listed,
                    base, cur, cur / base);
    }
    const Row& last = rows.back();
    std::printf("\nonce per call: list_screens %.0f us, one version resource %.0f us; one GetWindowRect %.1f us\n",
                last.screens_us, last.description_us, last.window_rect_us);
    return 0;
}
