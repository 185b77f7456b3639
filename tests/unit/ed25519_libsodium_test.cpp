// Our verifier against libsodium's on generated keys, messages and signatures, each also with
// one bit flipped in the key, the signature or the message. libsodium is stricter than RFC 8032
// on purpose in one way that these vectors can reach: it refuses an R of small order, which the
// RFC's equation accepts. That case is built and checked on its own.
#include <gtest/gtest.h>

#include <sodium.h>

#include <random>
#include <string>

#include "system/ed25519.h"
#include "support/test_signing.h"

namespace brimlet {
namespace {

std::string bytes_of(const unsigned char* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
const unsigned char* raw(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

bool sodium_verifies(const std::string& key, const std::string& signature, const std::string& message) {
    if (key.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES) return false;
    return crypto_sign_verify_detached(raw(signature), raw(message), message.size(), raw(key)) == 0;
}

class Ed25519AgainstLibsodium : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GE(sodium_init(), 0); }
};

TEST_F(Ed25519AgainstLibsodium, BothAgreeOnGeneratedSignaturesAndOnEachWithOneBitFlipped) {
    std::mt19937_64 random(20261231);
    int valid = 0, refused = 0;
    for (int round = 0; round < 1500; ++round) {
        unsigned char key[crypto_sign_PUBLICKEYBYTES], secret[crypto_sign_SECRETKEYBYTES], sig[crypto_sign_BYTES];
        crypto_sign_keypair(key, secret);
        std::string message(random() % 300, '\0');
        for (char& c : message) c = static_cast<char>(random());
        crypto_sign_detached(sig, nullptr, raw(message), message.size(), secret);
        const std::string k = bytes_of(key, sizeof key), s = bytes_of(sig, sizeof sig);

        struct Vector { const char* what; std::string key, signature, message; };
        std::vector<Vector> vectors{{"as signed", k, s, message}};
        Vector in_key{"key bit", k, s, message}, in_sig{"signature bit", k, s, message}, in_msg{"message bit", k, s, message};
        in_key.key[random() % 32] ^= static_cast<char>(1 << (random() % 8));
        in_sig.signature[random() % 64] ^= static_cast<char>(1 << (random() % 8));
        vectors.push_back(in_key);
        vectors.push_back(in_sig);
        if (!message.empty()) {
            in_msg.message[random() % message.size()] ^= static_cast<char>(1 << (random() % 8));
            vectors.push_back(in_msg);
        }
        for (const Vector& v : vectors) {
            const bool ours = ed25519_verify(v.key, v.signature, v.message);
            const bool theirs = sodium_verifies(v.key, v.signature, v.message);
            ASSERT_EQ(ours, theirs) << v.what << " round " << round;
            (ours ? valid : refused) += 1;
        }
    }
    // Every signature as made verifies; what was flipped, nearly always, does not.
    EXPECT_EQ(valid, 1500);
    EXPECT_GT(refused, 1500 * 2);
}

TEST_F(Ed25519AgainstLibsodium, BothRefuseEverySmallOrderKeyAndNonCanonicalEncoding) {
    const char* keys[] = {
        "0100000000000000000000000000000000000000000000000000000000000000",
        "ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
        "0000000000000000000000000000000000000000000000000000000000000000",
        "0000000000000000000000000000000000000000000000000000000000000080",
        "26e8958fc2b227b045c3f489f2ef98f0d5dfac05d3c63339b13802886d53fc05",
        "26e8958fc2b227b045c3f489f2ef98f0d5dfac05d3c63339b13802886d53fc85",
        "c7176a703d4dd84fba3c0b760d10670f2a2053fa2c39ccc64ec7fd7792ac037a",
        "c7176a703d4dd84fba3c0b760d10670f2a2053fa2c39ccc64ec7fd7792ac03fa",
        // y = p and y = p + 1: the neutral point and one of order 4, not reduced.
        "edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
        "eeffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
    };
    for (const char* hex : keys) {
        SCOPED_TRACE(hex);
        const std::string key = testing::hex_bytes(hex);
        EXPECT_FALSE(ed25519_key_is_valid(key));
        EXPECT_EQ(crypto_core_ed25519_is_valid_point(raw(key)), 0);
        // A key of order 8 takes this forgery for one message in eight.
        const std::string forged = testing::hex_bytes("01") + std::string(63, '\0');
        for (int m = 0; m < 16; ++m) {
            EXPECT_FALSE(ed25519_verify(key, forged, std::to_string(m)));
            EXPECT_FALSE(sodium_verifies(key, forged, std::to_string(m)));
        }
    }
}

// The deliberate difference: R = the neutral point with S = k a is a valid signature by the
// RFC's equation [S]B = R + [k]A, made here with the secret; libsodium refuses any R of small
// order, we follow the RFC. It cannot be made without the secret, so it weakens nothing.
TEST_F(Ed25519AgainstLibsodium, DifferOnlyOnASmallOrderRMadeWithTheSecret) {
    unsigned char key[crypto_sign_PUBLICKEYBYTES], secret[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(key, secret);
    unsigned char a[crypto_scalarmult_curve25519_BYTES];
    ASSERT_EQ(crypto_sign_ed25519_sk_to_curve25519(a, secret), 0);  // the clamped secret scalar
    const std::string r = testing::hex_bytes("01") + std::string(31, '\0');
    const std::string message = "small-order R";
    const std::string hashed = r + bytes_of(key, sizeof key) + message;
    unsigned char digest[crypto_hash_sha512_BYTES], k[crypto_core_ed25519_SCALARBYTES], s[crypto_core_ed25519_SCALARBYTES];
    crypto_hash_sha512(digest, raw(hashed), hashed.size());
    crypto_core_ed25519_scalar_reduce(k, digest);
    unsigned char a_reduced[crypto_core_ed25519_NONREDUCEDSCALARBYTES] = {};
    std::copy(a, a + sizeof a, a_reduced);
    unsigned char a_mod_l[crypto_core_ed25519_SCALARBYTES];
    crypto_core_ed25519_scalar_reduce(a_mod_l, a_reduced);
    crypto_core_ed25519_scalar_mul(s, k, a_mod_l);
    const std::string signature = r + bytes_of(s, sizeof s);
    const std::string public_key = bytes_of(key, sizeof key);

    EXPECT_TRUE(ed25519_verify(public_key, signature, message));
    EXPECT_FALSE(sodium_verifies(public_key, signature, message));
    // Any other message breaks it for both.
    EXPECT_FALSE(ed25519_verify(public_key, signature, message + "!"));
    EXPECT_FALSE(sodium_verifies(public_key, signature, message + "!"));
}

}  // namespace
}  // namespace brimlet
