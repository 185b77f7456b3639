#include "event_args.h"

#include <cctype>
#include <set>

#include <rapidjson/document.h>

#include "log.h"

namespace standin {
namespace {

// A response body the stand-in takes in one piece; the pages are far smaller.
constexpr std::size_t kMaxBody = 64u << 20;

// The responses of ours alive now (all on the loop's thread).
std::set<const ICoreWebView2WebResourceResponse*> live_responses;

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

const std::string* find_header(const HeaderList& list, LPCWSTR name) {
    std::string wanted = utf8(name);
    for (const auto& [key, value] : list)
        if (same_name(key, wanted)) return &value;
    return nullptr;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

HRESULT RequestHeaders::GetHeader(LPCWSTR name, LPWSTR* value) {
    const std::string* found = find_header(headers_, name);
    if (!found) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    return co_task_string(*found, value);
}

HRESULT RequestHeaders::Contains(LPCWSTR name, BOOL* value) { return give_flag(find_header(headers_, name), value); }

WebResourceRequest::WebResourceRequest(std::string uri, std::string method, HeaderList headers)
    : Object("WebResourceRequest"), uri_(std::move(uri)), method_(std::move(method)),
      headers_(make<RequestHeaders>(std::move(headers))) {}

HRESULT WebResourceRequest::get_Content(IStream** content) {
    if (!content) return E_POINTER;
    *content = nullptr;  // the stand-in does not carry request bodies
    return S_OK;
}

HRESULT ResponseHeaders::AppendHeader(LPCWSTR name, LPCWSTR value) {
    list.emplace_back(utf8(name), utf8(value));
    return S_OK;
}

HRESULT ResponseHeaders::Contains(LPCWSTR name, BOOL* value) { return give_flag(find_header(list, name), value); }

HRESULT ResponseHeaders::GetHeader(LPCWSTR name, LPWSTR* value) {
    const std::string* found = find_header(list, name);
    if (!found) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    return co_task_string(*found, value);
}

WebResourceResponse::WebResourceResponse(IStream* content, int status, std::string reason, std::string_view headers)
    : Object("WebResourceResponse"), content_(content), status_(status), reason_(std::move(reason)),
      headers_(make<ResponseHeaders>()) {
    live_responses.insert(static_cast<ICoreWebView2WebResourceResponse*>(this));
    // "Name: value" lines separated by CR LF, as WebView2 takes them.
    while (!headers.empty()) {
        std::size_t end = headers.find("\r\n");
        std::string_view line = headers.substr(0, end);
        headers = end == std::string_view::npos ? std::string_view() : headers.substr(end + 2);
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        headers_->list.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
    }
}

WebResourceResponse::~WebResourceResponse() { live_responses.erase(static_cast<ICoreWebView2WebResourceResponse*>(this)); }

HRESULT WebResourceResponse::get_StatusCode(int* status) { return give(status_, status); }

bool WebResourceResponse::read_body(std::string& out) const {
    out.clear();
    if (!content_) return true;
    LARGE_INTEGER start{};
    content_->Seek(start, STREAM_SEEK_SET, nullptr);
    char chunk[65536];
    for (;;) {
        ULONG got = 0;
        HRESULT result = content_->Read(chunk, sizeof chunk, &got);
        if (FAILED(result)) return false;
        out.append(chunk, got);
        if (out.size() > kMaxBody) return false;
        if (result == S_FALSE || got == 0) return true;
    }
}

HRESULT WebResourceRequestedArgs::put_Response(ICoreWebView2WebResourceResponse* response) {
    // Only responses the environment made can be sent on, as with WebView2's own objects.
    if (response && !live_responses.count(response)) return E_INVALIDARG;
    response_ = ComRef<WebResourceResponse>(static_cast<WebResourceResponse*>(response));
    return S_OK;
}

HRESULT WebResourceRequestedArgs::get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) {
    return give(context_, context);
}

HRESULT WebResourceRequestedArgs::get_RequestedSourceKind(COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS* kind) {
    return give(COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT, kind);
}

HRESULT NavigationStartingArgs::get_NavigationId(UINT64* value) { return give(id_, value); }

HRESULT NavigationCompletedArgs::get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* value) { return give(status_, value); }
HRESULT NavigationCompletedArgs::get_NavigationId(UINT64* value) { return give(id_, value); }
HRESULT NavigationCompletedArgs::get_HttpStatusCode(int* value) { return give(http_, value); }

HRESULT WebMessageReceivedArgs::TryGetWebMessageAsString(LPWSTR* value) {
    if (!value) return E_POINTER;
    *value = nullptr;
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(json_.data(), json_.size());
    if (doc.HasParseError() || !doc.IsString()) return E_INVALIDARG;
    return co_task_string(std::string_view(doc.GetString(), doc.GetStringLength()), value);
}

HRESULT ProcessFailedArgs::get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* value) { return give(kind_, value); }
HRESULT ProcessFailedArgs::get_Reason(COREWEBVIEW2_PROCESS_FAILED_REASON* reason) {
    return give(COREWEBVIEW2_PROCESS_FAILED_REASON_CRASHED, reason);
}
HRESULT ProcessFailedArgs::get_ExitCode(int* value) { return give(exit_code_, value); }

HRESULT BrowserProcessExitedArgs::get_BrowserProcessExitKind(COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND* value) {
    return give(COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND_FAILED, value);
}
HRESULT BrowserProcessExitedArgs::get_BrowserProcessId(UINT32* value) { return give(pid_, value); }

}  // namespace standin
