/*
 * Shows the program's pages in WebView2, or only reports an error when built without it. The host
 * starts one environment; when that arrives, each view asks it for a controller, and when that
 * arrives, attach sets up the page and opens it. Both answers come later through callbacks, so
 * each carries a generation number and a weak pointer that let it be dropped after a close. When
 * the browser process exits, the host closes the views and runs the same path again.
 */
#include "web/webview2_host.h"

#ifndef BRIMLET_HAS_WEBVIEW2

namespace brimlet {

std::unique_ptr<WebViewHost> WebViewHost::create(WebViewHostSetup, std::string& error) {
    error = "This build of Brimlet has no WebView2 page host.";
    return nullptr;
}

}  // namespace brimlet

#else

#include <windows.h>
#include <commctrl.h>
#include <shlwapi.h>

#include <WebView2.h>

#include <vector>

#include "web/com_ref_win32.h"
#include "web/ipc_script.h"
#include "web/navigation.h"
#include "web/page_address.h"
#include "web/page_requests.h"
#include "web/view_features.h"
#include "web/view_recovery.h"
#include "web/webview2_debug_win32.h"
#include "text/utf16.h"

namespace brimlet {
namespace {

// on_process_failed casts the runtime's number straight to ProcessFailure, so a mismatch would
// choose the wrong recovery; for the values checked here it stops the build instead.
static_assert(static_cast<int>(ProcessFailure::BrowserExited) == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
static_assert(static_cast<int>(ProcessFailure::RendererExited) == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
static_assert(static_cast<int>(ProcessFailure::RendererUnresponsive) ==
              COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE);
static_assert(static_cast<int>(ProcessFailure::UnknownExited) == COREWEBVIEW2_PROCESS_FAILED_KIND_UNKNOWN_PROCESS_EXITED);

// The environment's browser arguments: the web view host's usual defaults and nothing else.
class EnvironmentOptions final : public ComObject<ICoreWebView2EnvironmentOptions> {
public:
    EnvironmentOptions() : ComObject(IID_ICoreWebView2EnvironmentOptions) {}

    HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override { return copy(arguments_, value); }
    HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override { return set(arguments_, value); }
    HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return copy(language_, value); }
    HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override { return set(language_, value); }
    HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override { return copy(version_, value); }
    HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override { return set(version_, value); }
    HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override {
        if (!allow) return E_POINTER;
        *allow = FALSE;
        return S_OK;
    }
    // The value is accepted but not stored; the getter goes on answering FALSE.
    HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override { return S_OK; }

private:
    // A COM caller frees the string it gets with CoTaskMemFree, so the copy must come from
    // CoTaskMemAlloc. The extra character is the terminator, so an empty string still gives the
    // caller a buffer of one character.
    static HRESULT copy(const std::wstring& from, LPWSTR* to) {
        if (!to) return E_POINTER;
        *to = static_cast<LPWSTR>(CoTaskMemAlloc((from.size() + 1) * sizeof(wchar_t)));
        if (!*to) return E_OUTOFMEMORY;
        std::copy(from.c_str(), from.c_str() + from.size() + 1, *to);
        return S_OK;
    }
    static HRESULT set(std::wstring& to, LPCWSTR from) {
        // A std::wstring cannot be assigned a null pointer, so null is stored as empty text.
        to = from ? from : L"";
        return S_OK;
    }

    std::wstring arguments_ =
        L"--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection --autoplay-policy=no-user-gesture-required";
    std::wstring language_;
    std::wstring version_ = L"" CORE_WEBVIEW_TARGET_PRODUCT_VERSION;
};

using CreateEnvironment = HRESULT(STDAPICALLTYPE*)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions*,
                                                   ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);

// Takes over a string the runtime allocated: it is converted and then freed here, so the caller
// must not use or free the pointer afterwards. Null gives an empty string.
std::string take_string(LPWSTR text) {
    if (!text) return {};
    std::string out = from_wide(text);
    CoTaskMemFree(text);
    return out;
}

// Milliseconds since the system started. RecoveryBudget subtracts earlier times from later ones,
// so it needs a clock that does not jump back when the user changes the time.
std::uint64_t now_ms() { return GetTickCount64(); }

// Posted to a view's host window so that the environment is made again from the message loop,
// not from inside the runtime's own event.
UINT remake_message() {
    // Windows gives out registered messages from 0xC000 up, apart from the WM_USER and WM_APP
    // ranges, so this one cannot be taken for a private message of the host window.
    static const UINT message = RegisterWindowMessageW(L"Brimlet.WebViewRemake");
    return message;
}

class Host;
class View;

// A handler of one of the web view's events, served by a method of the view.
template <class Handler, class Args>
ComRef<Handler> event_handler(const IID& iid, View* view, HRESULT (View::*method)(Args*)) {
    return callback<Handler, ICoreWebView2*, Args*>(iid,
                                                    [view, method](ICoreWebView2*, Args* args) { return (view->*method)(args); });
}

// One page in one host window. It is empty until on_controller fills controller_ and attach fills
// view_. close empties it again, and a later start can refill it, which is how the view comes back
// after a browser exit. Only lost_ is final: no code here clears it.
class View final : public PageView {
public:
    View(Host& host, PageKind kind, HWND window) : host_(host), kind_(kind), window_(window) {
        // The view's own address is both the subclass id and the data passed to on_host_message.
        // The destructor must give the same procedure and id, or the subclass would stay on the
        // window with a pointer to a view that has gone.
        subclassed_ = SetWindowSubclass(window_, &View::on_host_message, reinterpret_cast<UINT_PTR>(this),
                                        reinterpret_cast<DWORD_PTR>(this));
    }
    ~View() override {
        close();
        if (subclassed_) RemoveWindowSubclass(window_, &View::on_host_message, reinterpret_cast<UINT_PTR>(this));
    }

    void run_script(const std::string& script) override {
        // Empty before attach and after close, so scripts sent at those times are dropped without
        // a word in the debugger output.
        if (!view_) return;
        check(view_->ExecuteScript(to_wide(script).c_str(), nullptr), "ExecuteScript");
    }

    const char* name() const { return kind_ == PageKind::Main ? "main view" : "toast view"; }
    bool lost() const { return lost_; }

    // Asks the environment for this view's controller.
    HRESULT start(ICoreWebView2Environment* environment);
    // Closes the controller and lets go of the view; a completion still on its way is dropped.
    void close() {
        // Raised on every close, so a completion that copied the earlier number no longer matches
        // and does nothing.
        ++generation_;
        view_ = ComRef<ICoreWebView2>();
        if (controller_) check(controller_->Close(), "ICoreWebView2Controller::Close");
        controller_ = ComRef<ICoreWebView2Controller>();
        // These remember what the controller was last told. Left as they were, fit_to_host and
        // sync_visibility could take the next controller as up to date and tell it nothing. -1 is
        // neither shown nor hidden, and the cleared rectangle differs from any client area that
        // has a size.
        visible_ = -1;
        bounds_ = RECT{};
    }
    // The view cannot be had: closed, and told once.
    void lose(const std::string& why);

private:
    bool is_main() const { return kind_ == PageKind::Main; }
    LinkPolicy policy() const { return is_main() ? LinkPolicy::OpenOutsideInBrowser : LinkPolicy::BlockOutside; }
    std::string_view start_address() const { return is_main() ? kMainPageAddress : kToastPageAddress; }

    // Writes a failed call to the debugger output and hands back whether it worked. Callers that
    // ignore the result treat the step as one the view can do without.
    bool check(HRESULT result, const char* call) const {
        if (SUCCEEDED(result)) return true;
        webview2_debug(std::string(name()) + ": " + call + " failed (" + hresult_text(result) + ")");
        return false;
    }

    HRESULT on_controller(HRESULT result, ICoreWebView2Controller* controller);
    bool attach();
    void apply_settings(bool filtered_menu);
    bool filter_context_menu();
    HRESULT serve(ICoreWebView2WebResourceRequestedEventArgs* args);
    HRESULT on_message(ICoreWebView2WebMessageReceivedEventArgs* args);
    HRESULT on_navigation(ICoreWebView2NavigationStartingEventArgs* args);
    HRESULT on_new_window(ICoreWebView2NewWindowRequestedEventArgs* args);
    ComRef<ICoreWebView2WebResourceResponse> response_for(const RequestAnswer& answer);
    HRESULT on_process_failed(ICoreWebView2ProcessFailedEventArgs* args);

    void fit_to_host() {
        if (!controller_) return;
        RECT bounds{};
        GetClientRect(window_, &bounds);
        // Window changes that leave the size alone, such as plain moves, end here. bounds_ is
        // updated only when the call succeeds, so a failed one is tried again at the next change.
        if (EqualRect(&bounds, &bounds_)) return;
        if (check(controller_->put_Bounds(bounds), "put_Bounds")) bounds_ = bounds;
    }
    // A hidden or minimised window's view stops rendering; its page keeps its script state.
    void sync_visibility() {
        if (!controller_) return;
        // IsWindowVisible still says yes for a minimised window, so IsIconic is asked as well.
        const int visible = IsWindowVisible(window_) && !IsIconic(window_) ? 1 : 0;
        if (visible == visible_) return;
        if (check(controller_->put_IsVisible(visible), "put_IsVisible")) visible_ = visible;
        // Shown with the keyboard already on the window: it goes into the page.
        if (visible_ == 1 && GetFocus() == window_) move_focus();
    }
    void move_focus() {
        if (controller_) check(controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC), "MoveFocus");
    }

    static LRESULT CALLBACK on_host_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                            DWORD_PTR self);

    Host& host_;
    const PageKind kind_;
    const HWND window_;
    ComRef<ICoreWebView2Controller> controller_;
    ComRef<ICoreWebView2> view_;
    bool subclassed_ = false;
    bool lost_ = false;
    // Counts the closes. start copies it into the completion, which compares it when the
    // controller arrives.
    unsigned generation_ = 0;
    int visible_ = -1;
    RECT bounds_{};
    // Counts the renderer failures of this view alone; browser exits are counted in the host's
    // remakes_. close does not clear it, so the count carries over when the view is made again.
    RecoveryBudget reloads_;
    // Held by the completions this view starts: they do nothing once it has gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class Host final : public WebViewHost {
public:
    Host(WebViewHostSetup setup, CreateEnvironment create) : setup_(std::move(setup)), create_(create) {}
    ~Host() override {
        // The views use the host through host_, so they are destroyed while its other members
        // still exist.
        views_.clear();  // each closes its controller
        environment_ = ComRef<ICoreWebView2Environment>();
    }

    // Starts making the environment; a failure here is the caller's to report.
    HRESULT start_environment();

    PageView* add_view(PageKind kind, void* host_window, std::string& error) override {
        views_.push_back(std::make_unique<View>(*this, kind, static_cast<HWND>(host_window)));
        View& view = *views_.back();
        // With the environment ready, the view starts at once. While it is still being made,
        // neither branch runs: the view waits in views_ and on_environment starts it. After a
        // failed environment nothing would ever start it, so it is taken out again.
        if (environment_) {
            if (HRESULT started = view.start(environment_.get()); FAILED(started)) {
                // Built before pop_back, which destroys the view whose name is used here.
                error = std::string("The WebView2 ") + view.name() + " could not be made (" + hresult_text(started) + ").";
                webview2_debug(error);
                views_.pop_back();
                return nullptr;
            }
        } else if (failed_) {
            error = "The WebView2 environment could not start.";
            views_.pop_back();
            return nullptr;
        }
        return &view;
    }

    void close() override {
        // From here on remake and ask_remake return at once, and the raised generation drops an
        // environment still on its way. The views stay in views_, closed, so the pointers add_view
        // handed out remain usable and run_script on them does nothing.
        closed_ = true;
        ++environment_generation_;
        for (auto& view : views_) view->close();
        environment_ = ComRef<ICoreWebView2Environment>();
    }

    const WebViewHostSetup& setup() const { return setup_; }
    ICoreWebView2Environment* environment() const { return environment_.get(); }
    void tell_lost(PageKind kind, const std::string& why) {
        if (setup_.lost) setup_.lost(kind, why);
    }

    // The browser process has gone: every controller is closed and the environment and the
    // views are made again, unless that keeps happening.
    void remake() {
        if (!remaking_ || closed_) return;  // asked once per exit, by whichever view heard of it first
        remaking_ = false;
        // This budget is shared by the whole host: three exits within a minute are each answered
        // with a new environment, and a fourth loses both the environment and the views.
        if (remakes_.decide(ProcessFailure::BrowserExited, now_ms()) == Recovery::GiveUp) {
            lose_all("the browser process keeps exiting");
            return;
        }
        webview2_debug("the browser process exited; making the environment and the views again");
        // Closing raises each view's generation, so controllers still expected from the old
        // environment are dropped. The views themselves stay, and on_environment starts them again
        // when the new environment arrives.
        for (auto& view : views_) view->close();
        environment_ = ComRef<ICoreWebView2Environment>();
        if (HRESULT started = start_environment(); FAILED(started)) {
            lose_all("the WebView2 environment could not start again (" + hresult_text(started) + ")");
        }
    }
    void ask_remake(HWND window) {
        // Both views can report the same browser exit. The first report sets remaking_ and posts
        // the message; further ones return here until remake has run and cleared the flag.
        if (remaking_ || closed_) return;
        remaking_ = true;
        PostMessageW(window, remake_message(), 0, 0);
    }

private:
    HRESULT on_environment(HRESULT result, ICoreWebView2Environment* environment) {
        if (FAILED(result) || !environment) {
            failed_ = true;
            // A success code without an environment is reported as E_POINTER, so the message never
            // shows a success code as the reason.
            lose_all("the WebView2 environment could not start (" + hresult_text(FAILED(result) ? result : E_POINTER) + ")");
            return S_OK;
        }
        environment_ = ComRef<ICoreWebView2Environment>::share(environment);
        // Reaches the views that were added before the environment was ready as well as those
        // closed by remake. A view given up earlier is passed over, so a new environment does not
        // bring it back.
        for (auto& view : views_) {
            if (view->lost()) continue;
            if (HRESULT started = view->start(environment); FAILED(started)) {
                view->lose("CreateCoreWebView2Controller failed (" + hresult_text(started) + ")");
            }
        }
        return S_OK;
    }

    void lose_all(const std::string& why) {
        for (auto& view : views_) {
            if (!view->lost()) view->lose(why);
        }
    }

    WebViewHostSetup setup_;
    CreateEnvironment create_;
    ComRef<ICoreWebView2Environment> environment_;
    // Held by pointer so that a view keeps its address when the vector grows; callers, subclass
    // data and event handlers all keep that address.
    std::vector<std::unique_ptr<View>> views_;
    bool failed_ = false;
    bool remaking_ = false;
    bool closed_ = false;
    unsigned environment_generation_ = 0;
    RecoveryBudget remakes_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

HRESULT Host::start_environment() {
    // Each start takes a new number, so only the latest one counts. If this start takes 1 and
    // close then raises the count to 2, the completion that carries 1 is dropped.
    const unsigned generation = ++environment_generation_;
    std::weak_ptr<int> alive = alive_;
    auto options = ComRef<ICoreWebView2EnvironmentOptions>::adopt(new EnvironmentOptions());
    auto done = callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT, ICoreWebView2Environment*>(
        IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
        [this, alive, generation](HRESULT result, ICoreWebView2Environment* environment) {
            // alive is tested first because the generation is read through this, which is no
            // longer there once the host has been destroyed.
            if (alive.expired() || generation != environment_generation_) return S_OK;
            return on_environment(result, environment);
        });
    // The two nulls ask for the installed runtime and the default user data folder. The result
    // says only whether the start was accepted; the environment, or its failure, comes to the
    // callback.
    return create_(nullptr, nullptr, options.get(), done.get());
}

void View::lose(const std::string& why) {
    close();
    // lost_ is set before the owner is told, so a second loss closes the view again but is not
    // reported again.
    if (lost_) return;
    lost_ = true;
    webview2_debug(std::string("the ") + name() + " is lost: " + why);
    host_.tell_lost(kind_, why);
}

HRESULT View::start(ICoreWebView2Environment* environment) {
    const unsigned generation = generation_;
    std::weak_ptr<int> alive = alive_;
    auto done = callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>(
        IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
        [this, alive, generation](HRESULT result, ICoreWebView2Controller* controller) {
            // Made for a view that has gone or been closed since: let the runtime close it.
            if (alive.expired() || generation != generation_) {
                if (controller) controller->Close();
                return S_OK;
            }
            return on_controller(result, controller);
        });
    // Success means only that the request was taken; the controller, or the reason there is none,
    // goes to on_controller.
    return environment->CreateCoreWebView2Controller(window_, done.get());
}

HRESULT View::on_controller(HRESULT result, ICoreWebView2Controller* controller) {
    if (FAILED(result) || !controller) {
        lose("the controller could not be made (" + hresult_text(FAILED(result) ? result : E_POINTER) + ")");
        return S_OK;
    }
    controller_ = ComRef<ICoreWebView2Controller>::share(controller);
    // attach reports its own failures by losing the view, so the runtime gets S_OK either way.
    if (!attach()) return S_OK;
    return S_OK;
}

// Everything a page needs before it loads; a step the page cannot do without loses the view.
bool View::attach() {
    if (!check(controller_->get_CoreWebView2(view_.put()), "get_CoreWebView2") || !view_) {
        lose("the controller has no web view");
        return false;
    }
    if (!is_main()) {
        // The toast is see-through: only its card and shadow show over the desktop.
        auto c2 = controller_.query<ICoreWebView2Controller2>(IID_ICoreWebView2Controller2);
        if (!c2) webview2_debug("toast view: no ICoreWebView2Controller2, so no transparent background");
        else check(c2->put_DefaultBackgroundColor(COREWEBVIEW2_COLOR{0, 0, 0, 0}), "put_DefaultBackgroundColor");
    }
    // The window may have been sized and shown before the controller existed. No further window
    // message need follow, so its present state is applied here.
    fit_to_host();
    sync_visibility();
    // The menu filter is registered first because its result decides whether the default menu
    // stays on.
    apply_settings(filter_context_menu());

    std::weak_ptr<int> alive = alive_;
    // Each registration overwrites the token of the one before. None is needed later, as no
    // handler is removed by itself.
    EventRegistrationToken token{};
    // Every request of the view, whatever its address or its kind, is raised and answered.
    HRESULT filtered = E_NOINTERFACE;
    if (auto v22 = view_.query<ICoreWebView2_22>(IID_ICoreWebView2_22)) {
        // This newer call also covers requests made by shared and service workers, which the older
        // filter does not raise.
        filtered = v22->AddWebResourceRequestedFilterWithRequestSourceKinds(
            L"*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL, COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL);
        check(filtered, "AddWebResourceRequestedFilterWithRequestSourceKinds");
    }
    // Used when the newer interface is absent, as filtered starts out as a failure, and also when
    // the newer call fails.
    if (FAILED(filtered)) filtered = view_->AddWebResourceRequestedFilter(L"*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
    // The steps are joined with &&, so the first failure skips the rest and the view is lost. The
    // page is opened only after all of them have been accepted.
    const bool ready =
        check(filtered, "AddWebResourceRequestedFilter") &&
        check(view_->add_WebResourceRequested(event_handler<ICoreWebView2WebResourceRequestedEventHandler>(
                                                  IID_ICoreWebView2WebResourceRequestedEventHandler, this, &View::serve)
                                                  .get(),
                                              &token),
              "add_WebResourceRequested") &&
        check(view_->AddScriptToExecuteOnDocumentCreated(
                  to_wide(webview_ipc_script()).c_str(),
                  callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT, LPCWSTR>(
                      IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
                      [this, alive, generation = generation_](HRESULT result, LPCWSTR) {
                          // Without window.ipc the page cannot say anything.
                          if (!alive.expired() && generation == generation_ && FAILED(result)) {
                              // AddScriptToExecuteOnDocumentCreated finishes later, so its result
                              // above shows only that it was accepted. A failure in the work
                              // itself arrives here, perhaps after attach has returned true.
                              lose("the page's script could not be added (" + hresult_text(result) + ")");
                          }
                          return S_OK;
                      })
                      .get()),
              "AddScriptToExecuteOnDocumentCreated") &&
        check(view_->add_WebMessageReceived(event_handler<ICoreWebView2WebMessageReceivedEventHandler>(
                                                IID_ICoreWebView2WebMessageReceivedEventHandler, this, &View::on_message)
                                                .get(),
                                            &token),
              "add_WebMessageReceived") &&
        check(view_->add_NavigationStarting(event_handler<ICoreWebView2NavigationStartingEventHandler>(
                                                IID_ICoreWebView2NavigationStartingEventHandler, this, &View::on_navigation)
                                                .get(),
                                            &token),
              "add_NavigationStarting") &&
        check(view_->add_NewWindowRequested(event_handler<ICoreWebView2NewWindowRequestedEventHandler>(
                                                IID_ICoreWebView2NewWindowRequestedEventHandler, this, &View::on_new_window)
                                                .get(),
                                            &token),
              "add_NewWindowRequested");
    if (!ready) {
        lose("the page's handlers could not be set up");
        return false;
    }
    // Without it a crashed page stays blank; the view still works until then.
    check(view_->add_ProcessFailed(event_handler<ICoreWebView2ProcessFailedEventHandler>(
                                       IID_ICoreWebView2ProcessFailedEventHandler, this, &View::on_process_failed)
                                       .get(),
                                   &token),
          "add_ProcessFailed");
    // Comes last so that the first page already meets the request handler, the message handler and
    // the navigation rules. Opened earlier, its first request could go past serve.
    if (!check(view_->Navigate(to_wide(start_address()).c_str()), "Navigate")) {
        lose("the page could not be opened");
        return false;
    }
    return true;
}

HRESULT View::on_message(ICoreWebView2WebMessageReceivedEventArgs* args) {
    LPWSTR source = nullptr;
    const std::string from = SUCCEEDED(args->get_Source(&source)) ? take_string(source) : "";
    // Tested before the text is read, because deliver passes the message on unchanged and without
    // its source.
    if (!is_own_page_source(from)) {
        webview2_debug(std::string(name()) + ": a message from another origin was dropped");
        return S_OK;
    }
    LPWSTR text = nullptr;
    // A page posts only texts (window.ipc makes them so); anything else is dropped.
    if (SUCCEEDED(args->TryGetWebMessageAsString(&text)) && host_.setup().deliver) {
        host_.setup().deliver(kind_, take_string(text));
    }
    return S_OK;
}

HRESULT View::on_navigation(ICoreWebView2NavigationStartingEventArgs* args) {
    LPWSTR uri = nullptr;
    const std::string url = SUCCEEDED(args->get_Uri(&uri)) ? take_string(uri) : "";
    // The view's own start address passes through here too, as the handler is registered before
    // Navigate; the rules must allow it or the page would not open.
    const NavigationDecision decision = decide_navigation(policy(), url);
    if (!decision.allow) check(args->put_Cancel(TRUE), "NavigationStarting put_Cancel");
    // Separate from the cancelling above: an outside link of the main view can be stopped in the
    // view and still be opened in the user's browser.
    if (decision.open_in_browser && host_.setup().open_url) host_.setup().open_url(url);
    return S_OK;
}

// Neither view opens a window of its own; the main view's links go to the browser.
HRESULT View::on_new_window(ICoreWebView2NewWindowRequestedEventArgs* args) {
    LPWSTR uri = nullptr;
    const std::string url = SUCCEEDED(args->get_Uri(&uri)) ? take_string(uri) : "";
    // Marked as handled with no window supplied, the request opens nothing in the runtime,
    // whatever is decided about the browser below.
    check(args->put_Handled(TRUE), "NewWindowRequested put_Handled");
    if (decide_new_window(policy(), url).open_in_browser && host_.setup().open_url) host_.setup().open_url(url);
    return S_OK;
}

// Runs before the page is opened because WebView2 applies changed settings from the next
// navigation on. A setting that fails is only logged and does not stop the view.
void View::apply_settings(bool filtered_menu) {
    ComRef<ICoreWebView2Settings> settings;
    if (!check(view_->get_Settings(settings.put()), "get_Settings") || !settings) return;
    // What a browser offers and a desktop utility does not; where the runtime lacks a later
    // version of the settings, the rest stays as it is.
    check(settings->put_AreDevToolsEnabled(host_.setup().dev_tools), "put_AreDevToolsEnabled");
    check(settings->put_IsStatusBarEnabled(FALSE), "put_IsStatusBarEnabled");
    check(settings->put_IsZoomControlEnabled(FALSE), "put_IsZoomControlEnabled");
    // The default menu stays only while its editing commands can be kept alone.
    check(settings->put_AreDefaultContextMenusEnabled(filtered_menu), "put_AreDefaultContextMenusEnabled");
    if (auto s3 = settings.query<ICoreWebView2Settings3>(IID_ICoreWebView2Settings3)) {
        // Turns off keys such as F5 and Ctrl+P; the text editing keys, such as Ctrl+C and Ctrl+V,
        // go on working.
        check(s3->put_AreBrowserAcceleratorKeysEnabled(FALSE), "put_AreBrowserAcceleratorKeysEnabled");
    }
    if (auto s4 = settings.query<ICoreWebView2Settings4>(IID_ICoreWebView2Settings4)) {
        check(s4->put_IsGeneralAutofillEnabled(FALSE), "put_IsGeneralAutofillEnabled");
        check(s4->put_IsPasswordAutosaveEnabled(FALSE), "put_IsPasswordAutosaveEnabled");
    }
    if (auto s5 = settings.query<ICoreWebView2Settings5>(IID_ICoreWebView2Settings5)) {
        check(s5->put_IsPinchZoomEnabled(FALSE), "put_IsPinchZoomEnabled");
    }
    if (auto s6 = settings.query<ICoreWebView2Settings6>(IID_ICoreWebView2Settings6)) {
        check(s6->put_IsSwipeNavigationEnabled(FALSE), "put_IsSwipeNavigationEnabled");
    }
}

// The context menu keeps only its editing commands; with none left, no menu shows.
bool View::filter_context_menu() {
    auto v11 = view_.query<ICoreWebView2_11>(IID_ICoreWebView2_11);
    // With false, apply_settings turns the default menu off altogether, as its items could not be
    // picked out.
    if (!v11) return false;
    EventRegistrationToken token{};
    return check(
        v11->add_ContextMenuRequested(
            callback<ICoreWebView2ContextMenuRequestedEventHandler, ICoreWebView2*,
                     ICoreWebView2ContextMenuRequestedEventArgs*>(
                IID_ICoreWebView2ContextMenuRequestedEventHandler,
                [](ICoreWebView2*, ICoreWebView2ContextMenuRequestedEventArgs* args) {
                    ComRef<ICoreWebView2ContextMenuItemCollection> items;
                    UINT32 count = 0;
                    if (FAILED(args->get_MenuItems(items.put())) || !items || FAILED(items->get_Count(&count))) {
                        // When the items cannot be read, handling the event without choosing a
                        // command shows no menu, rather than the full one.
                        args->put_Handled(TRUE);
                        return S_OK;
                    }
                    // Goes backwards because a removal moves the later items down. With cut,
                    // reload, save, it removes index 2 and then 1. Counting up would remove reload
                    // at 1 and miss save, which has just moved there. Testing before the decrement
                    // lets the unsigned index stop at 0, also for an empty menu.
                    for (UINT32 i = count; i-- > 0;) {
                        ComRef<ICoreWebView2ContextMenuItem> item;
                        LPWSTR name = nullptr;
                        std::string item_name;
                        if (SUCCEEDED(items->GetValueAtIndex(i, item.put())) && item && SUCCEEDED(item->get_Name(&name))) {
                            item_name = take_string(name);
                        }
                        // An item whose name could not be read has an empty name here, which is
                        // not on the list, so it is removed as well.
                        if (!keeps_context_menu_item(item_name)) items->RemoveValueAtIndex(i);
                    }
                    if (FAILED(items->get_Count(&count)) || count == 0) args->put_Handled(TRUE);
                    return S_OK;
                })
                .get(),
            &token),
        "add_ContextMenuRequested");
}

// Answers every request: the page server for the pages' origin, an empty 403 for anything else,
// an empty 500 when the answer cannot be made. A request left unanswered would be fetched by
// the runtime itself.
HRESULT View::serve(ICoreWebView2WebResourceRequestedEventArgs* args) {
    ComRef<ICoreWebView2WebResourceRequest> request;
    std::string url;
    if (SUCCEEDED(args->get_Request(request.put())) && request) {
        LPWSTR uri = nullptr;
        if (SUCCEEDED(request->get_Uri(&uri))) url = take_string(uri);
    }
    ComRef<ICoreWebView2WebResourceResponse> response = response_for(answer_page_request(url, host_.setup().icons));
    // The first answer can fail for want of a stream for its body. The failure answer is empty and
    // needs none, so it may still succeed.
    if (!response) response = response_for(failed_request_answer());
    if (!response) {
        webview2_debug(std::string(name()) + ": a request could not be answered: " + url);
        return S_OK;
    }
    check(args->put_Response(response.get()), "put_Response");
    return S_OK;
}

ComRef<ICoreWebView2WebResourceResponse> View::response_for(const RequestAnswer& answer) {
    ComRef<ICoreWebView2WebResourceResponse> response;
    ICoreWebView2Environment* environment = host_.environment();
    // Responses are made by the environment, which is released by close and is missing during a
    // remake until the new one arrives. The empty result tells serve that there is no answer.
    if (!environment) return response;
    const std::string_view body = answer.response.body();
    ComRef<IStream> stream;
    if (!body.empty()) {
        // SHCreateMemStream copies the bytes, so the answer's body need not outlive this call. An
        // empty body leaves the stream null, which makes a response without content.
        stream = ComRef<IStream>::adopt(
            SHCreateMemStream(reinterpret_cast<const BYTE*>(body.data()), static_cast<UINT>(body.size())));
        if (!stream) {
            webview2_debug(std::string(name()) + ": no stream for a response");
            return response;
        }
    }
    const std::wstring headers =
        answer.response.content_type.empty() ? L"" : L"Content-Type: " + to_wide(answer.response.content_type);
    if (!check(environment->CreateWebResourceResponse(stream.get(), answer.response.status,
                                                      to_wide(answer.reason).c_str(), headers.c_str(), response.put()),
               "CreateWebResourceResponse")) {
        return ComRef<ICoreWebView2WebResourceResponse>();
    }
    return response;
}

HRESULT View::on_process_failed(ICoreWebView2ProcessFailedEventArgs* args) {
    COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
    if (!check(args->get_ProcessFailedKind(&kind), "get_ProcessFailedKind")) return S_OK;
    // A kind newer than the enum keeps its number. It then matches no named case, so it gets the
    // general wording and Recovery::None.
    const auto failure = static_cast<ProcessFailure>(kind);
    const std::string what = std::string(name()) + ": " + std::string(process_failure_name(failure));
    // Handled apart from reloads_ because the environment belongs to both views: the host counts
    // these exits and makes everything again.
    if (failure == ProcessFailure::BrowserExited) {
        webview2_debug(what);
        host_.ask_remake(window_);
        return S_OK;
    }
    switch (reloads_.decide(failure, now_ms())) {
        case Recovery::None:
            webview2_debug(what + "; the runtime makes it again");
            break;
        case Recovery::ReloadPage:
            webview2_debug(what + "; reloading the page");
            // When the reload is refused, opening the start address is tried as a second way to
            // get the page back.
            if (!check(view_->Reload(), "Reload")) check(view_->Navigate(to_wide(start_address()).c_str()), "Navigate");
            break;
        // decide gives Remake only for a browser exit, which has already returned above, so in
        // practice this is the GiveUp case.
        case Recovery::Remake:
        case Recovery::GiveUp:
            lose(what + " again and again");
            break;
    }
    return S_OK;
}

LRESULT CALLBACK View::on_host_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                       DWORD_PTR self) {
    auto* view = reinterpret_cast<View*>(self);
    // The message arrives at the window of whichever view asked, but the host then makes both
    // views again.
    if (message == remake_message()) {
        view->host_.remake();
        return 0;
    }
    // The window's own handling runs first, so the code below reads the client area and visibility
    // as they are after the change.
    const LRESULT result = DefSubclassProc(window, message, wparam, lparam);
    switch (message) {
        case WM_WINDOWPOSCHANGED: {
            // Shown, hidden, minimised, moved or sized: the view follows its window.
            const auto* position = reinterpret_cast<const WINDOWPOS*>(lparam);
            view->fit_to_host();
            view->sync_visibility();
            // A pure move leaves the bounds as they were, so fit_to_host tells the runtime
            // nothing. It must still hear of the move, or its pop-ups, such as drop-down lists,
            // would open at the old place.
            if (view->controller_ && !(position->flags & SWP_NOMOVE)) {
                view->check(view->controller_->NotifyParentWindowPositionChanged(), "NotifyParentWindowPositionChanged");
            }
            break;
        }
        case WM_SETFOCUS:
            // The window was shown or activated: the keyboard goes to the page, once the view
            // renders (the focus may come before the window's show is through).
            if (view->visible_ == 1) view->move_focus();
            else view->sync_visibility();
            break;
        default: break;
    }
    return result;
}

}  // namespace

std::unique_ptr<WebViewHost> WebViewHost::create(WebViewHostSetup setup, std::string& error) {
    // Apartment-threaded COM on the thread that hosts the views; a second call is harmless.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // RPC_E_CHANGED_MODE means the thread already has COM in another mode, and the work goes on
    // with that. A repeated call in the same mode returns S_FALSE, which is not a failure.
    if (FAILED(com) && com != RPC_E_CHANGED_MODE) {
        error = "COM could not be initialised for the web view (" + hresult_text(com) + ").";
        return nullptr;
    }
    if (!setup.loader) {
        error = setup.loader_error;
        return nullptr;
    }
    // Looked up by name at run time, so the program itself can start without the loader and report
    // the reason here.
    auto create = reinterpret_cast<CreateEnvironment>(reinterpret_cast<void*>(
        GetProcAddress(static_cast<HMODULE>(setup.loader), "CreateCoreWebView2EnvironmentWithOptions")));
    if (!create) {
        error = "The WebView2 loader has no CreateCoreWebView2EnvironmentWithOptions.";
        return nullptr;
    }
    auto host = std::make_unique<Host>(std::move(setup), create);
    // Catches only a failure that shows at once. A later one sets failed_, which makes add_view
    // return nothing, and reaches the views already added through lost.
    if (HRESULT started = host->start_environment(); FAILED(started)) {
        error = "The WebView2 runtime is missing or cannot start (" + hresult_text(started) + ").";
        return nullptr;
    }
    return host;
}

}  // namespace brimlet

#endif
