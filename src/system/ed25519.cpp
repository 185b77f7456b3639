#include "system/ed25519.h"

#include <gcrypt.h>

#include <iterator>
#include <string>

#include "system/gcrypt_ready.h"

namespace brimlet {
namespace {

// Frees a big number when it goes out of scope.
struct Mpi {
    gcry_mpi_t value = nullptr;
    ~Mpi() { gcry_mpi_release(value); }
    void set_ui(unsigned long n) {
        if (!value) value = gcry_mpi_new(0);
        gcry_mpi_set_ui(value, n);
    }
    bool scan_bytes(const std::string& big_endian) {
        return gcry_mpi_scan(&value, GCRYMPI_FMT_USG, big_endian.data(), big_endian.size(), nullptr) == 0;
    }
    bool scan_hex(const char* hex) { return gcry_mpi_scan(&value, GCRYMPI_FMT_HEX, hex, 0, nullptr) == 0; }
};

struct Point {
    gcry_mpi_point_t value = nullptr;
    ~Point() { gcry_mpi_point_release(value); }
};

struct Context {
    gcry_ctx_t value = nullptr;
    ~Context() { gcry_ctx_release(value); }
};

constexpr char kFieldPrimeHex[] = "7fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffed";  // 2^255 - 19
constexpr char kGroupOrderHex[] = "1000000000000000000000000000000014def9dea2f79cd65812631a5cf5d3ed";
constexpr char kCurveDHex[] = "52036cee2b6ffe738cc740797779e89800700a4d4141d8ab75eb4dca135978a3";

}  // namespace

namespace {

// The bytes decode to a point of the curve (RFC 8032 section 5.1.3). libgcrypt keeps a key's
// bytes unchecked until it verifies with it, and then aborts the process on some that are no
// point, so this is done by hand. y is little-endian with x's sign in the top bit;
// x^2 = (y^2 - 1) / (d y^2 + 1) must be a square.
bool decodes_to_a_point(std::string_view encoded) {
    std::string big_endian(encoded.rbegin(), encoded.rend());
    const bool x_odd = (big_endian[0] & 0x80) != 0;
    big_endian[0] = static_cast<char>(big_endian[0] & 0x7F);
    Mpi y, p, d, one, p_minus_one, y2, u, v, x2, exponent, euler;
    if (!y.scan_bytes(big_endian) || !p.scan_hex(kFieldPrimeHex) || !d.scan_hex(kCurveDHex)) return false;
    if (gcry_mpi_cmp(y.value, p.value) >= 0) return false;
    one.set_ui(1);
    for (Mpi* result : {&p_minus_one, &y2, &u, &v, &x2, &exponent, &euler}) result->set_ui(0);
    gcry_mpi_sub_ui(p_minus_one.value, p.value, 1);
    gcry_mpi_mulm(y2.value, y.value, y.value, p.value);
    gcry_mpi_subm(u.value, y2.value, one.value, p.value);
    gcry_mpi_mulm(v.value, d.value, y2.value, p.value);
    gcry_mpi_addm(v.value, v.value, one.value, p.value);
    if (!gcry_mpi_invm(v.value, v.value, p.value)) return false;
    gcry_mpi_mulm(x2.value, u.value, v.value, p.value);
    if (gcry_mpi_cmp_ui(x2.value, 0) == 0) return !x_odd;  // x = 0 has no negative
    gcry_mpi_rshift(exponent.value, p_minus_one.value, 1);
    gcry_mpi_powm(euler.value, x2.value, exponent.value, p.value);
    return gcry_mpi_cmp_ui(euler.value, 1) == 0;
}

// One of the eight points whose order divides the cofactor: [8]P is the neutral point (x = 0).
// With such a key, R = neutral and S = 0 verify for one message in eight, without any secret.
bool of_small_order(std::string_view encoded) {
    Context curve;
    if (gcry_mpi_ec_new(&curve.value, nullptr, "Ed25519") != 0) return true;
    Point point{gcry_mpi_point_new(0)}, times_eight{gcry_mpi_point_new(0)};
    Mpi bytes, eight, x, y;
    bytes.value = gcry_mpi_set_opaque_copy(nullptr, encoded.data(), 256);
    if (gcry_mpi_ec_decode_point(point.value, bytes.value, curve.value) != 0) return true;
    eight.set_ui(8), x.set_ui(0), y.set_ui(0);
    gcry_mpi_ec_mul(times_eight.value, eight.value, point.value, curve.value);
    if (gcry_mpi_ec_get_affine(x.value, y.value, times_eight.value, curve.value) != 0) return true;
    return gcry_mpi_cmp_ui(x.value, 0) == 0;
}

}  // namespace

bool ed25519_key_is_valid(std::string_view public_key) {
    if (public_key.size() != kEd25519KeyBytes) return false;
    ensure_gcrypt_ready();
    return decodes_to_a_point(public_key) && !of_small_order(public_key);
}

// RFC 8032 section 5.1.7, cofactorless, as libgcrypt's own verification does it. libgcrypt's
// gcry_pk_verify takes the message inside an S-expression, whose atoms are at most 65,535 bytes,
// so an update file cannot go through it: the message is hashed here in one stream and the
// curve arithmetic is libgcrypt's.
bool ed25519_verify(std::string_view public_key, std::string_view signature, std::string_view message) {
    if (signature.size() != kEd25519SignatureBytes || !ed25519_key_is_valid(public_key)) return false;
    const std::string_view r_bytes = signature.substr(0, 32), s_bytes = signature.substr(32);

    Mpi order, s, k, p;
    if (!order.scan_hex(kGroupOrderHex) || !p.scan_hex(kFieldPrimeHex) ||
        !s.scan_bytes(std::string(s_bytes.rbegin(), s_bytes.rend())))
        return false;
    if (gcry_mpi_cmp(s.value, order.value) >= 0) return false;  // S must be reduced

    // k = SHA-512(R || A || M) mod L, the digest read little-endian.
    gcry_md_hd_t hash = nullptr;
    if (gcry_md_open(&hash, GCRY_MD_SHA512, 0) != 0) return false;
    gcry_md_write(hash, r_bytes.data(), r_bytes.size());
    gcry_md_write(hash, public_key.data(), public_key.size());
    gcry_md_write(hash, message.data(), message.size());
    const unsigned char* digest = gcry_md_read(hash, GCRY_MD_SHA512);
    std::string digest_big_endian(std::reverse_iterator(digest + 64), std::reverse_iterator(digest));
    gcry_md_close(hash);
    if (!k.scan_bytes(digest_big_endian)) return false;
    gcry_mpi_mod(k.value, k.value, order.value);

    Context curve;
    if (gcry_mpi_ec_new(&curve.value, nullptr, "Ed25519") != 0) return false;
    Point base{gcry_mpi_ec_get_point("g", curve.value, 1)}, a{gcry_mpi_point_new(0)};
    Mpi encoded_key;
    encoded_key.value = gcry_mpi_set_opaque_copy(nullptr, public_key.data(), 256);
    if (!base.value || gcry_mpi_ec_decode_point(a.value, encoded_key.value, curve.value) != 0) return false;

    // [S]B - [k]A must encode to R: with -A = (-x, y).
    Mpi x, y, zero, one;
    x.set_ui(0), y.set_ui(0), zero.set_ui(0), one.set_ui(1);
    if (gcry_mpi_ec_get_affine(x.value, y.value, a.value, curve.value) != 0) return false;
    gcry_mpi_subm(x.value, zero.value, x.value, p.value);
    Point minus_a{gcry_mpi_point_set(nullptr, x.value, y.value, one.value)};
    Point sb{gcry_mpi_point_new(0)}, ka{gcry_mpi_point_new(0)}, sum{gcry_mpi_point_new(0)};
    gcry_mpi_ec_mul(sb.value, s.value, base.value, curve.value);
    gcry_mpi_ec_mul(ka.value, k.value, minus_a.value, curve.value);
    gcry_mpi_ec_add(sum.value, sb.value, ka.value, curve.value);
    if (gcry_mpi_ec_get_affine(x.value, y.value, sum.value, curve.value) != 0) return false;

    unsigned char y_big_endian[32] = {};
    std::size_t written = 0;
    if (gcry_mpi_print(GCRYMPI_FMT_USG, nullptr, 0, &written, y.value) != 0 || written > 32) return false;
    if (written > 0 &&
        gcry_mpi_print(GCRYMPI_FMT_USG, y_big_endian + 32 - written, written, nullptr, y.value) != 0)
        return false;
    std::string encoded(std::rbegin(y_big_endian), std::rend(y_big_endian));
    if (gcry_mpi_test_bit(x.value, 0)) encoded[31] = static_cast<char>(encoded[31] | 0x80);
    return encoded == r_bytes;
}

}  // namespace brimlet
