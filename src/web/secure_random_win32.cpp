#include "web/secure_random.h"

#include <windows.h>
#include <bcrypt.h>

namespace brimlet {

bool secure_random_bytes(std::span<std::uint8_t> out) {
    if (out.size() > 0xFFFFFFFFu) return false;
    return BCryptGenRandom(nullptr, out.data(), static_cast<ULONG>(out.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG) >= 0;
}

}  // namespace brimlet
