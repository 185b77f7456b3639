#pragma once
// Signs bytes as the update publisher would, with RFC 8032's first test key (public and known to
// everyone, so fit only for tests).
#include <string>
#include <string_view>

namespace brimlet::testing {

// The key pair of RFC 8032 section 7.1, test 1, as raw bytes and the public key in Base64.
std::string test_secret_key();
std::string test_public_key();
std::string test_public_key_base64();

// The 64-byte Ed25519 signature of `message` with the test key; empty if signing failed.
std::string sign_with_test_key(std::string_view message);

std::string hex_bytes(std::string_view hex);
std::string base64_of(std::string_view bytes);

}  // namespace brimlet::testing
