/*
 * Carries out the layout store's file operations on one path, leaving the work to the durable file
 * helpers and translating their results.
 */
#include "system/disk_layout_files.h"

#include "system/durable_file.h"
#include "system/utf8_path.h"

namespace brimlet {
namespace {

// Filled by position, so the order must match the fields of LayoutFileResult.
LayoutFileResult layout_result(const FileResult& r) { return {r.ok, r.target_exists, r.reason}; }

}  // namespace

std::string default_layouts_path(const std::optional<std::string>& app_data) {
    auto folder = utf8_path(app_data.value_or("")) / "Brimlet";
    create_directories(path_utf8(folder));
    return path_utf8(folder / "layouts.json");
}

std::optional<std::string> DiskLayoutFiles::read() { return read_whole_file(path_); }

bool DiskLayoutFiles::exists() { return path_exists(path_); }

LayoutFileResult DiskLayoutFiles::replace(const std::string& bytes) {
    auto temp = utf8_path(path_);
    // Only the last extension is swapped, so the temporary file sits in the same folder as its
    // target.
    temp.replace_extension(".json.tmp");
    return layout_result(replace_file_durably(path_, path_utf8(temp), bytes));
}

LayoutFileResult DiskLayoutFiles::set_aside(const std::string& suffix) {
    // The suffix follows the full name, extension included.
    return layout_result(rename_without_replacing(path_, path_ + suffix));
}

std::chrono::system_clock::time_point DiskLayoutFiles::wall_clock() { return std::chrono::system_clock::now(); }

}  // namespace brimlet
