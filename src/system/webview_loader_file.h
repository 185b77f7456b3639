#pragma once
// Where Brimlet keeps the WebView2 loader it carries inside its executable, and putting it there.
// The loader is never taken from beside a started executable: a downloaded copy sits in a folder
// anyone may have put a file of that name into.
#include <optional>
#include <string>
#include <string_view>

#include "system/files.h"
#include "system/install_paths.h"

namespace brimlet {

inline constexpr char kWebViewLoaderName[] = "WebView2Loader.dll";
// Far above the SDK's loader (about 160 KB): a file larger than this is not ours to compare.
inline constexpr std::uint64_t kWebViewLoaderMaxBytes = 16u << 20;

// The installed copy keeps the loader in the install folder; a copy running from anywhere else
// keeps it in the local data folder (LOCALAPPDATA\Brimlet), never beside itself. Nothing when
// LOCALAPPDATA is unknown.
std::optional<std::string> webview_loader_path(const InstallPaths& paths, bool installed);

// Makes `path` hold exactly `bytes`: left alone when it does already, else written beside it and
// renamed over it in one step, so that no reader sees half a file. A loader still loaded by an
// older running copy cannot be replaced; it is renamed aside first (that copy keeps using it) and
// removed at a later start. Returns the system's error code, 0 on success.
std::uint32_t place_webview_loader(Files& files, const std::string& path, std::string_view bytes);

}  // namespace brimlet
