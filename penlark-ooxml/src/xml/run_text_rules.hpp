#pragma once
// Text rules shared by the paragraph and run readers: scalar decoding with
// the White_Space test, and the plain decimal readers (an optional sign,
// digits, nothing else, no trimming) that attribute values are held to.

#include <charconv>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "platform/text/utf8.hpp"

namespace penlark::ooxml::detail {

using platform::text::is_unicode_white_space;

// The scalar starting at `pos` and its length; a malformed or cut sequence
// counts as one byte that is not white space.
struct ScalarAt {
  char32_t value = 0;
  std::size_t length = 1;
};
constexpr ScalarAt scalar_at(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || text.size() - pos < length) return {0xFFFD, 1};
  char32_t value = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0u) != 0x80u) return {0xFFFD, 1};
    value = (value << 6) | (byte(pos + i) & 0x3Fu);
  }
  return {value, length};
}

// An optional sign ("+" always, "-" only for signed types), then one or more
// ASCII digits, and nothing else; none on overflow.
template <class T>
constexpr std::optional<T> parse_plain_integer(std::string_view text) {
  static_assert(std::is_integral_v<T>);
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || (std::is_signed_v<T> && digits.front() == '-'))) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  if constexpr (std::is_signed_v<T>) {
    // Accumulate negatively so that the minimum value reads.
    T value = 0;
    for (char c : digits) {
      const T digit = static_cast<T>(c - '0');
      if (value < (std::numeric_limits<T>::min() + digit) / 10) return std::nullopt;
      value = static_cast<T>(value * 10 - digit);
    }
    if (!negative) {
      if (value < -std::numeric_limits<T>::max()) return std::nullopt;
      value = static_cast<T>(-value);
    }
    return value;
  } else {
    T value = 0;
    for (char c : digits) {
      const T digit = static_cast<T>(c - '0');
      if (value > (std::numeric_limits<T>::max() - digit) / 10) return std::nullopt;
      value = static_cast<T>(value * 10 + digit);
    }
    return value;
  }
}

}  // namespace penlark::ooxml::detail
