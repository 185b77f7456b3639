/*
 * Hashes the input with libgcrypt in one call and spells the 32-byte digest as 64 hex digits.
 */
#include "win/sha256.h"

#include <gcrypt.h>

#include <array>

#include "system/gcrypt_ready.h"

namespace brimlet {

std::string sha256_hex(std::string_view bytes) {
    ensure_gcrypt_ready();
    std::array<unsigned char, 32> digest{};
    gcry_md_hash_buffer(GCRY_MD_SHA256, digest.data(), bytes.data(), bytes.size());
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(digest.size() * 2);
    for (unsigned char b : digest) {
        // The high half of the byte comes first: 0xA7 gives "a7".
        out += hex[b >> 4];
        out += hex[b & 0x0F];
    }
    return out;
}

}  // namespace brimlet
