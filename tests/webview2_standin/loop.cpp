/*
 * Turns posted functions into window messages. post stores a task under a fresh number and sends
 * that number to the window, whose procedure takes the task out and runs it on the thread that
 * called loop_start. Held completions sit in a separate list that only drop_tasks empties.
 * tasks_mutex guards both stores, while the call_host state has no lock and relies on being used
 * from one thread.
 */
#include "loop.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "log.h"

namespace standin {
namespace {

constexpr UINT kRun = WM_APP + 1;

struct Task {
    std::string what;
    std::function<void()> run;
};

HWND loop_window = nullptr;
// Posted by number, so that the end of the process can let go of what was never run.
std::mutex tasks_mutex;
std::map<std::uint64_t, Task> tasks;
std::uint64_t last_task = 0;
std::vector<Task> held;
int host_depth = 0;
std::string host_current;

LRESULT CALLBACK on_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != kRun) return DefWindowProcW(window, message, wparam, lparam);
    Task task;
    {
        std::lock_guard lock(tasks_mutex);
        auto found = tasks.find(static_cast<std::uint64_t>(lparam));
        // drop_tasks may have emptied the map while the message was still queued.
        if (found == tasks.end()) return 0;
        task = std::move(found->second);
        tasks.erase(found);
    }
    // Runs with the lock released, so the task can post more work without deadlocking.
    task.run();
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
    std::unique_lock lock(tasks_mutex);
    const std::uint64_t number = ++last_task;
    tasks[number] = Task{std::move(what), std::move(task)};
    if (!PostMessageW(loop_window, kRun, 0, static_cast<LPARAM>(number))) {
        // Moved out so that logging, and the release of whatever the task captured, happen after
        // the unlock.
        Task lost = std::move(tasks[number]);
        tasks.erase(number);
        lock.unlock();
        log_line("could not post " + lost.what);
    }
}

int pending_tasks() {
    std::lock_guard lock(tasks_mutex);
    return static_cast<int>(tasks.size());
}

void hold(std::string what, std::function<void()> completion) {
    log_line(what + " held back (asked for)");
    std::lock_guard lock(tasks_mutex);
    held.push_back(Task{std::move(what), std::move(completion)});
}

int drop_tasks() {
    std::map<std::uint64_t, Task> left;
    std::vector<Task> kept;
    {
        std::lock_guard lock(tasks_mutex);
        left.swap(tasks);
        kept.swap(held);
    }
    return static_cast<int>(left.size() + kept.size());  // released here, outside the lock
}

void call_host(const std::string& what, const std::function<void()>& call) {
    if (host_depth > 0) log_line("nested: " + what + " inside " + host_current);
    // Keeps the outer name for the way back: B called during A logs "nested: B inside A", and
    // afterwards the current name is A again.
    std::string outer = std::exchange(host_current, what);
    ++host_depth;
    call();
    --host_depth;
    host_current = std::move(outer);
}

}  // namespace standin
