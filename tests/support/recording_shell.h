#pragma once
// Records what the dispatcher asks of the world.
#include <string>
#include <utility>
#include <vector>

#include "app/shell.h"
#include "web/page_view.h"

namespace brimlet::testing {

class RecordingShell : public Shell {
public:
    bool visible = false;
    bool active = false;
    int shows = 0;
    int hides = 0;
    int tray_rebuilds = 0;
    std::vector<std::pair<std::uint64_t, AppEvent>> posted;
    std::vector<Notify> notices;
    std::vector<Arranged> arrangements;
    std::vector<ArrangedAfterLaunch> launch_reports;
    int undo_confirmations = 0;

    void show_main_window() override { ++shows; visible = true; active = true; }
    void hide_main_window() override { ++hides; visible = false; active = false; }
    bool main_window_visible() override { return visible; }
    bool main_window_active() override { return active; }
    void rebuild_tray_menu() override { ++tray_rebuilds; }
    void post_after(std::uint64_t delay_ms, AppEvent event) override {
        posted.emplace_back(delay_ms, std::move(event));
    }
    void notify(const Notify& n) override { notices.push_back(n); }
    void arranged(const Arranged& a) override { arrangements.push_back(a); }
    void arranged_after_launch(const ArrangedAfterLaunch& a) override { launch_reports.push_back(a); }
    void undone() override { ++undo_confirmations; }
};

class RecordingPage : public PageView {
public:
    std::vector<std::string> scripts;
    void run_script(const std::string& script) override { scripts.push_back(script); }
};

}  // namespace brimlet::testing
