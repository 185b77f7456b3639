// What Brimlet.exe costs while nothing happens: 60 s of it running quietly (started at login,
// no window shown) under the Wine rig, beside an idle program that only waits on its message loop.
// CPU time, wake-ups and private memory, all read from the host's /proc through Wine's Z: drive
// (Wine reports neither times nor private usage for another process). A wake-up is a context
// switch of any of its threads; under Wine every call into the wineserver is one too, so one
// event handled is a few of them. Run by scripts/bench.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "system/install_paths.h"
#include "text/utf16.h"

#ifndef BRIMLET_EXE
#error "BRIMLET_EXE must name the Brimlet.exe of this build"
#endif
#ifndef IDLE_BASELINE_EXE
#error "IDLE_BASELINE_EXE must name the idle baseline of this build"
#endif

namespace {

constexpr int kSeconds = 60;

std::wstring wide(const std::string& s) { return brimlet::to_wide(s); }

// The build knows programs by their Unix paths; Wine maps / to drive Z:.
std::wstring windows_path(const std::string& path) {
    if (path.empty() || path[0] != '/') return wide(path);
    std::wstring out = L"Z:" + wide(path);
    for (wchar_t& c : out)
        if (c == L'/') c = L'\\';
    return out;
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Process {
    PROCESS_INFORMATION info{};
    std::string marker;
    std::string host_pid;  // the Linux process under Wine
};

// The marker is an argument the program ignores; it finds the process among the host's.
std::optional<Process> start(const std::string& exe, const std::string& arguments, const std::string& marker) {
    Process p;
    p.marker = marker;
    std::wstring command = L"\"" + windows_path(exe) + L"\" " + wide(arguments) + L" " + wide(marker);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &p.info))
        return std::nullopt;
    for (int attempt = 0; attempt < 100 && p.host_pid.empty(); ++attempt) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(L"Z:\\proc", ec)) {
            std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            if (read_text(entry.path() / "cmdline").find(marker) != std::string::npos) p.host_pid = name;
        }
        if (p.host_pid.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (p.host_pid.empty()) return std::nullopt;
    return p;
}

// Voluntary and involuntary context switches of every thread: each is the thread waking up.
long long wake_ups(const Process& p) {
    long long total = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(L"Z:\\proc\\" + wide(p.host_pid) + L"\\task", ec)) {
        std::istringstream status(read_text(task.path() / "status"));
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::stoll(line.substr(line.find(':') + 1));
    }
    return total;
}

// User and system time of all its threads, from the host (Wine reports none for another
// process), in clock ticks of 10 ms.
double cpu_ms(const Process& p) {
    std::string stat = read_text(std::filesystem::path(L"Z:\\proc\\" + wide(p.host_pid) + L"\\stat"));
    std::size_t end_of_name = stat.rfind(')');
    if (end_of_name == std::string::npos) return -1;
    std::istringstream fields(stat.substr(end_of_name + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field && i <= 15; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
    return ticks * 10.0;
}

// Private memory as the host counts it: Wine reports no PrivateUsage.
double private_mb(const Process& p) {
    std::istringstream rollup(read_text(std::filesystem::path(L"Z:\\proc\\" + wide(p.host_pid) + L"\\smaps_rollup")));
    std::string line;
    long long kb = 0;
    while (std::getline(rollup, line))
        if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0)
            kb += std::stoll(line.substr(line.find(':') + 1));
    return kb / 1024.0;
}

}  // namespace

// Brimlet.exe as the installed copy of a profile of the benchmark's own: a copy started from
// anywhere else would install itself and hand over.
std::optional<std::string> install_in(const std::string& profile) {
    std::string roaming = profile + "\\Roaming", local = profile + "\\Local";
    SetEnvironmentVariableW(L"APPDATA", wide(roaming).c_str());
    SetEnvironmentVariableW(L"LOCALAPPDATA", wide(local).c_str());
    std::filesystem::path exe(wide(brimlet::install_paths(local, roaming).installed_exe));
    std::error_code ec;
    std::filesystem::create_directories(exe.parent_path(), ec);
    if (!CopyFileW(windows_path(BRIMLET_EXE).c_str(), exe.wstring().c_str(), FALSE)) return std::nullopt;
    return brimlet::from_wide(exe.wstring());
}

int main() {
    std::string tag = std::to_string(GetCurrentProcessId());
    std::filesystem::path profile = std::filesystem::temp_directory_path() / wide("brimlet-idle-bench-" + tag);
    std::optional<std::string> installed = install_in(brimlet::from_wide(profile.wstring()));
    if (!installed) {
        std::fprintf(stderr, "idle: could not install Brimlet.exe into the temporary folder\n");
        return 1;
    }

    auto brimlet = start(*installed, "--login", "--idle-bench-" + tag);
    auto baseline = start(IDLE_BASELINE_EXE, "", "--idle-bench-baseline-" + tag);
    if (!brimlet || !baseline) {
        std::fprintf(stderr, "idle: could not start both programs\n");
        return 1;
    }
    // Past start-up (the layouts, the screens, the tray) and the first update-check tick at 8 s
    // before the quiet minute begins; the next tick is 12 hours away.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    long long brimlet_wakes = wake_ups(*brimlet), baseline_wakes = wake_ups(*baseline);
    double brimlet_cpu = cpu_ms(*brimlet), baseline_cpu = cpu_ms(*baseline);
    std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
    brimlet_wakes = wake_ups(*brimlet) - brimlet_wakes;
    baseline_wakes = wake_ups(*baseline) - baseline_wakes;
    brimlet_cpu = cpu_ms(*brimlet) - brimlet_cpu;
    baseline_cpu = cpu_ms(*baseline) - baseline_cpu;

    std::printf("idle for %d s, from 10 s after start (Brimlet.exe --login, no page host)\n", kSeconds);
    std::printf("%-22s %12s %12s %14s\n", "", "cpu (ms)", "wake-ups", "private (MB)");
    std::printf("%-22s %12.0f %12lld %14.1f\n", "Brimlet.exe", brimlet_cpu, brimlet_wakes, private_mb(*brimlet));
    std::printf("%-22s %12.0f %12lld %14.1f\n", "idle message loop", baseline_cpu, baseline_wakes, private_mb(*baseline));
    std::printf("wake-ups beyond the idle loop: %lld\n", brimlet_wakes - baseline_wakes);

    for (Process* p : {&*brimlet, &*baseline}) {
        TerminateProcess(p->info.hProcess, 0);
        WaitForSingleObject(p->info.hProcess, 5000);
        CloseHandle(p->info.hThread);
        CloseHandle(p->info.hProcess);
    }
    std::error_code ec;
    std::filesystem::remove_all(profile, ec);
    return 0;
}
