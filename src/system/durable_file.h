#pragma once
// Whole-file reads and crash-safe whole-file replacement. Paths are UTF-8.
#include <optional>
#include <string>

namespace brimlet {

// How a file operation went; a failure carries the system's own words for it.
struct FileResult {
    bool ok = true;
    bool target_exists = false;  // a rename refused because its target is there
    std::string reason;

    static FileResult success() { return {}; }
};

std::optional<std::string> read_whole_file(const std::string& path);

bool path_exists(const std::string& path);

// Writes `bytes` to `temp_path`, flushes it to the disk, then renames it over `path`, so that a
// crash or power loss leaves either the old file or the new one whole. When any step fails the
// old file is untouched and the temporary file is removed.
FileResult replace_file_durably(const std::string& path, const std::string& temp_path,
                                const std::string& bytes);

// Renames `from` to `to`, failing (and changing nothing) when `to` exists.
FileResult rename_without_replacing(const std::string& from, const std::string& to);

void create_directories(const std::string& path);

}  // namespace brimlet
