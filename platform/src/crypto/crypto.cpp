#include "platform/crypto/crypto.hpp"

#include <openssl/err.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace platform::crypto {
namespace {

const EVP_CIPHER* cbc_cipher(std::size_t key_bytes) {
  static const EVP_CIPHER* const kCiphers[] = {
      EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr),
      EVP_CIPHER_fetch(nullptr, "AES-192-CBC", nullptr),
      EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr),
  };
  const EVP_CIPHER* cipher = kCiphers[key_bytes == 16 ? 0 : key_bytes == 24 ? 1 : 2];
  if (cipher == nullptr) std::abort();
  return cipher;
}

const EVP_MD* digest_method(hash::HashAlgorithm algorithm) {
  switch (algorithm) {
    case hash::HashAlgorithm::Sha1: return EVP_sha1();
    case hash::HashAlgorithm::Sha256: return EVP_sha256();
    case hash::HashAlgorithm::Sha384: return EVP_sha384();
    case hash::HashAlgorithm::Sha512: return EVP_sha512();
  }
  return EVP_sha256();
}

// The reason of libcrypto's most recent error, and the queue emptied.
std::string last_error_reason(const char* fallback) {
  const unsigned long code = ERR_peek_last_error();
  const char* reason = code != 0 ? ERR_reason_error_string(code) : nullptr;
  std::string text = reason != nullptr ? reason : fallback;
  ERR_clear_error();
  return text;
}

}  // namespace

std::expected<AesCbcDecryptor, CryptoError> AesCbcDecryptor::create(std::span<const std::uint8_t> key) {
  if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
    return std::unexpected(CryptoError{"AES key of " + std::to_string(key.size()) + " bytes"});
  }
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  if (context == nullptr || EVP_DecryptInit_ex2(context, cbc_cipher(key.size()), key.data(), nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(context, 0) != 1) {
    std::abort();
  }
  return AesCbcDecryptor(context);
}

AesCbcDecryptor::~AesCbcDecryptor() { EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX*>(context_)); }

std::expected<void, CryptoError> AesCbcDecryptor::decrypt(std::span<const std::uint8_t> iv,
                                                          std::span<const std::uint8_t> in,
                                                          std::span<std::uint8_t> out) const {
  if (iv.size() != 16) return std::unexpected(CryptoError{"AES-CBC needs a 16-byte IV"});
  if (in.size() % 16 != 0) return std::unexpected(CryptoError{"ciphertext not block-aligned"});
  if (out.size() < in.size()) return std::unexpected(CryptoError{"output shorter than the ciphertext"});
  if (in.empty()) return {};
  auto* context = static_cast<EVP_CIPHER_CTX*>(context_);
  // A new IV keeps the key schedule.
  if (EVP_DecryptInit_ex2(context, nullptr, nullptr, iv.data(), nullptr) != 1) std::abort();
  std::size_t done = 0;
  while (done < in.size()) {
    const int chunk = static_cast<int>(std::min<std::size_t>(in.size() - done, INT_MAX - 15));
    int written = 0;
    if (EVP_DecryptUpdate(context, out.data() + done, &written, in.data() + done, chunk) != 1) std::abort();
    done += static_cast<std::size_t>(written);
  }
  return {};
}

void secure_clear(std::span<std::uint8_t> bytes) {
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

RsaPublicKey::~RsaPublicKey() { EVP_PKEY_free(static_cast<EVP_PKEY*>(key_)); }

int RsaPublicKey::bits() const { return EVP_PKEY_get_bits(static_cast<EVP_PKEY*>(key_)); }

std::expected<RsaPublicKey, CryptoError> parse_rsa_public_key(std::span<const std::uint8_t> der) {
  const unsigned char* cursor = der.data();
  if (der.size() > LONG_MAX) return std::unexpected(CryptoError{"key too long"});
  EVP_PKEY* key = d2i_PublicKey(EVP_PKEY_RSA, nullptr, &cursor, static_cast<long>(der.size()));
  if (key == nullptr) return std::unexpected(CryptoError{last_error_reason("not a PKCS#1 RSAPublicKey")});
  if (cursor != der.data() + der.size()) {
    EVP_PKEY_free(key);
    return std::unexpected(CryptoError{"trailing bytes after the RSAPublicKey"});
  }
  return RsaPublicKey(key);
}

bool rsa_pkcs1_v15_verify(const RsaPublicKey& key, hash::HashAlgorithm algorithm, std::span<const std::uint8_t> digest,
                          std::span<const std::uint8_t> signature) {
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(static_cast<EVP_PKEY*>(key.key_), nullptr);
  if (context == nullptr) std::abort();
  const bool verified = EVP_PKEY_verify_init(context) == 1 &&
                        EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
                        EVP_PKEY_CTX_set_signature_md(context, digest_method(algorithm)) == 1 &&
                        EVP_PKEY_verify(context, signature.data(), signature.size(), digest.data(), digest.size()) == 1;
  EVP_PKEY_CTX_free(context);
  ERR_clear_error();
  return verified;
}

}  // namespace platform::crypto
