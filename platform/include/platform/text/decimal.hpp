#pragma once
// Strict decimal integers: ASCII digits with at most one leading "+" (and
// "-" where allowed), nothing else, no overflow.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::text {

struct SignedDecimal {
  bool negative = false;
  std::uint64_t magnitude = 0;
};

// A sign and a magnitude; none for anything else or a magnitude beyond
// `max_magnitude`.
constexpr std::optional<SignedDecimal> parse_decimal(std::string_view text, bool allow_minus,
                                                     std::uint64_t max_magnitude) {
  SignedDecimal result;
  if (!text.empty() && (text.front() == '+' || (allow_minus && text.front() == '-'))) {
    result.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (result.magnitude > (max_magnitude - digit) / 10) return std::nullopt;
    result.magnitude = result.magnitude * 10 + digit;
  }
  return result;
}

// An unsigned value with at most one leading "+", at most `max`.
constexpr std::optional<std::uint64_t> parse_unsigned_decimal(std::string_view text,
                                                              std::uint64_t max = UINT64_MAX) {
  auto parsed = parse_decimal(text, false, max);
  if (!parsed) return std::nullopt;
  return parsed->magnitude;
}

}  // namespace platform::text
