#pragma once
#include <filesystem>
#include <string>

namespace brimlet {

// std::filesystem takes a narrow string in the ANSI code page on Windows; ours are UTF-8.
inline std::filesystem::path utf8_path(const std::string& s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

inline std::string path_utf8(const std::filesystem::path& p) {
    auto u8 = p.u8string();
    return std::string(u8.begin(), u8.end());
}

}  // namespace brimlet
