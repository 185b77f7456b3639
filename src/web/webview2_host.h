#pragma once
// The WebView2 page host: one environment shared by the program's two views, each filling its
// host window, with the page server answering every request, window.ipc defined before any page
// script, the navigation rules, the browser's own features off, and recovery when the runtime's
// processes fail.
#include <functional>
#include <memory>
#include <string>

#include "web/page_server.h"
#include "web/page_view.h"

namespace brimlet {

struct WebViewHostSetup {
    void* loader = nullptr;    // the WebView2Loader.dll loaded at start
    std::string loader_error;  // why there is none
    bool dev_tools = false;    // the views' developer tools (test builds)
    IconSource icons;
    // Everything below is called on the thread that made the host (the main thread), from inside
    // the runtime's callbacks: it must only post.
    std::function<void(PageKind, std::string)> deliver;  // a page message, unchanged
    std::function<void(const std::string&)> open_url;    // an outside link of the main view
    // The view is lost for good (it could not be made, or failed again and again); called at
    // most once per view. The reason has gone to the debugger output.
    std::function<void(PageKind, const std::string&)> lost;
};

class WebViewHost {
public:
    // Nothing, with the reason in `error`, when the runtime cannot start (no loader, no runtime,
    // or this build has no WebView2 host).
    static std::unique_ptr<WebViewHost> create(WebViewHostSetup setup, std::string& error);
    // Closes the views' controllers.
    virtual ~WebViewHost() = default;

    // The view that fills `host_window`; it is made on the message loop once the environment is
    // ready (scripts run before its page has loaded are dropped, as any script before "ready"
    // would be). Nothing, with the reason, when it fails at once.
    virtual PageView* add_view(PageKind kind, void* host_window, std::string& error) = 0;
    // At quit, while the host windows still exist: every controller is closed, nothing is made
    // again, and the views drop what they are sent from now on.
    virtual void close() = 0;
};

}  // namespace brimlet
