#pragma once
// The encodings of the WHATWG Encoding Standard: the label table and a decoder
// for each encoding, producing UTF-8. Decoding never sniffs a byte-order mark
// (the caller decides which encoding applies) and follows the standard's
// decoder algorithms. Strict mode stops at the first malformed sequence;
// replacement mode turns each one into U+FFFD, as the standard's decoders do.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::text {

enum class Encoding : std::uint8_t {
  Utf8,
  Ibm866,
  Iso8859_2,
  Iso8859_3,
  Iso8859_4,
  Iso8859_5,
  Iso8859_6,
  Iso8859_7,
  Iso8859_8,
  Iso8859_8I,
  Iso8859_10,
  Iso8859_13,
  Iso8859_14,
  Iso8859_15,
  Iso8859_16,
  Koi8R,
  Koi8U,
  Macintosh,
  Windows874,
  Windows1250,
  Windows1251,
  Windows1252,
  Windows1253,
  Windows1254,
  Windows1255,
  Windows1256,
  Windows1257,
  Windows1258,
  XMacCyrillic,
  Gbk,
  Gb18030,
  Big5,
  EucJp,
  Iso2022Jp,
  ShiftJis,
  EucKr,
  Replacement,  // the decoder that refuses content, for labels of unsafe encodings
  Utf16Be,
  Utf16Le,
  XUserDefined,
};

enum class DecodeMode : std::uint8_t {
  Strict,       // the first malformed sequence fails the decoding
  Replacement,  // each malformed sequence becomes U+FFFD
};

struct DecodeError {
  Encoding encoding = Encoding::Utf8;
  // First byte of the first malformed sequence (also when the input ends
  // inside it); 0 for `replacement`.
  std::size_t byte_offset = 0;

  // "malformed Shift_JIS sequence at byte offset 7", or, for `replacement`,
  // "the replacement encoding decodes nothing".
  std::string message() const;
};

// The encoding a label names, after trimming ASCII whitespace and folding
// ASCII case; nothing for an unknown label.
std::optional<Encoding> find_encoding_by_label(std::string_view label);

// The encoding's canonical name ("UTF-8", "windows-1252", "Shift_JIS").
std::string_view encoding_name(Encoding encoding);

// Decodes `bytes` to UTF-8. A leading byte-order mark is decoded like any
// other character. Only strict mode fails; `replacement` always fails in it.
std::expected<std::string, DecodeError> decode(Encoding encoding, std::span<const std::uint8_t> bytes,
                                               DecodeMode mode);

}  // namespace platform::text
