#include "system/sha256.h"

#include <gcrypt.h>

#include <array>
#include <cstdint>

#include "system/gcrypt_ready.h"
#include "text/hex.h"

namespace brimlet {

std::string sha256_hex(std::string_view bytes) {
    ensure_gcrypt_ready();
    std::array<std::uint8_t, 32> digest{};
    gcry_md_hash_buffer(GCRY_MD_SHA256, digest.data(), bytes.data(), bytes.size());
    return to_hex(digest);
}

}  // namespace brimlet
