/*
 * Tests prepare state with put_file, fail and hold_in_use, run code that works through the Files
 * interface, then read results back with file, shortcut, has_folder and the public record vectors.
 * Paths are lowered by key before they reach a container. Operations that return a number give 0
 * for success and a Windows error code otherwise, and they look up a set failure before touching
 * the contents, so a refused call leaves these unchanged. Files, folders and shortcuts are held
 * apart, so one path may exist as more than one kind.
 */
#pragma once
// An in-memory Files: files with their bytes, folders, shortcuts as written, failures set per
// path. Paths compare ignoring ASCII case, as Windows does.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "system/files.h"
#include "text/ascii_case.h"

namespace brimlet::testing {

class FakeFiles final : public Files {
public:
    bool exists(const std::string& path) override {
        return files_.count(key(path)) || folders_.count(key(path)) || shortcuts_.count(key(path));
    }
    std::optional<std::uint64_t> file_size(const std::string& path) override {
        auto file = files_.find(key(path));
        if (file == files_.end()) return std::nullopt;
        return file->second.size();
    }
    std::uint32_t create_directories(const std::string& path) override {
        if (auto error = failure(path)) return error;
        // Only the full path is recorded, not its parents: creating a\b does not make has_folder
        // true for a. Repeating the call succeeds again.
        folders_.insert(key(path));
        return 0;
    }
    std::uint32_t copy_file(const std::string& from, const std::string& to) override {
        if (auto error = failure(to)) return error;
        auto file = files_.find(key(from));
        if (file == files_.end()) return 2;  // ERROR_FILE_NOT_FOUND
        files_[key(to)] = file->second;
        return 0;
    }
    std::uint32_t delete_file(const std::string& path) override {
        // Noted before the checks, so refused attempts and missing files are listed too.
        deleted.push_back(path);
        if (auto error = failure(path)) return error;
        if (in_use_.count(key(path))) return 5;  // ERROR_ACCESS_DENIED
        // The sum is evaluated before the ?:, so both erasures run and one hit is enough for 0.
        // Folders are not removed here.
        return files_.erase(key(path)) + shortcuts_.erase(key(path)) ? 0 : 2;
    }
    std::uint32_t write_shortcut(const ShellShortcut& shortcut) override {
        shortcuts_written.push_back(shortcut);
        if (auto error = failure(shortcut.path)) return error;
        // Overwrites an earlier shortcut at the same path, while shortcuts_written keeps each
        // attempt, failed ones included.
        shortcuts_[key(shortcut.path)] = shortcut;
        return 0;
    }

    std::uint32_t move_file(const std::string& from, const std::string& to) override {
        if (auto error = failure(from)) return error;
        if (auto error = failure(to)) return error;
        auto file = files_.find(key(from));
        if (file == files_.end()) return 2;  // ERROR_FILE_NOT_FOUND
        if (files_.count(key(to))) return 183;  // ERROR_ALREADY_EXISTS
        // Taken out first, because erasing the entry destroys the string and invalidates the
        // iterator.
        std::string bytes = std::move(file->second);
        files_.erase(file);
        files_[key(to)] = std::move(bytes);
        // A library in use may be renamed; the process that loaded it keeps it under the new name.
        if (in_use_.erase(key(from))) in_use_.insert(key(to));
        return 0;
    }
    std::optional<std::string> read_file(const std::string& path, std::uint64_t max_bytes) override {
        reads.push_back(path);
        if (failure(path)) return std::nullopt;
        auto file = files_.find(key(path));
        // The cap is inclusive: with max_bytes 4, a 4-byte file is returned and a 5-byte one gives
        // nothing, just like a missing file.
        if (file == files_.end() || file->second.size() > max_bytes) return std::nullopt;
        return file->second;
    }
    std::uint32_t replace_file(const std::string& from, const std::string& to) override {
        if (auto error = failure(from)) return error;
        if (auto error = failure(to)) return error;
        if (in_use_.count(key(to))) return 5;  // ERROR_ACCESS_DENIED, as for a loaded library
        auto file = files_.find(key(from));
        if (file == files_.end()) return 2;
        std::string bytes = std::move(file->second);
        files_.erase(file);
        // Creates the target if it is absent and overwrites it if present, unlike move_file, which
        // refuses an existing one.
        files_[key(to)] = std::move(bytes);
        return 0;
    }
    std::uint32_t write_file(const std::string& path, std::string_view bytes) override {
        if (auto error = failure(path)) return error;
        if (in_use_.count(key(path))) return 32;  // ERROR_SHARING_VIOLATION
        files_[key(path)] = std::string(bytes);
        return 0;
    }
    std::string temp_folder() override { return temp; }

    std::string temp = "C:\\Users\\me\\AppData\\Local\\Temp";
    // Every path held, as the fake keys them (lower case).
    std::vector<std::string> file_paths() const {
        std::vector<std::string> paths;
        for (auto& [path, bytes] : files_) paths.push_back(path);
        return paths;
    }

    // Sets contents directly, consulting neither set failures nor in-use marks, so a test can
    // change a held file.
    void put_file(const std::string& path, std::string bytes) { files_[key(path)] = std::move(bytes); }
    std::optional<std::string> file(const std::string& path) const {
        auto it = files_.find(key(path));
        if (it == files_.end()) return std::nullopt;
        return it->second;
    }
    bool has_folder(const std::string& path) const { return folders_.count(key(path)) != 0; }
    std::optional<ShellShortcut> shortcut(const std::string& path) const {
        auto it = shortcuts_.find(key(path));
        if (it == shortcuts_.end()) return std::nullopt;
        return it->second;
    }
    // Every operation naming this path fails with `error` from now on.
    void fail(const std::string& path, std::uint32_t error) { failures_[key(path)] = error; }
    // Loaded by a running process, as Windows keeps a library: readable and renamable, but not
    // written, replaced or deleted.
    void hold_in_use(const std::string& path) { in_use_.insert(key(path)); }

    std::vector<ShellShortcut> shortcuts_written;
    std::vector<std::string> deleted;
    std::vector<std::string> reads;

private:
    static std::string key(const std::string& path) { return ascii_lower(path); }
    // 0 stands for no failure, so fail(path, 0) lifts one set earlier.
    std::uint32_t failure(const std::string& path) const {
        auto it = failures_.find(key(path));
        return it == failures_.end() ? 0 : it->second;
    }

    std::map<std::string, std::string> files_;
    std::set<std::string> folders_;
    std::map<std::string, ShellShortcut> shortcuts_;
    std::map<std::string, std::uint32_t> failures_;
    std::set<std::string> in_use_;
};

}  // namespace brimlet::testing
