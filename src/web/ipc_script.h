#pragma once
// The script each page view runs before any script of the page: it defines window.ipc, a frozen
// object whose one member postMessage(text) hands the text to the program.
#include <string>
#include <string_view>

namespace brimlet {

// For the web view: the text goes to window.chrome.webview.postMessage.
std::string webview_ipc_script();

// For the bridge: the text travels over a WebSocket to "/ipc/<view>" on the page's own host,
// scripts the program sends back are run in the page, and links that would leave the host (or
// open a window) are handed to the program instead of followed. Frames to the program start with
// "m" (a page message), "n" (a link to follow) or "w" (a window to open), then the text.
std::string bridge_ipc_script(std::string_view view);

// The document with `script` in a <script> element before any other content of its head (after
// the doctype, so the document keeps its standards mode).
std::string with_script(std::string_view html, std::string_view script);

}  // namespace brimlet
