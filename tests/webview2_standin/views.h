/*
 * Declares the COM objects a host holds, tied together by counted references: a controller keeps
 * its environment and its view, and a view keeps the same environment and its own settings. One
 * integer id, given at construction, names the page in log lines and driver messages. Host calls
 * enter through the interface overrides; driver events enter a view through its private on_
 * methods, which raise them to the handler lists. A view checks its own closed flag and the
 * environment's browser_gone() before it accepts most work, so a lost browser stops all views
 * sharing that environment.
 */
#pragma once
// The environment, controller, core web view and settings the stand-in plays. Each view is a
// page of the driver's browser; what the host calls becomes an operation on that page, and what
// the page does comes back as the view's events, always through the loop.
#include <map>
#include <string>
#include <vector>

#include "event_args.h"
#include "link.h"
#include "log.h"
#include "loop.h"

namespace standin {

// The handlers of one event, kept (counted) until removed or the view closes.
template <class H>
class Handlers {
public:
    // Tokens count up from 1 and are not reused, so a token kept after its removal cannot hit a
    // later handler. Adding the same handler twice makes two entries with two tokens, and it is
    // then called twice for one event.
    HRESULT add(H* handler, EventRegistrationToken* token) {
        if (!handler || !token) return E_POINTER;
        token->value = ++last_;
        list_.emplace_back(token->value, ComRef<H>(handler));
        return S_OK;
    }
    HRESULT remove(EventRegistrationToken token) {
        for (auto it = list_.begin(); it != list_.end(); ++it)
            if (it->first == token.value) {
                // Erasing invalidates the iterator, so the method has to return here rather than
                // go on with the loop.
                list_.erase(it);
                return S_OK;
            }
        return S_OK;  // an unknown token is ignored, as WebView2 does
    }
    // Walks a copy of the list, because a handler may add or remove handlers or close the view
    // while it runs. The copy holds counted references, so a handler removed midway stays alive
    // and is still called this time; one added midway waits for the next event. The same arguments
    // go to each handler, so the caller must keep any object they point to alive until this
    // returns.
    template <class... A>
    void raise(const std::string& what, A... args) {
        for (auto& entry : std::vector(list_)) call_host(what, [&] { entry.second->Invoke(args...); });
    }
    bool empty() const { return list_.empty(); }
    void clear() { list_.clear(); }

private:
    std::vector<std::pair<INT64, ComRef<H>>> list_;
    INT64 last_ = 0;
};

class Settings final : public Object<Stub_ICoreWebView2Settings9> {
public:
    explicit Settings(int view) : Object("Settings"), view_(view) {}

// Each use makes a getter, a setter and a public bool named with a trailing underscore;
// STANDIN_FLAG(IsScriptEnabled, true) gives get_IsScriptEnabled, put_IsScriptEnabled and
// IsScriptEnabled_. The setter passes the field by reference and its name as text, so one put()
// serves all flags. The fields must stay public, as WebView::on_message reads IsWebMessageEnabled_
// directly.
#define STANDIN_FLAG(Name, initial)                                                                  \
    HRESULT STDMETHODCALLTYPE get_##Name(BOOL* value) override { return give_flag(Name##_, value); } \
    HRESULT STDMETHODCALLTYPE put_##Name(BOOL value) override { return put(#Name, Name##_, value); } \
    bool Name##_ = initial;
    // The second argument is the value before the host sets anything: on for all of these except
    // password autosave and non-client region support.
    STANDIN_FLAG(IsScriptEnabled, true)
    STANDIN_FLAG(IsWebMessageEnabled, true)
    STANDIN_FLAG(AreDefaultScriptDialogsEnabled, true)
    STANDIN_FLAG(IsStatusBarEnabled, true)
    STANDIN_FLAG(AreDevToolsEnabled, true)
    STANDIN_FLAG(AreDefaultContextMenusEnabled, true)
    STANDIN_FLAG(AreHostObjectsAllowed, true)
    STANDIN_FLAG(IsZoomControlEnabled, true)
    STANDIN_FLAG(IsBuiltInErrorPageEnabled, true)
    STANDIN_FLAG(AreBrowserAcceleratorKeysEnabled, true)
    STANDIN_FLAG(IsPasswordAutosaveEnabled, false)
    STANDIN_FLAG(IsGeneralAutofillEnabled, true)
    STANDIN_FLAG(IsPinchZoomEnabled, true)
    STANDIN_FLAG(IsSwipeNavigationEnabled, true)
    STANDIN_FLAG(IsReputationCheckingRequired, true)
    STANDIN_FLAG(IsNonClientRegionSupportEnabled, false)
#undef STANDIN_FLAG

    HRESULT STDMETHODCALLTYPE get_UserAgent(LPWSTR* value) override { return co_task_string(user_agent_, value); }
    HRESULT STDMETHODCALLTYPE put_UserAgent(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_HiddenPdfToolbarItems(COREWEBVIEW2_PDF_TOOLBAR_ITEMS* value) override;
    HRESULT STDMETHODCALLTYPE put_HiddenPdfToolbarItems(COREWEBVIEW2_PDF_TOOLBAR_ITEMS value) override;

private:
    HRESULT put(const char* name, bool& field, BOOL value);
    HRESULT record(const char* name, const std::string& value);

    int view_;
    std::string user_agent_ = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) BrimletStandIn";
    COREWEBVIEW2_PDF_TOOLBAR_ITEMS pdf_items_ = COREWEBVIEW2_PDF_TOOLBAR_ITEMS_NONE;
};

// Shared by the controllers and views made with it; each holds a counted reference, so the
// environment outlives them even when the host has released its own.
class Environment final : public Object<Stub_ICoreWebView2Environment14> {
public:
    Environment();
    ~Environment() override;

    HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                                                        ICoreWebView2WebResourceResponse** response) override;
    HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* version) override;
    HRESULT STDMETHODCALLTYPE add_BrowserProcessExited(ICoreWebView2BrowserProcessExitedEventHandler* handler,
                                                       EventRegistrationToken* token) override {
        return exited_.add(handler, token);
    }
    HRESULT STDMETHODCALLTYPE remove_BrowserProcessExited(EventRegistrationToken token) override { return exited_.remove(token); }

    // Read by WebView::usable, which then refuses calls just as if the view were closed.
    bool browser_gone() const { return gone_; }

private:
    void on_link_event(const rapidjson::Value& event);

    Handlers<ICoreWebView2BrowserProcessExitedEventHandler> exited_;
    int link_events_ = 0;
    bool gone_ = false;
    UINT32 browser_pid_ = 0;
};

// Needed ahead of its definition because Controller holds a counted reference to it.
class WebView;

// The window side of a page: bounds, visibility, zoom and parent. The host can obtain the view
// from get_CoreWebView2 and hold it separately, which is why controller and view each have a
// closed flag.
class Controller final : public Object<Stub_ICoreWebView2Controller4> {
public:
    Controller(ComRef<Environment> environment, HWND parent, int view);
    ~Controller() override;

    HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* visible) override { return give_flag(visible_, visible); }
    HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override;
    HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) override;
    HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override;
    HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* zoom) override;
    HRESULT STDMETHODCALLTYPE put_ZoomFactor(double zoom) override;
    HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override;
    HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* parent) override;
    HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND parent) override;
    HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override;
    HRESULT STDMETHODCALLTYPE Close() override;
    HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** view) override;
    HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) override;
    HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) override;

private:
    bool usable(const char* call);

    ComRef<Environment> environment_;
    ComRef<WebView> view_;
    HWND parent_;
    int id_;
    RECT bounds_{};
    bool visible_ = true;
    bool closed_ = false;
    double zoom_ = 1.0;
    // Opaque white; the first of the four bytes is alpha.
    COREWEBVIEW2_COLOR background_{255, 255, 255, 255};
};

// After close() the object lives on for as long as someone holds it, but it raises no more events
// and takes no new handlers.
class WebView final : public Object<Stub_ICoreWebView2_27> {
public:
    WebView(ComRef<Environment> environment, int view);
    ~WebView() override;

    void close();
    bool closed() const { return closed_; }
    int view_id() const { return id_; }

    HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override;
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override { return co_task_string(source_, uri); }
    HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
    HRESULT STDMETHODCALLTYPE Reload() override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
        LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) override;
    HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override;
    HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override;
    HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilterWithRequestSourceKinds(
        LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context, COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds) override;
    HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilterWithRequestSourceKinds(
        LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context, COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds) override;
    HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* pid) override;
    HRESULT STDMETHODCALLTYPE get_Environment(ICoreWebView2Environment** environment) override {
        return ComRef<ICoreWebView2Environment>(environment_.get()).copy_to(environment);
    }

// Pastes the event's name into the handler interface, the two methods and the list, so
// ProcessFailed gives add_ProcessFailed, remove_ProcessFailed and ProcessFailed_. Adding is logged
// even when refused. It is refused after close, since close() has already emptied the lists and a
// handler added later would be held for nothing; removing still succeeds then.
#define STANDIN_EVENT(Name)                                                                                   \
    HRESULT STDMETHODCALLTYPE add_##Name(ICoreWebView2##Name##EventHandler* handler, EventRegistrationToken* token) override { \
        log_line("view#" + std::to_string(id_) + " add_" #Name);                                              \
        return closed_ ? invalid_state() : Name##_.add(handler, token);                                        \
    }                                                                                                         \
    HRESULT STDMETHODCALLTYPE remove_##Name(EventRegistrationToken token) override { return Name##_.remove(token); } \
    Handlers<ICoreWebView2##Name##EventHandler> Name##_;
    STANDIN_EVENT(NavigationStarting)
    STANDIN_EVENT(NavigationCompleted)
    STANDIN_EVENT(WebResourceRequested)
    STANDIN_EVENT(WebMessageReceived)
    STANDIN_EVENT(NewWindowRequested)
    STANDIN_EVENT(ProcessFailed)
#undef STANDIN_EVENT

private:
    // All three fields together identify a filter when it is removed. The pattern stays as the
    // host wrote it; only the request's URI is normalised before the comparison. The kinds are a
    // bit mask.
    struct Filter {
        std::string pattern;
        COREWEBVIEW2_WEB_RESOURCE_CONTEXT context;
        COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds;
    };

    // ERROR_INVALID_STATE is 5023, or 0x139F, so the host sees 0x8007139F.
    static HRESULT invalid_state() { return HRESULT_FROM_WIN32(ERROR_INVALID_STATE); }
    bool usable(const char* call);
    // Defined in webview.cpp, so it can only be instantiated there.
    template <class H>
    HRESULT script_call(const char* call, const char* op, LPCWSTR script, H* handler, const char* reply_key,
                        const char* fallback);
    void on_event(const rapidjson::Value& event);
    void on_request(const rapidjson::Value& event);
    bool starting(const std::string& uri, bool user);  // false: the host cancelled
    void on_message(const rapidjson::Value& event);
    void on_new_window(const rapidjson::Value& event);
    void on_loaded(const rapidjson::Value& event);
    void on_process_failed(const rapidjson::Value& event);
    std::string name_in_log() const { return "view#" + std::to_string(id_); }

    ComRef<Environment> environment_;
    ComRef<Settings> settings_;
    int id_;
    bool closed_ = false;
    // Changes when the driver reports "navigated" or "loaded", not when the host calls Navigate,
    // so get_Source gives the old address until then.
    std::string source_ = "about:blank";
    std::vector<Filter> filters_;
    // Id of the latest navigation started; the first is 1. on_loaded reports its completion under
    // the current value.
    UINT64 navigation_ = 0;
};

}  // namespace standin
