/*
 * Wraps the Win32 fixture launcher so that tests see plain handles and x, y, width, height
 * rectangles. The wrapper owns the launched process through a unique pointer, and its queries go
 * straight to that process, so a moved-from wrapper may only be assigned to or destroyed.
 */
#include "fixture_process.h"

#include <cstdio>

#include "fixture_process_win32.h"

namespace brimlet::testing {

std::optional<FixtureProcess> FixtureProcess::start(const std::vector<std::string>& window_specs,
                                                    const std::string& exe) {
    std::string error;
    auto process = start_window_fixture(window_specs, error, exe);
    if (!process) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return std::nullopt;
    }
    return FixtureProcess(std::move(process));
}

FixtureProcess::FixtureProcess(std::unique_ptr<::FixtureProcess> process) : process_(std::move(process)) {}
// Defaulted here, not in the header, because destroying the pointer needs the complete launcher
// class, which the header only declares.
FixtureProcess::FixtureProcess(FixtureProcess&&) noexcept = default;
FixtureProcess& FixtureProcess::operator=(FixtureProcess&&) noexcept = default;
FixtureProcess::~FixtureProcess() = default;

WindowHandle FixtureProcess::window(const std::string& title) const {
    return reinterpret_cast<WindowHandle>(process_->window(title));
}

WindowHandle FixtureProcess::open_window(const std::string& window_spec) const {
    return reinterpret_cast<WindowHandle>(process_->open_window(window_spec));
}

bool FixtureProcess::hang(unsigned long ms) const { return process_->hang(ms); }

std::map<WindowHandle, std::vector<FixtureProcess::Step>> FixtureProcess::positions() const {
    std::map<WindowHandle, std::vector<Step>> out;
    for (auto& [hwnd, path] : process_->positions()) {
        auto& steps = out[reinterpret_cast<WindowHandle>(hwnd)];
        // Edges become a position and a size: left 100, top 50, right 500, bottom 350 gives 100,
        // 50, 400, 300.
        for (auto& [at, r] : path) steps.push_back({at, {r.left, r.top, r.right - r.left, r.bottom - r.top}});
    }
    return out;
}

}  // namespace brimlet::testing
