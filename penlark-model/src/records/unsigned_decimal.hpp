#pragma once
// The one number rule of node paths and marker details: an optional leading
// "+", then one or more digits 0-9 and nothing else, at most 2^64 - 1. A "-",
// a lone "+", blanks or any other byte make the text no number.

#include <cstdint>
#include <optional>
#include <string_view>

namespace penlark::model::detail {

inline std::optional<std::uint64_t> parse_unsigned_decimal(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Whether byte `index` of `text` continues a UTF-8 sequence, so that cutting
// there would split a character.
inline bool is_utf8_continuation_at(std::string_view text, std::size_t index) {
  return index < text.size() && (static_cast<unsigned char>(text[index]) & 0xC0u) == 0x80u;
}

}  // namespace penlark::model::detail
