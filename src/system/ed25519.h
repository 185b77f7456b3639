#pragma once
// Ed25519 signature checks (RFC 8032) on libgcrypt's curve arithmetic: update files are signed
// with the key built into the program, and may be far larger than libgcrypt's own verification
// takes.
#include <cstddef>
#include <string_view>

namespace brimlet {

inline constexpr std::size_t kEd25519KeyBytes = 32;
inline constexpr std::size_t kEd25519SignatureBytes = 64;

// 32 bytes that encode a point of the curve that is not of small order (no signing key has one).
bool ed25519_key_is_valid(std::string_view public_key);

// Whether `signature` (64 bytes) is the key's signature of exactly `message`.
bool ed25519_verify(std::string_view public_key, std::string_view signature, std::string_view message);

}  // namespace brimlet
