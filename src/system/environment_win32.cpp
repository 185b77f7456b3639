/*
 * Fetches a variable as UTF-16 and converts it to UTF-8, each time with one call to learn the size
 * and a second to fill the buffer.
 */
#include "system/environment.h"

#include <windows.h>

#include <vector>

namespace brimlet {

std::optional<std::string> environment_variable(const std::string& name) {
    std::wstring wname(name.begin(), name.end());  // variable names we ask for are ASCII
    DWORD size = GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::vector<wchar_t> buffer(size);
    DWORD len = GetEnvironmentVariableW(wname.c_str(), buffer.data(), size);
    // The first size counts the terminator and this length does not: "abc" gives 4, then 3. A
    // value that grew between the calls returns the larger size it needs, so it is refused rather
    // than read from an unfilled buffer.
    if (len == 0 || len >= size) return std::nullopt;
    int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, buffer.data(), int(len), nullptr,
                                    0, nullptr, nullptr);
    if (bytes <= 0) return std::nullopt;  // not valid text
    std::string out(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, buffer.data(), int(len), out.data(), bytes,
                        nullptr, nullptr);
    return out;
}

}  // namespace brimlet
