// Host commands started from inside a test: they run, report their output and exit code, and
// leave this process's own handles alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "rig_host.h"

namespace brimlet::testing {
namespace {

bool is_open(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != 0;
}

// Leaves `handle` in the stack below the caller, where a function called next finds it in any
// variable it has not set yet.
__attribute__((noinline)) void leave_on_stack(HANDLE handle) {
    volatile HANDLE slots[16384];
    for (volatile HANDLE& slot : slots) slot = handle;
}

// Wine starts a Unix program for CreateProcessW but leaves the process and thread handles it
// returns unset: closing them closed whatever handle of this process the stack held there (a
// fixture's process, which then outlived its test, or a thread's, which then was never joined).
TEST(RigHost, AHostCommandAnswersAndEveryHandleOfThisProcessStaysOpen) {
    std::vector<HANDLE> events;
    for (int i = 0; i < 8; ++i) {
        events.push_back(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        ASSERT_TRUE(events.back());
        leave_on_stack(events.back());
        auto result = run_on_host("sh", {"-c", "printf 'a b'; exit 3"});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->exit_code, 3);
        EXPECT_EQ(result->output, "a b");
        for (HANDLE event : events) ASSERT_TRUE(is_open(event)) << "closed by host command " << i;
    }
    for (HANDLE event : events) CloseHandle(event);
}

// Wine's process ids start again with each Wine session, and a host command whose test ended
// first leaves its files behind. A later test with the same id read such a file as its own
// command's outcome at once ("wait-monitors hung", 124, while its own command had not even run).
TEST(RigHost, ACommandLeftBehindByAnEarlierProcessWithTheSameIdIsNotTakenForThisOne) {
    wchar_t dir[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"BRIMLET_RIG_DIR", dir, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, DWORD(MAX_PATH));
    std::wstring base = L"Z:" + std::wstring(dir, length) + L"/host-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (wchar_t& c : base)
        if (c == L'/') c = L'\\';
    std::vector<std::wstring> planted;
    for (int call = 1; call <= 256; ++call) {
        for (const wchar_t* ext : {L".status", L".log"}) {
            planted.push_back(base + std::to_wstring(call) + ext);
            std::ofstream(std::filesystem::path(planted.back())) << (ext[1] == L's' ? "124\n" : "an earlier command's output");
        }
    }
    auto result = run_on_host("sh", {"-c", "printf mine; exit 5"});
    for (const std::wstring& file : planted) DeleteFileW(file.c_str());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->exit_code, 5);
    EXPECT_EQ(result->output, "mine");
}

}  // namespace
}  // namespace brimlet::testing
