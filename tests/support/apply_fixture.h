#pragma once
// A small desktop for apply tests: one screen, layouts built from saved windows, running windows
// registered by executable with their bounds, and the clock moved by hand.
#include <chrono>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/fake_desktop.h"

namespace brimlet::testing {

inline const Screen kApplyScreen{"s1", "Display", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true};

inline SavedWindow saved_window(const std::string& exe, const std::string& title,
                                std::optional<bool> launch = std::nullopt, Unit unit = {0.25, 0.25, 0.5, 0.5}) {
    return SavedWindow{"App " + exe, exe, title, "s1", "Display", unit, launch, std::nullopt};
}

class ApplyDesktop {
public:
    ApplyDesktop() { desktop.screens = {kApplyScreen}; }

    void add_layout(const std::string& name, std::vector<SavedWindow> windows, bool auto_apply = false) {
        Layout layout{"s1", {}, std::nullopt, 1.0, std::move(windows)};
        if (auto_apply) layout.autoApply = true;
        engine.store.layouts[name] = std::move(layout);
    }
    // A running window of `exe` at `bounds`; handles are given in order.
    WindowHandle run(const std::string& exe, const std::string& title, PixelRect bounds = {10, 10, 300, 200}) {
        WindowHandle hwnd = ++last_handle_;
        desktop.windows_by_exe[exe].push_back({exe, title, hwnd});
        desktop.bounds[hwnd] = bounds;
        return hwnd;
    }
    void advance(double seconds) {
        desktop.now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(seconds));
    }

    Engine engine;
    FakeDesktop desktop;

private:
    WindowHandle last_handle_ = 0;
};

}  // namespace brimlet::testing
