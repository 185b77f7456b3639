#pragma once
// The layouts file in memory, for engine and dispatcher tests: its bytes, the names it was set
// aside under, and failures chosen by the test.
#include <map>
#include <optional>
#include <string>

#include "engine/layout_files.h"

namespace brimlet::testing {

class MemoryLayoutFiles final : public LayoutFiles {
public:
    std::optional<std::string> bytes;  // the file; nothing while there is none
    bool unreadable = false;            // there, but reading it fails
    std::optional<std::string> replace_fails;    // the system's reason, when writing fails
    std::optional<std::string> set_aside_fails;  // the same for a set-aside
    std::map<std::string, std::string> set_aside_files;  // by suffix
    std::chrono::system_clock::time_point clock{};
    int replaced = 0;  // writes that succeeded

    std::string path() const override { return "C:\\Users\\u\\AppData\\Roaming\\Brimlet\\layouts.json"; }
    std::optional<std::string> read() override {
        if (unreadable) return std::nullopt;
        return bytes;
    }
    bool exists() override { return bytes.has_value(); }
    LayoutFileResult replace(const std::string& new_bytes) override {
        if (replace_fails) return {false, false, *replace_fails};
        bytes = new_bytes;
        unreadable = false;
        ++replaced;
        return {};
    }
    LayoutFileResult set_aside(const std::string& suffix) override {
        if (!bytes) return {false, false, "The system cannot find the file specified."};
        if (set_aside_files.contains(suffix)) return {false, true, "Cannot create a file when that file already exists."};
        if (set_aside_fails) return {false, false, *set_aside_fails};
        set_aside_files[suffix] = *bytes;
        bytes.reset();
        unreadable = false;
        return {};
    }
    std::chrono::system_clock::time_point wall_clock() override { return clock; }
};

}  // namespace brimlet::testing
