#pragma once
// The Registry port over the Win32 registry (Windows build only).
#include "system/registry.h"

namespace brimlet {

class Win32Registry final : public Registry {
public:
    SystemResult<RegistryKeyHandle> create_key(RegistryRoot root, const std::string& path) override;
    SystemResult<RegistryKeyHandle> open_key(RegistryRoot root, const std::string& path,
                                             std::uint32_t access) override;
    std::uint32_t delete_tree(const std::string& path) override;
};

}  // namespace brimlet
