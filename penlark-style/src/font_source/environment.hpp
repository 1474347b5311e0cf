#pragma once
// Environment variables as the font code reads them: raw bytes (a value that
// is not UTF-8 still counts as set) and their text form with invalid
// sequences replaced by U+FFFD.

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/utf8.hpp"

namespace penlark::style {

inline std::optional<std::string_view> env_raw(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

// Set and not empty.
inline std::optional<std::string_view> env_non_empty(const char* name) {
  auto value = env_raw(name);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

// The value as text; empty when unset.
inline std::string env_text(const char* name) {
  const auto value = env_raw(name);
  if (!value) return {};
  return platform::text::decode_utf8_lossy(platform::text::as_bytes(*value));
}

inline bool fonts_isolated() { return env_raw("PENLARK_FONTS_ISOLATED").has_value(); }

}  // namespace penlark::style

namespace penlark::style {

// `text` without Unicode White_Space at either end (bytes that are not UTF-8
// never count as white space).
inline std::string_view trim_white_space(std::string_view text) {
  auto white_at = [&](std::size_t pos, std::size_t& next) {
    next = pos;
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = platform::text::scalar_length(lead);
    if (lead >= 0x80 && (lead < 0xC2 || pos + length > text.size() ||
                         !platform::text::validate_utf8(text.substr(pos, length))))
      return false;
    return platform::text::is_unicode_white_space(platform::text::next_scalar(text, next));
  };
  std::size_t begin = 0, next = 0;
  while (begin < text.size() && white_at(begin, next)) begin = next;
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t lead = end - 1;
    while (lead > begin && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
    if (!white_at(lead, next) || next != end) break;
    end = lead;
  }
  return text.substr(begin, end - begin);
}

}  // namespace penlark::style
