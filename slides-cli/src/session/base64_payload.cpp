// The messages of the strict base64 decoder.

#include "slides-cli/session/base64_payload.hpp"

#include <fmt/format.h>

#include "platform/text/base64.hpp"

namespace q7::cli {

std::expected<std::vector<std::uint8_t>, std::string> decode_base64_payload(std::string_view text) {
  auto bytes = platform::text::decode_base64(text);
  if (bytes) return std::move(*bytes);
  const auto& error = bytes.error();
  using Kind = platform::text::Base64Error::Kind;
  switch (error.kind) {
    case Kind::Length:
      return std::unexpected(fmt::format("строка base64 длиной {} с добивкой {}: длина обязана делиться на 4",
                                         error.length, error.padding));
    case Kind::Letter: return std::unexpected(fmt::format("буква {} не из алфавита base64", error.position));
    case Kind::Tail:
    case Kind::Bits: break;  // only the canonical decoder reports stray bits
  }
  return std::unexpected(std::string("хвост из одной буквы байта не даёт"));
}

}  // namespace q7::cli
