#include "system/registry_win32.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "text/utf16.h"

namespace brimlet {

static_assert(reg::kSz == REG_SZ && reg::kExpandSz == REG_EXPAND_SZ && reg::kBinary == REG_BINARY);
static_assert(reg::kDword == REG_DWORD && reg::kDwordBigEndian == REG_DWORD_BIG_ENDIAN);
static_assert(reg::kMultiSz == REG_MULTI_SZ && reg::kQword == REG_QWORD);
static_assert(reg::kQueryValue == KEY_QUERY_VALUE && reg::kSetValue == KEY_SET_VALUE);
static_assert(reg::kRead == KEY_READ && reg::kAllAccess == KEY_ALL_ACCESS);
static_assert(reg::kFileNotFound == ERROR_FILE_NOT_FOUND && reg::kAccessDenied == ERROR_ACCESS_DENIED);
static_assert(reg::kInvalidData == ERROR_INVALID_DATA && reg::kMoreData == ERROR_MORE_DATA);
static_assert(reg::kKeyDeleted == ERROR_KEY_DELETED && reg::kInvalidParameter == ERROR_INVALID_PARAMETER);

namespace {

HKEY root_key(RegistryRoot root) {
    return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

class Win32Key final : public RegistryKey {
public:
    explicit Win32Key(HKEY key) : key_(key) {}
    ~Win32Key() override { RegCloseKey(key_); }
    Win32Key(const Win32Key&) = delete;
    Win32Key& operator=(const Win32Key&) = delete;

    SystemResult<RegistryData> query_value(const std::string& name) override {
        std::wstring wname = to_wide(name);
        // Start at 2 KiB and grow to what the system says it needs; the value may change between
        // calls, so keep asking, a bounded number of times.
        std::vector<BYTE> buffer(2048);
        for (int attempt = 0; attempt < 16; ++attempt) {
            DWORD type = 0;
            DWORD size = static_cast<DWORD>(buffer.size());
            LSTATUS status = RegQueryValueExW(key_, wname.c_str(), nullptr, &type, buffer.data(), &size);
            if (status == ERROR_SUCCESS) {
                size = std::min<DWORD>(size, static_cast<DWORD>(buffer.size()));
                return {{type, std::string(reinterpret_cast<const char*>(buffer.data()), size)},
                        reg::kSuccess};
            }
            if (status != ERROR_MORE_DATA) return {{}, static_cast<std::uint32_t>(status)};
            buffer.resize(std::max<std::size_t>(size, buffer.size() * 2));
        }
        return {{}, reg::kMoreData};
    }

    std::uint32_t set_value(const std::string& name, const RegistryData& data) override {
        return static_cast<std::uint32_t>(
            RegSetValueExW(key_, to_wide(name).c_str(), 0, data.type,
                           reinterpret_cast<const BYTE*>(data.bytes.data()),
                           static_cast<DWORD>(data.bytes.size())));
    }

    std::uint32_t delete_value(const std::string& name) override {
        return static_cast<std::uint32_t>(RegDeleteValueW(key_, to_wide(name).c_str()));
    }

private:
    HKEY key_;
};

}  // namespace

SystemResult<RegistryKeyHandle> Win32Registry::create_key(RegistryRoot root, const std::string& path) {
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(root_key(root), to_wide(path).c_str(), 0, nullptr,
                                     REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return {nullptr, static_cast<std::uint32_t>(status)};
    return {std::make_unique<Win32Key>(key), reg::kSuccess};
}

SystemResult<RegistryKeyHandle> Win32Registry::open_key(RegistryRoot root, const std::string& path,
                                                        std::uint32_t access) {
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(root_key(root), to_wide(path).c_str(), 0, access, &key);
    if (status != ERROR_SUCCESS) return {nullptr, static_cast<std::uint32_t>(status)};
    return {std::make_unique<Win32Key>(key), reg::kSuccess};
}

std::uint32_t Win32Registry::delete_tree(const std::string& path) {
    // No path would name the whole of the current user's hive.
    if (path.empty()) return reg::kInvalidParameter;
    return static_cast<std::uint32_t>(RegDeleteTreeW(HKEY_CURRENT_USER, to_wide(path).c_str()));
}

}  // namespace brimlet
