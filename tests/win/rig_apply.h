#pragma once
// What the Windows apply and glide tests share: the real desktop and dispatcher with a queued
// shell, and saved windows made from pixel rectangles on the screens Wine reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "engine/screen_sets.h"
#include "queued_shell.h"
#include "support/memory_registry.h"
#include "support/recording_shell.h"
#include "support/recording_toast_window.h"
#include "support/temp_dir.h"
#include "system/disk_layout_files.h"
#include "win/screens.h"
#include "win/win32_api_impl.h"
#include "win/win32_desktop.h"
#include "win/window_geometry.h"

namespace brimlet::testing {

inline std::string text(const PixelRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h);
}

class RigApply {
public:
    RigApply(GlideStarter& glides) : dispatcher(state, shell, page, desktop, layout_files, glides, registry) {
        // Reports reach the page silently (it is ready, the window hidden) and the toast.
        state.page_ready = true;
        state.toast = std::make_unique<ToastHost>(toast_window, toast_page);
        state.toast->page_ready();
        screens = list_screens(api);
    }

    // The two screens CTest's win_screens test sets, for the glide tests: the primary and a
    // second one left of and above it; and the animations a glide needs.
    void find_glide_screens() {
        primary = screen_at({0, 0, 1920, 1080});
        second = screen_at({-1280, -200, 1280, 1024});
        ASSERT_TRUE(screens.size() == 2 && primary && second)
            << "run through CTest, whose win_screens test sets the screens";
        ASSERT_TRUE(api.client_area_animation().value_or(true)) << "client-area animations are off";
    }

    const Screen* screen_at(const PixelRect& frame) const {
        for (const Screen& s : screens)
            if (s.frame == frame) return &s;
        return nullptr;
    }
    std::string exe_of(WindowHandle hwnd) {
        return api.process_image_path(api.window_process_id(hwnd)).value_or("");
    }
    // A saved window whose target on `screen` is `visible`.
    static SavedWindow saved_at(const Screen& screen, const PixelRect& visible, const std::string& exe,
                                const std::string& title, bool maximized = false) {
        const PixelRect& a = screen.work_area;
        Unit unit{(double(visible.x) - a.x) / a.w, (double(visible.y) - a.y) / a.h, double(visible.w) / a.w,
                  double(visible.h) / a.h};
        SavedWindow w{"Fixture", exe, title, screen.uuid, screen.name, unit, std::nullopt, std::nullopt};
        if (maximized) w.maximized = true;
        return w;
    }
    void add_layout(const std::string& name, std::vector<SavedWindow> windows) {
        state.engine.store.layouts[name] = Layout{setup_key(screens), {}, std::nullopt, 1.0, std::move(windows)};
    }
    PixelRect target_of(const SavedWindow& w) const { return placement_target(w, screens).target; }
    bool toast_shown(const std::string& title) {
        auto titles = toast_page.toast_titles();
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
    // The closing report of an apply of `name`, as the page receives it.
    bool apply_closed(const std::string& name) {
        for (const std::string& n : page.notices())
            if (n.find("\"" + name + " arranged\"") != std::string::npos) return true;
        return false;
    }

    TempDir dir;
    DiskLayoutFiles layout_files{dir.file("layouts.json")};
    Win32ApiImpl api;
    Win32Desktop desktop{api};
    std::vector<Screen> screens;
    const Screen* primary = nullptr;  // set by find_glide_screens
    const Screen* second = nullptr;
    AppState state;
    QueuedShell shell;
    RecordingPage page;
    MemoryRegistry registry;
    RecordingToastWindow toast_window;
    RecordingPage toast_page;
    Dispatcher dispatcher;
};

}  // namespace brimlet::testing
