#pragma once
// The ciphers and signatures of the package layer, all through libcrypto:
// AES-CBC decryption without padding, and RSASSA-PKCS1-v1_5 verification
// with a public key given as a PKCS#1 RSAPublicKey in DER. Nothing here
// keeps a secret beyond the object that holds it.

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/hash/hash.hpp"

namespace platform::crypto {

struct CryptoError {
  std::string message;
};

// AES-128, -192 or -256 in CBC mode with the key schedule made once, for
// decrypting many segments under one key with their own IVs.
class AesCbcDecryptor {
 public:
  // Refuses a key that is not 16, 24 or 32 bytes.
  static std::expected<AesCbcDecryptor, CryptoError> create(std::span<const std::uint8_t> key);
  ~AesCbcDecryptor();
  AesCbcDecryptor(AesCbcDecryptor&& other) noexcept : context_(other.context_) { other.context_ = nullptr; }
  AesCbcDecryptor& operator=(AesCbcDecryptor&&) = delete;

  // Decrypts `in` (a multiple of 16 bytes) into `out` (at least as long)
  // with a 16-byte IV; no padding is removed. Refuses other lengths.
  std::expected<void, CryptoError> decrypt(std::span<const std::uint8_t> iv, std::span<const std::uint8_t> in,
                                           std::span<std::uint8_t> out) const;

 private:
  explicit AesCbcDecryptor(void* context) : context_(context) {}
  void* context_;  // EVP_CIPHER_CTX
};

class RsaPublicKey {
 public:
  ~RsaPublicKey();
  RsaPublicKey(RsaPublicKey&& other) noexcept : key_(other.key_) { other.key_ = nullptr; }
  RsaPublicKey& operator=(RsaPublicKey&&) = delete;
  // The modulus length in bits.
  int bits() const;

 private:
  friend std::expected<RsaPublicKey, CryptoError> parse_rsa_public_key(std::span<const std::uint8_t> der);
  friend bool rsa_pkcs1_v15_verify(const RsaPublicKey&, hash::HashAlgorithm, std::span<const std::uint8_t>,
                                   std::span<const std::uint8_t>);
  explicit RsaPublicKey(void* key) : key_(key) {}
  void* key_;  // EVP_PKEY
};

// Overwrites key material in a way the compiler does not drop.
void secure_clear(std::span<std::uint8_t> bytes);

// A PKCS#1 RSAPublicKey (RFC 8017, A.1.1), DER encoded.
std::expected<RsaPublicKey, CryptoError> parse_rsa_public_key(std::span<const std::uint8_t> der);

// RSASSA-PKCS1-v1_5 verification (RFC 8017, 8.2.2) of `signature` over a
// digest already computed with `algorithm`.
bool rsa_pkcs1_v15_verify(const RsaPublicKey& key, hash::HashAlgorithm algorithm, std::span<const std::uint8_t> digest,
                          std::span<const std::uint8_t> signature);

}  // namespace platform::crypto
