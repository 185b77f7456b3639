#pragma once
// The registry as the program needs it: keys under a root, values read and written as raw typed
// bytes. The Win32 registry implements it; native tests use an in-memory one. Text and number
// rules live above it in registry_values.h, so they are tested without Windows.
#include <cstdint>
#include <memory>
#include <string>

#include "system/system_result.h"

namespace brimlet {

enum class RegistryRoot { CurrentUser, LocalMachine };

// Value types, access rights and system error codes, as Windows numbers them (pinned to the
// system headers in registry_win32.cpp).
namespace reg {
inline constexpr std::uint32_t kSz = 1;
inline constexpr std::uint32_t kExpandSz = 2;
inline constexpr std::uint32_t kBinary = 3;
inline constexpr std::uint32_t kDword = 4;
inline constexpr std::uint32_t kDwordBigEndian = 5;
inline constexpr std::uint32_t kMultiSz = 7;
inline constexpr std::uint32_t kQword = 11;

inline constexpr std::uint32_t kQueryValue = 0x0001;
inline constexpr std::uint32_t kSetValue = 0x0002;
inline constexpr std::uint32_t kRead = 0x20019;
inline constexpr std::uint32_t kAllAccess = 0xF003F;

inline constexpr std::uint32_t kSuccess = 0;
inline constexpr std::uint32_t kFileNotFound = 2;
inline constexpr std::uint32_t kAccessDenied = 5;
inline constexpr std::uint32_t kInvalidData = 13;
inline constexpr std::uint32_t kInvalidParameter = 87;
inline constexpr std::uint32_t kMoreData = 234;
inline constexpr std::uint32_t kKeyDeleted = 1018;
}  // namespace reg

// A value as stored: its type and exactly the bytes the system gave.
struct RegistryData {
    std::uint32_t type = 0;
    std::string bytes;
    friend bool operator==(const RegistryData&, const RegistryData&) = default;
};

// An open key; destroying it closes the handle.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    // The empty name is the key's default value.
    virtual SystemResult<RegistryData> query_value(const std::string& name) = 0;
    virtual std::uint32_t set_value(const std::string& name, const RegistryData& data) = 0;
    virtual std::uint32_t delete_value(const std::string& name) = 0;
};

using RegistryKeyHandle = std::unique_ptr<RegistryKey>;

class Registry {
public:
    virtual ~Registry() = default;
    // Creates the key (and missing parents) or opens it: non-volatile, full access.
    virtual SystemResult<RegistryKeyHandle> create_key(RegistryRoot root, const std::string& path) = 0;
    virtual SystemResult<RegistryKeyHandle> open_key(RegistryRoot root, const std::string& path,
                                                     std::uint32_t access) = 0;
    // Deletes the key under the current user with everything below it.
    virtual std::uint32_t delete_tree(const std::string& path) = 0;
};

}  // namespace brimlet
