// Lexical checks and decoding of XML markup pieces. Hot paths (names, values
// and text runs that need no decoding) go through byte tables and never
// decode characters; everything else is decoded one character at a time.

#include "platform/xml/lexical.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "text/byte_scan.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"

namespace platform::xml {
namespace {

using text::append_utf8;
using text::debug_quoted;
using text::debug_quoted_char;
using text::hex_digit_value;

std::unexpected<XmlLexicalError> fail(std::string message, std::size_t offset) {
  return std::unexpected(XmlLexicalError{std::move(message), offset});
}

// The same fault, moved by `base` bytes: for faults of a sub-piece.
std::unexpected<XmlLexicalError> shifted(XmlLexicalError error, std::size_t base) {
  error.offset += base;
  return std::unexpected(std::move(error));
}

std::string invalid_char_message(char32_t c) {
  return fmt::format("invalid XML character {:#x}", static_cast<std::uint32_t>(c));
}

// Decodes the character at `pos` and moves past it. A malformed sequence
// reads as its first byte mapped to a lone surrogate (U+DC80..U+DCFF), which
// no character class accepts.
char32_t next_char(std::string_view s, std::size_t& pos) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  const unsigned char b0 = p[pos];
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  auto cont = [&](std::size_t k, unsigned char lo, unsigned char hi) {
    return pos + k < n && p[pos + k] >= lo && p[pos + k] <= hi;
  };
  if (b0 >= 0xC2 && b0 <= 0xDF && cont(1, 0x80, 0xBF)) {
    char32_t c = ((b0 & 0x1Fu) << 6) | (p[pos + 1] & 0x3Fu);
    pos += 2;
    return c;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
    unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
    if (cont(1, lo, hi) && cont(2, 0x80, 0xBF)) {
      char32_t c = ((b0 & 0x0Fu) << 12) | ((p[pos + 1] & 0x3Fu) << 6) | (p[pos + 2] & 0x3Fu);
      pos += 3;
      return c;
    }
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
    unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
    if (cont(1, lo, hi) && cont(2, 0x80, 0xBF) && cont(3, 0x80, 0xBF)) {
      char32_t c = ((b0 & 0x07u) << 18) | ((p[pos + 1] & 0x3Fu) << 12) | ((p[pos + 2] & 0x3Fu) << 6) |
                   (p[pos + 3] & 0x3Fu);
      pos += 4;
      return c;
    }
  }
  ++pos;
  return 0xDC00u | b0;
}

// Byte classes as 0/1 bytes, so that several lookups combine with '|'.
using ByteTable = std::array<std::uint8_t, 256>;

constexpr ByteTable make_table(auto&& predicate) {
  ByteTable table{};
  for (int b = 0; b < 256; ++b) table[b] = predicate(static_cast<unsigned char>(b)) ? 1 : 0;
  return table;
}

constexpr bool ascii_name_start(unsigned char b) {
  return b == ':' || b == '_' || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}
constexpr bool ascii_name_char(unsigned char b) {
  return ascii_name_start(b) || b == '-' || b == '.' || (b >= '0' && b <= '9');
}

constexpr ByteTable kNameStart = make_table([](unsigned char b) { return b < 0x80 && ascii_name_start(b); });
constexpr ByteTable kNameChar = make_table([](unsigned char b) { return b < 0x80 && ascii_name_char(b); });
// ASCII name characters other than ':', for the common names that need no decoding.
constexpr ByteTable kNamePart = make_table([](unsigned char b) { return b < 0x80 && b != ':' && ascii_name_char(b); });
// Name start characters other than ':'.
constexpr ByteTable kNamePartStart = make_table([](unsigned char b) { return kNamePart[b] && kNameStart[b]; });

// End of the run of kNamePart bytes from `i`, four bytes at a time while
// they last: names are short, so the loop is mostly its exit test.
inline std::size_t skip_name_part(const unsigned char* p, std::size_t i, std::size_t n) {
  while (i + 4 <= n && (kNamePart[p[i]] & kNamePart[p[i + 1]] & kNamePart[p[i + 2]] & kNamePart[p[i + 3]])) i += 4;
  while (i < n && kNamePart[p[i]]) ++i;
  return i;
}

// Bytes after which an attribute value can no longer be taken as written.
// Under XML 1.0 every non-ASCII character of valid UTF-8 is allowed except
// U+FFFE and U+FFFF, both led by 0xEF; XML 1.1 also restricts U+007F-U+009F.
constexpr ByteTable kValueSpecial10 = make_table([](unsigned char b) {
  return (b < 0x20 && b != '\r') || b == '&' || b == '<' || b == 0xEF;
});
constexpr ByteTable kValueSpecial11 = make_table([](unsigned char b) {
  return (b < 0x20 && b != '\r') || b == '&' || b == '<' || b == 0xEF || b == 0x7F || b == 0xC2;
});
// The same plus both quote characters: where a walk over a value stops; with
// line ends normalised, CR stops it too.
constexpr ByteTable kValueStop10 = make_table([](unsigned char b) { return kValueSpecial10[b] || b == '"' || b == '\''; });
constexpr ByteTable kValueStop11 = make_table([](unsigned char b) { return kValueSpecial11[b] || b == '"' || b == '\''; });
constexpr ByteTable kValueStopCr10 = make_table([](unsigned char b) { return kValueStop10[b] || b == '\r'; });
constexpr ByteTable kValueStopCr11 = make_table([](unsigned char b) { return kValueStop11[b] || b == '\r'; });
constexpr std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// is_xml_space as one bit test.
inline bool is_space(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b <= ' ' && ((0x100002600ull >> b) & 1u);
}

std::size_t skip_space(std::string_view s, std::size_t pos) {
  while (pos < s.size() && is_space(s[pos])) ++pos;
  return pos;
}

// End of the ASCII qualified name starting at `from` (name characters with
// at most one inner colon, whose index goes to `colon`, else npos), or `from`
// when there is none. The caller decides whether what follows ends the name;
// anything unusual goes to the full check.
inline std::size_t scan_ascii_name(const unsigned char* p, std::size_t from, std::size_t n, std::size_t& colon) {
  colon = std::string_view::npos;
  if (!kNamePartStart[p[from]]) return from;
  if (n >= 16) {
    // Both parts of a short name end within one classified block: the
    // sixteen bytes from `from`, or the last sixteen shifted to start there.
    const std::size_t window = std::min(from, n - 16);
    const unsigned mask = scan::name_part_mask(reinterpret_cast<const char*>(p + window)) >> (from - window);
    const auto limit = static_cast<unsigned>(std::min<std::size_t>(16, n - from));
    const auto run = static_cast<unsigned>(__builtin_ctz(~mask));
    if (run < limit) {
      if (p[from + run] != ':') return from + run;
      if (run + 1 < limit) {
        const auto local = static_cast<unsigned>(__builtin_ctz(~(mask >> (run + 1))));
        if (run + 1 + local < limit) {
          if (local == 0 || p[from + run + 1 + local] == ':') return from;
          colon = from + run;
          return from + run + 1 + local;
        }
      }
    }
  }
  // A name that runs past the block or to the end, or a short text.
  std::size_t i = skip_name_part(p, from + 1, n);
  if (i < n && p[i] == ':') {
    colon = i;
    const std::size_t local = ++i;
    i = skip_name_part(p, i, n);
    if (i == local || (i < n && p[i] == ':')) return from;
  }
  return i;
}

}  // namespace

bool is_xml_char(bool xml11, char32_t c) {
  if (!xml11) {
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
  }
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  if (c >= 0x7F && c <= 0x9F) return c == 0x85;
  return c <= 0xD7FF || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool is_xml_markup_char(bool xml11, char32_t c) {
  if (!xml11) return is_xml_char(false, c);
  return (c >= 0x1 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool is_xml_name_start_char(char32_t c) {
  if (c < 0x80) return ascii_name_start(static_cast<unsigned char>(c));
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool is_xml_name_char(char32_t c) {
  if (c < 0x80) return ascii_name_char(static_cast<unsigned char>(c));
  return is_xml_name_start_char(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

std::expected<XmlQualifiedName, XmlLexicalError> parse_xml_qualified_name(std::string_view name,
                                                                          std::uint64_t name_limit) {
  if (name.empty()) return fail("empty XML name", 0);
  // ASCII names within the limit, with at most one inner colon, are accepted
  // by one table walk; anything else takes the character walk below.
  const auto* p = reinterpret_cast<const unsigned char*>(name.data());
  const std::size_t n = name.size();
  if (n - 1 <= name_limit && kNamePartStart[p[0]]) {
    std::size_t i = skip_name_part(p, 1, n);
    if (i == n) return XmlQualifiedName{{}, name};
    if (p[i] == ':' && i + 1 < n) {
      const std::size_t colon = i++;
      i = skip_name_part(p, i, n);
      if (i == n) return XmlQualifiedName{name.substr(0, colon), name.substr(colon + 1)};
    }
  }
  auto invalid = [&](std::size_t at) { return fail(fmt::format("invalid XML name {}", debug_quoted(name)), at); };
  std::size_t colon = std::string_view::npos;
  std::size_t pos = 0;
  while (pos < name.size()) {
    if (pos > name_limit) return fail("XML name exceeds the configured limit", pos);
    const auto b = static_cast<unsigned char>(name[pos]);
    const std::size_t at = pos;
    if (b == ':') {
      if (at == 0 || colon != std::string_view::npos) return invalid(at);
      colon = at;
      ++pos;
      continue;
    }
    bool ok;
    if (b < 0x80) {
      ok = at == 0 ? kNameStart[b] : kNameChar[b];
      ++pos;
    } else {
      char32_t c = next_char(name, pos);
      ok = at == 0 ? is_xml_name_start_char(c) : is_xml_name_char(c);
    }
    if (!ok) return invalid(at);
  }
  if (colon == name.size() - 1) return invalid(colon);
  if (colon == std::string_view::npos) return XmlQualifiedName{{}, name};
  return XmlQualifiedName{name.substr(0, colon), name.substr(colon + 1)};
}

namespace {

// decode_xml_reference with its faults pointing at `fault_at`: the decoders
// of values and text report the '&'.
std::expected<char32_t, XmlLexicalError> decode_reference(std::string_view text, std::size_t& cursor, bool xml11,
                                                          std::size_t fault_at) {
  const std::size_t start = cursor;
  // The predefined entities, which most references are, read directly.
  if (const std::string_view rest = text.substr(start); rest.size() >= 3) {
    if (rest[1] == 't' && rest[2] == ';' && (rest[0] == 'l' || rest[0] == 'g')) {
      cursor = start + 3;
      return rest[0] == 'l' ? U'<' : U'>';
    }
    if (rest.starts_with("amp;")) {
      cursor = start + 4;
      return U'&';
    }
    if (rest.starts_with("quot;") || rest.starts_with("apos;")) {
      cursor = start + 5;
      return rest[0] == 'q' ? U'"' : U'\'';
    }
  }
  std::size_t pos = cursor;
  for (;;) {
    if (pos >= text.size()) return fail("unterminated XML reference", fault_at);
    if (text[pos] == ';') break;
    const bool first = pos == start;
    char32_t c = next_char(text, pos);
    if (first ? !(c == '#' || is_xml_name_start_char(c)) : !is_xml_name_char(c))
      return fail(fmt::format("unexpected character {} in XML reference", debug_quoted_char(c)), fault_at);
  }
  std::string_view name = text.substr(start, pos - start);
  if (name.empty()) return fail("empty XML reference", fault_at);

  char32_t result;
  if (name.front() == '#') {
    std::string_view digits = name.substr(1);
    std::uint32_t base = 10;
    if (!digits.empty() && digits.front() == 'x') {
      base = 16;
      digits.remove_prefix(1);
    }
    std::uint64_t value = 0;
    bool ok = !digits.empty();
    for (char d : digits) {
      const int digit = base == 16 ? hex_digit_value(d) : (d >= '0' && d <= '9' ? d - '0' : -1);
      if (digit < 0) {
        ok = false;
        break;
      }
      value = value * base + static_cast<std::uint32_t>(digit);
      if (value > UINT32_MAX) {
        ok = false;
        break;
      }
    }
    if (!ok) return fail(fmt::format("invalid numeric XML reference {}", debug_quoted(name)), fault_at);
    if (!is_xml_markup_char(xml11, static_cast<char32_t>(value)))
      return fail(fmt::format("invalid XML character reference {}", value), fault_at);
    result = static_cast<char32_t>(value);
  } else if (name == "lt") {
    result = '<';
  } else if (name == "gt") {
    result = '>';
  } else if (name == "amp") {
    result = '&';
  } else if (name == "apos") {
    result = '\'';
  } else if (name == "quot") {
    result = '"';
  } else {
    return fail(fmt::format("unexpected XML entity {}", debug_quoted(name)), fault_at);
  }
  cursor = pos + 1;
  return result;
}

}  // namespace

std::expected<char32_t, XmlLexicalError> decode_xml_reference(std::string_view text, std::size_t& cursor,
                                                              bool xml11) {
  return decode_reference(text, cursor, xml11, cursor);
}

namespace {

// The character at `pos` of a value or text run, moved past: a reference
// expanded (`referenced` is set: its character is taken as it is), or a
// character as written, with CR LF and a lone CR read as LF when line ends
// are normalised.
std::expected<char32_t, XmlLexicalError> next_decoded_char(std::string_view s, std::size_t& pos, bool xml11,
                                                           XmlLineEnds line_ends, bool& referenced) {
  const std::size_t at = pos;
  referenced = s[pos] == '&';
  if (referenced) return decode_reference(s, ++pos, xml11, at);
  char32_t c = next_char(s, pos);
  if (c == '\r' && line_ends == XmlLineEnds::Normalize) {
    if (pos < s.size() && s[pos] == '\n') ++pos;
    c = '\n';
  }
  return c;
}

}  // namespace

std::expected<void, XmlLexicalError> decode_xml_attribute_value(std::string_view raw, bool xml11,
                                                                std::uint64_t limit, std::string& out,
                                                                XmlLineEnds line_ends) {
  const std::size_t base = out.size();
  std::size_t pos = 0;
  while (pos < raw.size()) {
    const std::size_t at = pos;
    bool referenced;
    auto next = next_decoded_char(raw, pos, xml11, line_ends, referenced);
    if (!next) return std::unexpected(std::move(next.error()));
    char32_t c = *next;
    if (!referenced) {
      if (c == '\t' || c == '\n') {
        c = ' ';
      } else if (c == '<') {
        return fail("'<' is not allowed in an XML attribute value", at);
      } else if (!is_xml_char(xml11, c)) {
        return fail(invalid_char_message(c), at);
      }
    }
    if (out.size() - base > limit) return fail("XML attribute value exceeds the configured limit", at);
    append_utf8(out, c);
  }
  return {};
}

std::expected<std::string, XmlLexicalError> decode_xml_attribute_value(std::string_view raw, bool xml11,
                                                                       std::uint64_t limit) {
  std::string out;
  if (auto decoded = decode_xml_attribute_value(raw, xml11, limit, out); !decoded)
    return std::unexpected(std::move(decoded.error()));
  return out;
}

std::expected<void, XmlLexicalError> parse_xml_start_tag(std::string_view tag, bool xml11, std::uint64_t name_limit,
                                                         std::uint64_t text_limit, XmlStartTag& out,
                                                         std::size_t kept_attributes, XmlLineEnds line_ends) {
  out.attributes.clear();
  out.storage_.clear();
  const std::uint64_t value_limit = std::max(name_limit, text_limit);
  const auto* p = reinterpret_cast<const unsigned char*>(tag.data());
  const std::size_t n = tag.size();
  const bool keep_cr = line_ends == XmlLineEnds::Keep;
  const ByteTable& value_stop =
      keep_cr ? (xml11 ? kValueStop11 : kValueStop10) : (xml11 ? kValueStopCr11 : kValueStopCr10);

  std::size_t colon;
  std::size_t pos = n == 0 ? 0 : scan_ascii_name(p, 0, n, colon);
  if (pos != 0 && (pos == n || is_space(tag[pos])) && pos - 1 <= name_limit) {
    const char* t = tag.data();
    if (colon == std::string_view::npos) {
      out.name.prefix = {};
      out.name.local = {t, pos};
    } else {
      out.name.prefix = {t, colon};
      out.name.local = {t + colon + 1, pos - colon - 1};
    }
  } else {
    pos = 0;
    while (pos < n && !is_space(tag[pos])) ++pos;
    auto name = parse_xml_qualified_name(tag.substr(0, pos), name_limit);
    if (!name) return std::unexpected(std::move(name.error()));
    out.name = *name;
  }

  std::size_t kept = 0;
  for (;;) {
    const std::size_t before = pos;
    pos = skip_space(tag, pos);
    if (pos == n) return {};
    if (pos == before) return fail("XML attributes must be separated by whitespace", pos);

    // Name parts stay in locals and are stored field by field below: the
    // common path copies no structures.
    std::string_view prefix;
    std::string_view local;
    if (std::size_t end = scan_ascii_name(p, pos, n, colon);
        end != pos && end < n && (p[end] == '=' || is_space(tag[end])) && end - pos - 1 <= name_limit) {
      const char* t = tag.data();
      if (colon != std::string_view::npos) {
        prefix = {t + pos, colon - pos};
        local = {t + colon + 1, end - colon - 1};
      } else {
        local = {t + pos, end - pos};
      }
      pos = end;
    } else {
      const std::size_t name_start = pos;
      while (pos < n && !is_space(tag[pos]) && tag[pos] != '=') ++pos;
      auto checked = parse_xml_qualified_name(tag.substr(name_start, pos - name_start), name_limit);
      if (!checked) return shifted(std::move(checked.error()), name_start);
      prefix = checked->prefix;
      local = checked->local;
    }

    if (pos < n && tag[pos] != '=') pos = skip_space(tag, pos);
    if (pos == n || tag[pos] != '=') return fail("XML attribute without a value", pos);
    pos = skip_space(tag, pos + 1);
    if (pos == n || (tag[pos] != '"' && tag[pos] != '\'')) return fail("unquoted XML attribute value", pos);
    const std::size_t open = pos;
    const char quote = tag[pos++];
    // Most values are short and plain: one walk finds the closing quote and
    // tells whether anything needs decoding.
    auto next_stop = [&](std::size_t from) {
      if (!xml11 && n >= 16)
        return keep_cr ? scan::find_value_stop(tag.data(), from, n) : scan::find_value_stop<true>(tag.data(), from, n);
      while (from < n && !value_stop[p[from]]) ++from;
      return from;
    };
    std::size_t close = next_stop(pos);
    bool plain = true;
    while (close < n && p[close] != static_cast<unsigned char>(quote)) {
      if (p[close] != '"' && p[close] != '\'') plain = false;
      close = next_stop(close + 1);
    }
    if (close == n) return fail("unterminated XML attribute value", open);

    const bool declaration = prefix.empty() ? local == "xmlns" : prefix == "xmlns";
    const bool keep = declaration || kept < kept_attributes;
    const std::string_view raw(tag.data() + pos, close - pos);
    std::string_view value = raw;
    if (!plain || raw.size() > value_limit) {
      // Values not kept are still decoded (for their errors), then dropped.
      // Decoding never lengthens a value, so storage reserved to the tag's
      // size never moves the values decoded before.
      if (out.storage_.capacity() < tag.size()) out.storage_.reserve(tag.size());
      const std::size_t mark = out.storage_.size();
      if (auto decoded = decode_xml_attribute_value(raw, xml11, value_limit, out.storage_, line_ends); !decoded)
        return shifted(std::move(decoded.error()), pos);
      value = std::string_view(out.storage_).substr(mark);
      if (!keep) out.storage_.resize(mark);
    }
    if (keep) {
      XmlRawAttribute& attribute = out.attributes.emplace_back();
      attribute.prefix = prefix;
      attribute.local = local;
      attribute.value = value;
      attribute.value_begin = pos;
      attribute.value_end = close;
      if (!declaration) ++kept;
    }
    pos = close + 1;
  }
}

std::expected<XmlDeclarationFields, XmlLexicalError> read_xml_declaration(std::string_view content,
                                                                          std::uint64_t name_limit,
                                                                          std::uint64_t text_limit) {
  const std::uint64_t value_limit = std::max(name_limit, text_limit);
  const std::string_view malformed = "malformed XML declaration";
  struct Pseudo {
    std::string_view name;
    std::string value;
  };
  // Only the first four can matter (version, encoding, standalone, one too
  // many); the rest are read for their shape and their values' errors.
  std::array<Pseudo, 4> kept;
  std::size_t count = 0;
  std::string scratch;
  const std::size_t n = content.size();
  std::size_t pos = 0;
  for (;;) {
    const std::size_t before = pos;
    pos = skip_space(content, pos);
    if (pos == n) break;
    if (pos == before) return fail(std::string(malformed), pos);
    const std::size_t name_start = pos;
    while (pos < n && !is_space(content[pos]) && content[pos] != '=') ++pos;
    std::string_view name = content.substr(name_start, pos - name_start);
    pos = skip_space(content, pos);
    if (pos == n || content[pos] != '=') return fail(std::string(malformed), pos);
    pos = skip_space(content, pos + 1);
    if (pos == n || (content[pos] != '"' && content[pos] != '\'')) return fail(std::string(malformed), pos);
    const char quote = content[pos++];
    const std::size_t close = content.find(quote, pos);
    if (close == std::string_view::npos) return fail(std::string(malformed), pos - 1);
    std::string& value = count < kept.size() ? kept[count].value : scratch;
    value.clear();
    if (auto decoded = decode_xml_attribute_value(content.substr(pos, close - pos), false, value_limit, value);
        !decoded)
      return shifted(std::move(decoded.error()), pos);
    if (count < kept.size()) kept[count].name = name;
    ++count;
    pos = close + 1;
  }

  if (count == 0 || kept[0].name != "version") return fail("XML declaration must start with a version", 0);
  XmlDeclarationFields fields;
  fields.version = std::move(kept[0].value);
  std::size_t next = 1;
  if (next < count && kept[next].name == "encoding") fields.encoding = std::move(kept[next++].value);
  if (next < count && kept[next].name == "standalone") fields.standalone = std::move(kept[next++].value);
  fields.others = next < count;
  return fields;
}

std::expected<bool, XmlLexicalError> parse_xml_declaration(std::string_view content, std::uint64_t name_limit,
                                                           std::uint64_t text_limit) {
  auto fields = read_xml_declaration(content, name_limit, text_limit);
  if (!fields) return std::unexpected(std::move(fields.error()));
  const std::string& version = fields->version;
  if (version != "1.0" && version != "1.1")
    return fail(fmt::format("unexpected XML version {}", debug_quoted(version)), 0);
  if (fields->encoding) {
    const std::string lowered = text::ascii_lowercase(*fields->encoding);
    auto agrees = [&](std::string_view name) {
      std::size_t common = std::min(lowered.size(), name.size());
      return std::string_view(lowered).substr(0, common) == name.substr(0, common);
    };
    if (!agrees("utf-8") && !agrees("utf8"))
      return fail(fmt::format("unsupported XML encoding {}", debug_quoted(*fields->encoding)), 0);
  }
  if (fields->standalone && *fields->standalone != "yes" && *fields->standalone != "no")
    return fail(fmt::format("invalid XML standalone value {}", debug_quoted(*fields->standalone)), 0);
  if (fields->others) return fail("malformed XML declaration", 0);
  return version == "1.1";
}

bool xml_text_declares_version_1_1(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (!text.starts_with("<?xml") || text.size() < 6) return false;
  if (text[5] != ' ' && text[5] != '\t' && text[5] != '\n' && text[5] != '\r') return false;
  const std::size_t close = text.find("?>");
  if (close == std::string_view::npos) return false;
  auto fields = read_xml_declaration(text.substr(5, close - 5), 64, 64);
  return fields && fields->version == "1.1";
}

std::expected<std::string_view, XmlLexicalError> check_xml_processing_instruction(std::string_view content,
                                                                                  bool xml11,
                                                                                  std::uint64_t name_limit,
                                                                                  std::uint64_t text_limit) {
  std::size_t end = 0;
  while (end < content.size() && !is_space(content[end])) ++end;
  if (end == 0) return fail("processing instruction without a name", 0);
  std::string_view target = content.substr(0, end);
  std::size_t pos = 0;
  while (pos < target.size()) {
    if (pos > name_limit) return fail("XML name exceeds the configured limit", pos);
    const std::size_t at = pos;
    char32_t c = next_char(target, pos);
    if (at == 0 ? !is_xml_name_start_char(c) : !is_xml_name_char(c))
      return fail(fmt::format("invalid processing instruction name {}", debug_quoted(target)), at);
  }
  if (text::equals_ascii_case_insensitive(target, "xml"))
    return fail("XML declaration is only allowed at the start of the document", 0);
  if (auto checked = check_xml_markup_content(content.substr(end), xml11, text_limit); !checked)
    return shifted(std::move(checked.error()), end);
  return target;
}

std::expected<void, XmlLexicalError> check_xml_markup_content(std::string_view content, bool xml11,
                                                              std::uint64_t text_limit) {
  if (content.size() > saturating_add(text_limit, 1))
    return fail("XML markup exceeds the configured limit", saturating_add(text_limit, 1));
  const auto* p = reinterpret_cast<const unsigned char*>(content.data());
  std::size_t pos = 0;
  while (pos < content.size()) {
    const unsigned char b = p[pos];
    if (b >= 0x20 && b < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t at = pos;
    char32_t c = next_char(content, pos);
    if (!is_xml_markup_char(xml11, c)) return fail(invalid_char_message(c), at);
  }
  return {};
}

std::expected<bool, XmlLexicalError> decode_xml_char_data(std::string_view run, bool xml11, std::uint64_t limit,
                                                          XmlLineEnds line_ends, std::string& out) {
  // One scan finds "]]>" and the first byte that needs decoding; every "]]>"
  // starting before that byte has been seen by then.
  const auto* p = reinterpret_cast<const unsigned char*>(run.data());
  const std::size_t n = run.size();
  const char* const not_allowed = "']]>' is not allowed in XML character data";
  std::size_t special = 0;
  for (;;) {
    special = scan::find_text_special<true>(run.data(), special, n);
    if (special == n || p[special] != ']') break;
    if (special + 2 < n && p[special + 1] == ']' && p[special + 2] == '>') return fail(not_allowed, special);
    ++special;
  }
  if (special < n) {
    if (std::size_t at = run.find("]]>", special); at != std::string_view::npos) return fail(not_allowed, at);
  }

  if (!xml11 && special == n && out.size() <= limit && n <= limit - out.size()) return false;
  std::size_t pos = 0;
  while (pos < n) {
    if (!xml11) {
      // Under XML 1.0 the bytes up to the next one that needs decoding are
      // copied at once when every character among them starts within the
      // limit; otherwise they go one by one below, to fail at the right one.
      const std::size_t plain = scan::find_text_special<false>(run.data(), pos, n);
      if (plain > pos && out.size() <= limit && plain - pos - 1 <= limit - out.size()) {
        out.append(run.substr(pos, plain - pos));
        pos = plain;
      } else {
        while (pos < plain) {
          const std::size_t at = pos;
          char32_t c = next_char(run, pos);
          if (!is_xml_char(false, c)) return fail(invalid_char_message(c), at);
          if (out.size() > limit) return fail("XML text exceeds the configured limit", at);
          append_utf8(out, c);
        }
      }
      if (pos == n) break;
    }
    const std::size_t at = pos;
    bool referenced;
    auto next = next_decoded_char(run, pos, xml11, line_ends, referenced);
    if (!next) return std::unexpected(std::move(next.error()));
    const char32_t c = *next;
    if (!referenced && !is_xml_char(xml11, c)) return fail(invalid_char_message(c), at);
    if (out.size() > limit) return fail("XML text exceeds the configured limit", at);
    append_utf8(out, c);
  }
  return true;
}

std::expected<void, XmlLexicalError> validate_xml_char_data(std::string_view run, bool xml11, std::uint64_t limit,
                                                            std::string& out) {
  auto decoded = decode_xml_char_data(run, xml11, limit, XmlLineEnds::Keep, out);
  if (!decoded) return std::unexpected(std::move(decoded.error()));
  if (!*decoded) out.append(run);
  return {};
}

bool normalize_xml_line_ends(std::string_view raw, std::string& out) {
  std::size_t cr = raw.find('\r');
  if (cr == std::string_view::npos) return false;
  std::size_t from = 0;
  while (cr != std::string_view::npos) {
    out.append(raw.substr(from, cr - from));
    out.push_back('\n');
    from = cr + 1;
    if (from < raw.size() && raw[from] == '\n') ++from;
    cr = raw.find('\r', from);
  }
  out.append(raw.substr(from));
  return true;
}

std::expected<void, std::string> check_xml_namespace_declaration(std::string_view prefix, std::string_view uri) {
  if (prefix.empty()) {
    if (uri == "xml" || uri == "xmlns" || uri == kXmlnsNamespaceUri || uri == kXmlNamespaceUri)
      return std::unexpected(fmt::format("invalid default namespace {}", debug_quoted(uri)));
    return {};
  }
  if (prefix == "xml" && uri != kXmlNamespaceUri) return std::unexpected("the xml prefix cannot be redefined");
  if (prefix == "xmlns") return std::unexpected("the xmlns prefix cannot be redefined");
  if (uri.empty()) return std::unexpected(fmt::format("namespace prefix {} cannot be undefined", debug_quoted(prefix)));
  return {};
}

}  // namespace platform::xml
