#pragma once
// Conversions shared by the Win32Api implementation files (Windows build only).
#include <windows.h>

#include <string>
#include <string_view>

#include "engine/desktop_types.h"
#include "text/utf16.h"

namespace brimlet::win32 {

inline HWND to_hwnd(WindowHandle handle) { return reinterpret_cast<HWND>(handle); }
inline WindowHandle from_hwnd(HWND hwnd) { return reinterpret_cast<WindowHandle>(hwnd); }

inline PixelRect from_rect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }
inline RECT to_rect(const PixelRect& r) {
    return {r.x, r.y, static_cast<LONG>(r.right()), static_cast<LONG>(r.bottom())};
}

// A UTF-16 buffer filled by the system, cut at its first NUL.
inline std::string text_of(std::wstring_view buffer) {
    return utf16_to_utf8(until_nul(std::u16string_view(reinterpret_cast<const char16_t*>(buffer.data()), buffer.size())));
}

}  // namespace brimlet::win32
