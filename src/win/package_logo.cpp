#include "win/package_logo.h"

#include <algorithm>
#include <charconv>

#include "text/ascii_case.h"
#include "text/unicode_case.h"

namespace brimlet {
namespace {

constexpr std::string_view windows_apps_marker = "\\windowsapps\\";

// Manifests and logos are a few KiB; a larger file is not read.
constexpr std::size_t kMaxPackageFileBytes = 4 * 1024 * 1024;

bool starts_with_png_signature(std::string_view bytes) {
    return bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0x89 && bytes.substr(1, 3) == "PNG";
}

// Larger than any real asset's size; sizes above it count as it, so no product can overflow.
constexpr std::int64_t kLargestSizeNumber = 1'000'000'000;

// The digits right after `label`, when the name has the label and they parse; saturated at
// kLargestSizeNumber.
std::optional<std::int64_t> number_after(std::string_view name, std::string_view label) {
    std::size_t at = name.find(label);
    if (at == std::string_view::npos) return std::nullopt;
    const char* first = name.data() + at + label.size();
    const char* last = name.data() + name.size();
    if (first == last || *first < '0' || *first > '9') return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range || value > kLargestSizeNumber) return kLargestSizeNumber;
    if (error != std::errc()) return std::nullopt;
    return value;
}

// The manifest is another program's file: its logo value must name a file inside the package
// folder. A rooted value (\x, \\server\x), a drive (C:x, or a stream after a colon) or a
// climb out (.., or a name of dots only, which Windows reads as one) would reach elsewhere.
bool stays_inside_folder(std::string_view relative) {
    if (relative.starts_with('\\') || relative.find(':') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = std::min(relative.find('\\', start), relative.size());
        std::string_view part = relative.substr(start, end - start);
        std::size_t kept = part.find_last_not_of(". ");
        if (part.find("..") != std::string_view::npos && kept == std::string_view::npos) return false;
        start = end + 1;
    }
    return true;
}

std::string_view file_name_of(std::string_view path) {
    std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool is_in_windows_apps(std::string_view path) {
    // ASCII lowering keeps byte positions; no other character lowers into this marker.
    return ascii_lower(path).find(windows_apps_marker) != std::string::npos;
}

std::optional<std::string> package_folder(std::string_view path) {
    std::size_t marker = ascii_lower(path).find(windows_apps_marker);
    if (marker == std::string::npos) return std::nullopt;
    std::size_t end = path.find('\\', marker + windows_apps_marker.size());
    return std::string(path.substr(0, end));
}

std::optional<std::string> manifest_logo_value(std::string_view manifest) {
    for (std::string_view marker : {"Square44x44Logo=\"", "Square150x150Logo=\"", "<Logo>"}) {
        std::size_t at = manifest.find(marker);
        if (at == std::string_view::npos) continue;
        std::string_view rest = manifest.substr(at + marker.size());
        std::string value(rest.substr(0, rest.find_first_of("\"<")));
        for (char& c : value) if (c == '/') c = '\\';
        return value;
    }
    return std::nullopt;
}

std::int64_t logo_size_points(std::string_view lower_name) {
    std::int64_t points = 44;
    if (auto target = number_after(lower_name, "targetsize-")) {
        points = *target;
    } else if (auto scale = number_after(lower_name, "scale-")) {
        points = *scale * 44 / 100;
    }
    // Sizes above what we show are worth less the larger they get.
    if (points > 256) points = 256 - (points - 256) / 4;
    return points;
}

std::optional<std::int64_t> logo_variant_score(std::string_view lower_stem, std::string_view lower_name) {
    constexpr std::string_view png = ".png";
    if (lower_name.size() < lower_stem.size() + png.size()) return std::nullopt;
    if (!lower_name.starts_with(lower_stem) || !lower_name.ends_with(png)) return std::nullopt;
    std::string_view between = lower_name.substr(lower_stem.size(), lower_name.size() - lower_stem.size() - png.size());
    if (!between.empty() && (between.front() != '.' || between.find("contrast") != std::string_view::npos)) {
        return std::nullopt;
    }
    std::int64_t score = logo_size_points(lower_name);
    // Unplated variants are drawn for a plain background, which is what the pages have.
    if (lower_name.find("altform-unplated") != std::string_view::npos) {
        score += 1000;
    } else if (lower_name.find("altform-lightunplated") != std::string_view::npos) {
        score += 500;
    }
    return score;
}

std::optional<std::string> choose_logo_file(std::string_view logo_value, const std::vector<std::string>& entries) {
    std::string lower_file = unicode_lower(file_name_of(logo_value));
    std::string lower_stem = lower_file.substr(0, lower_file.rfind('.'));
    std::optional<std::string> best;
    std::int64_t best_score = 0;
    for (const std::string& entry : entries) {
        auto score = logo_variant_score(lower_stem, unicode_lower(entry));
        if (!score) continue;
        if (!best || *score >= best_score) {
            best = entry;
            best_score = *score;
        }
    }
    return best;
}

std::optional<PngBytes> package_logo_png(Win32Api& api, const std::string& exe_path) {
    auto package = package_folder(exe_path);
    if (!package) return std::nullopt;
    auto manifest = api.read_file(*package + "\\AppxManifest.xml", kMaxPackageFileBytes);
    if (!manifest) return std::nullopt;
    auto logo_value = manifest_logo_value(*manifest);
    if (!logo_value || !stays_inside_folder(*logo_value)) return std::nullopt;

    std::string logo_path = *package + "\\" + *logo_value;
    std::size_t slash = logo_path.rfind('\\');
    std::string folder = logo_path.substr(0, slash);
    auto entries = api.list_directory(folder);
    if (!entries) return std::nullopt;
    auto chosen = choose_logo_file(*logo_value, *entries);
    if (!chosen) return std::nullopt;

    auto bytes = api.read_file(folder + "\\" + *chosen, kMaxPackageFileBytes);
    if (!bytes || !starts_with_png_signature(*bytes)) return std::nullopt;
    return PngBytes(bytes->begin(), bytes->end());
}

}  // namespace brimlet
