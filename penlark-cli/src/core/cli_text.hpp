#pragma once
// Small text rules of the argument readers: UTF-8 checks, the Unicode
// White_Space set and trimming by it, control characters, and strict decimal
// numbers (one optional sign, then ASCII digits only).

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/text/decimal.hpp"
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

using platform::text::parse_decimal;
using platform::text::parse_unsigned_decimal;
using platform::text::SignedDecimal;

}  // namespace penlark::cli::text
