// JSON reader: the pull primitives over text (blanks, keys, separators,
// nesting budget, numbers, strings) and the one value walk, with an explicit
// stack, that feeds any writer: the value-tree builder, a buffered-content
// builder, or nothing when a value is only checked.

#include <charconv>
#include <cstring>

#include "platform/text/ascii.hpp"
#include "platform/json/json.hpp"
#include "platform/text/utf8.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::json {

namespace {

constexpr std::string_view kEofValue = "EOF while parsing a value";
constexpr std::string_view kEofList = "EOF while parsing a list";
constexpr std::string_view kEofObject = "EOF while parsing an object";
constexpr std::string_view kEofString = "EOF while parsing a string";
constexpr std::string_view kExpectedColon = "expected `:`";
constexpr std::string_view kExpectedListEnd = "expected `,` or `]`";
constexpr std::string_view kExpectedObjectEnd = "expected `,` or `}`";
constexpr std::string_view kExpectedIdent = "expected ident";
constexpr std::string_view kExpectedValue = "expected value";
constexpr std::string_view kInvalidEscape = "invalid escape";
constexpr std::string_view kInvalidNumber = "invalid number";
constexpr std::string_view kOutOfRange = "number out of range";
constexpr std::string_view kInvalidCodePoint = "invalid unicode code point";
constexpr std::string_view kControlCharacter = "control character (\\u0000-\\u001F) found while parsing a string";
constexpr std::string_view kKeyMustBeString = "key must be a string";
constexpr std::string_view kLoneSurrogate = "lone leading surrogate in hex escape";
constexpr std::string_view kTrailingComma = "trailing comma";
constexpr std::string_view kTrailingCharacters = "trailing characters";
constexpr std::string_view kUnexpectedEndOfEscape = "unexpected end of hex escape";
constexpr std::string_view kRecursionLimit = "recursion limit exceeded";

inline bool is_blank(unsigned char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Index of the first byte in [from, n) that ends the plain part of a string:
// a quote, a backslash, a control byte or a non-ASCII byte.
inline std::size_t find_string_stop(const char* p, std::size_t from, std::size_t n) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i controls = _mm_set1_epi8(0x1F);
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i low = _mm_cmpeq_epi8(_mm_max_epu8(x, controls), controls);
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash)), low);
    // Bytes >= 0x80 set the sign bit, which movemask picks up directly.
    if (const int mask = _mm_movemask_epi8(hit) | _mm_movemask_epi8(x))
      return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  for (; i < n; ++i) {
    const auto c = static_cast<unsigned char>(p[i]);
    if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) return i;
  }
  return n;
}

// Length of the well-formed UTF-8 sequence at p[0..n), or 0 when it is not
// one (overlong forms, surrogates and values past U+10FFFF refused).
inline std::size_t utf8_sequence(const unsigned char* p, std::size_t n) {
  const unsigned char b0 = p[0];
  auto cont = [&](std::size_t k) { return k < n && (p[k] & 0xC0) == 0x80; };
  if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (b0 == 0xE0 && p[1] < 0xA0) return 0;
    if (b0 == 0xED && p[1] >= 0xA0) return 0;
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (b0 == 0xF0 && p[1] < 0x90) return 0;
    if (b0 == 0xF4 && p[1] >= 0x90) return 0;
    return 4;
  }
  return 0;
}

inline int hex_value(unsigned char c) { return text::hex_digit_value(static_cast<char>(c)); }

// Receives a value walk and keeps nothing.
struct NullSink {
  void begin_object() {}
  void end_object() {}
  void begin_array() {}
  void end_array() {}
  void key(std::string_view) {}
  void null() {}
  void boolean(bool) {}
  void unsigned_integer(std::uint64_t) {}
  void signed_integer(std::int64_t) {}
  void floating(double) {}
  void string(std::string_view) {}
};

}  // namespace

Error TextReader::error(std::string_view message) const {
  return Error(std::string(message), position_of(text_, index_));
}

Error TextReader::peek_error(std::string_view message) const {
  return Error(std::string(message), position_of(text_, std::min(text_.size(), index_ + 1)));
}

int TextReader::peek() {
  const std::size_t n = text_.size();
  while (index_ < n) {
    const auto c = static_cast<unsigned char>(text_[index_]);
    if (!is_blank(c)) return c;
    ++index_;
  }
  return -1;
}

std::expected<void, Error> TextReader::enter() {
  if (--remaining_depth_ == 0) {
    ++remaining_depth_;
    return std::unexpected(peek_error(kRecursionLimit));
  }
  return {};
}

std::expected<bool, Error> TextReader::next_key(bool& first, std::string& key) {
  int c = peek();
  if (c == '}') return false;
  if (c < 0) return std::unexpected(peek_error(kEofObject));
  if (first) {
    first = false;
  } else if (c == ',') {
    advance();
    c = peek();
  } else {
    return std::unexpected(peek_error(kExpectedObjectEnd));
  }
  if (c == '"') {
    auto r = parse_string(key);
    if (!r) return std::unexpected(std::move(r.error()));
    return true;
  }
  if (c == '}') return std::unexpected(peek_error(kTrailingComma));
  if (c < 0) return std::unexpected(peek_error(kEofValue));
  return std::unexpected(peek_error(kKeyMustBeString));
}

std::expected<void, Error> TextReader::colon() {
  const int c = peek();
  if (c == ':') {
    advance();
    return {};
  }
  if (c < 0) return std::unexpected(peek_error(kEofObject));
  return std::unexpected(peek_error(kExpectedColon));
}

std::expected<void, Error> TextReader::end_object() {
  const int c = peek();
  if (c == '}') {
    advance();
    return {};
  }
  if (c == ',') return std::unexpected(peek_error(kTrailingComma));
  if (c < 0) return std::unexpected(peek_error(kEofObject));
  return std::unexpected(peek_error(kTrailingCharacters));
}

std::expected<bool, Error> TextReader::next_element(bool& first) {
  const int c = peek();
  if (c < 0) return std::unexpected(peek_error(kEofList));
  if (c == ']') return false;
  if (first) {
    first = false;
    return true;
  }
  if (c != ',') return std::unexpected(peek_error(kExpectedListEnd));
  advance();
  const int next = peek();
  if (next == ']') return std::unexpected(peek_error(kTrailingComma));
  if (next < 0) return std::unexpected(peek_error(kEofValue));
  return true;
}

std::expected<void, Error> TextReader::end_array() {
  const int c = peek();
  if (c == ']') {
    advance();
    return {};
  }
  if (c == ',') {
    advance();
    if (peek() == ']') return std::unexpected(peek_error(kTrailingComma));
    return std::unexpected(peek_error(kTrailingCharacters));
  }
  if (c < 0) return std::unexpected(peek_error(kEofList));
  return std::unexpected(peek_error(kTrailingCharacters));
}

void TextReader::settle_after_object_error() {
  if (peek() == '}') advance();
}

void TextReader::settle_after_array_error() {
  const int c = peek();
  if (c == ']') {
    advance();
  } else if (c == ',') {
    advance();
    peek();
  }
}

std::expected<void, Error> TextReader::parse_ident(std::string_view rest) {
  for (char expected : rest) {
    if (index_ >= text_.size()) return std::unexpected(error(kEofValue));
    const char c = text_[index_++];
    if (c != expected) return std::unexpected(error(kExpectedIdent));
  }
  return {};
}

std::expected<Number, Error> TextReader::parse_number() {
  const char* p = text_.data();
  const std::size_t n = text_.size();
  const std::size_t literal_start = index_;
  bool negative = false;
  if (p[index_] == '-') {
    negative = true;
    ++index_;
  }
  if (index_ >= n) return std::unexpected(error(kEofValue));
  const char first = p[index_++];
  std::uint64_t significand = 0;
  bool overflow = false;
  if (first == '0') {
    if (index_ < n && is_digit(p[index_])) return std::unexpected(peek_error(kInvalidNumber));
  } else if (first >= '1' && first <= '9') {
    significand = static_cast<std::uint64_t>(first - '0');
    while (index_ < n && is_digit(p[index_])) {
      const auto digit = static_cast<std::uint64_t>(p[index_] - '0');
      if (!overflow && (significand > (UINT64_MAX - digit) / 10)) overflow = true;
      if (!overflow) significand = significand * 10 + digit;
      ++index_;
    }
  } else {
    return std::unexpected(error(kInvalidNumber));
  }
  bool is_float = overflow;
  if (index_ < n && p[index_] == '.') {
    is_float = true;
    ++index_;
    const std::size_t digits_start = index_;
    while (index_ < n && is_digit(p[index_])) ++index_;
    if (index_ == digits_start)
      return std::unexpected(peek_error(index_ < n ? kInvalidNumber : kEofValue));
  }
  if (index_ < n && (p[index_] == 'e' || p[index_] == 'E')) {
    is_float = true;
    ++index_;
    if (index_ < n && (p[index_] == '+' || p[index_] == '-')) ++index_;
    if (index_ >= n) return std::unexpected(error(kEofValue));
    if (!is_digit(p[index_++])) return std::unexpected(error(kInvalidNumber));
    while (index_ < n && is_digit(p[index_])) ++index_;
  }

  Number number;
  if (!is_float) {
    if (!negative || significand == 0) {
      number.kind = Kind::Unsigned;
      number.u = significand;
    } else if (significand <= (std::uint64_t{1} << 63)) {
      number.kind = Kind::Signed;
      number.i = static_cast<std::int64_t>(0 - significand);
    } else {
      number.kind = Kind::Float;
      number.f = -static_cast<double>(significand);
    }
    return number;
  }

  number.kind = Kind::Float;
  const char* begin = p + literal_start;
  const char* end = p + index_;
  const auto result = std::from_chars(begin, end, number.f);
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the float range the literal either overflows (refused) or
    // underflows to zero. Its decimal magnitude tells which.
    // magnitude = decimal exponent of the first significant digit.
    const char* q = begin + (negative ? 1 : 0);
    std::int64_t digit_index = 0, first_nonzero = -1, point = -1;
    for (; q < end && *q != 'e' && *q != 'E'; ++q) {
      if (*q == '.') {
        point = digit_index;
        continue;
      }
      if (first_nonzero < 0 && *q != '0') first_nonzero = digit_index;
      ++digit_index;
    }
    if (point < 0) point = digit_index;
    std::int64_t magnitude = point - first_nonzero - 1;
    if (q < end) {
      ++q;
      bool exp_negative = false;
      if (*q == '+' || *q == '-') exp_negative = *q++ == '-';
      std::int64_t exponent = 0;
      for (; q < end; ++q) exponent = std::min<std::int64_t>(exponent * 10 + (*q - '0'), 1'000'000'000'000);
      magnitude += exp_negative ? -exponent : exponent;
    }
    if (magnitude >= 0) return std::unexpected(error(kOutOfRange));
    number.f = negative ? -0.0 : 0.0;
  }
  return number;
}

std::expected<void, Error> TextReader::parse_string(std::string& out) {
  out.clear();
  ++index_;  // opening quote
  const char* p = text_.data();
  const std::size_t n = text_.size();
  bool bad_utf8 = false;
  std::size_t start = index_;
  while (true) {
    std::size_t i = find_string_stop(p, index_, n);
    if (i == n) {
      index_ = n;
      return std::unexpected(error(kEofString));
    }
    const auto c = static_cast<unsigned char>(p[i]);
    if (c >= 0x80) {
      const std::size_t len = utf8_sequence(reinterpret_cast<const unsigned char*>(p + i), n - i);
      if (len == 0) {
        bad_utf8 = true;
        index_ = i + 1;
      } else {
        index_ = i + len;
      }
      continue;
    }
    if (c == '"') {
      out.append(p + start, i - start);
      index_ = i + 1;
      if (bad_utf8) return std::unexpected(error(kInvalidCodePoint));
      return {};
    }
    if (c < 0x20) {
      index_ = i + 1;
      return std::unexpected(error(kControlCharacter));
    }
    // Backslash escape.
    out.append(p + start, i - start);
    index_ = i + 1;
    if (index_ >= n) return std::unexpected(error(kEofString));
    const char e = p[index_++];
    switch (e) {
      case '"': out.push_back('"'); break;
      case '\\': out.push_back('\\'); break;
      case '/': out.push_back('/'); break;
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'u': {
        auto hex4 = [&]() -> std::expected<std::uint32_t, Error> {
          if (n - index_ < 4) {
            index_ = n;
            return std::unexpected(error(kEofString));
          }
          std::uint32_t v = 0;
          bool ok = true;
          for (int k = 0; k < 4; ++k) {
            const int h = hex_value(static_cast<unsigned char>(p[index_ + static_cast<std::size_t>(k)]));
            if (h < 0) ok = false;
            v = (v << 4) | static_cast<std::uint32_t>(h < 0 ? 0 : h);
          }
          index_ += 4;
          if (!ok) return std::unexpected(error(kInvalidEscape));
          return v;
        };
        auto first_unit = hex4();
        if (!first_unit) return std::unexpected(std::move(first_unit.error()));
        const std::uint32_t u1 = *first_unit;
        if (u1 >= 0xDC00 && u1 <= 0xDFFF) return std::unexpected(error(kLoneSurrogate));
        if (u1 < 0xD800 || u1 > 0xDBFF) {
          text::append_utf8(out, static_cast<char32_t>(u1));
          break;
        }
        // A leading surrogate needs a \u escape of a trailing one next.
        if (index_ >= n) return std::unexpected(error(kEofString));
        if (p[index_] != '\\') {
          ++index_;
          return std::unexpected(error(kUnexpectedEndOfEscape));
        }
        ++index_;
        if (index_ >= n) return std::unexpected(error(kEofString));
        if (p[index_] != 'u') {
          ++index_;
          return std::unexpected(error(kUnexpectedEndOfEscape));
        }
        ++index_;
        auto second_unit = hex4();
        if (!second_unit) return std::unexpected(std::move(second_unit.error()));
        const std::uint32_t u2 = *second_unit;
        if (u2 < 0xDC00 || u2 > 0xDFFF) return std::unexpected(error(kLoneSurrogate));
        text::append_utf8(out, static_cast<char32_t>(0x10000 + ((u1 - 0xD800) << 10) + (u2 - 0xDC00)));
        break;
      }
      default:
        return std::unexpected(error(kInvalidEscape));
    }
    start = index_;
  }
}

template <class Sink>
std::expected<void, Error> TextReader::parse_events(Sink& sink) {
  // One byte per open container: '[' or '{'. The budget keeps it below 128.
  char open[128];
  std::size_t depth = 0;
  auto fail = [](Error e) { return std::unexpected(std::move(e)); };
  auto unwind = [&] {
    remaining_depth_ += static_cast<std::uint32_t>(depth);
  };

  while (true) {
    // A value starts here.
    int c = peek();
    bool complete = true;
    switch (c) {
      case -1: unwind(); return fail(peek_error(kEofValue));
      case 'n':
        advance();
        if (auto r = parse_ident("ull"); !r) return unwind(), fail(std::move(r.error()));
        sink.null();
        break;
      case 't':
        advance();
        if (auto r = parse_ident("rue"); !r) return unwind(), fail(std::move(r.error()));
        sink.boolean(true);
        break;
      case 'f':
        advance();
        if (auto r = parse_ident("alse"); !r) return unwind(), fail(std::move(r.error()));
        sink.boolean(false);
        break;
      case '"':
        if (auto r = parse_string(scratch_); !r) return unwind(), fail(std::move(r.error()));
        sink.string(scratch_);
        break;
      case '[':
      case '{': {
        if (auto r = enter(); !r) return unwind(), fail(std::move(r.error()));
        advance();
        open[depth++] = static_cast<char>(c);
        if (c == '[') {
          sink.begin_array();
          const int next = peek();
          if (next < 0) return unwind(), fail(peek_error(kEofList));
          if (next == ']') {
            advance();
            leave();
            --depth;
            sink.end_array();
          } else {
            complete = false;  // the first element follows
          }
        } else {
          sink.begin_object();
          const int next = peek();
          if (next < 0) return unwind(), fail(peek_error(kEofObject));
          if (next == '}') {
            advance();
            leave();
            --depth;
            sink.end_object();
          } else if (next != '"') {
            return unwind(), fail(peek_error(kKeyMustBeString));
          } else {
            if (auto r = parse_string(scratch_); !r) return unwind(), fail(std::move(r.error()));
            sink.key(scratch_);
            if (auto r = colon(); !r) return unwind(), fail(std::move(r.error()));
            complete = false;
          }
        }
        break;
      }
      default:
        if (c == '-' || is_digit(c)) {
          auto number = parse_number();
          if (!number) return unwind(), fail(std::move(number.error()));
          if (number->kind == Kind::Unsigned)
            sink.unsigned_integer(number->u);
          else if (number->kind == Kind::Signed)
            sink.signed_integer(number->i);
          else
            sink.floating(number->f);
          break;
        }
        return unwind(), fail(peek_error(kExpectedValue));
    }
    if (!complete) continue;

    // A value is complete: close containers or move to the next member.
    while (true) {
      if (depth == 0) return {};
      c = peek();
      if (open[depth - 1] == '[') {
        if (c == ']') {
          advance();
          leave();
          --depth;
          sink.end_array();
          continue;
        }
        if (c < 0) return unwind(), fail(peek_error(kEofList));
        if (c != ',') return unwind(), fail(peek_error(kExpectedListEnd));
        advance();
        const int next = peek();
        if (next == ']') return unwind(), fail(peek_error(kTrailingComma));
        if (next < 0) return unwind(), fail(peek_error(kEofValue));
        break;
      }
      if (c == '}') {
        advance();
        leave();
        --depth;
        sink.end_object();
        continue;
      }
      if (c < 0) return unwind(), fail(peek_error(kEofObject));
      if (c != ',') return unwind(), fail(peek_error(kExpectedObjectEnd));
      advance();
      const int next = peek();
      if (next == '}') return unwind(), fail(peek_error(kTrailingComma));
      if (next < 0) return unwind(), fail(peek_error(kEofValue));
      if (next != '"') return unwind(), fail(peek_error(kKeyMustBeString));
      if (auto r = parse_string(scratch_); !r) return unwind(), fail(std::move(r.error()));
      sink.key(scratch_);
      if (auto r = colon(); !r) return unwind(), fail(std::move(r.error()));
      break;
    }
  }
}

std::expected<void, Error> TextReader::parse_into(Writer& writer) { return parse_events(writer); }

std::expected<Value, Error> TextReader::parse_value() {
  ValueBuilder builder;
  if (auto r = parse_events(builder); !r) return std::unexpected(std::move(r.error()));
  return builder.take();
}

std::expected<void, Error> TextReader::skip_value() {
  if (skip_mode_ == SkipMode::Scan) return scan_value();
  NullSink sink;
  return parse_events(sink);
}

// A string for skipping: escapes must be well formed (\u with four hex
// digits) but are not decoded, so surrogate pairing and UTF-8 are not checked.
std::expected<void, Error> TextReader::scan_string() {
  ++index_;  // opening quote
  const char* p = text_.data();
  const std::size_t n = text_.size();
  while (true) {
    const std::size_t i = find_string_stop(p, index_, n);
    if (i == n) {
      index_ = n;
      return std::unexpected(error(kEofString));
    }
    const auto c = static_cast<unsigned char>(p[i]);
    index_ = i + 1;
    if (c >= 0x80) continue;
    if (c == '"') return {};
    if (c < 0x20) return std::unexpected(error(kControlCharacter));
    if (index_ >= n) return std::unexpected(error(kEofString));
    const char e = p[index_++];
    if (e == 'u') {
      if (n - index_ < 4) {
        index_ = n;
        return std::unexpected(error(kEofString));
      }
      for (int k = 0; k < 4; ++k)
        if (hex_value(static_cast<unsigned char>(p[index_ + static_cast<std::size_t>(k)])) < 0) {
          index_ += 4;
          return std::unexpected(error(kInvalidEscape));
        }
      index_ += 4;
    } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
      return std::unexpected(error(kInvalidEscape));
    }
  }
}

// Skips one value with a growable stack instead of the nesting budget.
std::expected<void, Error> TextReader::scan_value() {
  std::vector<char> open;
  auto fail = [](Error e) { return std::unexpected(std::move(e)); };
  auto key_and_colon = [&]() -> std::expected<void, Error> {
    if (auto r = scan_string(); !r) return r;
    return colon();
  };
  while (true) {
    const int c = peek();
    bool complete = true;
    switch (c) {
      case -1: return fail(peek_error(kEofValue));
      case 'n': advance(); if (auto r = parse_ident("ull"); !r) return r; break;
      case 't': advance(); if (auto r = parse_ident("rue"); !r) return r; break;
      case 'f': advance(); if (auto r = parse_ident("alse"); !r) return r; break;
      case '"': if (auto r = scan_string(); !r) return r; break;
      case '[': {
        advance();
        const int next = peek();
        if (next < 0) return fail(peek_error(kEofList));
        if (next == ']') {
          advance();
        } else {
          open.push_back('[');
          complete = false;
        }
        break;
      }
      case '{': {
        advance();
        const int next = peek();
        if (next < 0) return fail(peek_error(kEofObject));
        if (next == '}') {
          advance();
        } else if (next != '"') {
          return fail(peek_error(kKeyMustBeString));
        } else {
          if (auto r = key_and_colon(); !r) return r;
          open.push_back('{');
          complete = false;
        }
        break;
      }
      default:
        if (c == '-' || is_digit(c)) {
          if (auto number = parse_number(); !number) return fail(std::move(number.error()));
          break;
        }
        return fail(peek_error(kExpectedValue));
    }
    if (!complete) continue;
    while (true) {
      if (open.empty()) return {};
      const int next = peek();
      const bool list = open.back() == '[';
      if (next == (list ? ']' : '}')) {
        advance();
        open.pop_back();
        continue;
      }
      if (next < 0) return fail(peek_error(list ? kEofList : kEofObject));
      if (next != ',') return fail(peek_error(list ? kExpectedListEnd : kExpectedObjectEnd));
      advance();
      const int after = peek();
      if (after == (list ? ']' : '}')) return fail(peek_error(kTrailingComma));
      if (after < 0) return fail(peek_error(kEofValue));
      if (!list) {
        if (after != '"') return fail(peek_error(kKeyMustBeString));
        if (auto r = key_and_colon(); !r) return r;
      }
      break;
    }
  }
}

std::expected<void, Error> TextReader::finish() {
  if (peek() >= 0) return std::unexpected(peek_error(kTrailingCharacters));
  return {};
}

std::expected<Value, Error> parse(std::string_view text) {
  TextReader reader(text);
  auto value = reader.parse_value();
  if (!value) return value;
  if (auto r = reader.finish(); !r) return std::unexpected(std::move(r.error()));
  return value;
}

}  // namespace platform::json
