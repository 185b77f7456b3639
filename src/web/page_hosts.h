#pragma once
// The hosts of the running program's two pages: a WebView2 view in each window when the runtime
// is there; otherwise, when it was asked for, the page bridge serving both pages to a browser.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "web/page_server.h"
#include "web/page_view.h"

namespace brimlet {

struct PageHostSetup {
    void* main_window = nullptr;  // the HWND the main view fills
    IconSource icons;
    // A page's message text; called on the main thread (web view) or the bridge's thread, so it
    // must only post.
    std::function<void(PageKind, std::string)> deliver;
    // An outside link of the main view, on the main thread.
    std::function<void(const std::string&)> open_url;
    // A view was lost for good after it was made (it is made asynchronously, and made again when
    // the runtime fails); on the main thread, from inside the runtime's callbacks, so it must
    // only post.
    std::function<void(PageKind, const std::string&)> lost;
    // The WebView2 loader loaded at start, or why there is none.
    void* webview_loader = nullptr;
    std::string webview_loader_error;
    bool dev_tools = false;  // the web views' developer tools
    // Where the bridge writes its address, when the bridge was asked for.
    std::optional<std::string> bridge_file;
};

class PageHosts {
public:
    // Nothing, with the reason in `error`, when neither host can show the main page.
    static std::unique_ptr<PageHosts> create(PageHostSetup setup, std::string& error);
    virtual ~PageHosts() = default;

    virtual PageView& main_view() = 0;
    // The toast window's view; nothing when it cannot be made (the program then runs without
    // a toast).
    virtual PageView* add_toast_view(void* toast_window) = 0;
    // At quit: the views let go of the runtime while their windows still exist; scripts sent
    // after this are dropped.
    virtual void close() = 0;
};

}  // namespace brimlet
