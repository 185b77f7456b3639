/*
 * Declares the Windows implementation of the Files interface, with paths and text crossing it as
 * UTF-8 and the wide-character work left to the source file.
 */
#pragma once
// The Files port over the Win32 file system and the shell's shortcut objects.
#include "system/files.h"

namespace brimlet {

// It has no data members, so no call depends on an earlier one except through what is on the disk.
class Win32Files final : public Files {
public:
    bool exists(const std::string& path) override;
    std::optional<std::uint64_t> file_size(const std::string& path) override;
    std::uint32_t create_directories(const std::string& path) override;
    std::uint32_t copy_file(const std::string& from, const std::string& to) override;
    std::uint32_t delete_file(const std::string& path) override;
    // Its failures are HRESULTs from COM, whereas the other code-returning methods give Win32
    // error codes.
    std::uint32_t write_shortcut(const ShellShortcut& shortcut) override;
    std::uint32_t move_file(const std::string& from, const std::string& to) override;
    std::uint32_t write_file(const std::string& path, std::string_view bytes) override;
    std::optional<std::string> read_file(const std::string& path, std::uint64_t max_bytes) override;
    std::uint32_t replace_file(const std::string& from, const std::string& to) override;
    std::string temp_folder() override;
};

}  // namespace brimlet
