/*
 * Chooses the loader's path and puts the carried bytes there through temporary names beside it,
 * ".new" for the fresh copy and ".old" for the one it displaces.
 */
#include "system/webview_loader_file.h"

namespace brimlet {
namespace {

std::string folder_of(const std::string& path) { return path.substr(0, path.find_last_of("\\/")); }

}  // namespace

std::optional<std::string> webview_loader_path(const InstallPaths& paths, bool installed) {
    if (installed) {
        if (!is_absolute_windows_path(paths.install_folder)) return std::nullopt;
        return paths.install_folder + "\\" + kWebViewLoaderName;
    }
    if (!is_absolute_windows_path(paths.local_app_data)) return std::nullopt;
    std::string folder = paths.local_app_data;
    // Adds the separator only where it is lacking: "D:\Data" and "D:\Data\" both lead to
    // "D:\Data\Brimlet\WebView2Loader.dll".
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder + "Brimlet\\" + kWebViewLoaderName;
}

std::uint32_t place_webview_loader(Files& files, const std::string& path, std::string_view bytes) {
    const std::string aside = path + ".old";
    // Left by an earlier replacement; it goes once the copy that had it loaded has ended.
    if (files.exists(aside)) files.delete_file(aside);
    if (auto present = files.read_file(path, kWebViewLoaderMaxBytes); present && *present == bytes) return 0;

    if (std::uint32_t error = files.create_directories(folder_of(path))) return error;
    const std::string fresh = path + ".new";
    if (std::uint32_t error = files.write_file(fresh, bytes)) return error;
    std::uint32_t error = files.replace_file(fresh, path);
    // Reached with the fresh file still waiting: moving the present loader aside frees its name
    // for a second try. If that move fails, the first error stands.
    if (error != 0 && files.exists(path) && files.move_file(path, aside) == 0) {
        error = files.replace_file(fresh, path);
        if (error != 0) files.move_file(aside, path);  // the old loader is better than none
    }
    // The result of this cleanup is ignored, so the caller gets the error of the last replace.
    if (error != 0) files.delete_file(fresh);
    return error;
}

}  // namespace brimlet
