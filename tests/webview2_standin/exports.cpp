// The loader's entry points, as the host finds them with GetProcAddress.
#include "hooks.h"
#include "views.h"

namespace standin {
namespace {

std::string option_text(ICoreWebView2EnvironmentOptions* options,
                        HRESULT (STDMETHODCALLTYPE ICoreWebView2EnvironmentOptions::*get)(LPWSTR*)) {
    LPWSTR value = nullptr;
    if (!options || FAILED((options->*get)(&value))) return {};
    std::string out = utf8(value);
    CoTaskMemFree(value);
    return out;
}

HRESULT create_environment(PCWSTR browser_folder, PCWSTR data_folder, ICoreWebView2EnvironmentOptions* options,
                           ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    log_line("CreateCoreWebView2EnvironmentWithOptions browserFolder=" + utf8(browser_folder) +
             " userDataFolder=" + utf8(data_folder) + " arguments=" +
             option_text(options, &ICoreWebView2EnvironmentOptions::get_AdditionalBrowserArguments) +
             " language=" + option_text(options, &ICoreWebView2EnvironmentOptions::get_Language) +
             " targetVersion=" + option_text(options, &ICoreWebView2EnvironmentOptions::get_TargetCompatibleBrowserVersion));
    if (!handler) return E_POINTER;
    if (HRESULT now = take_hook(Hook::EnvironmentNow); FAILED(now)) {
        log_line("CreateCoreWebView2EnvironmentWithOptions fails at once (asked for): " + hresult_text(now));
        return now;
    }
    if (!loop_start()) return HRESULT_FROM_WIN32(GetLastError());
    // No driver is as if no runtime were installed.
    if (!link_acquire()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    const HRESULT later = take_hook(Hook::EnvironmentLater);
    const bool held = take_held(Hook::EnvironmentHeld);
    auto environment = make<Environment>();
    link_release();  // the environment holds the link now
    ComRef<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> done(handler);
    if (held) {
        hold("CreateCoreWebView2Environment completion", [environment, done] {});
        return S_OK;
    }
    const int request = next_id();
    Message message("environment");
    message.number("id", request).text("arguments",
                                       option_text(options, &ICoreWebView2EnvironmentOptions::get_AdditionalBrowserArguments));
    auto finish = [environment, done, later](bool started) {
        const HRESULT result = !started ? E_FAIL : later;
        log_line("CreateCoreWebView2EnvironmentWithOptions completes with " + hresult_text(result));
        ICoreWebView2Environment* given = SUCCEEDED(result) ? environment.get() : nullptr;
        call_host("CreateCoreWebView2Environment completion", [&] { done->Invoke(result, given); });
    };
    on_reply(request, [finish](const rapidjson::Value& reply) { finish(flag_of(reply, "ok")); });
    if (!send(message)) post("CreateCoreWebView2Environment completion", [finish] { finish(false); });
    return S_OK;
}

}  // namespace
}  // namespace standin

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browser_folder, PCWSTR data_folder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    return standin::create_environment(browser_folder, data_folder, options, handler);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2Environment(
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    return standin::create_environment(nullptr, nullptr, nullptr, handler);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE GetAvailableCoreWebView2BrowserVersionString(
    PCWSTR browser_folder, LPWSTR* version) {
    standin::log_line("GetAvailableCoreWebView2BrowserVersionString " + standin::utf8(browser_folder));
    return standin::co_task_string(STANDIN_SDK_VERSION " stand-in", version);
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID ending) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Which file the host loaded: the one it wrote out, or one lying somewhere else.
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(self, path, MAX_PATH);
        standin::log_line("loaded from " + standin::utf8(path));
    }
    // What the host never released, at the end of the process. What the stand-in itself still
    // holds (tasks not run, replies not come, completions held back) is let go first, so every
    // object left is one the host holds. Only when the process ends: its other threads are gone.
    if (reason == DLL_PROCESS_DETACH && ending) {
        const int tasks = standin::drop_tasks();
        const int replies = standin::link_drop();
        standin::log_line_if_free("unloaded; live objects: " + standin::live_objects() +
                                  "; pending tasks: " + std::to_string(tasks) + "; awaited replies: " +
                                  std::to_string(replies));
    }
    return TRUE;
}
