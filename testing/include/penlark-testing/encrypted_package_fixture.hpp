#pragma once
// Agile-encrypted packages built in tests, the way an Office writer makes
// them, with fixed salts and keys so that the bytes are reproducible. The
// descriptor stays text until the container is built, so a test can bend any
// attribute first. Tests that use this link OpenSSL's libcrypto.

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-testing/compound_file_fixture.hpp"
#include "platform/hash/hash.hpp"
#include "platform/text/base64.hpp"

namespace penlark::fixtures {

struct AgileOptions {
  std::string hash_name = "SHA512";
  platform::hash::HashAlgorithm hash = platform::hash::HashAlgorithm::Sha512;
  std::uint32_t spin_count = 1000;
  std::uint32_t key_bits = 256;
  bool integrity = true;
};

struct AgileFixture {
  std::string descriptor;  // the XML of EncryptionInfo
  std::vector<std::uint8_t> encrypted_package;
  std::uint16_t version_major = 4, version_minor = 4;

  std::vector<std::uint8_t> encryption_info() const {
    std::vector<std::uint8_t> info(8 + descriptor.size());
    info[0] = static_cast<std::uint8_t>(version_major);
    info[2] = static_cast<std::uint8_t>(version_minor);
    info[4] = 0x40;
    std::copy(descriptor.begin(), descriptor.end(), info.begin() + 8);
    return info;
  }
  std::vector<std::uint8_t> container() const {
    const std::vector<CfbStream> streams{{"EncryptionInfo", encryption_info()}, {"EncryptedPackage", encrypted_package}};
    return build_compound_file(streams).bytes;
  }
  // Replaces the first occurrence of `from` in the descriptor.
  void replace(std::string_view from, std::string_view to) {
    const auto at = descriptor.find(from);
    if (at == std::string::npos) std::abort();
    descriptor.replace(at, from.size(), to);
  }
};

namespace agile_detail {

using Bytes = std::vector<std::uint8_t>;

inline Bytes concat(std::initializer_list<std::span<const std::uint8_t>> parts) {
  Bytes out;
  for (auto part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

inline Bytes fit(Bytes value, std::size_t length) {
  value.resize(length, 0x36);
  return value;
}

inline Bytes aes_cbc_encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv, Bytes plain) {
  plain.resize((plain.size() + 15) / 16 * 16, 0);
  const EVP_CIPHER* cipher = key.size() == 16 ? EVP_aes_128_cbc() : key.size() == 24 ? EVP_aes_192_cbc() : EVP_aes_256_cbc();
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(context, cipher, nullptr, key.data(), iv.data());
  EVP_CIPHER_CTX_set_padding(context, 0);
  Bytes out(plain.size());
  int written = 0;
  if (!plain.empty()) EVP_EncryptUpdate(context, out.data(), &written, plain.data(), static_cast<int>(plain.size()));
  EVP_CIPHER_CTX_free(context);
  return out;
}

inline Bytes pattern(std::size_t size, std::uint8_t seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed * 31 + i * 17);
  return bytes;
}

inline std::string b64(std::span<const std::uint8_t> bytes) { return platform::text::encode_base64(bytes); }

}  // namespace agile_detail

inline AgileFixture agile_encrypt(std::span<const std::uint8_t> plain, std::string_view password,
                                  const AgileOptions& options = {}) {
  using namespace agile_detail;
  using platform::hash::hash_with_algorithm;
  const auto alg = options.hash;
  const std::size_t key_bytes = options.key_bits / 8;
  const Bytes key_salt = pattern(16, 1), data_salt = pattern(16, 2), package_key = pattern(key_bytes, 3);
  const Bytes verifier = pattern(16, 4), hmac_key = pattern(platform::hash::digest_length(alg), 5);
  const Bytes block_input{0xFE, 0xA7, 0xD2, 0x76, 0x3B, 0x4B, 0x9E, 0x79};
  const Bytes block_value{0xD7, 0xAA, 0x0F, 0x6D, 0x30, 0x61, 0x34, 0x4E};
  const Bytes block_key{0x14, 0x6E, 0x0B, 0xE7, 0xAB, 0xAC, 0xD0, 0xD6};
  const Bytes block_hmac_key{0x5F, 0xB2, 0xAD, 0x01, 0x0C, 0xB9, 0xE1, 0xF6};
  const Bytes block_hmac_value{0xA0, 0x67, 0x7F, 0x02, 0xB2, 0x2C, 0x84, 0x33};

  Bytes utf16;
  for (const char c : password) {  // ASCII passwords only
    utf16.push_back(static_cast<std::uint8_t>(c));
    utf16.push_back(0);
  }
  Bytes h = hash_with_algorithm(alg, concat({key_salt, utf16}));
  for (std::uint32_t i = 0; i < options.spin_count; ++i) {
    const std::uint8_t round[4] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8),
                                   static_cast<std::uint8_t>(i >> 16), static_cast<std::uint8_t>(i >> 24)};
    h = hash_with_algorithm(alg, concat({round, h}));
  }
  auto derived = [&](const Bytes& block) { return fit(hash_with_algorithm(alg, concat({h, block})), key_bytes); };
  const Bytes key_iv = fit(key_salt, 16);

  AgileFixture fixture;
  const std::uint64_t size = plain.size();
  for (int i = 0; i < 8; ++i) fixture.encrypted_package.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
  for (std::size_t offset = 0, segment = 0; offset < plain.size(); offset += 4096, ++segment) {
    const std::uint8_t index[4] = {static_cast<std::uint8_t>(segment), static_cast<std::uint8_t>(segment >> 8),
                                   static_cast<std::uint8_t>(segment >> 16), static_cast<std::uint8_t>(segment >> 24)};
    const Bytes iv = fit(hash_with_algorithm(alg, concat({data_salt, index})), 16);
    const Bytes piece(plain.begin() + offset, plain.begin() + std::min(plain.size(), offset + 4096));
    const Bytes encrypted = aes_cbc_encrypt(package_key, iv, piece);
    fixture.encrypted_package.insert(fixture.encrypted_package.end(), encrypted.begin(), encrypted.end());
  }

  std::string integrity;
  if (options.integrity) {
    const Bytes hmac_value = platform::hash::hmac_with_algorithm(alg, hmac_key, fixture.encrypted_package);
    const Bytes iv1 = fit(hash_with_algorithm(alg, concat({data_salt, block_hmac_key})), 16);
    const Bytes iv2 = fit(hash_with_algorithm(alg, concat({data_salt, block_hmac_value})), 16);
    integrity = "<dataIntegrity encryptedHmacKey=\"" + b64(aes_cbc_encrypt(package_key, iv1, hmac_key)) +
                "\" encryptedHmacValue=\"" + b64(aes_cbc_encrypt(package_key, iv2, hmac_value)) + "\"/>";
  }
  const std::string common = "blockSize=\"16\" keyBits=\"" + std::to_string(options.key_bits) +
                             "\" hashSize=\"" + std::to_string(platform::hash::digest_length(alg)) +
                             "\" cipherAlgorithm=\"AES\" cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"" +
                             options.hash_name + "\"";
  fixture.descriptor =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<encryption xmlns=\"http://schemas.microsoft.com/office/2006/encryption\" "
      "xmlns:p=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
      "<keyData saltSize=\"16\" " + common + " saltValue=\"" + b64(data_salt) + "\"/>" + integrity +
      "<keyEncryptors><keyEncryptor uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
      "<p:encryptedKey spinCount=\"" + std::to_string(options.spin_count) + "\" saltSize=\"16\" " + common +
      " saltValue=\"" + b64(key_salt) + "\" encryptedVerifierHashInput=\"" +
      b64(aes_cbc_encrypt(derived(block_input), key_iv, verifier)) + "\" encryptedVerifierHashValue=\"" +
      b64(aes_cbc_encrypt(derived(block_value), key_iv, hash_with_algorithm(alg, verifier))) +
      "\" encryptedKeyValue=\"" + b64(aes_cbc_encrypt(derived(block_key), key_iv, package_key)) +
      "\"/></keyEncryptor></keyEncryptors></encryption>";
  return fixture;
}

}  // namespace penlark::fixtures
