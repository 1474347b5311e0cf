// Decoders of the WHATWG encodings, each a byte-at-a-time state machine as
// the standard writes it. Where the standard puts bytes back on the input,
// they are always the bytes just read, so the decoders rewind the read
// position instead of keeping a queue. Every step either emits, keeps state
// or consumes at least one byte net, so each decoder is linear in its input.

#include "platform/text/encoding.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"
#include "text/whatwg_tables.hpp"

namespace platform::text {
namespace {

// Collects the output and applies the decode mode to malformed sequences.
class Sink {
 public:
  Sink(DecodeMode mode, std::size_t input_size) : mode_(mode) { out_.reserve(input_size); }

  void put(char32_t c) { append_utf8(out_, c); }

  // A malformed sequence starting at `byte_offset`. Returns false when the
  // decoder must stop.
  [[nodiscard]] bool fault(std::size_t byte_offset) {
    if (mode_ == DecodeMode::Strict) {
      failed_at_ = byte_offset;
      return false;
    }
    out_ += "\xEF\xBF\xBD";
    return true;
  }

  std::expected<std::string, DecodeError> finish(Encoding encoding) && {
    if (failed_at_) return std::unexpected(DecodeError{encoding, *failed_at_});
    return std::move(out_);
  }

 private:
  DecodeMode mode_;
  std::string out_;
  std::optional<std::size_t> failed_at_;
};

using Bytes = std::span<const std::uint8_t>;

bool in_range(std::uint8_t b, std::uint8_t lo, std::uint8_t hi) { return b >= lo && b <= hi; }

// A multi-byte index stored from its first mapped pointer; 0 means no code point.
struct PointerIndex {
  std::uint32_t first;
  std::span<const std::uint16_t> values;

  char32_t at(std::uint32_t pointer) const {
    if (pointer < first || pointer - first >= values.size()) return 0;
    return values[pointer - first];
  }
};

constexpr PointerIndex kJis0208Index{whatwg::kJis0208First, whatwg::kJis0208};
constexpr PointerIndex kJis0212Index{whatwg::kJis0212First, whatwg::kJis0212};
constexpr PointerIndex kEucKrIndex{whatwg::kEucKrFirst, whatwg::kEucKr};
constexpr PointerIndex kGb18030Index{whatwg::kGb18030First, whatwg::kGb18030};

char32_t big5_code_point(std::uint32_t pointer) {
  if (pointer < whatwg::kBig5First) return 0;
  std::uint32_t i = pointer - whatwg::kBig5First;
  if (i >= whatwg::kBig5Size) return 0;
  char32_t c = whatwg::kBig5[i];
  if ((whatwg::kBig5Plane2[i / 32] >> (i % 32)) & 1u) c += 0x20000;
  return c;
}

char32_t gb18030_ranges_code_point(std::uint32_t pointer) {
  if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) return 0;
  if (pointer == 7457) return 0xE7C7;
  const auto* begin = std::begin(whatwg::kGb18030Ranges);
  const auto* end = std::end(whatwg::kGb18030Ranges);
  // The last range starting at or before the pointer; the first starts at 0.
  const auto* range = std::upper_bound(begin, end, pointer,
                                       [](std::uint32_t p, const whatwg::Gb18030Range& r) { return p < r.pointer; });
  --range;
  return range->code_point + (pointer - range->pointer);
}

const std::uint16_t* single_byte_index(Encoding encoding) {
  switch (encoding) {
    case Encoding::Ibm866: return whatwg::kIbm866;
    case Encoding::Iso8859_2: return whatwg::kIso8859_2;
    case Encoding::Iso8859_3: return whatwg::kIso8859_3;
    case Encoding::Iso8859_4: return whatwg::kIso8859_4;
    case Encoding::Iso8859_5: return whatwg::kIso8859_5;
    case Encoding::Iso8859_6: return whatwg::kIso8859_6;
    case Encoding::Iso8859_7: return whatwg::kIso8859_7;
    case Encoding::Iso8859_8:
    case Encoding::Iso8859_8I: return whatwg::kIso8859_8;
    case Encoding::Iso8859_10: return whatwg::kIso8859_10;
    case Encoding::Iso8859_13: return whatwg::kIso8859_13;
    case Encoding::Iso8859_14: return whatwg::kIso8859_14;
    case Encoding::Iso8859_15: return whatwg::kIso8859_15;
    case Encoding::Iso8859_16: return whatwg::kIso8859_16;
    case Encoding::Koi8R: return whatwg::kKoi8R;
    case Encoding::Koi8U: return whatwg::kKoi8U;
    case Encoding::Macintosh: return whatwg::kMacintosh;
    case Encoding::Windows874: return whatwg::kWindows874;
    case Encoding::Windows1250: return whatwg::kWindows1250;
    case Encoding::Windows1251: return whatwg::kWindows1251;
    case Encoding::Windows1252: return whatwg::kWindows1252;
    case Encoding::Windows1253: return whatwg::kWindows1253;
    case Encoding::Windows1254: return whatwg::kWindows1254;
    case Encoding::Windows1255: return whatwg::kWindows1255;
    case Encoding::Windows1256: return whatwg::kWindows1256;
    case Encoding::Windows1257: return whatwg::kWindows1257;
    case Encoding::Windows1258: return whatwg::kWindows1258;
    case Encoding::XMacCyrillic: return whatwg::kXMacCyrillic;
    default: return nullptr;
  }
}

void decode_single_byte(Bytes in, const std::uint16_t* index, Sink& sink) {
  for (std::size_t i = 0; i < in.size(); ++i) {
    std::uint8_t b = in[i];
    if (b < 0x80) {
      sink.put(b);
      continue;
    }
    char32_t c = index[b - 0x80];
    if (c != 0) {
      sink.put(c);
    } else if (!sink.fault(i)) {
      return;
    }
  }
}

void decode_x_user_defined(Bytes in, Sink& sink) {
  for (std::uint8_t b : in) sink.put(b < 0x80 ? char32_t{b} : char32_t{0xF780u + b - 0x80u});
}

void decode_utf16(Bytes in, bool big_endian, Sink& sink) {
  std::size_t i = 0;
  std::uint16_t lead_surrogate = 0;
  std::size_t lead_at = 0;
  while (i + 1 < in.size()) {
    std::size_t at = i;
    auto unit = static_cast<std::uint16_t>(big_endian ? (in[i] << 8) | in[i + 1] : (in[i + 1] << 8) | in[i]);
    i += 2;
    if (lead_surrogate != 0) {
      std::uint16_t lead = lead_surrogate;
      lead_surrogate = 0;
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        sink.put(0x10000 + ((char32_t{lead} - 0xD800) << 10) + (unit - 0xDC00));
        continue;
      }
      i = at;  // the unit starts afresh after the lone lead surrogate
      if (!sink.fault(lead_at)) return;
      continue;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      lead_surrogate = unit;
      lead_at = at;
      continue;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      if (!sink.fault(at)) return;
      continue;
    }
    sink.put(unit);
  }
  // A pending lead surrogate and an odd last byte make a single fault.
  if (lead_surrogate != 0) {
    (void)sink.fault(lead_at);
  } else if (i < in.size()) {
    (void)sink.fault(i);
  }
}

// Shared by GBK and gb18030, which decode alike.
void decode_gb18030(Bytes in, Sink& sink) {
  std::uint8_t first = 0, second = 0, third = 0;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < in.size()) {
    std::uint8_t b = in[i++];
    if (third != 0) {
      if (!in_range(b, 0x30, 0x39)) {
        i -= 3;  // second, third and this byte are read again
        first = second = third = 0;
        if (!sink.fault(start)) return;
        continue;
      }
      std::uint32_t pointer = (std::uint32_t{first} - 0x81) * (10 * 126 * 10) +
                              (std::uint32_t{second} - 0x30) * (10 * 126) + (std::uint32_t{third} - 0x81) * 10 +
                              (b - 0x30);
      first = second = third = 0;
      char32_t c = gb18030_ranges_code_point(pointer);
      if (c != 0) {
        sink.put(c);
      } else if (!sink.fault(start)) {
        return;
      }
      continue;
    }
    if (second != 0) {
      if (in_range(b, 0x81, 0xFE)) {
        third = b;
        continue;
      }
      i -= 2;  // second and this byte are read again
      first = second = 0;
      if (!sink.fault(start)) return;
      continue;
    }
    if (first != 0) {
      if (in_range(b, 0x30, 0x39)) {
        second = b;
        continue;
      }
      std::uint8_t lead = first;
      first = 0;
      char32_t c = 0;
      if (in_range(b, 0x40, 0x7E) || in_range(b, 0x80, 0xFE)) {
        std::uint8_t offset = b < 0x7F ? 0x40 : 0x41;
        c = kGb18030Index.at((std::uint32_t{lead} - 0x81) * 190 + (b - offset));
      }
      if (c != 0) {
        sink.put(c);
        continue;
      }
      if (b < 0x80) --i;
      if (!sink.fault(start)) return;
      continue;
    }
    if (b < 0x80) {
      sink.put(b);
    } else if (b == 0x80) {
      sink.put(0x20AC);
    } else if (b != 0xFF) {
      first = b;
      start = i - 1;
    } else if (!sink.fault(i - 1)) {
      return;
    }
  }
  if (first != 0) (void)sink.fault(start);
}

void decode_big5(Bytes in, Sink& sink) {
  std::uint8_t lead = 0;
  std::size_t i = 0;
  while (i < in.size()) {
    std::uint8_t b = in[i++];
    if (lead != 0) {
      std::uint8_t l = lead;
      lead = 0;
      char32_t c = 0;
      if (in_range(b, 0x40, 0x7E) || in_range(b, 0xA1, 0xFE)) {
        std::uint8_t offset = b < 0x7F ? 0x40 : 0x62;
        std::uint32_t pointer = (std::uint32_t{l} - 0x81) * 157 + (b - offset);
        // Four pointers decode to a letter and a combining mark.
        switch (pointer) {
          case 1133: sink.put(0x00CA), sink.put(0x0304); continue;
          case 1135: sink.put(0x00CA), sink.put(0x030C); continue;
          case 1164: sink.put(0x00EA), sink.put(0x0304); continue;
          case 1166: sink.put(0x00EA), sink.put(0x030C); continue;
          default: c = big5_code_point(pointer); break;
        }
      }
      if (c != 0) {
        sink.put(c);
        continue;
      }
      std::size_t start = i - 2;
      if (b < 0x80) --i;
      if (!sink.fault(start)) return;
      continue;
    }
    if (b < 0x80) {
      sink.put(b);
    } else if (in_range(b, 0x81, 0xFE)) {
      lead = b;
    } else if (!sink.fault(i - 1)) {
      return;
    }
  }
  if (lead != 0) (void)sink.fault(in.size() - 1);
}

void decode_euc_jp(Bytes in, Sink& sink) {
  std::uint8_t lead = 0;
  bool jis0212 = false;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < in.size()) {
    std::uint8_t b = in[i++];
    if (lead == 0x8E && in_range(b, 0xA1, 0xDF)) {
      lead = 0;
      sink.put(0xFF61 - 0xA1 + b);
      continue;
    }
    if (lead == 0x8F && in_range(b, 0xA1, 0xFE)) {
      jis0212 = true;
      lead = b;
      continue;
    }
    if (lead != 0) {
      std::uint8_t l = lead;
      lead = 0;
      char32_t c = 0;
      if (in_range(l, 0xA1, 0xFE) && in_range(b, 0xA1, 0xFE)) {
        std::uint32_t pointer = (std::uint32_t{l} - 0xA1) * 94 + (b - 0xA1);
        c = jis0212 ? kJis0212Index.at(pointer) : kJis0208Index.at(pointer);
      }
      jis0212 = false;
      if (c != 0) {
        sink.put(c);
        continue;
      }
      if (b < 0x80) --i;
      if (!sink.fault(start)) return;
      continue;
    }
    if (b < 0x80) {
      sink.put(b);
    } else if (b == 0x8E || b == 0x8F || in_range(b, 0xA1, 0xFE)) {
      lead = b;
      start = i - 1;
    } else if (!sink.fault(i - 1)) {
      return;
    }
  }
  if (lead != 0) (void)sink.fault(start);
}

void decode_iso_2022_jp(Bytes in, Sink& sink) {
  enum class State : std::uint8_t { Ascii, Roman, Katakana, LeadByte, TrailByte, EscapeStart, Escape };
  State state = State::Ascii;
  State output_state = State::Ascii;
  std::uint8_t lead = 0;
  std::size_t lead_at = 0;
  std::size_t escape_at = 0;
  // Set by an escape sequence; a second one straight after it is an error,
  // so that escapes cannot hide characters.
  bool output = false;
  std::size_t i = 0;
  for (;;) {
    const bool end = i == in.size();
    const std::uint8_t b = end ? 0 : in[i];
    const std::size_t at = i;
    if (!end) ++i;
    switch (state) {
      case State::Ascii:
      case State::Roman:
      case State::Katakana:
      case State::LeadByte: {
        if (end) return;
        if (b == 0x1B) {
          state = State::EscapeStart;
          escape_at = at;
          continue;
        }
        output = false;
        if (state == State::Ascii && b < 0x80 && b != 0x0E && b != 0x0F) {
          sink.put(b);
        } else if (state == State::Roman && b < 0x80 && b != 0x0E && b != 0x0F) {
          sink.put(b == 0x5C ? char32_t{0xA5} : b == 0x7E ? char32_t{0x203E} : char32_t{b});
        } else if (state == State::Katakana && in_range(b, 0x21, 0x5F)) {
          sink.put(0xFF61 - 0x21 + b);
        } else if (state == State::LeadByte && in_range(b, 0x21, 0x7E)) {
          lead = b;
          lead_at = at;
          state = State::TrailByte;
        } else if (!sink.fault(at)) {
          return;
        }
        continue;
      }
      case State::TrailByte: {
        if (end) {
          state = State::LeadByte;
          if (!sink.fault(lead_at)) return;
          continue;
        }
        if (b == 0x1B) {
          state = State::EscapeStart;
          escape_at = at;
          if (!sink.fault(lead_at)) return;
          continue;
        }
        state = State::LeadByte;
        if (in_range(b, 0x21, 0x7E)) {
          char32_t c = kJis0208Index.at((std::uint32_t{lead} - 0x21) * 94 + (b - 0x21));
          if (c != 0) {
            sink.put(c);
            continue;
          }
        }
        if (!sink.fault(lead_at)) return;
        continue;
      }
      case State::EscapeStart: {
        if (!end && (b == 0x24 || b == 0x28)) {
          lead = b;
          state = State::Escape;
          continue;
        }
        if (!end) --i;
        output = false;
        state = output_state;
        if (!sink.fault(escape_at)) return;
        continue;
      }
      case State::Escape: {
        std::uint8_t l = lead;
        lead = 0;
        std::optional<State> next;
        if (l == 0x28 && b == 0x42) next = State::Ascii;
        if (l == 0x28 && b == 0x4A) next = State::Roman;
        if (l == 0x28 && b == 0x49) next = State::Katakana;
        if (l == 0x24 && (b == 0x40 || b == 0x42)) next = State::LeadByte;
        if (!end && next) {
          state = output_state = *next;
          bool was_output = output;
          output = true;
          if (was_output && !sink.fault(escape_at)) return;
          continue;
        }
        i -= end ? 1 : 2;  // the byte after ESC and this one are read again
        output = false;
        state = output_state;
        if (!sink.fault(escape_at)) return;
        continue;
      }
    }
  }
}

void decode_shift_jis(Bytes in, Sink& sink) {
  std::uint8_t lead = 0;
  std::size_t i = 0;
  while (i < in.size()) {
    std::uint8_t b = in[i++];
    if (lead != 0) {
      std::uint8_t l = lead;
      lead = 0;
      char32_t c = 0;
      if (in_range(b, 0x40, 0x7E) || in_range(b, 0x80, 0xFC)) {
        std::uint8_t offset = b < 0x7F ? 0x40 : 0x41;
        std::uint8_t lead_offset = l < 0xA0 ? 0x81 : 0xC1;
        std::uint32_t pointer = (std::uint32_t{l} - lead_offset) * 188 + (b - offset);
        // The end-user-defined area maps onto the private use area.
        c = pointer >= 8836 && pointer <= 10715 ? char32_t{0xE000 - 8836 + pointer} : kJis0208Index.at(pointer);
      }
      if (c != 0) {
        sink.put(c);
        continue;
      }
      std::size_t start = i - 2;
      if (b < 0x80) --i;
      if (!sink.fault(start)) return;
      continue;
    }
    if (b <= 0x80) {
      sink.put(b);
    } else if (in_range(b, 0xA1, 0xDF)) {
      sink.put(0xFF61 - 0xA1 + b);
    } else if (in_range(b, 0x81, 0x9F) || in_range(b, 0xE0, 0xFC)) {
      lead = b;
    } else if (!sink.fault(i - 1)) {
      return;
    }
  }
  if (lead != 0) (void)sink.fault(in.size() - 1);
}

void decode_euc_kr(Bytes in, Sink& sink) {
  std::uint8_t lead = 0;
  std::size_t i = 0;
  while (i < in.size()) {
    std::uint8_t b = in[i++];
    if (lead != 0) {
      std::uint8_t l = lead;
      lead = 0;
      char32_t c = in_range(b, 0x41, 0xFE) ? kEucKrIndex.at((std::uint32_t{l} - 0x81) * 190 + (b - 0x41)) : 0;
      if (c != 0) {
        sink.put(c);
        continue;
      }
      std::size_t start = i - 2;
      if (b < 0x80) --i;
      if (!sink.fault(start)) return;
      continue;
    }
    if (b < 0x80) {
      sink.put(b);
    } else if (in_range(b, 0x81, 0xFE)) {
      lead = b;
    } else if (!sink.fault(i - 1)) {
      return;
    }
  }
  if (lead != 0) (void)sink.fault(in.size() - 1);
}

}  // namespace

std::string DecodeError::message() const {
  if (encoding == Encoding::Replacement) return "the replacement encoding decodes nothing";
  return fmt::format("malformed {} sequence at byte offset {}", encoding_name(encoding), byte_offset);
}

std::optional<Encoding> find_encoding_by_label(std::string_view label) {
  auto is_space = [](char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; };
  while (!label.empty() && is_space(label.front())) label.remove_prefix(1);
  while (!label.empty() && is_space(label.back())) label.remove_suffix(1);
  if (label.empty() || label.size() > whatwg::kLongestLabel) return std::nullopt;

  std::array<char, whatwg::kLongestLabel> folded;
  std::transform(label.begin(), label.end(), folded.begin(), ascii_lower);
  std::string_view key(folded.data(), label.size());

  const auto* begin = std::begin(whatwg::kLabels);
  const auto* end = std::end(whatwg::kLabels);
  const auto* entry = std::lower_bound(begin, end, key,
                                       [](const whatwg::LabelEntry& e, std::string_view k) { return e.label < k; });
  if (entry == end || entry->label != key) return std::nullopt;
  return entry->encoding;
}

std::string_view encoding_name(Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8: return "UTF-8";
    case Encoding::Ibm866: return "IBM866";
    case Encoding::Iso8859_2: return "ISO-8859-2";
    case Encoding::Iso8859_3: return "ISO-8859-3";
    case Encoding::Iso8859_4: return "ISO-8859-4";
    case Encoding::Iso8859_5: return "ISO-8859-5";
    case Encoding::Iso8859_6: return "ISO-8859-6";
    case Encoding::Iso8859_7: return "ISO-8859-7";
    case Encoding::Iso8859_8: return "ISO-8859-8";
    case Encoding::Iso8859_8I: return "ISO-8859-8-I";
    case Encoding::Iso8859_10: return "ISO-8859-10";
    case Encoding::Iso8859_13: return "ISO-8859-13";
    case Encoding::Iso8859_14: return "ISO-8859-14";
    case Encoding::Iso8859_15: return "ISO-8859-15";
    case Encoding::Iso8859_16: return "ISO-8859-16";
    case Encoding::Koi8R: return "KOI8-R";
    case Encoding::Koi8U: return "KOI8-U";
    case Encoding::Macintosh: return "macintosh";
    case Encoding::Windows874: return "windows-874";
    case Encoding::Windows1250: return "windows-1250";
    case Encoding::Windows1251: return "windows-1251";
    case Encoding::Windows1252: return "windows-1252";
    case Encoding::Windows1253: return "windows-1253";
    case Encoding::Windows1254: return "windows-1254";
    case Encoding::Windows1255: return "windows-1255";
    case Encoding::Windows1256: return "windows-1256";
    case Encoding::Windows1257: return "windows-1257";
    case Encoding::Windows1258: return "windows-1258";
    case Encoding::XMacCyrillic: return "x-mac-cyrillic";
    case Encoding::Gbk: return "GBK";
    case Encoding::Gb18030: return "gb18030";
    case Encoding::Big5: return "Big5";
    case Encoding::EucJp: return "EUC-JP";
    case Encoding::Iso2022Jp: return "ISO-2022-JP";
    case Encoding::ShiftJis: return "Shift_JIS";
    case Encoding::EucKr: return "EUC-KR";
    case Encoding::Replacement: return "replacement";
    case Encoding::Utf16Be: return "UTF-16BE";
    case Encoding::Utf16Le: return "UTF-16LE";
    case Encoding::XUserDefined: return "x-user-defined";
  }
  return "unknown";
}

std::expected<std::string, DecodeError> decode(Encoding encoding, std::span<const std::uint8_t> bytes,
                                               DecodeMode mode) {
  if (encoding == Encoding::Utf8) {
    if (mode == DecodeMode::Replacement) return decode_utf8_lossy(bytes);
    auto valid = validate_utf8(bytes);
    if (!valid) return std::unexpected(DecodeError{encoding, valid.error().valid_up_to});
    return std::string(*valid);
  }
  if (encoding == Encoding::Replacement) {
    if (mode == DecodeMode::Strict) return std::unexpected(DecodeError{encoding, 0});
    return bytes.empty() ? std::string() : std::string("\xEF\xBF\xBD");
  }

  Sink sink(mode, bytes.size());
  if (const std::uint16_t* index = single_byte_index(encoding)) {
    decode_single_byte(bytes, index, sink);
    return std::move(sink).finish(encoding);
  }
  switch (encoding) {
    case Encoding::Gbk:
    case Encoding::Gb18030: decode_gb18030(bytes, sink); break;
    case Encoding::Big5: decode_big5(bytes, sink); break;
    case Encoding::EucJp: decode_euc_jp(bytes, sink); break;
    case Encoding::Iso2022Jp: decode_iso_2022_jp(bytes, sink); break;
    case Encoding::ShiftJis: decode_shift_jis(bytes, sink); break;
    case Encoding::EucKr: decode_euc_kr(bytes, sink); break;
    case Encoding::Utf16Be: decode_utf16(bytes, true, sink); break;
    case Encoding::Utf16Le: decode_utf16(bytes, false, sink); break;
    case Encoding::XUserDefined: decode_x_user_defined(bytes, sink); break;
    default: break;  // UTF-8, replacement and the single-byte encodings are handled above
  }
  return std::move(sink).finish(encoding);
}

}  // namespace platform::text
