/*
 * Formats an HRESULT as "0x" and eight upper-case hex digits, such as 0x80004005, and writes lines
 * to the debugger output.
 */
#include "web/webview2_debug_win32.h"

#include "text/utf16.h"

namespace brimlet {

std::string hresult_text(HRESULT result) {
    char code[16];
    wsprintfA(code, "0x%08lX", static_cast<unsigned long>(result));
    return code;
}

void webview2_debug(const std::string& text) { OutputDebugStringW(to_wide("Brimlet: " + text + "\n").c_str()); }

}  // namespace brimlet
