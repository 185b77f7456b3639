#pragma once
// The event arguments and request/response objects the stand-in hands the host: plain values
// filled from what the browser reported, and the host's answers read back after its handlers.
#include <string>
#include <utility>
#include <vector>

#include "object.h"
#include "text.h"

namespace standin {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

class RequestHeaders final : public Object<Stub_ICoreWebView2HttpRequestHeaders> {
public:
    explicit RequestHeaders(HeaderList headers) : Object("RequestHeaders"), headers_(std::move(headers)) {}
    HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR name, LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE Contains(LPCWSTR name, BOOL* value) override;

private:
    HeaderList headers_;
};

class WebResourceRequest final : public Object<Stub_ICoreWebView2WebResourceRequest> {
public:
    WebResourceRequest(std::string uri, std::string method, HeaderList headers);
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return co_task_string(uri_, uri); }
    HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) override { return co_task_string(method_, method); }
    HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override;
    HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders** headers) override { return headers_.copy_to(headers); }

private:
    std::string uri_, method_;
    ComRef<RequestHeaders> headers_;
};

class ResponseHeaders final : public Object<Stub_ICoreWebView2HttpResponseHeaders> {
public:
    ResponseHeaders() : Object("ResponseHeaders") {}
    HRESULT STDMETHODCALLTYPE AppendHeader(LPCWSTR name, LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE Contains(LPCWSTR name, BOOL* value) override;
    HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR name, LPWSTR* value) override;
    HeaderList list;
};

class WebResourceResponse final : public Object<Stub_ICoreWebView2WebResourceResponse> {
public:
    WebResourceResponse(IStream* content, int status, std::string reason, std::string_view headers);
    ~WebResourceResponse() override;
    HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override { return content_.copy_to(content); }
    HRESULT STDMETHODCALLTYPE put_Content(IStream* content) override { content_ = content; return S_OK; }
    HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpResponseHeaders** headers) override { return headers_.copy_to(headers); }
    HRESULT STDMETHODCALLTYPE get_StatusCode(int* status) override;
    HRESULT STDMETHODCALLTYPE put_StatusCode(int status) override { status_ = status; return S_OK; }
    HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR* reason) override { return co_task_string(reason_, reason); }
    HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR reason) override { reason_ = utf8(reason); return S_OK; }

    int status() const { return status_; }
    const std::string& reason() const { return reason_; }
    const HeaderList& headers() const { return headers_->list; }
    // The whole body; false when the stream fails or passes the stand-in's cap.
    bool read_body(std::string& out) const;

private:
    ComRef<IStream> content_;
    int status_;
    std::string reason_;
    ComRef<ResponseHeaders> headers_;
};

class WebResourceRequestedArgs final : public Object<Stub_ICoreWebView2WebResourceRequestedEventArgs2> {
public:
    WebResourceRequestedArgs(ComRef<WebResourceRequest> request, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context)
        : Object("WebResourceRequestedEventArgs"), request_(std::move(request)), context_(context) {}
    HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override { return request_.copy_to(request); }
    HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse** response) override { return response_.copy_to(response); }
    HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) override;
    HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) override;
    HRESULT STDMETHODCALLTYPE get_RequestedSourceKind(COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS* kind) override;

    // The host's answer, when it gave one of ours.
    WebResourceResponse* response() const { return response_.get(); }

private:
    ComRef<WebResourceRequest> request_;
    ComRef<WebResourceResponse> response_;
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context_;
};

class NavigationStartingArgs final : public Object<Stub_ICoreWebView2NavigationStartingEventArgs3> {
public:
    NavigationStartingArgs(std::string uri, bool user, UINT64 id)
        : Object("NavigationStartingEventArgs"), uri_(std::move(uri)), user_(user), id_(id) {}
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return co_task_string(uri_, uri); }
    HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override { return give_flag(user_, value); }
    HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* value) override { return give_flag(false, value); }
    HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* value) override { return give_flag(cancel_, value); }
    HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override { cancel_ = value != FALSE; return S_OK; }
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* value) override;
    bool cancelled() const { return cancel_; }

private:
    std::string uri_;
    bool user_;
    UINT64 id_;
    bool cancel_ = false;
};

class NavigationCompletedArgs final : public Object<Stub_ICoreWebView2NavigationCompletedEventArgs2> {
public:
    NavigationCompletedArgs(bool ok, COREWEBVIEW2_WEB_ERROR_STATUS status, UINT64 id, int http)
        : Object("NavigationCompletedEventArgs"), ok_(ok), status_(status), id_(id), http_(http) {}
    HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* value) override { return give_flag(ok_, value); }
    HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* value) override;
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* value) override;
    HRESULT STDMETHODCALLTYPE get_HttpStatusCode(int* value) override;

private:
    bool ok_;
    COREWEBVIEW2_WEB_ERROR_STATUS status_;
    UINT64 id_;
    int http_;
};

class NewWindowRequestedArgs final : public Object<Stub_ICoreWebView2NewWindowRequestedEventArgs3> {
public:
    NewWindowRequestedArgs(std::string uri, bool user) : Object("NewWindowRequestedEventArgs"), uri_(std::move(uri)), user_(user) {}
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return co_task_string(uri_, uri); }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override { handled_ = value != FALSE; return S_OK; }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* value) override { return give_flag(handled_, value); }
    HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override { return give_flag(user_, value); }
    bool handled() const { return handled_; }

private:
    std::string uri_;
    bool user_;
    bool handled_ = false;
};

class WebMessageReceivedArgs final : public Object<Stub_ICoreWebView2WebMessageReceivedEventArgs2> {
public:
    WebMessageReceivedArgs(std::string source, std::string json)
        : Object("WebMessageReceivedEventArgs"), source_(std::move(source)), json_(std::move(json)) {}
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* value) override { return co_task_string(source_, value); }
    HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* value) override { return co_task_string(json_, value); }
    // E_INVALIDARG, as WebView2 answers, when the page posted something other than a string.
    HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* value) override;

private:
    std::string source_, json_;
};

class ProcessFailedArgs final : public Object<Stub_ICoreWebView2ProcessFailedEventArgs3> {
public:
    ProcessFailedArgs(COREWEBVIEW2_PROCESS_FAILED_KIND kind, int exit_code)
        : Object("ProcessFailedEventArgs"), kind_(kind), exit_code_(exit_code) {}
    HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* value) override;
    HRESULT STDMETHODCALLTYPE get_Reason(COREWEBVIEW2_PROCESS_FAILED_REASON* reason) override;
    HRESULT STDMETHODCALLTYPE get_ExitCode(int* value) override;

private:
    COREWEBVIEW2_PROCESS_FAILED_KIND kind_;
    int exit_code_;
};

class BrowserProcessExitedArgs final : public Object<Stub_ICoreWebView2BrowserProcessExitedEventArgs> {
public:
    explicit BrowserProcessExitedArgs(UINT32 pid) : Object("BrowserProcessExitedEventArgs"), pid_(pid) {}
    HRESULT STDMETHODCALLTYPE get_BrowserProcessExitKind(COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND* value) override;
    HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* value) override;

private:
    UINT32 pid_;
};

}  // namespace standin
