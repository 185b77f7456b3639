#include "web/webview2_host.h"

#ifndef BRIMLET_HAS_WEBVIEW2

namespace brimlet {

std::unique_ptr<PageView> create_webview2_view(WebViewSetup, std::string& error) {
    error = "This build of Brimlet has no WebView2 page host.";
    return nullptr;
}

}  // namespace brimlet

#else

#include <windows.h>
#include <commctrl.h>
#include <shlwapi.h>

#include <WebView2.h>

#include "text/utf16.h"
#include "web/ipc_script.h"
#include "web/navigation.h"
#include "web/page_address.h"

namespace brimlet {
namespace {

// A counted reference to a COM object (mingw has no WRL).
template <class T>
class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef& other) : p_(other.p_) { if (p_) p_->AddRef(); }
    ComRef& operator=(ComRef other) { std::swap(p_, other.p_); return *this; }
    ~ComRef() { if (p_) p_->Release(); }
    static ComRef adopt(T* p) { ComRef r; r.p_ = p; return r; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T** put() { *this = ComRef(); return &p_; }
    explicit operator bool() const { return p_ != nullptr; }
    template <class U> ComRef<U> query(const IID& iid) const {
        ComRef<U> out;
        if (p_) p_->QueryInterface(iid, reinterpret_cast<void**>(out.put()));
        return out;
    }

private:
    T* p_ = nullptr;
};

// IUnknown for one interface of ours, counted and deleted when the last reference goes.
template <class I>
class ComObject : public I {
public:
    explicit ComObject(const IID& iid) : iid_(iid) {}
    virtual ~ComObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, iid_) || IsEqualIID(riid, IID_IUnknown)) {
            *out = static_cast<I*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return left;
    }

private:
    const IID& iid_;
    LONG refs_ = 1;
};

// A WebView2 callback interface (one Invoke of two parameters) served by a function.
template <class I, class A, class B>
class Callback final : public ComObject<I> {
public:
    Callback(const IID& iid, std::function<HRESULT(A, B)> fn) : ComObject<I>(iid), fn_(std::move(fn)) {}
    HRESULT STDMETHODCALLTYPE Invoke(A a, B b) override { return fn_(a, b); }

private:
    std::function<HRESULT(A, B)> fn_;
};

template <class I, class A, class B>
ComRef<I> callback(const IID& iid, std::function<HRESULT(A, B)> fn) {
    return ComRef<I>::adopt(new Callback<I, A, B>(iid, std::move(fn)));
}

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
    HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override { return S_OK; }

private:
    static HRESULT copy(const std::wstring& from, LPWSTR* to) {
        if (!to) return E_POINTER;
        *to = static_cast<LPWSTR>(CoTaskMemAlloc((from.size() + 1) * sizeof(wchar_t)));
        if (!*to) return E_OUTOFMEMORY;
        std::copy(from.c_str(), from.c_str() + from.size() + 1, *to);
        return S_OK;
    }
    static HRESULT set(std::wstring& to, LPCWSTR from) {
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

// The loader was loaded at start by its full path (its static library is built for MSVC only).
CreateEnvironment environment_entry(void* loader) {
    if (!loader) return nullptr;
    return reinterpret_cast<CreateEnvironment>(reinterpret_cast<void*>(
        GetProcAddress(static_cast<HMODULE>(loader), "CreateCoreWebView2EnvironmentWithOptions")));
}

std::string hresult_text(HRESULT result) {
    char code[16];
    wsprintfA(code, "0x%08lX", static_cast<unsigned long>(result));
    return code;
}

std::string take_string(LPWSTR text) {
    if (!text) return {};
    std::string out = from_wide(text);
    CoTaskMemFree(text);
    return out;
}

class WebViewPage final : public PageView {
public:
    explicit WebViewPage(WebViewSetup setup) : setup_(std::move(setup)) {}
    ~WebViewPage() override {
        if (subclassed_) RemoveWindowSubclass(host(), &WebViewPage::on_host_message, reinterpret_cast<UINT_PTR>(this));
    }

    void run_script(const std::string& script) override {
        if (view_) view_->ExecuteScript(to_wide(script).c_str(), nullptr);
    }

    HRESULT begin(CreateEnvironment create) {
        auto options = ComRef<ICoreWebView2EnvironmentOptions>::adopt(new EnvironmentOptions());
        auto done = callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT,
                             ICoreWebView2Environment*>(
            IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
            [this](HRESULT result, ICoreWebView2Environment* environment) {
                if (FAILED(result) || !environment) return fail("The WebView2 environment could not start", result);
                environment->AddRef();
                environment_ = ComRef<ICoreWebView2Environment>::adopt(environment);
                return make_controller();
            });
        return create(nullptr, nullptr, options.get(), done.get());
    }

private:
    HWND host() const { return static_cast<HWND>(setup_.host_window); }
    bool is_main() const { return setup_.kind == PageKind::Main; }
    LinkPolicy policy() const { return is_main() ? LinkPolicy::OpenOutsideInBrowser : LinkPolicy::BlockOutside; }

    HRESULT fail(const char* what, HRESULT result) {
        if (setup_.failed) setup_.failed(std::string(what) + " (" + hresult_text(result) + ").");
        return S_OK;
    }

    HRESULT make_controller() {
        auto done = callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>(
            IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
            [this](HRESULT result, ICoreWebView2Controller* controller) {
                if (FAILED(result) || !controller) return fail("The WebView2 view could not be made", result);
                controller->AddRef();
                controller_ = ComRef<ICoreWebView2Controller>::adopt(controller);
                return attach();
            });
        return environment_->CreateCoreWebView2Controller(host(), done.get());
    }

    HRESULT attach() {
        controller_->get_CoreWebView2(view_.put());
        if (!view_) return fail("The WebView2 view has no page", E_FAIL);
        if (!is_main()) {
            // The toast is see-through: only its card and shadow show over the desktop.
            if (auto c2 = controller_.query<ICoreWebView2Controller2>(IID_ICoreWebView2Controller2))
                c2->put_DefaultBackgroundColor(COREWEBVIEW2_COLOR{0, 0, 0, 0});
        }
        fit_to_host();
        subclassed_ = SetWindowSubclass(host(), &WebViewPage::on_host_message, reinterpret_cast<UINT_PTR>(this),
                                        reinterpret_cast<DWORD_PTR>(this));

        view_->AddScriptToExecuteOnDocumentCreated(to_wide(webview_ipc_script()).c_str(), nullptr);
        view_->AddWebResourceRequestedFilter((std::wstring(L"http://brimlet.localhost") + L"/*").c_str(),
                                             COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
        EventRegistrationToken token{};
        view_->add_WebResourceRequested(
            callback<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs*>(
                IID_ICoreWebView2WebResourceRequestedEventHandler,
                [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) { return serve(args); })
                .get(),
            &token);
        view_->add_WebMessageReceived(
            callback<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs*>(
                IID_ICoreWebView2WebMessageReceivedEventHandler,
                [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
                    LPWSTR text = nullptr;
                    // A page posts only texts (window.ipc makes them so); anything else is dropped.
                    if (SUCCEEDED(args->TryGetWebMessageAsString(&text)) && setup_.deliver)
                        setup_.deliver(setup_.kind, take_string(text));
                    return S_OK;
                })
                .get(),
            &token);
        view_->add_NavigationStarting(
            callback<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs*>(
                IID_ICoreWebView2NavigationStartingEventHandler,
                [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
                    LPWSTR uri = nullptr;
                    args->get_Uri(&uri);
                    const std::string url = take_string(uri);
                    NavigationDecision decision = decide_navigation(policy(), url);
                    if (!decision.allow) args->put_Cancel(TRUE);
                    if (decision.open_in_browser && setup_.open_url) setup_.open_url(url);
                    return S_OK;
                })
                .get(),
            &token);
        if (is_main()) {
            view_->add_NewWindowRequested(
                callback<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs*>(
                    IID_ICoreWebView2NewWindowRequestedEventHandler,
                    [this](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
                        LPWSTR uri = nullptr;
                        args->get_Uri(&uri);
                        const std::string url = take_string(uri);
                        // Handled without a new view: no window opens.
                        args->put_Handled(TRUE);
                        if (decide_new_window(policy(), url).open_in_browser && setup_.open_url) setup_.open_url(url);
                        return S_OK;
                    })
                    .get(),
                &token);
        }
        const std::string_view start = is_main() ? kMainPageAddress : kToastPageAddress;
        view_->Navigate(to_wide(start).c_str());
        return S_OK;
    }

    // Answers a request to the pages' host from the page server: exactly one header.
    HRESULT serve(ICoreWebView2WebResourceRequestedEventArgs* args) {
        ComRef<ICoreWebView2WebResourceRequest> request;
        args->get_Request(request.put());
        if (!request) return S_OK;
        LPWSTR uri = nullptr;
        request->get_Uri(&uri);
        const std::string url = take_string(uri);
        auto target = page_target_of(url);
        if (!target) return S_OK;
        PageResponse page = serve_page_request(*target, setup_.icons);
        std::string_view body = page.body();
        auto stream = ComRef<IStream>::adopt(
            SHCreateMemStream(reinterpret_cast<const BYTE*>(body.data()), static_cast<UINT>(body.size())));
        const std::wstring headers = L"Content-Type: " + to_wide(page.content_type);
        ComRef<ICoreWebView2WebResourceResponse> response;
        environment_->CreateWebResourceResponse(stream.get(), page.status, page.status == 200 ? L"OK" : L"Not Found",
                                                headers.c_str(), response.put());
        if (response) args->put_Response(response.get());
        return S_OK;
    }

    void fit_to_host() {
        RECT bounds{};
        GetClientRect(host(), &bounds);
        if (controller_) controller_->put_Bounds(bounds);
    }

    static LRESULT CALLBACK on_host_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                            DWORD_PTR self) {
        if (message == WM_SIZE) reinterpret_cast<WebViewPage*>(self)->fit_to_host();
        return DefSubclassProc(window, message, wparam, lparam);
    }

    WebViewSetup setup_;
    ComRef<ICoreWebView2Environment> environment_;
    ComRef<ICoreWebView2Controller> controller_;
    ComRef<ICoreWebView2> view_;
    bool subclassed_ = false;
};

}  // namespace

std::unique_ptr<PageView> create_webview2_view(WebViewSetup setup, std::string& error) {
    // Apartment-threaded COM on the thread that hosts the views; a second call is harmless.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(com) && com != RPC_E_CHANGED_MODE) {
        error = "COM could not be initialised for the web view.";
        return nullptr;
    }
    CreateEnvironment create = environment_entry(setup.loader);
    if (!create) {
        error = setup.loader ? "The WebView2 loader has no CreateCoreWebView2EnvironmentWithOptions." : setup.loader_error;
        return nullptr;
    }
    auto page = std::make_unique<WebViewPage>(std::move(setup));
    if (HRESULT started = page->begin(create); FAILED(started)) {
        error = "The WebView2 runtime is missing or cannot start (" + hresult_text(started) + ").";
        return nullptr;
    }
    return page;
}

}  // namespace brimlet

#endif
