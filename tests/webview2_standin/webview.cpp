/*
 * Translates between the host's WebView2 calls and the driver's messages for one page. A host call
 * is logged, usually checked with usable(), and sent as a message; script calls also register for
 * a reply under a fresh id. In the other direction the constructor subscribes on_event to the
 * view's id, and on_event picks a method by the event's "ev" text. Those methods raise the
 * matching WebView2 event, read the host's decision from the argument object once the handlers
 * have returned, and answer the driver where it needs one. close() ends the subscription, the page
 * and the handlers together.
 */
#include <memory>

#include "uri_filter.h"
#include "views.h"

namespace standin {
namespace {

// The browser's name for what a request loads, as WebView2's resource contexts.
COREWEBVIEW2_WEB_RESOURCE_CONTEXT context_of(const std::string& type) {
    // The comparison is exact, including case: "XHR" is found, "xhr" is not.
    static const std::pair<const char*, COREWEBVIEW2_WEB_RESOURCE_CONTEXT> contexts[] = {
        {"Document", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT},
        {"Stylesheet", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_STYLESHEET},
        {"Image", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE},
        {"Media", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_MEDIA},
        {"Font", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FONT},
        {"Script", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT},
        {"XHR", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_XML_HTTP_REQUEST},
        {"Fetch", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH},
        {"TextTrack", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_TEXT_TRACK},
        {"EventSource", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_EVENT_SOURCE},
        {"WebSocket", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_WEBSOCKET},
        {"Manifest", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_MANIFEST},
        {"SignedExchange", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SIGNED_EXCHANGE},
        {"Ping", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_PING},
        {"CSPViolationReport", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_CSP_VIOLATION_REPORT},
    };
    for (const auto& [name, context] : contexts)
        if (type == name) return context;
    // A missing or unlisted type ends here, so only filters for ALL or OTHER can match it.
    return COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER;
}

// Expects an array of [name, value] pairs and keeps their order and any repeated names. A missing
// or differently typed "headers" gives an empty list.
HeaderList headers_of(const rapidjson::Value& event) {
    HeaderList out;
    auto found = event.FindMember("headers");
    if (found == event.MemberEnd() || !found->value.IsArray()) return out;
    for (const auto& pair : found->value.GetArray()) {
        if (!pair.IsArray() || pair.Size() != 2 || !pair[0].IsString() || !pair[1].IsString()) continue;
        out.emplace_back(pair[0].GetString(), pair[1].GetString());
    }
    return out;
}

}  // namespace

WebView::WebView(ComRef<Environment> environment, int view)
    : Object("CoreWebView2"), environment_(std::move(environment)), settings_(make<Settings>(view)), id_(view) {
    // The callback holds a plain this, not a counted reference, so the subscription does not keep
    // the view alive. It must therefore be dropped before the object goes, which close() does
    // through forget_view.
    on_view_events(id_, [this](const rapidjson::Value& event) { on_event(event); });
}

// Covers a view released without being closed. The reference count has already run out here, so
// close() must not take a counted reference to this.
WebView::~WebView() { close(); }

void WebView::close() {
    if (closed_) return;
    // Set before anything else, so that a second call, or one made by host code while its handlers
    // are being released below, returns at once.
    closed_ = true;
    forget_view(id_);
    // Sent without asking usable(), which would refuse now that closed_ is set.
    Message message("close");
    message.number("view", id_);
    send(message);
    // Releases the host's handlers, which may themselves hold the view; keeping them could leave
    // the two holding each other for good. A handler that is running at this moment survives,
    // because raise() works on its own copy of the list.
    NavigationStarting_.clear();
    NavigationCompleted_.clear();
    WebResourceRequested_.clear();
    WebMessageReceived_.clear();
    NewWindowRequested_.clear();
    ProcessFailed_.clear();
}

bool WebView::usable(const char* call) {
    if (!closed_ && !environment_->browser_gone()) return true;
    log_line(name_in_log() + " " + call + " on a closed view or a gone browser: invalid state");
    return false;
}

HRESULT WebView::get_Settings(ICoreWebView2Settings** settings) {
    // Hands out the same settings object each time, so a change made through one pointer is seen
    // through the others and by on_message.
    return ComRef<ICoreWebView2Settings>(settings_.get()).copy_to(settings);
}

HRESULT WebView::Navigate(LPCWSTR uri) {
    const std::string target = utf8(uri);
    log_line(name_in_log() + " Navigate " + target);
    // Comes before the argument check, so a closed view answers invalid state even for an empty
    // address. The call is logged first, so refused ones show up too.
    if (!usable("Navigate")) return invalid_state();
    if (target.empty()) return E_INVALIDARG;
    Message message("navigate");
    message.number("view", id_).text("uri", target);
    send(message);
    // Says nothing about how the navigation ends; that arrives later as events.
    return S_OK;
}

HRESULT WebView::Reload() {
    log_line(name_in_log() + " Reload");
    if (!usable("Reload")) return invalid_state();
    Message message("reload");
    message.number("view", id_);
    send(message);
    return S_OK;
}

HRESULT WebView::Stop() {
    log_line(name_in_log() + " Stop");
    return S_OK;
}

// A script operation whose completion hands the host one text of the driver's reply.
template <class H>
HRESULT WebView::script_call(const char* call, const char* op, LPCWSTR script, H* handler, const char* reply_key,
                             const char* fallback) {
    const std::string text = utf8(script);
    log_line(name_in_log() + " " + call + " " + text);
    if (!usable(call)) return invalid_state();
    // Ties the driver's reply to this call, as several scripts may be under way at once.
    const int request = next_id();
    Message message(op);
    message.number("id", request).number("view", id_).text("script", text);
    // The host may release both the handler and the view once this call returns, so counted
    // references travel with the callback until the reply comes.
    ComRef<H> done(handler);
    ComRef<WebView> self(this);
    const std::string what = std::string(call) + " completion";
    // Shared by the reply and the failed send. A null handler is allowed and means that nobody
    // wants the result. The wide string lives only for the duration of Invoke, so a handler that
    // needs the text later must copy it.
    auto finish = [self, done, what](HRESULT result, const std::string& value) {
        if (!done) return;
        std::wstring wide = utf16(value);
        call_host(what, [&] { done->Invoke(result, wide.c_str()); });
    };
    // Registered before the message is sent, so that a quick reply finds its callback. reply_key
    // and fallback are kept as bare pointers and must outlive the reply, which the string literals
    // passed by the callers do.
    on_reply(request, [finish, reply_key, fallback](const rapidjson::Value& reply) {
        const bool ok = flag_of(reply, "ok");
        // For ExecuteScript a reply with ok true and json "42" gives S_OK and "42"; with ok false
        // it gives E_FAIL and "null".
        finish(ok ? S_OK : E_FAIL, ok ? string_of(reply, reply_key) : fallback);
    });
    // With nothing sent no reply will come, so the completion is made here. It is posted rather
    // than called directly, so the host gets it after its own call has returned, as with a real
    // reply.
    if (!send(message)) post(what, [finish, fallback] { finish(E_FAIL, fallback); });
    return S_OK;
}

HRESULT WebView::AddScriptToExecuteOnDocumentCreated(
    LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) {
    // The id handed to the completion is the one RemoveScriptToExecuteOnDocumentCreated sends back
    // to the driver.
    return script_call("AddScriptToExecuteOnDocumentCreated", "addScript", script, handler, "scriptId", "");
}

HRESULT WebView::RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) {
    log_line(name_in_log() + " RemoveScriptToExecuteOnDocumentCreated " + utf8(id));
    Message message("removeScript");
    message.number("view", id_).text("scriptId", utf8(id));
    send(message);
    return S_OK;
}

HRESULT WebView::ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) {
    // The result is JSON text, so the fallback is the JSON word null.
    return script_call("ExecuteScript", "exec", script, handler, "json", "null");
}

HRESULT WebView::AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    // Stored with kinds ALL, so it can be removed by the short form or by the long form given ALL.
    return AddWebResourceRequestedFilterWithRequestSourceKinds(uri, context,
                                                              COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL);
}

HRESULT WebView::RemoveWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    return RemoveWebResourceRequestedFilterWithRequestSourceKinds(uri, context,
                                                                 COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL);
}

HRESULT WebView::AddWebResourceRequestedFilterWithRequestSourceKinds(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
                                                                     COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds) {
    const std::string pattern = utf8(uri);
    log_line(name_in_log() + " add filter " + pattern + " context=" + std::to_string(context) +
             " kinds=" + std::to_string(static_cast<unsigned>(kinds)));
    if (!usable("AddWebResourceRequestedFilter")) return invalid_state();
    if (!uri) return E_INVALIDARG;
    filters_.push_back({pattern, context, kinds});
    return S_OK;
}

HRESULT WebView::RemoveWebResourceRequestedFilterWithRequestSourceKinds(
    LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context, COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds) {
    const std::string pattern = utf8(uri);
    // Takes out the first exact match only: a filter added twice needs two removals, and the same
    // pattern with another context or other kinds does not count and gives E_INVALIDARG.
    for (auto it = filters_.begin(); it != filters_.end(); ++it)
        if (it->pattern == pattern && it->context == context && it->kinds == kinds) {
            filters_.erase(it);
            return S_OK;
        }
    return E_INVALIDARG;
}

HRESULT WebView::get_BrowserProcessId(UINT32* pid) { return give<UINT32>(0, pid); }

void WebView::on_event(const rapidjson::Value& event) {
    // An event already on its way when the view closed can still arrive, and is dropped.
    if (closed_) return;
    const std::string ev = string_of(event, "ev");
    ComRef<WebView> self(this);  // a handler may release the host's last reference
    // An unknown name is ignored. "navigated" only updates the address, whereas "loaded" also
    // raises NavigationCompleted.
    if (ev == "request") on_request(event);
    else if (ev == "message") on_message(event);
    else if (ev == "newWindow") on_new_window(event);
    else if (ev == "loaded") on_loaded(event);
    else if (ev == "processFailed") on_process_failed(event);
    else if (ev == "navigated") source_ = string_of(event, "url");
    else if (ev == "startNavigation") {
        // A navigation the browser's interception cannot see (javascript:, data:, file:, custom
        // schemes): the test names it and learns what the host decided.
        const bool go = starting(string_of(event, "uri"), true);
        // The id is echoed so that the driver can match the decision to its question; cancel is
        // the reverse of what starting() returns.
        Message reply("navigationDecision");
        reply.number("id", number_of(event, "id")).flag("cancel", !go);
        send(reply);
    }
}

// Asks the host about a navigation and returns whether it may go on. The handlers run inside the
// call, so the decision is known on return; without handlers nobody has cancelled.
bool WebView::starting(const std::string& uri, bool user) {
    const UINT64 id = ++navigation_;
    auto args = make<NavigationStartingArgs>(uri, user, id);
    NavigationStarting_.raise("NavigationStarting", static_cast<ICoreWebView2*>(this),
                              static_cast<ICoreWebView2NavigationStartingEventArgs*>(args.get()));
    log_line(name_in_log() + " NavigationStarting " + uri + (args->cancelled() ? " cancelled" : " allowed"));
    if (!args->cancelled()) return true;
    ComRef<WebView> self(this);
    // A cancelled navigation still completes, as a failure. Posting it lets the caller tell the
    // driver first. The id is captured by value because another navigation may have raised
    // navigation_ by the time this runs.
    post("NavigationCompleted", [self, id] {
        // The view may have been closed between posting and running; the counted reference keeps
        // the object, not the page.
        if (self->closed_) return;
        auto done = make<NavigationCompletedArgs>(false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED, id, 0);
        self->NavigationCompleted_.raise("NavigationCompleted", static_cast<ICoreWebView2*>(self.get()),
                                         static_cast<ICoreWebView2NavigationCompletedEventArgs*>(done.get()));
    });
    return false;
}

// Each path sends exactly one answer carrying the request's rid: abort, continue or fulfil. A new
// path must do the same.
void WebView::on_request(const rapidjson::Value& event) {
    const std::string uri = string_of(event, "url");
    const double rid = number_of(event, "rid");
    auto answer = [rid](const char* op) {
        auto message = std::make_unique<Message>(op);
        message->number("rid", rid);
        return message;
    };
    // Only navigations ask the host through NavigationStarting, and they do so before any filter
    // is looked at, so a cancelled one never reaches WebResourceRequested.
    if (flag_of(event, "navigation") && !starting(uri, flag_of(event, "user"))) {
        send(*answer("abort"));
        return;
    }
    const COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = context_of(string_of(event, "resourceType"));
    // Used for matching only; the log and the host's request object carry the URI as the driver
    // sent it.
    const std::string normal = normalised_uri(uri);
    bool raised = false;
    // One matching filter is enough, and their order does not matter. Requests here count as
    // coming from a document, so the mask must contain that bit: a filter for shared workers only
    // (2) gives 2 & 1 = 0 and is passed over.
    for (const Filter& filter : filters_) {
        raised = raised || ((filter.context == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL || filter.context == context) &&
                            (filter.kinds & COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT) &&
                            glob_matches(filter.pattern, normal));
    }
    if (!raised || WebResourceRequested_.empty()) {
        log_line(name_in_log() + " request " + uri + " not raised: continues to the network");
        send(*answer("continue"));
        return;
    }
    auto request = make<WebResourceRequest>(uri, string_of(event, "method"), headers_of(event));
    auto args = make<WebResourceRequestedArgs>(request, context);
    WebResourceRequested_.raise("WebResourceRequested", static_cast<ICoreWebView2*>(this),
                                static_cast<ICoreWebView2WebResourceRequestedEventArgs*>(args.get()));
    WebResourceResponse* response = args->response();
    // No response set means that the host looked at the request and let it pass.
    if (!response) {
        log_line(name_in_log() + " request " + uri + " raised, left unanswered: continues to the network");
        send(*answer("continue"));
        return;
    }
    std::string body;
    if (!response->read_body(body)) {
        log_line(name_in_log() + " request " + uri + " answered with a body that cannot be read: failed");
        send(*answer("abort"));
        return;
    }
    log_line(name_in_log() + " request " + uri + " answered " + std::to_string(response->status()) + " (" +
             std::to_string(body.size()) + " bytes)");
    // The body goes as base64 because the message is text and a body may hold any bytes: the two
    // bytes "Hi" travel as "SGk=". The size logged above is that of the raw body.
    auto fulfil = answer("fulfil");
    fulfil->number("status", response->status()).text("reason", response->reason()).pairs("headers", response->headers())
        .text("body", base64(body));
    send(*fulfil);
}

void WebView::on_message(const rapidjson::Value& event) {
    // Read as each message arrives, so switching the setting takes effect from the next message
    // on.
    if (!settings_->IsWebMessageEnabled_) return;
    auto args = make<WebMessageReceivedArgs>(string_of(event, "source"), string_of(event, "json"));
    WebMessageReceived_.raise("WebMessageReceived", static_cast<ICoreWebView2*>(this),
                              static_cast<ICoreWebView2WebMessageReceivedEventArgs*>(args.get()));
}

void WebView::on_new_window(const rapidjson::Value& event) {
    const std::string uri = string_of(event, "uri");
    auto args = make<NewWindowRequestedArgs>(uri, true);
    NewWindowRequested_.raise("NewWindowRequested", static_cast<ICoreWebView2*>(this),
                              static_cast<ICoreWebView2NewWindowRequestedEventArgs*>(args.get()));
    log_line(name_in_log() + " NewWindowRequested " + uri + (args->handled() ? " handled" : " not handled: a popup opens"));
    // Sent whether or not a handler exists, and only after all of them have run, since any of them
    // may mark the request as handled.
    Message reply("newWindowDecision");
    reply.number("id", number_of(event, "id")).flag("handled", args->handled());
    send(reply);
}

void WebView::on_loaded(const rapidjson::Value& event) {
    // Set before the event is raised, so a handler that asks for get_Source already sees the new
    // address.
    source_ = string_of(event, "url");
    // On success the error status is UNKNOWN, meaning that there is none to report; any failure is
    // given as CONNECTION_ABORTED, whatever its cause. An event with ok true and status 200
    // becomes success, UNKNOWN and 200.
    auto args = make<NavigationCompletedArgs>(flag_of(event, "ok"),
                                              flag_of(event, "ok") ? COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN
                                                                   : COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED,
                                              navigation_, static_cast<int>(number_of(event, "status")));
    NavigationCompleted_.raise("NavigationCompleted", static_cast<ICoreWebView2*>(this),
                               static_cast<ICoreWebView2NavigationCompletedEventArgs*>(args.get()));
}

void WebView::on_process_failed(const rapidjson::Value& event) {
    // The driver's number is cast unchanged, so it must already be a
    // COREWEBVIEW2_PROCESS_FAILED_KIND value. The view is not closed by this; what to do next is
    // left to the host.
    const auto kind = static_cast<COREWEBVIEW2_PROCESS_FAILED_KIND>(number_of(event, "kind"));
    log_line(name_in_log() + " ProcessFailed kind=" + std::to_string(kind));
    auto args = make<ProcessFailedArgs>(kind, static_cast<int>(number_of(event, "exitCode", 1)));
    ProcessFailed_.raise("ProcessFailed", static_cast<ICoreWebView2*>(this),
                         static_cast<ICoreWebView2ProcessFailedEventArgs*>(args.get()));
}

}  // namespace standin
