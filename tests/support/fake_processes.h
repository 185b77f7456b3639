#pragma once
// A recording Processes: this process's id and path, a table of running processes, and what
// was started, ended and slept, in order.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "system/processes.h"
#include "text/ascii_case.h"

namespace brimlet::testing {

class FakeProcesses final : public Processes {
public:
    std::uint32_t own_id() override { return self_id; }
    SystemResult<std::string> own_executable_path() override { return {self_path, self_path_error}; }
    std::vector<std::uint32_t> processes_named(const std::string& image_name) override {
        std::vector<std::uint32_t> ids;
        for (const auto& [id, name] : running) {
            if (ascii_lower(name) == ascii_lower(image_name)) ids.push_back(id);
        }
        return ids;
    }
    bool ask_copy_to_quit(std::uint32_t id, std::uint32_t wait_ms) override {
        log.push_back("ask " + std::to_string(id) + " " + std::to_string(wait_ms));
        if (!quits_when_asked.contains(id)) return false;
        running.erase(id);
        return true;
    }
    void end_process(std::uint32_t id) override {
        log.push_back("end " + std::to_string(id));
        running.erase(id);
    }
    std::uint32_t start(const ProcessStart& start) override {
        log.push_back("start " + start.program);
        started.push_back(start);
        return start_error;
    }
    // A started program runs (under the next id, from 500) until the test ends it.
    std::uint32_t start_watched(const ProcessStart& start, std::uint32_t& id) override {
        std::uint32_t error = this->start(start);
        if (error == 0) running[id = next_id++] = start.program.substr(start.program.find_last_of("\\/") + 1);
        return error;
    }
    bool is_running(std::uint32_t id) override { return running.count(id) != 0; }
    std::string system_folder() override { return system; }
    void sleep_ms(std::uint32_t ms) override { log.push_back("sleep " + std::to_string(ms)); }

    std::uint32_t self_id = 100;
    std::string self_path = "C:\\Users\\Ann\\Downloads\\Brimlet.exe";
    std::uint32_t self_path_error = 0;
    std::string system = "C:\\Windows\\system32";
    std::uint32_t start_error = 0;
    std::uint32_t next_id = 500;
    std::map<std::uint32_t, std::string> running;  // id -> image name
    std::set<std::uint32_t> quits_when_asked;       // the others ignore ask_copy_to_quit
    std::vector<ProcessStart> started;
    std::vector<std::string> log;
};

}  // namespace brimlet::testing
