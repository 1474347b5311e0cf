#pragma once
// ASCII-only case mapping: only A-Z and a-z change, every other byte (UTF-8
// included) is kept, so names compare the same way everywhere. Also the one
// reader of hexadecimal digits.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

inline std::string ascii_lowercase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

inline std::string ascii_uppercase_copy(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

constexpr bool equals_ascii_case_insensitive(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

constexpr bool starts_with_ascii_case_insensitive(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equals_ascii_case_insensitive(text.substr(0, prefix.size()), prefix);
}

// The value of one hexadecimal digit of either case, or -1 for any other byte.
constexpr int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr bool is_ascii_hex_digit(char c) { return hex_digit_value(c) >= 0; }

// The value of a non-empty run of hexadecimal digits (no sign, no prefix);
// none when any byte is not a digit or the value does not fit 32 bits.
constexpr std::optional<std::uint32_t> parse_unsigned_hex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : digits) {
    const int digit = hex_digit_value(c);
    if (digit < 0 || value > (UINT32_MAX >> 4)) return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  return value;
}

}  // namespace platform::text
