#include "system/durable_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "system/utf8_path.h"

namespace brimlet {

std::optional<std::string> read_whole_file(const std::string& path) {
    std::ifstream in(utf8_path(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool path_exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(utf8_path(path), ec);
}

void create_directories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(utf8_path(path), ec);
}

}  // namespace brimlet
