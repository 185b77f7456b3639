#include "hooks.h"
#include "views.h"

namespace standin {
namespace {

std::string window_class(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return utf8(name);
}

}  // namespace

Environment::Environment() : Object("Environment") {
    link_acquire();
    link_events_ = on_link_events([this](const rapidjson::Value& event) { on_link_event(event); });
}

Environment::~Environment() {
    forget_link_events(link_events_);
    link_release();
}

void Environment::on_link_event(const rapidjson::Value& event) {
    const std::string ev = string_of(event, "ev");
    if (ev == "browser") {
        browser_pid_ = static_cast<UINT32>(number_of(event, "pid"));
    } else if ((ev == "browserExited" || ev == "linkClosed") && !gone_) {
        gone_ = true;
        log_line("browser process exited");
        auto args = make<BrowserProcessExitedArgs>(browser_pid_);
        ComRef<Environment> self(this);
        exited_.raise("BrowserProcessExited", static_cast<ICoreWebView2Environment*>(this),
                      static_cast<ICoreWebView2BrowserProcessExitedEventArgs*>(args.get()));
    }
}

HRESULT Environment::CreateCoreWebView2Controller(HWND parent,
                                                  ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
    const std::string parent_class = window_class(parent);
    log_line("CreateCoreWebView2Controller parent=" + parent_class);
    if (!handler) return E_POINTER;
    if (!IsWindow(parent)) return E_INVALIDARG;
    if (gone_) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    if (HRESULT now = take_hook(Hook::ControllerNow); FAILED(now)) {
        log_line("CreateCoreWebView2Controller fails at once (asked for): " + hresult_text(now));
        return now;
    }
    const HRESULT later = take_hook(Hook::ControllerLater);
    if (take_held(Hook::ControllerHeld)) {
        hold("CreateCoreWebView2Controller completion",
             [self = ComRef<Environment>(this), done = ComRef<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(handler)] {});
        return S_OK;
    }
    const int view = next_id();
    RECT client{};
    GetClientRect(parent, &client);
    const bool tool = (GetWindowLongPtrW(parent, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
    const int request = next_id();
    Message message("view");
    message.number("id", request).number("view", view).text("parentClass", parent_class).flag("tool", tool)
        .number("width", client.right - client.left).number("height", client.bottom - client.top);
    ComRef<Environment> self(this);
    ComRef<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> done(handler);
    auto finish = [self, done, view, parent, later](bool made) {
        HRESULT result = !made ? E_FAIL : later;
        if (FAILED(result)) {
            log_line("CreateCoreWebView2Controller completes with " + hresult_text(result));
            if (made) {
                Message close("close");
                close.number("view", view);
                send(close);
            }
            call_host("CreateCoreWebView2Controller completion", [&] { done->Invoke(result, nullptr); });
            return;
        }
        auto controller = make<Controller>(self, parent, view);
        log_line("CreateCoreWebView2Controller completes: view#" + std::to_string(view));
        call_host("CreateCoreWebView2Controller completion",
                  [&] { done->Invoke(S_OK, static_cast<ICoreWebView2Controller*>(controller.get())); });
    };
    on_reply(request, [finish](const rapidjson::Value& reply) { finish(flag_of(reply, "ok")); });
    if (!send(message)) post("CreateCoreWebView2Controller completion", [finish] { finish(false); });
    return S_OK;
}

HRESULT Environment::CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                                               ICoreWebView2WebResourceResponse** response) {
    if (!response) return E_POINTER;
    *response = nullptr;
    if (HRESULT failed = take_hook(Hook::Response); FAILED(failed)) {
        log_line("CreateWebResourceResponse fails (asked for): " + hresult_text(failed));
        return failed;
    }
    auto made = make<WebResourceResponse>(content, status, utf8(reason), utf8(headers));
    *response = made.get();
    made->AddRef();
    return S_OK;
}

HRESULT Environment::get_BrowserVersionString(LPWSTR* version) {
    return co_task_string(STANDIN_SDK_VERSION " stand-in", version);
}

}  // namespace standin
