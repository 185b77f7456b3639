#pragma once
// The logo of a packaged (Store) app, read from its package's manifest and asset files: such
// apps keep their icon there rather than in the executable.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/png_encode.h"
#include "win/win32_api.h"

namespace brimlet {

// True when the path lies under a \WindowsApps\ folder (any letter case).
bool is_in_windows_apps(std::string_view path);

// The package folder: the path up to, not including, the first backslash after \WindowsApps\.
// Nothing when the path is not under \WindowsApps\.
std::optional<std::string> package_folder(std::string_view path);

// The logo path the manifest names, relative to the package folder with backslashes, from the
// first of Square44x44Logo="…", Square150x150Logo="…" and <Logo>…</Logo> that occurs.
std::optional<std::string> manifest_logo_value(std::string_view manifest);

// How close a logo file's size is to what we show; `lower_name` is its lower-cased file name.
std::int64_t logo_size_points(std::string_view lower_name);

// The score of a file in the logo's folder, or nothing when it is not a variant of the logo
// whose lower-cased stem is `lower_stem` (high-contrast variants never are).
std::optional<std::int64_t> logo_variant_score(std::string_view lower_stem, std::string_view lower_name);

// The best-scoring variant among the folder's entries, in listing order; a later one wins ties.
std::optional<std::string> choose_logo_file(std::string_view logo_value, const std::vector<std::string>& entries);

// The chosen logo file's bytes when it is a PNG.
std::optional<PngBytes> package_logo_png(Win32Api& api, const std::string& exe_path);

}  // namespace brimlet
