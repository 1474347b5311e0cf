#pragma once
// Text helpers shared by the source facts pass and the package checks:
// Unicode White_Space trimming and splitting, strict decimal parsing, and the
// quoted form of values inside diagnostic messages. All of them read text
// that may hold stray bytes without reading past its end.

#include <fmt/format.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/utf8.hpp"

namespace penlark::ooxml::analysis_text {

// The scalar at `pos` and its length; a malformed sequence gives U+FFFD and
// a length of 1.
struct Scalar {
  char32_t value;
  std::size_t length;
};
inline Scalar scalar_at(std::string_view text, std::size_t pos) {
  auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 < 0x80) return {b0, 1};
  std::size_t length = b0 >= 0xC2 && b0 < 0xE0 ? 2 : b0 >= 0xE0 && b0 < 0xF0 ? 3 : b0 >= 0xF0 && b0 < 0xF5 ? 4 : 0;
  if (length == 0 || pos + length > text.size()) return {0xFFFD, 1};
  char32_t c = b0 & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    auto b = static_cast<unsigned char>(text[pos + i]);
    if ((b & 0xC0) != 0x80) return {0xFFFD, 1};
    c = (c << 6) | (b & 0x3F);
  }
  return {c, length};
}

// Name equality against a literal; the fixed length lets the compiler
// compare inline instead of calling memcmp.
template <std::size_t N>
inline bool is_name(std::string_view name, const char (&literal)[N]) {
  return name.size() == N - 1 && std::memcmp(name.data(), literal, N - 1) == 0;
}

using platform::text::is_unicode_white_space;

// Start of the scalar that ends at `end` (exclusive).
inline std::size_t scalar_start_before(std::string_view text, std::size_t end) {
  std::size_t start = end - 1;
  for (int i = 0; i < 3 && start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80; ++i) --start;
  if (scalar_at(text, start).length != end - start) return end - 1;
  return start;
}

inline std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    Scalar s = scalar_at(text, begin);
    if (!is_unicode_white_space(s.value)) break;
    begin += s.length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t start = scalar_start_before(text, end);
    if (!is_unicode_white_space(scalar_at(text, start).value)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

// Pieces between runs of white space; no empty pieces.
inline std::vector<std::string_view> split_white_space(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t pos = 0;
  std::size_t piece = std::string_view::npos;
  while (pos < text.size()) {
    Scalar s = scalar_at(text, pos);
    if (is_unicode_white_space(s.value)) {
      if (piece != std::string_view::npos) pieces.push_back(text.substr(piece, pos - piece));
      piece = std::string_view::npos;
    } else if (piece == std::string_view::npos) {
      piece = pos;
    }
    pos += s.length;
  }
  if (piece != std::string_view::npos) pieces.push_back(text.substr(piece));
  return pieces;
}

// One optional sign (a '-' only when `allow_minus`), then one or more ASCII
// digits, within [min, max]; nothing else.
inline bool is_decimal_in_range(std::string_view text, bool allow_minus, std::uint64_t max_magnitude_positive,
                                std::uint64_t max_magnitude_negative) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || (allow_minus && text[0] == '-'))) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  const std::uint64_t limit = negative ? max_magnitude_negative : max_magnitude_positive;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (limit - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

// A signed 64-bit decimal integer.
inline bool is_i64_decimal(std::string_view text) {
  return is_decimal_in_range(text, true, 9223372036854775807ull, 9223372036854775808ull);
}
// An unsigned 32-bit decimal integer, '+' allowed, '-' refused.
inline bool is_u32_decimal(std::string_view text) { return is_decimal_in_range(text, false, 4294967295ull, 0); }

// A signed 32-bit decimal integer greater than zero.
inline bool is_positive_i32_decimal(std::string_view text) {
  if (!is_decimal_in_range(text, true, 2147483647ull, 2147483648ull)) return false;
  if (text[0] == '-') return false;
  for (char c : text)
    if (c >= '1' && c <= '9') return true;
  return false;
}

// The quoted form of a value inside a message: between double quotes, with
// `"` and `\` escaped, newline, carriage return and tab spelled \n \r \t and
// other control characters as \u{hex}.
inline std::string quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  std::size_t pos = 0;
  while (pos < text.size()) {
    Scalar s = scalar_at(text, pos);
    switch (s.value) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (s.value < 0x20 || (s.value >= 0x7F && s.value <= 0x9F)) {
          out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(s.value));
        } else if (s.value == 0xFFFD && s.length == 1) {
          platform::text::append_utf8(out, 0xFFFD);
        } else {
          out.append(text.substr(pos, s.length));
        }
    }
    pos += s.length;
  }
  out.push_back('"');
  return out;
}

// None, or Some(<quoted>).
inline std::string quote_option(std::optional<std::string_view> text) {
  return text ? "Some(" + quote(*text) + ")" : std::string("None");
}

}  // namespace penlark::ooxml::analysis_text
