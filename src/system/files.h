#pragma once
// The file operations installing and removing need. Paths are UTF-8; failures are system error
// codes (0 is success). The Win32 file system implements it; native tests use a fake.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brimlet {

// A shell shortcut (.lnk) and what it points at.
struct ShellShortcut {
    std::string path;
    std::string target;
    std::string working_folder;
    std::string icon_path;
    int icon_index = 0;
    std::string description;
    friend bool operator==(const ShellShortcut&, const ShellShortcut&) = default;
};

class Files {
public:
    virtual ~Files() = default;
    virtual bool exists(const std::string& path) = 0;
    virtual std::optional<std::uint64_t> file_size(const std::string& path) = 0;
    // The folder and any missing parents; an existing folder is success.
    virtual std::uint32_t create_directories(const std::string& path) = 0;
    // Replaces `to` when it exists.
    virtual std::uint32_t copy_file(const std::string& from, const std::string& to) = 0;
    virtual std::uint32_t delete_file(const std::string& path) = 0;
    // Writes the shortcut file, replacing one that exists.
    virtual std::uint32_t write_shortcut(const ShellShortcut& shortcut) = 0;
    // Renames within one volume, written through to the disk before it returns; fails when `to`
    // exists.
    virtual std::uint32_t move_file(const std::string& from, const std::string& to) = 0;
    // The whole file, replacing one that exists and flushed to the disk; a failed write leaves
    // no file behind.
    virtual std::uint32_t write_file(const std::string& path, std::string_view bytes) = 0;
    // The whole file; nothing when it is missing, unreadable or longer than `max_bytes`.
    virtual std::optional<std::string> read_file(const std::string& path, std::uint64_t max_bytes) = 0;
    // Renames `from` over `to` in one step (on one volume), flushed to the disk.
    virtual std::uint32_t replace_file(const std::string& from, const std::string& to) = 0;
    // The user's temporary folder, without a trailing separator; empty when unknown.
    virtual std::string temp_folder() = 0;
};

}  // namespace brimlet
