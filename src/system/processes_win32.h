#pragma once
// The Processes port over Win32.
#include "system/processes.h"

namespace brimlet {

class Win32Processes final : public Processes {
public:
    std::uint32_t own_id() override;
    SystemResult<std::string> own_executable_path() override;
    std::vector<std::uint32_t> processes_named(const std::string& image_name) override;
    bool ask_copy_to_quit(std::uint32_t id, std::uint32_t wait_ms) override;
    void end_process(std::uint32_t id) override;
    std::uint32_t start(const ProcessStart& start) override;
    std::uint32_t start_watched(const ProcessStart& start, std::uint32_t& id) override;
    bool is_running(std::uint32_t id) override;
    std::string system_folder() override;
    void sleep_ms(std::uint32_t ms) override;
};

}  // namespace brimlet
