#pragma once
// For tests of Brimlet.exe putting windows back: a fixture window, a layouts file (captured from
// the desktop as it is) that saves it somewhere else, and a watch on where it goes.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/desktop_types.h"
#include "engine/layout_records.h"
#include "fixture_process.h"

namespace brimlet::testing {

// Watches one window's visible bounds from a thread of its own, every 10 ms.
class WindowWatch {
public:
    explicit WindowWatch(WindowHandle window);
    ~WindowWatch();

    PixelRect now() const;
    // When it first stood somewhere other than `from` after `since`; nothing within `limit`.
    std::optional<std::chrono::steady_clock::time_point> first_move_after(std::chrono::steady_clock::time_point since,
                                                                         const PixelRect& from,
                                                                         std::chrono::milliseconds limit) const;
    // Waits up to `limit` until it stands at `where` (2-pixel rule).
    bool reaches(const PixelRect& where, std::chrono::milliseconds limit) const;

private:
    struct Sample {
        std::chrono::steady_clock::time_point at;
        PixelRect bounds;
    };
    WindowHandle window_;
    mutable std::mutex mutex_;
    std::vector<Sample> samples_;
    bool stop_ = false;
    std::thread thread_;
};

// Captures the desktop as it is as layout `name` into the layouts file under `app_data`, lets
// `edit` change that layout (false: give up), and saves it. Returns the screens connected now.
std::optional<std::vector<Screen>> capture_and_edit(const std::string& app_data, const std::string& name,
                                                    const std::function<bool(Layout&)>& edit);

struct ArrangedFixture {
    FixtureProcess fixture;
    WindowHandle window = 0;
    PixelRect start;   // its visible bounds now
    PixelRect target;  // its visible bounds once the layout is applied

    // Opens the window at `outer_rect`, captures the desktop as layout `name` into the layouts
    // file under `app_data` and moves the window in it to `unit` of its screen's work area.
    static std::optional<ArrangedFixture> make(const std::string& title, const std::string& outer_rect, Unit unit,
                                               bool auto_apply, const std::string& app_data,
                                               const std::string& name = "Desk");

    // Puts the window back where it started, as a user would.
    void move_back() const;
};

}  // namespace brimlet::testing
