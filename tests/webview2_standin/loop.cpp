#include "loop.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <utility>

#include "log.h"

namespace standin {
namespace {

constexpr UINT kRun = WM_APP + 1;

struct Task {
    std::string what;
    std::function<void()> run;
};

HWND loop_window = nullptr;
std::atomic<int> pending{0};
int host_depth = 0;
std::string host_current;

LRESULT CALLBACK on_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != kRun) return DefWindowProcW(window, message, wparam, lparam);
    std::unique_ptr<Task> task(reinterpret_cast<Task*>(lparam));
    --pending;
    task->run();
    return 0;
}

}  // namespace

bool loop_start() {
    if (loop_window) return true;
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = on_message;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"BrimletStandInLoop";
    RegisterClassW(&window_class);
    loop_window = CreateWindowExW(0, L"BrimletStandInLoop", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  window_class.hInstance, nullptr);
    return loop_window != nullptr;
}

void post(std::string what, std::function<void()> task) {
    auto* item = new Task{std::move(what), std::move(task)};
    ++pending;
    if (!PostMessageW(loop_window, kRun, 0, reinterpret_cast<LPARAM>(item))) {
        --pending;
        log_line("could not post " + item->what);
        delete item;
    }
}

int pending_tasks() { return pending.load(); }

void call_host(const std::string& what, const std::function<void()>& call) {
    if (host_depth > 0) log_line("nested: " + what + " inside " + host_current);
    std::string outer = std::exchange(host_current, what);
    ++host_depth;
    call();
    --host_depth;
    host_current = std::move(outer);
}

}  // namespace standin
