#pragma once
// Text at the stand-in's edges: UTF-16 from the host, UTF-8 to the driver and the log.
#include <windows.h>

#include <string>
#include <string_view>

namespace standin {

std::string utf8(const wchar_t* text);
std::wstring utf16(std::string_view text);
// A copy the host frees with CoTaskMemFree, as WebView2 hands out its strings.
HRESULT co_task_string(std::string_view text, LPWSTR* out);
std::wstring environment_variable(const wchar_t* name);
std::string base64(std::string_view bytes);
std::string hresult_text(HRESULT result);
// One log line: no line breaks, and long texts (scripts) cut short.
std::string printable(std::string_view text);

}  // namespace standin
