/*
 * Blocks the calling thread until the box is closed; an information box's OK returns true as well.
 */
#include <windows.h>

#include "app/message_box.h"
#include "text/utf16.h"

namespace brimlet {

bool show_message_box(const std::string& text, bool ask) {
    UINT flags = MB_SETFOREGROUND | (ask ? MB_ICONQUESTION | MB_OKCANCEL : MB_ICONINFORMATION);
    return MessageBoxW(nullptr, to_wide(text).c_str(), L"Brimlet", flags) == IDOK;
}

}  // namespace brimlet
