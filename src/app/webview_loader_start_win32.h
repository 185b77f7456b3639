#pragma once
// The first thing Brimlet.exe does: restrict where libraries are looked for, then put the
// WebView2 loader it carries where this copy keeps it and load it from there by its full path.
#include <string>
#include <string_view>

namespace brimlet {

struct WebViewLoader {
    void* module = nullptr;        // the loaded WebView2Loader.dll; nothing when it failed
    std::string error;             // why it failed, for the debugger output
    std::string_view embedded;     // the loader's bytes in this executable; empty without one
};

WebViewLoader prepare_webview_loader();

}  // namespace brimlet
