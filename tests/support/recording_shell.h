#pragma once
// Records what the dispatcher asks of the world.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell.h"
#include "web/page_view.h"
#include "support/state_script.h"

namespace brimlet::testing {

class RecordingShell : public Shell {
public:
    bool visible = false;
    bool active = false;
    int shows = 0;
    int hides = 0;
    int tray_rebuilds = 0;
    TrayMenu tray_menu;  // the latest
    std::vector<std::pair<std::uint64_t, AppEvent>> posted;
    std::vector<std::string> opened_urls;
    std::vector<bool> toast_shortcut;  // every change asked for, in order

    void show_main_window() override { ++shows; visible = true; active = true; }
    void hide_main_window() override { ++hides; visible = false; active = false; }
    bool main_window_visible() override { return visible; }
    bool main_window_active() override { return active; }
    void set_tray_menu(const TrayMenu& menu) override {
        ++tray_rebuilds;
        tray_menu = menu;
    }
    void set_toast_shortcut(bool on) override { toast_shortcut.push_back(on); }
    void open_url(const std::string& url) override { opened_urls.push_back(url); }
    void post_after(std::uint64_t delay_ms, AppEvent event) override {
        posted.emplace_back(delay_ms, std::move(event));
    }
    void release_instance() override {
        instance.push_back("release");
        if (on_release) on_release();
    }
    void take_instance_back() override {
        instance.push_back("take back");
        if (on_take_back) on_take_back();
    }
    bool instance_held_elsewhere() override { return held_elsewhere ? held_elsewhere() : false; }

    std::vector<std::string> instance;  // "release" and "take back", in order
    // What a Windows test does with a real lock; nothing: no other process holds it.
    std::function<void()> on_release, on_take_back;
    std::function<bool()> held_elsewhere;
};

class RecordingPage : public PageView {
public:
    std::vector<std::string> scripts;
    void run_script(const std::string& script) override { scripts.push_back(script); }

    // The titles of the toasts sent to a toast page, in order.
    std::vector<std::string> toast_titles() const {
        const std::string key = "\"title\":\"";
        std::vector<std::string> out;
        for (const std::string& s : scripts) {
            const std::size_t at = s.find(key);
            if (!s.starts_with("toast(") || at == std::string::npos) continue;
            const std::size_t from = at + key.size();
            out.push_back(s.substr(from, s.find('"', from) - from));
        }
        return out;
    }

    // The state documents pushed, in order, read back out of their scripts.
    std::vector<std::string> states() const {
        std::vector<std::string> out;
        for (const std::string& s : scripts) {
            if (std::optional<std::string> document = document_of_state_script(s)) out.push_back(std::move(*document));
        }
        return out;
    }

    // The "notify" messages among the scripts, as the JSON objects passed to brimletReceive.
    std::vector<std::string> notices() const {
        const std::string prefix = "brimletReceive({\"type\":\"notify\"";
        std::vector<std::string> out;
        for (const std::string& s : scripts) {
            if (s.starts_with(prefix)) out.push_back(s.substr(15, s.size() - 16));
        }
        return out;
    }
};

}  // namespace brimlet::testing
