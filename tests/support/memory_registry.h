#pragma once
// An in-memory Registry: keys by path (ASCII case ignored, as Windows does), values as typed
// bytes, access rights honoured, failures injectable, open handles counted.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "system/registry.h"

namespace brimlet::testing {

class MemoryRegistry final : public Registry {
public:
    MemoryRegistry();
    ~MemoryRegistry() override;

    SystemResult<RegistryKeyHandle> create_key(RegistryRoot root, const std::string& path) override;
    SystemResult<RegistryKeyHandle> open_key(RegistryRoot root, const std::string& path,
                                             std::uint32_t access) override;
    std::uint32_t delete_tree(const std::string& path) override;

    // Looking and arranging from outside, as a test does; paths are under the current user
    // unless a root is given.
    bool has_key(const std::string& path, RegistryRoot root = RegistryRoot::CurrentUser) const;
    std::optional<RegistryData> value(const std::string& path, const std::string& name,
                                      RegistryRoot root = RegistryRoot::CurrentUser) const;
    void put(const std::string& path, const std::string& name, RegistryData data,
             RegistryRoot root = RegistryRoot::CurrentUser);
    // The text of a REG_SZ value, or nothing when it is absent or of another type.
    std::optional<std::string> text(const std::string& path, const std::string& name) const;
    std::optional<std::uint32_t> dword(const std::string& path, const std::string& name) const;
    std::size_t value_count(const std::string& path) const;

    // From now on, creating or opening this key (or any below it) fails with `error`.
    void fail_opening(const std::string& path, std::uint32_t error);
    // From now on, writing or deleting values of this key (or any below it) fails with `error`.
    void fail_writing(const std::string& path, std::uint32_t error);

    // Keys opened and not yet closed.
    int open_handles() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace brimlet::testing
