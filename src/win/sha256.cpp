#include "win/sha256.h"

#include <gcrypt.h>

#include <array>

namespace brimlet {
namespace {

// libgcrypt must be initialised once before first use; a function-local static makes that
// thread-safe without global state of our own.
void ensure_gcrypt_ready() {
    static const bool ready = [] {
        gcry_check_version(nullptr);
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    (void)ready;
}

}  // namespace

std::string sha256_hex(std::string_view bytes) {
    ensure_gcrypt_ready();
    std::array<unsigned char, 32> digest{};
    gcry_md_hash_buffer(GCRY_MD_SHA256, digest.data(), bytes.data(), bytes.size());
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(digest.size() * 2);
    for (unsigned char b : digest) {
        out += hex[b >> 4];
        out += hex[b & 0x0F];
    }
    return out;
}

}  // namespace brimlet
