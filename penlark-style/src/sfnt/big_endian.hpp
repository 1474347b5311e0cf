#pragma once
// Big-endian reads of sfnt data. Every read is bounds-checked by the caller's
// span: the `_at` forms give 0 past the end, the `try_` forms say so.

#include <cstdint>
#include <optional>
#include <span>

namespace penlark::style {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint32_t make_tag(const char (&s)[5]) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[0])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[3]));
}

inline bool fits(Bytes bytes, std::uint64_t offset, std::uint64_t length) {
  return offset <= bytes.size() && length <= bytes.size() - offset;
}

inline std::optional<std::uint16_t> try_u16(Bytes b, std::uint64_t at) {
  if (!fits(b, at, 2)) return std::nullopt;
  return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}
inline std::optional<std::uint32_t> try_u32(Bytes b, std::uint64_t at) {
  if (!fits(b, at, 4)) return std::nullopt;
  return (static_cast<std::uint32_t>(b[at]) << 24) | (static_cast<std::uint32_t>(b[at + 1]) << 16) |
         (static_cast<std::uint32_t>(b[at + 2]) << 8) | static_cast<std::uint32_t>(b[at + 3]);
}
inline std::uint16_t u16_at(Bytes b, std::uint64_t at) { return try_u16(b, at).value_or(0); }
inline std::int16_t i16_at(Bytes b, std::uint64_t at) { return static_cast<std::int16_t>(u16_at(b, at)); }
inline std::uint32_t u32_at(Bytes b, std::uint64_t at) { return try_u32(b, at).value_or(0); }

inline void put_u16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}
inline void put_u32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

}  // namespace penlark::style
