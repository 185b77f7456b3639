#pragma once
// The WebView2 host's words to the debugger output (the program writes no log file).
#include <windows.h>

#include <string>

namespace brimlet {

std::string hresult_text(HRESULT result);

// One line, "Brimlet: " and the text.
void webview2_debug(const std::string& text);

}  // namespace brimlet
