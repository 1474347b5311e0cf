#pragma once
// Base64 with the standard alphabet (A-Z, a-z, 0-9, "+", "/") and "="
// padding, no line breaks. The decoder is strict: the text's length must be
// a multiple of four with at most two padding characters at its end, and
// every other character must come from the alphabet (no blanks, no line
// breaks). Failures carry the facts callers word their messages from.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

std::string encode_base64(std::span<const std::uint8_t> bytes);

struct Base64Error {
  enum class Kind : std::uint8_t {
    Length,  // length not a multiple of 4, or more than two "=" at the end
    Letter,  // a character outside the alphabet at `position`
    Tail,    // one character left after the groups of four
    Bits,    // the last letter carries bits beyond the data (canonical decoding only)
  };
  Kind kind = Kind::Length;
  std::size_t length = 0;    // Length: the text's byte length
  std::size_t padding = 0;   // Length: how many "=" ended the text
  std::size_t position = 0;  // Letter and Bits: zero-based byte position

  // "invalid length 5 (padding 0)", "invalid character at position 4",
  // "one character left over", "non-zero trailing bits at position 7".
  std::string describe() const;
};

std::expected<std::vector<std::uint8_t>, Base64Error> decode_base64(std::string_view text);
// decode_base64, and only the canonical encoding: the bits of the last letter
// that fill no byte must be zero.
std::expected<std::vector<std::uint8_t>, Base64Error> decode_base64_canonical(std::string_view text);

// The byte count a text decodes to, estimated without decoding: n * 3 / 4
// less the padding ("==" 2, "=" 1), never below 0; n is the text's byte
// length when it is ASCII and its length in UTF-16 code units otherwise.
std::uint64_t estimate_base64_decoded_size(std::string_view text);

}  // namespace platform::text
