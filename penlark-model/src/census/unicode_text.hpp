#pragma once
// Character-level helpers for the word counter and the language tags: a
// decoder that never reads past the text and turns each bad byte into
// U+FFFD (model texts are UTF-8, but a counter must not trust that), the
// White_Space set, and trimming by it.

#include <cstddef>
#include <string_view>

#include "platform/text/utf8.hpp"

namespace penlark::model::detail {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the scalar at `pos` and advances past it; an ill-formed sequence
// yields U+FFFD and advances one byte.
constexpr char32_t decode_scalar(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1Fu, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0Fu, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07u, minimum = 0x10000;
  } else {
    ++pos;
    return kReplacementCharacter;
  }
  if (text.size() - pos < length) {
    ++pos;
    return kReplacementCharacter;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0u) != 0x80u) {
      ++pos;
      return kReplacementCharacter;
    }
    value = (value << 6) | (next & 0x3Fu);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++pos;
    return kReplacementCharacter;
  }
  pos += length;
  return value;
}

using platform::text::is_unicode_white_space;

// `text` without White_Space at either end.
constexpr std::string_view trim_white_space(std::string_view text) {
  std::size_t start = text.size();
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t at = pos;
    if (!is_unicode_white_space(decode_scalar(text, pos))) {
      if (start == text.size()) start = at;
      end = pos;
    }
  }
  return start < end ? text.substr(start, end - start) : std::string_view{};
}

}  // namespace penlark::model::detail
