#include "system/ed25519.h"

#include <gcrypt.h>

#include <string>

#include "system/gcrypt_ready.h"

namespace brimlet {
namespace {

// Frees an S-expression when it goes out of scope.
struct Sexp {
    gcry_sexp_t value = nullptr;
    ~Sexp() { gcry_sexp_release(value); }
};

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

bool build_public_key(Sexp& key, std::string_view public_key) {
    if (public_key.size() != kEd25519KeyBytes) return false;
    ensure_gcrypt_ready();
    return gcry_sexp_build(&key.value, nullptr, "(public-key (ecc (curve Ed25519) (flags eddsa) (q %b)))",
                           static_cast<int>(public_key.size()), public_key.data()) == 0;
}

}  // namespace

bool ed25519_key_is_valid(std::string_view public_key) {
    if (public_key.size() != kEd25519KeyBytes) return false;
    ensure_gcrypt_ready();
    // libgcrypt keeps a key's bytes unchecked until it verifies with it, and then aborts the
    // process on some that are no key: decode the point here (RFC 8032 section 5.1.3). y is
    // little-endian with x's sign in the top bit; x^2 = (y^2 - 1) / (d y^2 + 1) must be a square.
    std::string big_endian(public_key.rbegin(), public_key.rend());
    const bool x_odd = (big_endian[0] & 0x80) != 0;
    big_endian[0] = static_cast<char>(big_endian[0] & 0x7F);
    Mpi y, p, d, one, y2, u, v, x2, exponent, euler;
    if (!y.scan_bytes(big_endian) ||
        !p.scan_hex("7fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffed") ||
        !d.scan_hex("52036cee2b6ffe738cc740797779e89800700a4d4141d8ab75eb4dca135978a3"))
        return false;
    if (gcry_mpi_cmp(y.value, p.value) >= 0) return false;
    one.set_ui(1);
    // The points of small order are no signing key (y = 0, 1 and p - 1 among them).
    Mpi p_minus_one;
    p_minus_one.set_ui(0);
    gcry_mpi_sub_ui(p_minus_one.value, p.value, 1);
    if (gcry_mpi_cmp_ui(y.value, 0) == 0 || gcry_mpi_cmp_ui(y.value, 1) == 0 || gcry_mpi_cmp(y.value, p_minus_one.value) == 0)
        return false;
    for (Mpi* result : {&y2, &u, &v, &x2, &exponent, &euler}) result->set_ui(0);
    gcry_mpi_mulm(y2.value, y.value, y.value, p.value);
    gcry_mpi_subm(u.value, y2.value, one.value, p.value);
    gcry_mpi_mulm(v.value, d.value, y2.value, p.value);
    gcry_mpi_addm(v.value, v.value, one.value, p.value);
    if (!gcry_mpi_invm(v.value, v.value, p.value)) return false;
    gcry_mpi_mulm(x2.value, u.value, v.value, p.value);
    if (gcry_mpi_cmp_ui(x2.value, 0) == 0) return !x_odd;
    gcry_mpi_rshift(exponent.value, p_minus_one.value, 1);
    gcry_mpi_powm(euler.value, x2.value, exponent.value, p.value);
    return gcry_mpi_cmp_ui(euler.value, 1) == 0;
}

bool ed25519_verify(std::string_view public_key, std::string_view signature, std::string_view message) {
    if (signature.size() != kEd25519SignatureBytes) return false;
    Sexp key, data, sig;
    if (!build_public_key(key, public_key)) return false;
    if (gcry_sexp_build(&data.value, nullptr, "(data (flags eddsa) (hash-algo sha512) (value %b))",
                        static_cast<int>(message.size()), message.data()) != 0)
        return false;
    if (gcry_sexp_build(&sig.value, nullptr, "(sig-val (eddsa (r %b) (s %b)))", 32, signature.data(), 32,
                        signature.data() + 32) != 0)
        return false;
    return gcry_pk_verify(sig.value, data.value, key.value) == 0;
}

}  // namespace brimlet
