#pragma once
// Digests used for fingerprints: SHA-256 through libcrypto, FNV-1a,
// SipHash-1-3, and the lowercase hexadecimal form of digests.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::hash {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::span<const std::uint8_t> bytes);
// Lowercase hexadecimal of the SHA-256 of `bytes`.
std::string sha256_hex(std::span<const std::uint8_t> bytes);

// Two lowercase hexadecimal digits per byte, no separators.
std::string encode_hex_lower(std::span<const std::uint8_t> bytes);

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
