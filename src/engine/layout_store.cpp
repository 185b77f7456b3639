#include "engine/layout_store.h"

#include <chrono>
#include <cstdio>

#include "engine/layout_json.h"
#include "engine/screen_sets.h"

namespace brimlet {
namespace {

constexpr char kSaveFailed[] = "Your layouts couldn\u2019t be saved\n";

// ".unreadable-YYYYMMDD-HHMMSS", the moment in UTC.
std::string unreadable_suffix(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(now);
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss time{seconds - day};
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, ".unreadable-%04d%02u%02u-%02d%02d%02d", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()));
    return stamp;
}

// Moves a file that failed to load out of the way, under a name that keeps it. A name already
// taken (two set-asides in one second) gives way to the next number.
LayoutFileResult set_aside(LayoutFiles& files) {
    const std::string suffix = unreadable_suffix(files.wall_clock());
    LayoutFileResult result;
    for (int n = 0; n < 100; ++n) {
        result = files.set_aside(suffix + (n ? "-" + std::to_string(n) : ""));
        if (result.ok || !result.target_exists) return result;
    }
    return result;
}

// The reason the file was not written, or nothing when it was.
std::optional<std::string> write_store(Engine& engine, LayoutFiles& files) {
    if (engine.set_aside_before_save) {
        LayoutFileResult moved = set_aside(files);
        // While the old file cannot be moved away, keep it rather than write over it.
        if (!moved.ok && files.exists()) {
            return "It could not be read, and moving it aside failed: " + moved.reason;
        }
        engine.set_aside_before_save = false;
    }
    LayoutFileResult written = files.replace(serialise_store(engine.store));
    if (!written.ok) return written.reason;
    return std::nullopt;
}

}  // namespace

Engine load_store(LayoutFiles& files, Desktop& desktop) {
    Engine engine;
    engine.known_setup_key = current_setup_key(desktop);
    if (auto bytes = files.read()) {
        if (auto store = parse_store(*bytes)) {
            engine.store = std::move(*store);
        } else {
            engine.set_aside_before_save = true;
        }
    } else if (files.exists()) {
        engine.set_aside_before_save = true;  // there but unreadable
    }
    return engine;
}

bool save_store(Engine& engine, LayoutFiles& files, Effects& effects) {
    std::optional<std::string> failure = write_store(engine, files);
    if (failure && !engine.save_failure_told) {
        effects.push_back(Notify{kSaveFailed + files.path() + "\n" + *failure, NoticeKind::Warn});
    }
    engine.save_failure_told = failure.has_value();
    effects.push_back(Refresh{});
    return !failure;
}

}  // namespace brimlet
