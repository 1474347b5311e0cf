#pragma once
// Password-encrypted Office packages: a compound file whose EncryptionInfo
// stream holds an agile (version 4.4) XML descriptor and whose
// EncryptedPackage stream holds the ZIP package in AES-CBC segments of 4096
// bytes. Decryption derives the keys from the caller's password, checks the
// password verifier and, when the descriptor carries one, the HMAC over the
// encrypted stream, and returns the plain package bytes.
//
// No password or key is kept, logged or put into an error. Everything read
// from the file is bounded before use: the spin count by the format's own
// maximum of 10,000,000, key and block sizes by the cipher's, and every
// stream by the compound-file reader.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "opc/package_error.hpp"
#include "platform/hash/hash.hpp"

namespace opc {

using platform::hash::HashAlgorithm;

inline constexpr std::uint32_t kMaxAgileSpinCount = 10'000'000;
inline constexpr std::size_t kAgileSegmentBytes = 4096;

struct AgileDecryptError {
  enum class Kind : std::uint8_t { NotCompoundFile, Unsupported, Malformed, WrongPassword, IntegrityFailed };
  Kind kind = Kind::Malformed;
  std::string message;  // Unsupported and Malformed only

  static AgileDecryptError unsupported(std::string text) { return {Kind::Unsupported, std::move(text)}; }
  static AgileDecryptError malformed(std::string text) { return {Kind::Malformed, std::move(text)}; }
  static AgileDecryptError of(Kind kind) { return {kind, {}}; }

  // "not a compound file", "unsupported encryption: {}", "malformed
  // encrypted package: {}", "wrong password", "integrity check failed".
  std::string describe() const;
  bool operator==(const AgileDecryptError&) const = default;
};

// The plain package, or the first failure.
std::expected<std::vector<std::uint8_t>, AgileDecryptError> decrypt_agile_encrypted_package(
    std::span<const std::uint8_t> bytes, std::string_view password);

// The package error a package opener reports for a decryption failure:
// WrongPassword, DecryptedIntegrityFailed, or EncryptedPackageUnsupported.
PackageError package_error_of(const AgileDecryptError& error);

// Decrypts an encrypted package with the caller's password for a package
// opener: the failures as package errors, and decrypted bytes beyond
// `max_decrypted_bytes` refused as UnpackLimitExceeded ("<archive>",
// "decrypted package exceeds the limit of {} bytes").
std::expected<std::vector<std::uint8_t>, PackageError> decrypt_package_for_opening(
    std::span<const std::uint8_t> bytes, std::string_view password, std::uint64_t max_decrypted_bytes);

// AES-CBC without padding removal. Checks, in order: a ciphertext length
// that is not a multiple of 16 (Malformed "ciphertext not block-aligned"), a
// key that is not 16, 24 or 32 bytes (Unsupported "AES key of {} bytes"), an
// IV that is not 16 bytes (Malformed "bad key/iv length").
std::expected<std::vector<std::uint8_t>, AgileDecryptError> aes_cbc_decrypt_blocks(
    std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv, std::span<const std::uint8_t> ciphertext);

// alg(H || block key), cut or padded with 0x36 to `key_length` bytes.
std::vector<std::uint8_t> derive_agile_key(HashAlgorithm algorithm, std::span<const std::uint8_t> hash,
                                           std::span<const std::uint8_t> block_key, std::size_t key_length);
// alg(salt || block key) with a block key, else the salt itself; cut or
// padded with 0x36 to `block_size` bytes.
std::vector<std::uint8_t> derive_agile_iv(HashAlgorithm algorithm, std::span<const std::uint8_t> salt,
                                          std::optional<std::span<const std::uint8_t>> block_key,
                                          std::size_t block_size);

}  // namespace opc
