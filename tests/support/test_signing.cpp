/*
 * Produces Ed25519 signatures from a fixed key pair, along with the hex and Base64 helpers that
 * tests need. Signing hashes the secret into a scalar and a nonce prefix, derives the point half
 * of the signature from the nonce, then hashes that half with the public key and message to get
 * the scalar half. Ed25519 encodes numbers little-endian while libgcrypt's unsigned format is
 * big-endian, so numbers are reversed on the way in and out.
 */
#include "support/test_signing.h"

#include <gcrypt.h>

#include <initializer_list>

#include "system/gcrypt_ready.h"

namespace brimlet::testing {

std::string hex_bytes(std::string_view hex) {
    std::string out;
    // Takes two digits at a time, so "9d61" gives the bytes 0x9d and 0x61; a lone digit at the end
    // is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::string base64_of(std::string_view bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes fill 24 bits, read out as four 6-bit indexes. The single byte "M" (0x4d)
        // gives indexes 19 and 16, then padding: "TQ==".
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[value >> 18 & 63];
        out += alphabet[value >> 12 & 63];
        out += i + 1 < bytes.size() ? alphabet[value >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[value & 63] : '=';
    }
    return out;
}

std::string test_secret_key() { return hex_bytes("9d68b2611d09c6f951f6cec145ff2f35cd9047342d34e1508eb9f3485dc22c1f"); }
std::string test_public_key() { return hex_bytes("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a"); }
std::string test_public_key_base64() { return base64_of(test_public_key()); }

namespace {

std::string reversed(std::string_view bytes) { return std::string(bytes.rbegin(), bytes.rend()); }

gcry_mpi_t mpi_of_little_endian(std::string_view bytes) {
    gcry_mpi_t value = nullptr;
    std::string big = reversed(bytes);
    gcry_mpi_scan(&value, GCRYMPI_FMT_USG, big.data(), big.size(), nullptr);
    return value;
}

std::string little_endian_32(gcry_mpi_t value) {
    unsigned char big[32] = {};
    std::size_t written = 0;
    // This call only measures. The value is then printed against the right end of the zeroed
    // buffer, so after reversal 5 becomes the byte 05 followed by 31 zeros.
    gcry_mpi_print(GCRYMPI_FMT_USG, nullptr, 0, &written, value);
    if (written > 0 && written <= 32) gcry_mpi_print(GCRYMPI_FMT_USG, big + 32 - written, written, nullptr, value);
    return reversed(std::string_view(reinterpret_cast<const char*>(big), 32));
}

std::string sha512(std::initializer_list<std::string_view> parts) {
    gcry_md_hd_t hash = nullptr;
    gcry_md_open(&hash, GCRY_MD_SHA512, 0);
    for (std::string_view part : parts) gcry_md_write(hash, part.data(), part.size());
    // The digest is copied out before closing, because the buffer belongs to the hash handle.
    std::string digest(reinterpret_cast<const char*>(gcry_md_read(hash, GCRY_MD_SHA512)), 64);
    gcry_md_close(hash);
    return digest;
}

}  // namespace

// RFC 8032 section 5.1.6 on libgcrypt's arithmetic, hashing the message in one stream (its
// S-expressions cannot carry more than 65,535 bytes).
std::string sign_with_test_key(std::string_view message) {
    ensure_gcrypt_ready();
    const std::string secret = test_secret_key(), public_key = test_public_key();
    std::string h = sha512({secret});
    // Clears the low three bits, making the scalar a multiple of 8; the next step clears bit 255
    // and sets bit 254. Both must happen before the first half is read as a number.
    h[0] = static_cast<char>(h[0] & 248);
    h[31] = static_cast<char>((h[31] & 127) | 64);
    gcry_ctx_t curve = nullptr;
    if (gcry_mpi_ec_new(&curve, nullptr, "Ed25519") != 0) return {};
    gcry_mpi_t order = nullptr;
    gcry_mpi_scan(&order, GCRYMPI_FMT_HEX, "1000000000000000000000000000000014def9dea2f79cd65812631a5cf5d3ed", 0, nullptr);
    gcry_mpi_t a = mpi_of_little_endian(std::string_view(h).substr(0, 32));
    // The nonce comes from the second half of the hash and the message, not from a random source,
    // so the same message gives the same signature.
    gcry_mpi_t r = mpi_of_little_endian(sha512({std::string_view(h).substr(32), message}));
    gcry_mpi_mod(r, r, order);

    gcry_mpi_point_t base = gcry_mpi_ec_get_point("g", curve, 1), big_r = gcry_mpi_point_new(0);
    gcry_mpi_ec_mul(big_r, r, base, curve);
    gcry_mpi_t x = gcry_mpi_new(0), y = gcry_mpi_new(0);
    gcry_mpi_ec_get_affine(x, y, big_r, curve);
    std::string r_bytes = little_endian_32(y);
    // The y coordinate is below 2^255, so the top bit of its last byte is free to carry the parity
    // of x.
    if (gcry_mpi_test_bit(x, 0)) r_bytes[31] = static_cast<char>(r_bytes[31] | 0x80);

    // Hashes the finished encoding, so the parity bit must already be in place.
    gcry_mpi_t k = mpi_of_little_endian(sha512({r_bytes, public_key, message}));
    gcry_mpi_mod(k, k, order);
    gcry_mpi_t s = gcry_mpi_new(0);
    // Computes s = k * a + r modulo the group order.
    gcry_mpi_mulm(s, k, a, order);
    gcry_mpi_addm(s, s, r, order);
    std::string signature = r_bytes + little_endian_32(s);

    for (gcry_mpi_t m : {order, a, r, x, y, k, s}) gcry_mpi_release(m);
    // The base point was fetched as a copy, so it needs its own release besides the curve's.
    gcry_mpi_point_release(base);
    gcry_mpi_point_release(big_r);
    gcry_ctx_release(curve);
    return signature;
}

}  // namespace brimlet::testing
