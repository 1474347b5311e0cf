#include "platform/hash/hash.hpp"

#include <openssl/evp.h>

#include <cstdlib>

namespace platform::hash {

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
  Sha256Digest digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
    std::abort();  // only on allocation failure inside libcrypto
  return digest;
}

std::string sha256_hex(std::span<const std::uint8_t> bytes) { return encode_hex_lower(sha256(bytes)); }

std::string encode_hex_lower(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(bytes.size() * 2, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0xF];
  }
  return out;
}

}  // namespace platform::hash
