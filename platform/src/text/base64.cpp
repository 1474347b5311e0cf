// Standard base64: three bytes to four characters, "=" padding, and the
// strict decoder whose faults name the length, the letter or the tail.

#include "platform/text/base64.hpp"

#include <array>

#include "platform/text/utf16.hpp"

namespace platform::text {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> kValues = [] {
  std::array<std::int8_t, 256> values{};
  for (auto& v : values) v = -1;
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return values;
}();

}  // namespace

std::string encode_base64(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    const std::uint32_t v = std::uint32_t{bytes[i]} << 16;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.append("==");
  } else if (rest == 2) {
    const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back('=');
  }
  return out;
}

std::expected<std::vector<std::uint8_t>, Base64Error> decode_base64(std::string_view text) {
  std::size_t padding = 0;
  while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  if (text.size() % 4 != 0 || padding > 2)
    return std::unexpected(Base64Error{Base64Error::Kind::Length, text.size(), padding, 0});
  const std::size_t letters = text.size() - padding;
  std::vector<std::uint8_t> out;
  out.reserve(letters / 4 * 3 + 2);
  std::uint32_t acc = 0;
  std::size_t held = 0;
  for (std::size_t i = 0; i < letters; ++i) {
    const std::int8_t v = kValues[static_cast<unsigned char>(text[i])];
    if (v < 0) return std::unexpected(Base64Error{Base64Error::Kind::Letter, 0, 0, i});
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    if (++held == 4) {
      out.push_back(static_cast<std::uint8_t>(acc >> 16));
      out.push_back(static_cast<std::uint8_t>(acc >> 8));
      out.push_back(static_cast<std::uint8_t>(acc));
      acc = 0;
      held = 0;
    }
  }
  if (held == 1) return std::unexpected(Base64Error{Base64Error::Kind::Tail, 0, 0, 0});
  if (held == 2) {
    out.push_back(static_cast<std::uint8_t>(acc >> 4));
  } else if (held == 3) {
    out.push_back(static_cast<std::uint8_t>(acc >> 10));
    out.push_back(static_cast<std::uint8_t>(acc >> 2));
  }
  return out;
}

std::string Base64Error::describe() const {
  switch (kind) {
    case Kind::Length: return "invalid length " + std::to_string(length) + " (padding " + std::to_string(padding) + ")";
    case Kind::Letter: return "invalid character at position " + std::to_string(position);
    case Kind::Tail: return "one character left over";
    case Kind::Bits: return "non-zero trailing bits at position " + std::to_string(position);
  }
  return {};
}

std::expected<std::vector<std::uint8_t>, Base64Error> decode_base64_canonical(std::string_view text) {
  auto bytes = decode_base64(text);
  if (!bytes) return bytes;
  std::size_t padding = 0;
  while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  if (padding > 0) {
    // With "==" the last letter holds 4 unused bits, with "=" 2.
    const std::size_t last = text.size() - padding - 1;
    const auto value = static_cast<std::uint32_t>(kValues[static_cast<unsigned char>(text[last])]);
    if ((value & (padding == 2 ? 0x0Fu : 0x03u)) != 0) {
      return std::unexpected(Base64Error{Base64Error::Kind::Bits, 0, 0, last});
    }
  }
  return bytes;
}

std::uint64_t estimate_base64_decoded_size(std::string_view text) {
  const std::uint64_t n = is_ascii(text) ? text.size() : utf16_length(text);
  std::uint64_t size = n * 3 / 4;
  std::uint64_t padding = 0;
  if (text.ends_with("=="))
    padding = 2;
  else if (text.ends_with('='))
    padding = 1;
  return size > padding ? size - padding : 0;
}

}  // namespace platform::text
