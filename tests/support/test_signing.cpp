#include "support/test_signing.h"

#include <gcrypt.h>

#include "system/gcrypt_ready.h"

namespace brimlet::testing {

std::string hex_bytes(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::string base64_of(std::string_view bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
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

std::string test_secret_key() { return hex_bytes("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60"); }
std::string test_public_key() { return hex_bytes("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a"); }
std::string test_public_key_base64() { return base64_of(test_public_key()); }

std::string sign_with_test_key(std::string_view message) {
    ensure_gcrypt_ready();
    std::string secret = test_secret_key(), public_key = test_public_key();
    gcry_sexp_t key = nullptr, data = nullptr, signature = nullptr;
    std::string out;
    if (gcry_sexp_build(&key, nullptr, "(private-key (ecc (curve Ed25519) (flags eddsa) (q %b) (d %b)))",
                        static_cast<int>(public_key.size()), public_key.data(), static_cast<int>(secret.size()),
                        secret.data()) == 0 &&
        gcry_sexp_build(&data, nullptr, "(data (flags eddsa) (hash-algo sha512) (value %b))",
                        static_cast<int>(message.size()), message.data()) == 0 &&
        gcry_pk_sign(&signature, data, key) == 0) {
        for (const char* part : {"r", "s"}) {
            gcry_sexp_t token = gcry_sexp_find_token(signature, part, 0);
            std::size_t length = 0;
            const char* bytes = token ? gcry_sexp_nth_data(token, 1, &length) : nullptr;
            if (bytes) out.append(bytes, length);
            gcry_sexp_release(token);
        }
    }
    gcry_sexp_release(signature);
    gcry_sexp_release(data);
    gcry_sexp_release(key);
    return out.size() == 64 ? out : std::string();
}

}  // namespace brimlet::testing
