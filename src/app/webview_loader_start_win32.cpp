/*
 * Takes the WebView2 loader out of the executable's resources, writes it to disk and loads it from
 * there. The order matters: the library search is restricted before the loader is loaded, and the
 * file must be in place before its path is used. Messages collect in the error text, and the
 * module stays null on each early return.
 */
#include "app/webview_loader_start_win32.h"

#include <windows.h>

#include "app/resources/resource_ids.h"
#include "system/files_win32.h"
#include "system/install_paths.h"
#include "system/processes_win32.h"
#include "system/verified_library_win32.h"
#include "system/webview_loader_file.h"

namespace brimlet {
namespace {

// The view points into the executable's own mapped resource, so nothing is copied or needs
// freeing.
std::string_view embedded_loader() {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(BRIMLET_IDR_WEBVIEW2_LOADER), MAKEINTRESOURCEW(10));
    if (!found) return {};
    HGLOBAL resource = LoadResource(nullptr, found);
    const void* bytes = resource ? LockResource(resource) : nullptr;
    if (!bytes) return {};
    return {static_cast<const char*>(bytes), SizeofResource(nullptr, found)};
}

}  // namespace

WebViewLoader prepare_webview_loader() {
    WebViewLoader loader;
    // Failure here does not end the start, so the error can hold text even when a module was
    // loaded. The trailing space separates it from a later message.
    if (!restrict_library_search()) loader.error = "The library search could not be restricted. ";
    loader.embedded = embedded_loader();
    if (loader.embedded.empty()) {
        loader.error += "This Brimlet.exe carries no WebView2 loader.";
        return loader;
    }
    Win32Processes processes;
    const InstallPaths paths = install_paths_from_environment();
    auto running = processes.own_executable_path();
    // When the own path cannot be read, this copy counts as not installed.
    const bool installed = running.ok() && same_windows_path(running.value, paths.installed_exe);
    auto where = webview_loader_path(paths, installed);
    if (!where) {
        loader.error += "There is no folder for the WebView2 loader, because LOCALAPPDATA is not set.";
        return loader;
    }
    Win32Files files;
    if (std::uint32_t error = place_webview_loader(files, *where, loader.embedded)) {
        loader.error += "The WebView2 loader could not be written to " + *where + ": " + system_error_text(error);
        return loader;
    }
    LoadedLibrary loaded = load_library_if_identical(*where, loader.embedded);
    loader.module = loaded.module;
    loader.error += loaded.error;
    return loader;
}

}  // namespace brimlet
