#include "platform/hash/hash.hpp"

#include <openssl/evp.h>

#include <openssl/hmac.h>

#include <cstdlib>

namespace platform::hash {

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
  Sha256Digest digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
    std::abort();  // only on allocation failure inside libcrypto
  return digest;
}

std::string sha256_hex(std::span<const std::uint8_t> bytes) { return encode_hex_lower(sha256(bytes)); }

namespace {

void append_hex(std::span<const std::uint8_t> bytes, std::string& out, const char* digits) {
  const std::size_t at = out.size();
  out.resize(at + bytes.size() * 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out[at + 2 * i] = digits[bytes[i] >> 4];
    out[at + 2 * i + 1] = digits[bytes[i] & 0xF];
  }
}

constexpr char kLowerDigits[] = "0123456789abcdef";
constexpr char kUpperDigits[] = "0123456789ABCDEF";

}  // namespace

void append_hex_lower(std::span<const std::uint8_t> bytes, std::string& out) { append_hex(bytes, out, kLowerDigits); }
void append_hex_upper(std::span<const std::uint8_t> bytes, std::string& out) { append_hex(bytes, out, kUpperDigits); }

std::string encode_hex_lower(std::span<const std::uint8_t> bytes) {
  std::string out;
  append_hex_lower(bytes, out);
  return out;
}

std::string encode_hex_upper(std::span<const std::uint8_t> bytes) {
  std::string out;
  append_hex_upper(bytes, out);
  return out;
}

namespace {

constexpr std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

void sip_round(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2, std::uint64_t& v3) {
  v0 += v1;
  v1 = rotl(v1, 13);
  v1 ^= v0;
  v0 = rotl(v0, 32);
  v2 += v3;
  v3 = rotl(v3, 16);
  v3 ^= v2;
  v0 += v3;
  v3 = rotl(v3, 21);
  v3 ^= v0;
  v2 += v1;
  v1 = rotl(v1, 17);
  v1 ^= v2;
  v2 = rotl(v2, 32);
}

// Methods are fetched once: an implicit fetch on every init is slow.
const EVP_MD* method_of(HashAlgorithm algorithm) {
  static const EVP_MD* const kMethods[] = {
      EVP_MD_fetch(nullptr, "SHA1", nullptr),
      EVP_MD_fetch(nullptr, "SHA256", nullptr),
      EVP_MD_fetch(nullptr, "SHA384", nullptr),
      EVP_MD_fetch(nullptr, "SHA512", nullptr),
  };
  const EVP_MD* method = kMethods[static_cast<std::size_t>(algorithm) & 3];
  if (method == nullptr) std::abort();  // libcrypto without its default provider
  return method;
}

}  // namespace

SipHasher13::SipHasher13(std::uint64_t k0, std::uint64_t k1)
    : v0_(k0 ^ 0x736f6d6570736575ull),
      v1_(k1 ^ 0x646f72616e646f6dull),
      v2_(k0 ^ 0x6c7967656e657261ull),
      v3_(k1 ^ 0x7465646279746573ull) {}

void SipHasher13::compress(std::uint64_t m) {
  v3_ ^= m;
  sip_round(v0_, v1_, v2_, v3_);
  v0_ ^= m;
}

void SipHasher13::write(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t b : bytes) {
    tail_ |= static_cast<std::uint64_t>(b) << (8 * tail_length_);
    if (++tail_length_ == 8) {
      compress(tail_);
      tail_ = 0;
      tail_length_ = 0;
    }
  }
  length_ += bytes.size();
}

void SipHasher13::write_u64_le(std::uint64_t value) {
  std::uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  write(bytes);
}

std::uint64_t SipHasher13::finish() const {
  std::uint64_t v0 = v0_, v1 = v1_, v2 = v2_, v3 = v3_;
  const std::uint64_t b = (length_ << 56) | tail_;
  v3 ^= b;
  sip_round(v0, v1, v2, v3);
  v0 ^= b;
  v2 ^= 0xFF;
  for (int i = 0; i < 3; ++i) sip_round(v0, v1, v2, v3);
  return v0 ^ v1 ^ v2 ^ v3;
}

std::uint64_t siphash13(std::span<const std::uint8_t> bytes, std::uint64_t k0, std::uint64_t k1) {
  SipHasher13 hasher(k0, k1);
  hasher.write(bytes);
  return hasher.finish();
}

std::size_t digest_length(HashAlgorithm algorithm) {
  switch (algorithm) {
    case HashAlgorithm::Sha1: return 20;
    case HashAlgorithm::Sha256: return 32;
    case HashAlgorithm::Sha384: return 48;
    case HashAlgorithm::Sha512: return 64;
  }
  return 0;
}

std::size_t hmac_block_length(HashAlgorithm algorithm) {
  return algorithm == HashAlgorithm::Sha384 || algorithm == HashAlgorithm::Sha512 ? 128 : 64;
}

std::vector<std::uint8_t> hash_with_algorithm(HashAlgorithm algorithm, std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> digest(digest_length(algorithm));
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, method_of(algorithm), nullptr) != 1) std::abort();
  return digest;
}

std::vector<std::uint8_t> hmac_with_algorithm(HashAlgorithm algorithm, std::span<const std::uint8_t> key,
                                              std::span<const std::uint8_t> message) {
  std::vector<std::uint8_t> mac(digest_length(algorithm));
  unsigned int length = 0;
  // libcrypto wants a non-null key pointer even for an empty key.
  static const std::uint8_t kEmpty = 0;
  if (HMAC(method_of(algorithm), key.empty() ? &kEmpty : key.data(), static_cast<int>(key.size()), message.data(),
           message.size(), mac.data(), &length) == nullptr) {
    std::abort();
  }
  return mac;
}

Digest::Digest(HashAlgorithm algorithm)
    : context_(EVP_MD_CTX_new()), method_(method_of(algorithm)), length_(digest_length(algorithm)) {
  if (context_ == nullptr ||
      EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(context_), static_cast<const EVP_MD*>(method_), nullptr) != 1) {
    std::abort();
  }
}

Digest::~Digest() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context_)); }

Digest& Digest::update(std::span<const std::uint8_t> bytes) {
  if (EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(context_), bytes.data(), bytes.size()) != 1) std::abort();
  return *this;
}

void Digest::finish(std::span<std::uint8_t> out) {
  auto* context = static_cast<EVP_MD_CTX*>(context_);
  unsigned int length = 0;
  if (out.size() < length_ || EVP_DigestFinal_ex(context, out.data(), &length) != 1 ||
      EVP_DigestInit_ex(context, static_cast<const EVP_MD*>(method_), nullptr) != 1) {
    std::abort();
  }
}

}  // namespace platform::hash
