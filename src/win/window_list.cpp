/*
 * Reduces the filtered windows to their entries, for all programs or one, and recognises hosted
 * apps by path. Each listing runs the filter anew.
 */
#include "win/window_list.h"

#include "text/ascii_case.h"
#include "win/window_filter.h"

namespace brimlet {

std::vector<WindowEntry> list_windows(Win32Api& api) {
    std::vector<WindowEntry> out;
    for (ListedWindow& w : filter_windows(api)) out.push_back(std::move(w.entry));
    return out;
}

std::vector<WindowEntry> windows_of_exe(Win32Api& api, const std::string& exe) {
    std::vector<WindowEntry> out;
    for (ListedWindow& w : filter_windows(api))
        if (ascii_iequals(w.entry.exe, exe)) out.push_back(std::move(w.entry));
    return out;
}

bool is_hosted_app(std::string_view exe) {
    constexpr std::string_view kFrameHost = "\\applicationframehost.exe";
    std::string lower = ascii_lower(exe);
    // The leading backslash makes the whole file name count: "C:\x\myapplicationframehost.exe"
    // does not match.
    return lower.ends_with(kFrameHost) || lower.find("\\windowsapps\\") != std::string::npos;
}

}  // namespace brimlet
