// The worker half of updating: the feed request, and a download that is verified before any
// byte of it is written.
#include <gtest/gtest.h>

#include "support/fake_files.h"
#include "support/fake_updates.h"
#include "support/test_signing.h"
#include "system/ed25519.h"
#include "system/update_work.h"

namespace brimlet {
namespace {

using testing::hex_bytes;

// The second message is the single byte 0x72. The refusals then change one thing at a time: the
// message, the key, and the signature's length by one byte either way.
TEST(Ed25519, VerifiesTheRfc8032VectorsAndNothingElse) {
    const std::string key1 = hex_bytes("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const std::string sig1 = hex_bytes(
        "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
    const std::string key2 = hex_bytes("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
    const std::string sig2 = hex_bytes(
        "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");
    EXPECT_TRUE(ed25519_verify(key1, sig1, ""));
    EXPECT_TRUE(ed25519_verify(key2, sig2, "\x72"));
    EXPECT_FALSE(ed25519_verify(key2, sig2, "\x73"));
    EXPECT_FALSE(ed25519_verify(key1, sig2, "\x72"));
    EXPECT_FALSE(ed25519_verify(key2, sig2.substr(0, 63), "\x72"));
    EXPECT_FALSE(ed25519_verify(key2, sig2 + "x", "\x72"));
    // Ties the signing helper to the test public key, which the download tests further down depend
    // on.
    EXPECT_TRUE(ed25519_verify(testing::test_public_key(), testing::sign_with_test_key("bytes"), "bytes"));
}

// 100,000 bytes, (7 i + 3) mod 256, signed by OpenSSL 3.0 with the key of RFC 8032's test 1:
// more than the 65,535 bytes libgcrypt's own verification can take.
TEST(Ed25519, VerifiesAMessageLargerThanLibgcryptsSExpressionsHold) {
    std::string message;
    for (int i = 0; i < 100000; ++i) message.push_back(static_cast<char>((i * 7 + 3) % 256));
    const std::string openssl_signature = hex_bytes(
        "23b1f87e44676ff1df0a69db045feee88402809976c5256508d96f9114ca1c3af667691bb8e7c3d0724c24138fae830e3f5d471efd8cb729dae7420d12f02f0d");
    EXPECT_TRUE(ed25519_verify(testing::test_public_key(), openssl_signature, message));
    // Ed25519 signing is deterministic, so the same key and message must give the very same 64
    // bytes, not just another signature that verifies.
    EXPECT_EQ(testing::sign_with_test_key(message), openssl_signature) << "the tests' own signer agrees";
    // Flips a single bit in the middle of the message, which must be enough to refuse the
    // signature.
    message[50000] ^= 1;
    EXPECT_FALSE(ed25519_verify(testing::test_public_key(), openssl_signature, message));
}

TEST(Ed25519, RefusesSignaturesMadeOfEdgeValuesWithoutStopping) {
    const std::string key = testing::test_public_key();
    // A signature is R in the first 32 bytes and S in the last 32, both little endian, so "one" is
    // the number 1. As R, it encodes the neutral point, whose y is 1.
    const std::string zero(32, '\0'), one = std::string(1, '\1') + std::string(31, '\0');
    // The group order L. S has to be below it, or adding L to a good S would make a second
    // signature for the same message.
    const std::string order = hex_bytes("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
    const std::string good = testing::sign_with_test_key("m");
    const std::string cases[] = {
        zero + zero, one + zero, zero + one, good.substr(0, 32) + order,  // S = L is not reduced
        good.substr(0, 32) + std::string(32, '\xff'), std::string(64, '\xff'), one + one,
    };
    for (const std::string& signature : cases) EXPECT_FALSE(ed25519_verify(key, signature, "m"));
    // The untouched signature passes with the same key and message, so the refusals above were due
    // to the signatures alone.
    EXPECT_TRUE(ed25519_verify(key, good, "m"));
}

TEST(Ed25519, AcceptsOnlyKeysThatArePointsOfTheCurveNotOfSmallOrder) {
    struct Case { const char* what; std::string key; bool valid; };
    // A key is y in little-endian order, with the sign of x in the top bit of the last byte. That
    // is why a negated point differs only there: 0x05 becomes 0x85, and 0x7a becomes 0xfa. In the
    // order 2 row y is p - 1, that is -1, where p is 2^255 - 19.
    const Case cases[] = {
        {"RFC 8032 test 1", hex_bytes("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a"), true},
        {"RFC 8032 test 2", hex_bytes("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c"), true},
        {"31 bytes", hex_bytes("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f70751"), false},
        // libgcrypt aborts the process verifying with these.
        {"y = 2, not on the curve", hex_bytes("0200000000000000000000000000000000000000000000000000000000000000"), false},
        {"y beyond the field", hex_bytes("ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"), false},
        {"y = p, the neutral point not reduced", hex_bytes("edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"), false},
        {"x = 0 given as negative", hex_bytes("0100000000000000000000000000000000000000000000000000000000000080"), false},
        // All eight points of small order: with one, R = neutral and S = 0 verify for one message
        // in eight.
        {"the neutral point", hex_bytes("0100000000000000000000000000000000000000000000000000000000000000"), false},
        {"order 2", hex_bytes("ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"), false},
        {"order 4, x even", hex_bytes("0000000000000000000000000000000000000000000000000000000000000000"), false},
        {"order 4, x odd", hex_bytes("0000000000000000000000000000000000000000000000000000000000000080"), false},
        {"order 8, first", hex_bytes("26e8958fc2b227b045c3f489f2ef98f0d5dfac05d3c63339b13802886d53fc05"), false},
        {"order 8, first negated", hex_bytes("26e8958fc2b227b045c3f489f2ef98f0d5dfac05d3c63339b13802886d53fc85"), false},
        {"order 8, second", hex_bytes("c7176a703d4dd84fba3c0b760d10670f2a2053fa2c39ccc64ec7fd7792ac037a"), false},
        {"order 8, second negated", hex_bytes("c7176a703d4dd84fba3c0b760d10670f2a2053fa2c39ccc64ec7fd7792ac03fa"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ed25519_key_is_valid(c.key), c.valid);
    }
}

// With a key of order 8, [k]A is the neutral point whenever 8 divides k, so R = neutral, S = 0
// would pass for about one message in eight if such a key were taken.
TEST(Ed25519, ASignatureForgedForAKeyOfSmallOrderVerifiesForNoMessage) {
    // Verification compares [S]B with R + [k]A. With S zero and R neutral, both sides agree as
    // soon as [k]A is neutral, with no private key involved.
    const std::string neutral = hex_bytes("0100000000000000000000000000000000000000000000000000000000000000");
    const std::string forged = neutral + std::string(32, '\0');
    for (const char* key : {"26e8958fc2b227b045c3f489f2ef98f0d5dfac05d3c63339b13802886d53fc05",
                            "c7176a703d4dd84fba3c0b760d10670f2a2053fa2c39ccc64ec7fd7792ac03fa",
                            "0000000000000000000000000000000000000000000000000000000000000080"}) {
        SCOPED_TRACE(key);
        // The factor k is a hash that covers the message, so each m gives another k. If these keys
        // were taken, about 8 of the 64 messages would pass with a key of order 8, and about 16
        // with the last key, which has order 4.
        for (int m = 0; m < 64; ++m) EXPECT_FALSE(ed25519_verify(hex_bytes(key), forged, std::to_string(m))) << m;
    }
}

TEST(UpdateCheck, AsksTheFeedWithTheTimeAndReadsItsBody) {
    testing::FakeHttp http;
    // Served under the address with the time added, so getting a feed back shows that run_check
    // appends "?t=" and the given time.
    http.serve("https://e.com/version.json?t=1767139200",
               R"({"version": "1.5", "url": "https://e.com/Brimlet.exe", "signature": ""})");
    CheckResult result = run_check(http, {"https://e.com/version.json", 1767139200});
    ASSERT_TRUE(result.feed);
    EXPECT_EQ(result.feed->version, "1.5");
    // The size limit goes out with the request, so the transport can apply it while the body
    // arrives.
    EXPECT_EQ(http.caps, std::vector<std::uint64_t>{kMaxFeedBytes});

    struct Case { const char* what; testing::FakeHttp http; };
    // Three failures that must all end as no feed: a well-formed body under status 404, a body one
    // byte over the cap, and an address where nothing is served.
    testing::FakeHttp not_found, over_cap, unreachable;
    not_found.serve("https://e.com/version.json?t=1", R"({"version": "1.5", "url": "https://e.com/b", "signature": ""})",
                    404);
    over_cap.serve("https://e.com/version.json?t=1", std::string(kMaxFeedBytes + 1, ' '));
    for (testing::FakeHttp* failing : {&not_found, &over_cap, &unreachable})
        EXPECT_EQ(run_check(*failing, {"https://e.com/version.json", 1}).feed, std::nullopt);
}

class UpdateDownload : public ::testing::Test {
protected:
    // Takes the signature as Base64 because that is how a feed carries it; run_download has to
    // decode it before it can verify.
    DownloadRequest request_for(const std::string& signature_base64) {
        Feed offer{"1.5", "https://e.com/Brimlet.exe", signature_base64, std::nullopt, std::nullopt, "null", std::nullopt};
        return {offer, testing::test_public_key(), files.temp};
    }
    // The offered version becomes part of the file name, which is why parse_feed refuses versions
    // that could lead out of the folder.
    std::string written_path() const { return files.temp + "\\Brimlet-1.5.exe"; }

    const std::string exe = "MZ the new program";
    testing::FakeHttp http;
    testing::FakeFiles files;
};

TEST_F(UpdateDownload, WritesAVerifiedDownloadToTheTemporaryFolder) {
    http.serve("https://e.com/Brimlet.exe", exe);
    DownloadResult result = run_download(http, files, request_for(testing::base64_of(testing::sign_with_test_key(exe))));
    EXPECT_EQ(result.path, written_path());
    EXPECT_EQ(files.file(written_path()), exe);
    // 200 * 1024 * 1024 bytes, the most a download may take.
    EXPECT_EQ(http.caps, std::vector<std::uint64_t>{209'715'200});
}

TEST_F(UpdateDownload, FailsWithNoFileWrittenUnlessTheSignatureIsTheKeysOverTheseBytes) {
    const std::string good = testing::sign_with_test_key(exe);
    struct Case { const char* what; std::string signature_base64; std::string served; };
    // The first two rows have the wrong length, and the next two pair a real signature with bytes
    // it was not made for. The Base64 row swaps its first character for "!", so the length stays
    // right and only the alphabet is wrong. The last body is one byte over the limit.
    const Case cases[] = {
        {"63 bytes", testing::base64_of(good.substr(0, 63)), exe},
        {"65 bytes", testing::base64_of(good + "x"), exe},
        {"of other bytes", testing::base64_of(testing::sign_with_test_key("MZ another program")), exe},
        {"bytes changed on the way", testing::base64_of(good), exe + "!"},
        {"not Base64", "!" + testing::base64_of(good).substr(1), exe},
        {"larger than 200 MiB", testing::base64_of(good), std::string(209'715'201, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each row with no files, so that one written by an earlier row cannot be blamed on
        // this one.
        files = testing::FakeFiles{};
        http.serve("https://e.com/Brimlet.exe", c.served);
        EXPECT_EQ(run_download(http, files, request_for(c.signature_base64)).path, std::nullopt);
        // A missing path alone would not show this: a file could have been written and then not
        // reported.
        EXPECT_TRUE(files.file_paths().empty());
    }
}

TEST_F(UpdateDownload, FailsWithoutAKeyOrWhenTheFileCannotBeWritten) {
    http.serve("https://e.com/Brimlet.exe", exe);
    // The signature is right for these bytes, so the empty key is the only reason to fail. Having
    // no key must not turn into skipping the check.
    DownloadRequest no_key = request_for(testing::base64_of(testing::sign_with_test_key(exe)));
    no_key.public_key.clear();
    EXPECT_EQ(run_download(http, files, no_key).path, std::nullopt);

    // Here key and signature are both good and only the write fails. The result must have no path
    // then, or the caller would go on with a file that is not there.
    files.fail(written_path(), 5);  // ERROR_ACCESS_DENIED
    EXPECT_EQ(run_download(http, files, request_for(testing::base64_of(testing::sign_with_test_key(exe)))).path,
              std::nullopt);
}

}  // namespace
}  // namespace brimlet
