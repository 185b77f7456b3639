#pragma once
// The WebView2 page host: a web view filling its host window, the page server attached to the
// pages' host name, window.ipc defined before any page script, and the navigation rules.
#include <functional>
#include <memory>
#include <string>

#include "web/page_server.h"
#include "web/page_view.h"

namespace brimlet {

struct WebViewSetup {
    void* host_window = nullptr;  // the HWND the view fills
    PageKind kind = PageKind::Main;   // decides the start address and the link policy
    IconSource icons;
    // Everything below is called on the thread that made the view (the main thread).
    std::function<void(PageKind, std::string)> deliver;  // a page message, unchanged
    std::function<void(const std::string&)> open_url;    // an outside link of the main view
    std::function<void(const std::string&)> failed;      // the view could not be made after all
    void* loader = nullptr;          // the loaded WebView2Loader.dll
    std::string loader_error;        // why there is none
    bool dev_tools = false;
};

// Nothing, with the reason in `error`, when there is no WebView2 runtime (or this build has no
// WebView2 host). The view itself is made asynchronously on the message loop; scripts run before
// its page has loaded are dropped, as any script before "ready" would be.
std::unique_ptr<PageView> create_webview2_view(WebViewSetup setup, std::string& error);

}  // namespace brimlet
