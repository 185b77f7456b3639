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

constexpr char kSaveFailed[] = "Your layouts couldn\u2019t be saved\n";

std::string temp_path_for(const std::string& file_path) {
    auto p = utf8_path(file_path);
    p.replace_extension(".json.tmp");
    return path_utf8(p);
}

// Moves a file that failed to load out of the way, under a name that keeps it. A name already
// taken (two set-asides in one second) gives way to the next number.
FileResult set_aside(const std::string& file_path) {
    std::time_t now = std::time(nullptr);
    char stamp[32] = "";
    if (const std::tm* utc = std::gmtime(&now)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", utc);
    FileResult result;
    for (int n = 0; n < 100; ++n) {
        std::string target = file_path + ".unreadable-" + stamp + (n ? "-" + std::to_string(n) : "");
        result = rename_without_replacing(file_path, target);
        if (result.ok || !result.target_exists) return result;
    }
    return result;
}

// The reason the file was not written, or nothing when it was.
std::optional<std::string> write_store(Engine& engine) {
    if (engine.set_aside_before_save) {
        FileResult moved = set_aside(engine.file_path);
        // While the old file cannot be moved away, keep it rather than write over it.
        if (!moved.ok && path_exists(engine.file_path)) {
            return "It could not be read, and moving it aside failed: " + moved.reason;
        }
        engine.set_aside_before_save = false;
    }
    FileResult written = replace_file_durably(engine.file_path, temp_path_for(engine.file_path),
                                              serialise_store(engine.store));
    if (!written.ok) return written.reason;
    return std::nullopt;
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

bool save_store(Engine& engine, Effects& effects) {
    std::optional<std::string> failure = write_store(engine);
    if (failure && !engine.save_failure_told) {
        effects.push_back(Notify{kSaveFailed + engine.file_path + "\n" + *failure, NoticeKind::Warn});
    }
    engine.save_failure_told = failure.has_value();
    effects.push_back(Refresh{});
    return !failure;
}

}  // namespace brimlet
