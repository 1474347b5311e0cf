#pragma once
// Digests: SHA-1 and the SHA-2 family with HMAC through libcrypto, FNV-1a,
// SipHash-1-3, and the lowercase hexadecimal form of digests.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::hash {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::span<const std::uint8_t> bytes);
// Lowercase hexadecimal of the SHA-256 of `bytes`.
std::string sha256_hex(std::span<const std::uint8_t> bytes);

// Two lowercase (or uppercase) hexadecimal digits per byte, no separators.
std::string encode_hex_lower(std::span<const std::uint8_t> bytes);
std::string encode_hex_upper(std::span<const std::uint8_t> bytes);
void append_hex_lower(std::span<const std::uint8_t> bytes, std::string& out);
void append_hex_upper(std::span<const std::uint8_t> bytes, std::string& out);

enum class HashAlgorithm : std::uint8_t { Sha1 = 0, Sha256 = 1, Sha384 = 2, Sha512 = 3 };

// 20, 32, 48 or 64.
std::size_t digest_length(HashAlgorithm algorithm);
// The block of the HMAC construction: 64 or 128.
std::size_t hmac_block_length(HashAlgorithm algorithm);

std::vector<std::uint8_t> hash_with_algorithm(HashAlgorithm algorithm, std::span<const std::uint8_t> bytes);
// HMAC of RFC 2104; a key longer than the block is hashed first.
std::vector<std::uint8_t> hmac_with_algorithm(HashAlgorithm algorithm, std::span<const std::uint8_t> key,
                                              std::span<const std::uint8_t> message);

// An incremental digest that can be reused: finish() hands back the digest
// and starts the next one. For loops that hash many small inputs.
class Digest {
 public:
  explicit Digest(HashAlgorithm algorithm);
  ~Digest();
  Digest(const Digest&) = delete;
  Digest& operator=(const Digest&) = delete;

  Digest& update(std::span<const std::uint8_t> bytes);
  // Writes digest_length() bytes to `out`, which must hold them.
  void finish(std::span<std::uint8_t> out);
  std::size_t length() const { return length_; }

 private:
  void* context_;  // EVP_MD_CTX
  const void* method_;  // EVP_MD
  std::size_t length_;
};

constexpr std::uint32_t kFnv1a32Offset = 0x811C9DC5u;
constexpr std::uint64_t kFnv1a64Offset = 0xCBF29CE484222325ull;

constexpr std::uint32_t fnv1a32(std::string_view bytes, std::uint32_t state = kFnv1a32Offset) {
  for (unsigned char b : bytes) state = (state ^ b) * 0x01000193u;
  return state;
}
constexpr std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t state = kFnv1a64Offset) {
  for (unsigned char b : bytes) state = (state ^ b) * 0x100000001B3ull;
  return state;
}

// SipHash-1-3 (one compression round, three finalization rounds) with the
// 128-bit key (k0, k1).
std::uint64_t siphash13(std::span<const std::uint8_t> bytes, std::uint64_t k0 = 0, std::uint64_t k1 = 0);

// A SipHash-1-3 state fed piece by piece; equal to siphash13 over the
// concatenated pieces.
class SipHasher13 {
 public:
  explicit SipHasher13(std::uint64_t k0 = 0, std::uint64_t k1 = 0);
  void write(std::span<const std::uint8_t> bytes);
  void write_u64_le(std::uint64_t value);
  std::uint64_t finish() const;

 private:
  void compress(std::uint64_t m);
  std::uint64_t v0_, v1_, v2_, v3_;
  std::uint64_t tail_ = 0;  // bytes not yet forming a whole word, little-endian
  std::uint32_t tail_length_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace platform::hash
