/*
 * Converts and formats strings without keeping any state between calls. The Windows conversions
 * run twice, first to learn the size and then to fill the buffer.
 */
#include "text.h"

#include <algorithm>
#include <cstdio>

#include <objbase.h>

namespace standin {

std::string utf8(const wchar_t* text) {
    if (!text || !*text) return {};
    // Length -1 makes the size include the terminator: "é" gives 3, and the string is made 2 long.
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string out(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring utf16(std::string_view text) {
    if (text.empty()) return {};
    // With an explicit length no terminator is counted, so the size is used as it is.
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

HRESULT co_task_string(std::string_view text, LPWSTR* out) {
    if (!out) return E_POINTER;
    std::wstring wide = utf16(text);
    *out = static_cast<LPWSTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(wchar_t)));
    if (!*out) return E_OUTOFMEMORY;
    // The extra element copies the terminator, which the host needs to find the end.
    std::copy(wide.c_str(), wide.c_str() + wide.size() + 1, *out);
    return S_OK;
}

std::wstring environment_variable(const wchar_t* name) {
    wchar_t buffer[2048];
    DWORD size = GetEnvironmentVariableW(name, buffer, 2048);
    // Unset gives 0, and a value that does not fit gives the size needed, at least 2048. Both read
    // as empty, so 2047 characters is the longest value returned.
    return size == 0 || size >= 2048 ? std::wstring() : std::wstring(buffer, size);
}

std::string base64(std::string_view bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes fill 24 bits, read out as four 6-bit digits. "Hi" gives 0x486900, digits 18,
        // 6 and 36, hence "SGk=". The unsigned cast keeps bytes above 0x7F from spreading their
        // sign over the other bits.
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

std::string hresult_text(HRESULT result) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    return code;
}

std::string printable(std::string_view text) {
    // Counted in bytes: 400 ASCII characters come out as 300 and the dots.
    std::size_t keep = std::min<std::size_t>(text.size(), 300);
    // Cut between characters, so the log stays UTF-8.
    while (keep < text.size() && keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    std::string out;
    for (char c : text.substr(0, keep)) out += (c == '\n' || c == '\r') ? ' ' : c;
    if (keep < text.size()) out += "...";
    return out;
}

}  // namespace standin
