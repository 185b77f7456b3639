#pragma once
// The layouts file as the engine asks for it. The program's own keeps it on disk, written
// crash-safely; the engine's tests keep it in memory.
#include <chrono>
#include <optional>
#include <string>

namespace brimlet {

// How a change to the file went; a failure carries the system's own words for it.
struct LayoutFileResult {
    bool ok = true;
    bool target_exists = false;  // a set-aside refused because its name is taken
    std::string reason;
};

class LayoutFiles {
public:
    virtual ~LayoutFiles() = default;

    // Where the file is, as the user is told when it cannot be saved.
    virtual std::string path() const = 0;
    // The whole file; nothing when it is missing or cannot be read.
    virtual std::optional<std::string> read() = 0;
    virtual bool exists() = 0;
    // Replaces the whole file so that a crash leaves either the old one or the new one whole; a
    // failure leaves the old one untouched.
    virtual LayoutFileResult replace(const std::string& bytes) = 0;
    // Renames the file to its own name followed by `suffix`, changing nothing when that name is
    // taken.
    virtual LayoutFileResult set_aside(const std::string& suffix) = 0;
    // The wall clock that names a file set aside.
    virtual std::chrono::system_clock::time_point wall_clock() = 0;
};

}  // namespace brimlet
