#pragma once
// UTF-8 validation, lossy decoding, scalar iteration and the quoted debug form
// of text. Validation reports where the first bad sequence starts and how long
// it is, so callers can print the engine's fixed description of the fault.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::text {

struct Utf8Error {
  std::size_t valid_up_to = 0;
  // Length (1 to 3) of the invalid sequence; absent when the input ends
  // inside a sequence.
  std::optional<std::uint8_t> error_len;

  // "invalid utf-8 sequence of N bytes from index I" or
  // "incomplete utf-8 byte sequence from index I".
  std::string describe() const;
};

// Succeeds with the same bytes viewed as text, or reports the first fault.
std::expected<std::string_view, Utf8Error> validate_utf8(std::span<const std::uint8_t> bytes);
std::expected<std::string_view, Utf8Error> validate_utf8(std::string_view bytes);

inline std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string_view as_text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The Unicode White_Space property.
constexpr bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// `text` without White_Space at either end; text that is not UTF-8 is
// returned unchanged.
std::string_view trim_white_space(std::string_view text);

// Each maximal invalid subpart becomes U+FFFD.
std::string decode_utf8_lossy(std::span<const std::uint8_t> bytes);

// Decodes the scalar at `pos` of text already known to be valid UTF-8 and
// advances `pos` past it.
inline char32_t next_scalar(std::string_view text, std::size_t& pos) {
  auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]) & 0x3Fu; };
  char32_t c;
  if (b0 < 0xE0) {
    c = ((b0 & 0x1Fu) << 6) | at(1);
    pos += 2;
  } else if (b0 < 0xF0) {
    c = ((b0 & 0x0Fu) << 12) | (at(1) << 6) | at(2);
    pos += 3;
  } else {
    c = ((b0 & 0x07u) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
    pos += 4;
  }
  return c;
}

// Length in bytes of the UTF-8 sequence led by `lead` (1 for ASCII and
// continuation bytes).
inline std::size_t scalar_length(unsigned char lead) {
  return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

void append_utf8(std::string& out, char32_t c);
std::size_t count_scalars(std::string_view text);

// The quoted debug form: text between double quotes, with `"` and `\`
// escaped, \t \r \n \0 spelled out and other non-printable characters as
// \u{hex}.
std::string debug_quoted(std::string_view text);
// The debug form of one character between single quotes.
std::string debug_quoted_char(char32_t c);
// `None` or `Some("...")`.
std::string debug_optional(const std::optional<std::string_view>& text);

}  // namespace platform::text
