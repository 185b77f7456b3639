#include "win/screens.h"

#include <algorithm>
#include <optional>
#include <string>

#include "system/sha256.h"
#include "text/ascii_case.h"
#include "text/unicode_case.h"
#include "text/utf8.h"

namespace brimlet {
namespace {

constexpr std::uint32_t kOutputLvds = 6;
constexpr std::uint32_t kOutputDisplayPortEmbedded = 11;
constexpr std::uint32_t kOutputUdiEmbedded = 13;
constexpr std::uint32_t kOutputInternal = 0x80000000;

// At most 20 + 40 + 80 + 160 ms of pauses, only while the configuration cannot be read.
constexpr int kDisplayConfigAttempts = 5;
constexpr std::uint32_t kFirstRetryPauseMs = 20;

// What one active display path tells about the screen behind it.
struct PathScreen {
    std::string gdi_name;
    std::string id;
    std::string name;
};

bool is_built_in(std::uint32_t output_technology) {
    return output_technology == kOutputLvds || output_technology == kOutputDisplayPortEmbedded ||
           output_technology == kOutputUdiEmbedded || output_technology == kOutputInternal;
}

std::string screen_name(const DisplayTargetName& target) {
    if (is_built_in(target.output_technology)) return "Built-in Display";
    std::string friendly = trim_unicode_space(target.friendly_name);
    return friendly.empty() ? "Display" : friendly;
}

// One reading of the display configuration; not complete when the query or a path's device
// requests failed.
struct PathReading {
    std::vector<PathScreen> screens;
    bool complete = false;
};

PathReading read_paths(Win32Api& api) {
    PathReading reading;
    auto paths = api.active_display_paths();
    if (!paths) return reading;
    reading.complete = true;
    for (const DisplayPathIds& path : *paths) {
        auto gdi_name = api.source_gdi_name(path);
        auto target = gdi_name ? api.target_name(path) : std::nullopt;
        if (!target) {
            reading.complete = false;
            continue;
        }
        std::string id = target->device_path.empty() ? *gdi_name : target->device_path;
        reading.screens.push_back({*gdi_name, std::move(id), screen_name(*target)});
    }
    return reading;
}

// While the screens change, the display configuration cannot be read now and then (it changed
// between the calls, or the call fails outright), and a screen without its path would fall back
// to another identity. Reading again after a short pause, a
// little longer each time, mends it; after the last attempt what it gave stands.
std::vector<PathScreen> path_screens(Win32Api& api) {
    PathReading reading = read_paths(api);
    for (int attempt = 1; attempt < kDisplayConfigAttempts && !reading.complete; ++attempt) {
        api.pause_ms(kFirstRetryPauseMs << (attempt - 1));
        reading = read_paths(api);
    }
    return std::move(reading.screens);
}

}  // namespace

std::string screen_uuid(std::string_view id) { return sha256_hex(unicode_lower(id)).substr(0, 16); }

std::vector<Screen> list_screens(Win32Api& api) {
    std::vector<MonitorInfo> monitors = api.monitors();
    std::vector<PathScreen> paths = path_screens(api);
    std::vector<Screen> screens;
    screens.reserve(monitors.size());
    for (const MonitorInfo& monitor : monitors) {
        auto match = std::find_if(paths.begin(), paths.end(), [&](const PathScreen& p) {
            return ascii_iequals(p.gdi_name, monitor.device_name);
        });
        const std::string& id = match != paths.end() ? match->id : monitor.device_name;
        screens.push_back({screen_uuid(id), match != paths.end() ? match->name : "Display", monitor.frame,
                           monitor.work_area, monitor.primary});
    }
    std::stable_sort(screens.begin(), screens.end(),
                     [](const Screen& a, const Screen& b) { return a.uuid < b.uuid; });
    return screens;
}

}  // namespace brimlet
