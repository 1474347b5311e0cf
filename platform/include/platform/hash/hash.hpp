#pragma once
// Digests used for fingerprints: SHA-256 through libcrypto, FNV-1a, and the
// lowercase hexadecimal form of digests.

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

}  // namespace platform::hash
