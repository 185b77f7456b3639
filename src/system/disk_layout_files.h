#pragma once
// The layouts file on disk, replaced through "layouts.json.tmp" so that a crash leaves a whole
// file.
#include <optional>
#include <string>

#include "engine/layout_files.h"

namespace brimlet {

// "<APPDATA>\Brimlet\layouts.json" (".\Brimlet\layouts.json" without APPDATA); the folder is
// created, ignoring failure.
std::string default_layouts_path(const std::optional<std::string>& app_data);

class DiskLayoutFiles final : public LayoutFiles {
public:
    explicit DiskLayoutFiles(std::string path) : path_(std::move(path)) {}

    std::string path() const override { return path_; }
    std::optional<std::string> read() override;
    bool exists() override;
    LayoutFileResult replace(const std::string& bytes) override;
    LayoutFileResult set_aside(const std::string& suffix) override;
    std::chrono::system_clock::time_point wall_clock() override;

private:
    std::string path_;
};

}  // namespace brimlet
