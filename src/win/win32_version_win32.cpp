// Win32Api: version resources.
#include "win/win32_api_impl.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "win/win32_api_util_win32.h"

namespace brimlet {

using namespace win32;

std::optional<std::vector<std::uint8_t>> Win32ApiImpl::file_version_info(const std::string& path) {
    std::wstring wide = to_wide(path);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(wide.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<std::uint8_t> info(size);
    if (!GetFileVersionInfoW(wide.c_str(), 0, size, info.data())) return std::nullopt;
    return info;
}

std::optional<std::vector<std::uint8_t>> Win32ApiImpl::query_version_value(const std::vector<std::uint8_t>& info,
                                                                           const std::string& sub_block) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), to_wide(sub_block).c_str(), &value, &length) || !value) return std::nullopt;
    // String values are measured in UTF-16 units, everything else in bytes. The length is the
    // file's own claim: a value never reaches past the block it lies in.
    bool is_text = sub_block.starts_with("\\StringFileInfo\\");
    std::size_t claimed = is_text ? std::size_t{length} * 2 : length;
    auto at = reinterpret_cast<std::uintptr_t>(value);
    auto block = reinterpret_cast<std::uintptr_t>(info.data());
    if (at < block || at > block + info.size()) return std::nullopt;
    std::size_t bytes = std::min<std::size_t>(claimed, block + info.size() - at);
    auto* first = static_cast<const std::uint8_t*>(value);
    return std::vector<std::uint8_t>(first, first + bytes);
}

}  // namespace brimlet
