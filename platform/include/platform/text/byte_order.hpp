#pragma once
// Little-endian integer reads from byte buffers: unchecked ones for callers
// that have already bounded the position, and checked ones that answer none
// when the value does not lie wholly inside the buffer.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform::text {

inline std::uint16_t load_u16_le(std::span<const std::uint8_t> bytes, std::size_t pos) {
  return static_cast<std::uint16_t>(bytes[pos] | (bytes[pos + 1] << 8));
}

inline std::uint32_t load_u32_le(std::span<const std::uint8_t> bytes, std::size_t pos) {
  return static_cast<std::uint32_t>(bytes[pos]) | (static_cast<std::uint32_t>(bytes[pos + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[pos + 2]) << 16) | (static_cast<std::uint32_t>(bytes[pos + 3]) << 24);
}

inline std::uint64_t load_u64_le(std::span<const std::uint8_t> bytes, std::size_t pos) {
  return static_cast<std::uint64_t>(load_u32_le(bytes, pos)) |
         (static_cast<std::uint64_t>(load_u32_le(bytes, pos + 4)) << 32);
}

inline void store_u32_le(std::span<std::uint8_t> bytes, std::size_t pos, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[pos + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline bool fits_at(std::span<const std::uint8_t> bytes, std::size_t pos, std::size_t width) {
  return pos <= bytes.size() && bytes.size() - pos >= width;
}

inline std::optional<std::uint16_t> read_u16_le_at(std::span<const std::uint8_t> bytes, std::size_t pos) {
  if (!fits_at(bytes, pos, 2)) return std::nullopt;
  return load_u16_le(bytes, pos);
}

inline std::optional<std::uint32_t> read_u32_le_at(std::span<const std::uint8_t> bytes, std::size_t pos) {
  if (!fits_at(bytes, pos, 4)) return std::nullopt;
  return load_u32_le(bytes, pos);
}

inline std::optional<std::uint64_t> read_u64_le_at(std::span<const std::uint8_t> bytes, std::size_t pos) {
  if (!fits_at(bytes, pos, 8)) return std::nullopt;
  return load_u64_le(bytes, pos);
}

}  // namespace platform::text
