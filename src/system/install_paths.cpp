#include "system/install_paths.h"

#include "system/environment.h"
#include "text/unicode_case.h"

namespace brimlet {
namespace {

std::string joined(const std::optional<std::string>& base, const std::string& rest) {
    if (!base || base->empty()) return rest;
    std::string path = *base;
    if (path.back() != '\\' && path.back() != '/') path += '\\';
    return path + rest;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

InstallPaths install_paths(const std::optional<std::string>& local_app_data,
                           const std::optional<std::string>& app_data) {
    InstallPaths paths;
    paths.install_folder = joined(local_app_data, "Programs\\Brimlet");
    paths.installed_exe = paths.install_folder + "\\Brimlet.exe";
    paths.shortcut = joined(app_data, "Microsoft\\Windows\\Start Menu\\Programs\\Brimlet.lnk");
    paths.local_app_data = local_app_data.value_or("");
    return paths;
}

InstallPaths install_paths_from_environment() {
    return install_paths(environment_variable("LOCALAPPDATA"), environment_variable("APPDATA"));
}

std::string quoted_exe(const InstallPaths& paths) { return "\"" + paths.installed_exe + "\""; }

bool is_absolute_windows_path(const std::string& path) {
    if (path.size() >= 3 && ascii_letter(path[0]) && path[1] == ':' && is_separator(path[2])) return true;
    // A UNC path names a server and a share.
    return path.size() >= 5 && is_separator(path[0]) && is_separator(path[1]) &&
           path_components(path).size() >= 2;
}

std::vector<std::string> path_components(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (is_separator(c)) {
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

bool same_windows_path(const std::string& a, const std::string& b) {
    // A drive-relative or UNC start differs from an absolute one even with equal components.
    if (is_absolute_windows_path(a) != is_absolute_windows_path(b)) return false;
    std::vector<std::string> pa = path_components(a), pb = path_components(b);
    if (pa.size() != pb.size()) return false;
    for (std::size_t i = 0; i < pa.size(); ++i) {
        if (pa[i] != pb[i] && unicode_lower(pa[i]) != unicode_lower(pb[i])) return false;
    }
    return true;
}

std::optional<std::string> install_folder_removal_refusal(const InstallPaths& paths) {
    const std::string& folder = paths.install_folder;
    if (!is_absolute_windows_path(folder) || !is_absolute_windows_path(paths.local_app_data)) {
        return "its location is not a full path (LOCALAPPDATA is not set)";
    }
    // cmd expands %NAME% even between quotes, and a quote would end the argument early.
    if (folder.find_first_of("%\"") != std::string::npos) {
        return "its path holds a character the command interpreter would change";
    }
    std::vector<std::string> inside = path_components(folder);
    std::vector<std::string> base = path_components(paths.local_app_data);
    for (const std::string& part : inside) {
        if (part == "." || part == "..") return "its path is not plain";
    }
    bool below = inside.size() > base.size();
    for (std::size_t i = 0; below && i < base.size(); ++i) {
        below = unicode_lower(inside[i]) == unicode_lower(base[i]);
    }
    if (!below) return "it is not inside your local application data";
    return std::nullopt;
}

}  // namespace brimlet
