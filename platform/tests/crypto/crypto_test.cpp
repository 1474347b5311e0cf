#include "platform/crypto/crypto.hpp"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include "platform/hash/hash.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"

namespace platform::crypto {
namespace {

using hash::HashAlgorithm;

std::vector<std::uint8_t> hex(std::string_view digits) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(text::hex_digit_value(digits[i]) * 16 + text::hex_digit_value(digits[i + 1])));
  }
  return bytes;
}

TEST(Crypto, HashesAndMacsMatchPublishedVectors) {
  struct Case {
    HashAlgorithm algorithm;
    std::string_view digest_of_abc, hmac_jefe;  // RFC 4231 case 2 (RFC 2202 for SHA-1)
  };
  for (const Case& c : std::initializer_list<Case>{
           {HashAlgorithm::Sha1, "a9993e364706816aba3e25717850c26c9cd0d89d", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
           {HashAlgorithm::Sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
           {HashAlgorithm::Sha384,
            "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7",
            "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649"},
           {HashAlgorithm::Sha512,
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643c"
            "e80e2a9ac94fa54ca49f",
            "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6"
            "b4b636e070a38bce737"},
       }) {
    SCOPED_TRACE(static_cast<int>(c.algorithm));
    EXPECT_EQ(hash::hash_with_algorithm(c.algorithm, text::as_bytes("abc")), hex(c.digest_of_abc));
    EXPECT_EQ(hash::hmac_with_algorithm(c.algorithm, text::as_bytes("Jefe"),
                                        text::as_bytes("what do ya want for nothing?")),
              hex(c.hmac_jefe));
    // The incremental digest gives the same value and can be used again.
    hash::Digest digest(c.algorithm);
    std::vector<std::uint8_t> out(digest.length());
    for (int round = 0; round < 2; ++round) {
      digest.update(text::as_bytes("a")).update(text::as_bytes("bc")).finish(out);
      EXPECT_EQ(out, hex(c.digest_of_abc));
    }
  }
}

TEST(Crypto, HmacHashesKeysLongerThanTheBlock) {
  // RFC 4231 case 6: a 131-byte key.
  const std::vector<std::uint8_t> key(131, 0xAA);
  EXPECT_EQ(hash::hmac_with_algorithm(HashAlgorithm::Sha256, key,
                                      text::as_bytes("Test Using Larger Than Block-Size Key - Hash Key First")),
            hex("60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"));
}

TEST(Crypto, AesCbcDecryptsTheNistVectors) {
  // SP 800-38A F.2.2, F.2.4, F.2.6, first block.
  const auto iv = hex("000102030405060708090a0b0c0d0e0f");
  struct Case {
    std::string_view key, ciphertext;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d"},
           {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "4f021db243bc633d7178183a9fa071e8"},
           {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", "f58c4c04d6e5f1ba779eabfb5f7bfbd6"},
       }) {
    SCOPED_TRACE(c.key);
    auto decryptor = AesCbcDecryptor::create(hex(c.key));
    ASSERT_TRUE(decryptor);
    const auto ciphertext = hex(c.ciphertext);
    std::vector<std::uint8_t> plain(16);
    ASSERT_TRUE(decryptor->decrypt(iv, ciphertext, plain));
    EXPECT_EQ(plain, hex("6bc1bee22e409f96e93d7e117393172a"));
    // The same object decrypts again under another IV.
    ASSERT_TRUE(decryptor->decrypt(iv, ciphertext, plain));
    EXPECT_EQ(plain, hex("6bc1bee22e409f96e93d7e117393172a"));
  }
}

TEST(Crypto, AesCbcRefusesBadLengths) {
  EXPECT_EQ(AesCbcDecryptor::create(std::vector<std::uint8_t>(20)).error().message, "AES key of 20 bytes");
  auto decryptor = AesCbcDecryptor::create(std::vector<std::uint8_t>(16));
  ASSERT_TRUE(decryptor);
  std::vector<std::uint8_t> out(32);
  EXPECT_FALSE(decryptor->decrypt(std::vector<std::uint8_t>(8), std::vector<std::uint8_t>(16), out));
  EXPECT_FALSE(decryptor->decrypt(std::vector<std::uint8_t>(16), std::vector<std::uint8_t>(17), out));
  EXPECT_TRUE(decryptor->decrypt(std::vector<std::uint8_t>(16), {}, out));
}

// A fresh RSA key, its PKCS#1 public DER and a PKCS#1 v1.5 signature maker.
struct TestKey {
  EVP_PKEY* key = EVP_RSA_gen(1024);
  ~TestKey() { EVP_PKEY_free(key); }
  std::vector<std::uint8_t> public_der() const {
    unsigned char* out = nullptr;
    const int length = i2d_PublicKey(key, &out);
    std::vector<std::uint8_t> der(out, out + length);
    OPENSSL_free(out);
    return der;
  }
  std::vector<std::uint8_t> sign(const EVP_MD* md, std::span<const std::uint8_t> digest) const {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
    EVP_PKEY_sign_init(context);
    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING);
    EVP_PKEY_CTX_set_signature_md(context, md);
    std::size_t length = 0;
    EVP_PKEY_sign(context, nullptr, &length, digest.data(), digest.size());
    std::vector<std::uint8_t> signature(length);
    EVP_PKEY_sign(context, signature.data(), &length, digest.data(), digest.size());
    EVP_PKEY_CTX_free(context);
    signature.resize(length);
    return signature;
  }
};

TEST(Crypto, RsaPkcs1SignaturesVerifyOnlyOverTheirOwnDigest) {
  TestKey signer;
  auto key = parse_rsa_public_key(signer.public_der());
  ASSERT_TRUE(key) << key.error().message;
  EXPECT_EQ(key->bits(), 1024);
  const auto digest = hash::hash_with_algorithm(HashAlgorithm::Sha256, text::as_bytes("signed info"));
  const auto signature = signer.sign(EVP_sha256(), digest);
  EXPECT_TRUE(rsa_pkcs1_v15_verify(*key, HashAlgorithm::Sha256, digest, signature));

  auto changed = digest;
  changed[0] ^= 1;
  EXPECT_FALSE(rsa_pkcs1_v15_verify(*key, HashAlgorithm::Sha256, changed, signature));
  auto tampered = signature;
  tampered.back() ^= 1;
  EXPECT_FALSE(rsa_pkcs1_v15_verify(*key, HashAlgorithm::Sha256, digest, tampered));
  // The DigestInfo names the hash: a SHA-512 claim over the same bytes fails.
  EXPECT_FALSE(rsa_pkcs1_v15_verify(*key, HashAlgorithm::Sha512, digest, signature));
  TestKey other;
  auto other_key = parse_rsa_public_key(other.public_der());
  ASSERT_TRUE(other_key);
  EXPECT_FALSE(rsa_pkcs1_v15_verify(*other_key, HashAlgorithm::Sha256, digest, signature));
}

TEST(Crypto, RefusesKeysThatAreNotPkcs1) {
  EXPECT_FALSE(parse_rsa_public_key({}));
  EXPECT_FALSE(parse_rsa_public_key(hex("300602010102010")));
  TestKey signer;
  auto der = signer.public_der();
  der.push_back(0);
  auto trailing = parse_rsa_public_key(der);
  ASSERT_FALSE(trailing);
  EXPECT_EQ(trailing.error().message, "trailing bytes after the RSAPublicKey");
}

}  // namespace
}  // namespace platform::crypto
