#pragma once
// The main thread's event loop: waits for window messages (it never polls) and hands every
// event that arrives through the proxy to one handler, one at a time, to completion.
#include <windows.h>

#include <functional>
#include <memory>

#include "app/event_proxy.h"

namespace brimlet {

class EventLoop {
public:
    // On the thread that will run the loop. Makes the process DPI-aware first (per-monitor v2
    // where the system has it). Nothing when the loop's hidden window cannot be made.
    static std::unique_ptr<EventLoop> create(HINSTANCE instance);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Safe to use and keep from any thread.
    std::shared_ptr<EventProxy> proxy() const { return proxy_; }

    // Runs until `handle` returns true (quit); `before_exit` then runs once on this thread.
    // Returns the exit code, 0.
    int run(std::function<bool(const LoopEvent&)> handle, std::function<void()> before_exit);

private:
    explicit EventLoop(HWND window);
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void handle_queued();

    HWND window_ = nullptr;
    std::shared_ptr<EventProxy> proxy_;
    std::function<bool(const LoopEvent&)> handle_;
    std::function<void()> before_exit_;
    bool handling_ = false;
    bool quitting_ = false;
};

}  // namespace brimlet
