#include "app/event_loop_win32.h"

#include "web/window_class_win32.h"

namespace brimlet {
namespace {

constexpr wchar_t kEventWindowClass[] = L"BrimletEventLoop";
constexpr UINT kWakeMessage = WM_APP + 1;

// The manifest makes the process per-monitor aware before its first instruction; this is for a
// system that did not honour it. Quietly keeps the system's default when neither form is
// available (some systems refuse v2).
void become_dpi_aware() {
    if (GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()) == DPI_AWARENESS_PER_MONITOR_AWARE) return;
    if (SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return;
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
}

// The window shell's own registration of mouse and keyboard devices with arrival and removal
// notices; nothing acts on them, and without input-sink they only come while in front.
void register_raw_input(HWND window) {
    RAWINPUTDEVICE devices[2] = {
        {0x01, 0x02, RIDEV_DEVNOTIFY, window},  // generic desktop: mouse
        {0x01, 0x06, RIDEV_DEVNOTIFY, window},  // generic desktop: keyboard
    };
    RegisterRawInputDevices(devices, 2, sizeof(RAWINPUTDEVICE));
}

}  // namespace

std::unique_ptr<EventLoop> EventLoop::create(HINSTANCE instance) {
    become_dpi_aware();
    // Message-only: never shown, never enumerated, and not a target of broadcasts.
    HWND window = create_window(instance, {.class_name = kEventWindowClass, .procedure = window_proc, .parent = HWND_MESSAGE});
    if (!window) return nullptr;
    std::unique_ptr<EventLoop> loop(new EventLoop(window));
    set_window_owner(window, loop.get());
    register_raw_input(window);
    return loop;
}

EventLoop::EventLoop(HWND window)
    : window_(window),
      // A wake that cannot be posted (the window is gone at exit) needs no handling.
      proxy_(std::make_shared<EventProxy>([window] { PostMessageW(window, kWakeMessage, 0, 0); })) {}

EventLoop::~EventLoop() {
    set_window_owner(window_, nullptr);
    DestroyWindow(window_);
}

int EventLoop::run(std::function<bool(const LoopEvent&)> handle, std::function<void()> before_exit) {
    handle_ = std::move(handle);
    before_exit_ = std::move(before_exit);
    handle_queued();  // whatever was posted before the loop ran
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

// A handler that opens a modal loop (a message box, a menu) lets wake messages through to this
// window; the events stay queued, and the outer call takes them once the handler returns.
void EventLoop::handle_queued() {
    if (handling_ || !handle_) return;
    handling_ = true;
    while (!quitting_) {
        std::optional<LoopEvent> event = proxy_->take();
        if (!event) break;
        if (handle_(*event)) {
            quitting_ = true;
            if (before_exit_) before_exit_();
            PostQuitMessage(0);
        }
    }
    handling_ = false;
}

LRESULT CALLBACK EventLoop::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kWakeMessage) {
        if (auto* loop = window_owner<EventLoop>(window)) loop->handle_queued();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace brimlet
