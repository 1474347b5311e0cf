// UTF-8 validation follows the "maximal subpart" rule: an invalid sequence is
// as long as the prefix that could still have become a valid character.

#include "platform/text/utf8.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

namespace platform::text {
namespace {

// Returns the length of the valid sequence at `i`, or 0 with `bad_len` set to
// the invalid length (0 meaning the input ended inside the sequence).
std::size_t check_sequence(const std::uint8_t* p, std::size_t n, std::size_t i, std::size_t& bad_len) {
  std::uint8_t b0 = p[i];
  auto cont = [&](std::size_t k, std::uint8_t lo, std::uint8_t hi, std::size_t len_if_bad) -> int {
    if (i + k >= n) {
      bad_len = 0;
      return -1;
    }
    std::uint8_t b = p[i + k];
    if (b < lo || b > hi) {
      bad_len = len_if_bad;
      return -1;
    }
    return 1;
  };
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (cont(1, 0x80, 0xBF, 1) < 0) return 0;
    return 2;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    std::uint8_t lo = b0 == 0xE0 ? 0xA0 : 0x80;
    std::uint8_t hi = b0 == 0xED ? 0x9F : 0xBF;
    if (cont(1, lo, hi, 1) < 0 || cont(2, 0x80, 0xBF, 2) < 0) return 0;
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    std::uint8_t lo = b0 == 0xF0 ? 0x90 : 0x80;
    std::uint8_t hi = b0 == 0xF4 ? 0x8F : 0xBF;
    if (cont(1, lo, hi, 1) < 0 || cont(2, 0x80, 0xBF, 2) < 0 || cont(3, 0x80, 0xBF, 3) < 0) return 0;
    return 4;
  }
  bad_len = 1;
  return 0;
}

// Index of the first fault, or n when the bytes are valid.
std::size_t first_fault(const std::uint8_t* p, std::size_t n, std::size_t from, std::size_t& bad_len) {
  std::size_t i = from;
  while (i < n) {
    // Eight ASCII bytes at a time.
    while (i + 8 <= n) {
      std::uint64_t word;
      __builtin_memcpy(&word, p + i, 8);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= n) break;
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = check_sequence(p, n, i, bad_len);
    if (len == 0) return i;
    i += len;
  }
  return n;
}

}  // namespace

std::string Utf8Error::describe() const {
  if (error_len) return fmt::format("invalid utf-8 sequence of {} bytes from index {}", *error_len, valid_up_to);
  return fmt::format("incomplete utf-8 byte sequence from index {}", valid_up_to);
}

std::expected<std::string_view, Utf8Error> validate_utf8(std::span<const std::uint8_t> bytes) {
  std::size_t bad_len = 0;
  std::size_t at = first_fault(bytes.data(), bytes.size(), 0, bad_len);
  if (at == bytes.size()) return as_text(bytes);
  Utf8Error error{at, std::nullopt};
  if (bad_len != 0) error.error_len = static_cast<std::uint8_t>(bad_len);
  return std::unexpected(error);
}

std::expected<std::string_view, Utf8Error> validate_utf8(std::string_view bytes) {
  return validate_utf8(as_bytes(bytes));
}

std::string decode_utf8_lossy(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t bad_len = 0;
    std::size_t at = first_fault(bytes.data(), bytes.size(), i, bad_len);
    out.append(reinterpret_cast<const char*>(bytes.data() + i), at - i);
    if (at == bytes.size()) break;
    out.append("\xEF\xBF\xBD");
    i = bad_len == 0 ? bytes.size() : at + bad_len;
  }
  return out;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::size_t count_scalars(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char b : text) count += (b & 0xC0) != 0x80;
  return count;
}

namespace {

bool is_printable(char32_t c) {
  if (c == ' ') return true;
  if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_GRAPHEME_EXTEND)) return false;
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SPACE_SEPARATOR:
      return false;
    default:
      return true;
  }
}

void append_escaped(std::string& out, char32_t c, char quote) {
  switch (c) {
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    case '\n': out += "\\n"; return;
    case '\0': out += "\\0"; return;
    case '\\': out += "\\\\"; return;
    default: break;
  }
  if (c == static_cast<char32_t>(quote)) {
    out.push_back('\\');
    out.push_back(quote);
    return;
  }
  if (c < 0x80 ? (c >= 0x20 && c < 0x7F) : is_printable(c)) {
    append_utf8(out, c);
    return;
  }
  out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
}

}  // namespace

std::string debug_quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  // Invalid UTF-8 never reaches here in practice; treat stray bytes as U+FFFD.
  std::string valid;
  if (!validate_utf8(text)) {
    valid = decode_utf8_lossy(as_bytes(text));
    text = valid;
  }
  std::size_t pos = 0;
  while (pos < text.size()) append_escaped(out, next_scalar(text, pos), '"');
  out.push_back('"');
  return out;
}

std::string debug_quoted_char(char32_t c) {
  std::string out = "'";
  append_escaped(out, c, '\'');
  out.push_back('\'');
  return out;
}

std::string debug_optional(const std::optional<std::string_view>& text) {
  if (!text) return "None";
  return "Some(" + debug_quoted(*text) + ")";
}

std::string_view trim_white_space(std::string_view text) {
  if (!validate_utf8(text)) return text;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    if (!is_unicode_white_space(next_scalar(text, next))) break;
    begin = next;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Step back to the lead byte of the last scalar.
    std::size_t lead = end - 1;
    while (lead > begin && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
    std::size_t at = lead;
    if (!is_unicode_white_space(next_scalar(text, at))) break;
    end = lead;
  }
  return text.substr(begin, end - begin);
}

}  // namespace platform::text
