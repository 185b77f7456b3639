#include "engine/layout_store.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/layout_json.h"
#include "engine/screen_sets.h"
#include "system/durable_file.h"
#include "system/utf8_path.h"

namespace brimlet {
namespace {

std::string temp_path_for(const std::string& file_path) {
    auto p = utf8_path(file_path);
    p.replace_extension(".json.tmp");
    return path_utf8(p);
}

// Moves a file that failed to load out of the way, under a name that keeps it. A collision (two
// set-asides in one second) tries the next number.
void set_aside(const std::string& file_path) {
    std::time_t now = std::time(nullptr);
    char stamp[32] = "";
    if (const std::tm* utc = std::gmtime(&now)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", utc);
    for (int n = 0; n < 100; ++n) {
        std::string target = file_path + ".unreadable-" + stamp + (n ? "-" + std::to_string(n) : "");
        if (rename_without_replacing(file_path, target)) return;
        if (!path_exists(file_path)) return;
    }
}

}  // namespace

std::string default_layouts_path(const std::optional<std::string>& app_data) {
    auto folder = utf8_path(app_data.value_or("")) / "Brimlet";
    create_directories(path_utf8(folder));
    return path_utf8(folder / "layouts.json");
}

Engine load_store(const std::string& file_path, Desktop& desktop) {
    Engine engine;
    engine.file_path = file_path;
    engine.known_setup_key = current_setup_key(desktop);
    if (auto bytes = read_whole_file(file_path)) {
        if (auto store = parse_store(*bytes)) {
            engine.store = std::move(*store);
        } else {
            engine.set_aside_before_save = true;
        }
    } else if (path_exists(file_path)) {
        engine.set_aside_before_save = true;  // there but unreadable
    }
    return engine;
}

void save_store(Engine& engine, Effects& effects) {
    if (engine.set_aside_before_save) {
        set_aside(engine.file_path);
        engine.set_aside_before_save = path_exists(engine.file_path);
    }
    // While the old file could not be moved away, keep it rather than write over it.
    if (!engine.set_aside_before_save) {
        replace_file_durably(engine.file_path, temp_path_for(engine.file_path),
                             serialise_store(engine.store));
    }
    effects.push_back(Refresh{});
}

}  // namespace brimlet
