#include "system/durable_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "system/utf8_path.h"

namespace brimlet {

std::optional<std::string> read_whole_file(const std::string& path) {
    std::ifstream in(utf8_path(path), std::ios::binary);
    if (!in) return std::nullopt;
    // istream::read turns a failing read (a folder opened as a file) into badbit; reading through
    // istreambuf_iterator would throw instead.
    std::string bytes;
    char chunk[64 * 1024];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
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
