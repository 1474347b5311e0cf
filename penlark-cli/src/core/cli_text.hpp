#pragma once
// Small text rules of the argument readers: UTF-8 checks, the Unicode
// White_Space set and trimming by it, control characters, and strict decimal
// numbers (one optional sign, then ASCII digits only).

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/text/utf8.hpp"

namespace penlark::cli::text {

inline bool is_utf8(std::string_view bytes) { return platform::text::validate_utf8(bytes).has_value(); }

using platform::text::is_unicode_white_space;

// U+0000 to U+001F, U+007F and U+0080 to U+009F.
constexpr bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

// `text` without White_Space at either end; text that is not UTF-8 is
// returned unchanged.
inline std::string_view trim_white_space(std::string_view text) {
  if (!is_utf8(text)) return text;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    if (!is_unicode_white_space(platform::text::next_scalar(text, next))) break;
    begin = next;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Step back to the lead byte of the last scalar.
    std::size_t lead = end - 1;
    while (lead > begin && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
    std::size_t at = lead;
    if (!is_unicode_white_space(platform::text::next_scalar(text, at))) break;
    end = lead;
  }
  return text.substr(begin, end - begin);
}

// ASCII digits with at most one leading "+" (and "-" when `allow_minus`),
// as a sign and a magnitude; none for anything else or a magnitude beyond
// `max_magnitude`.
struct SignedDecimal {
  bool negative = false;
  std::uint64_t magnitude = 0;
};
inline std::optional<SignedDecimal> parse_decimal(std::string_view text, bool allow_minus,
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
inline std::optional<std::uint64_t> parse_unsigned_decimal(std::string_view text, std::uint64_t max) {
  auto parsed = parse_decimal(text, false, max);
  if (!parsed) return std::nullopt;
  return parsed->magnitude;
}

}  // namespace penlark::cli::text
