#pragma once
// Base64 payloads of the deck protocol: decoded strictly, with the
// protocol's fixed messages.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace q7::cli {

std::expected<std::vector<std::uint8_t>, std::string> decode_base64_payload(std::string_view text);

}  // namespace q7::cli
