#pragma once
// Opening a command's input package from a path: the file is opened read-only
// (never created or truncated), read to its end but never past the
// compressed-package limit plus one byte, and handed to the package opener,
// which refuses oversized, encrypted, duplicated, malformed and over-limit
// packages. A file that cannot be opened or read is the I/O kind of
// `PackageError`, with the operating system's text.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-ooxml/package/docx_package.hpp"
#include "opc/package_error.hpp"

namespace penlark::cli {

// The bytes of the file at `path` (used as given), at most `max_bytes` + 1
// of them, so that the caller can tell an oversized file from a full one.
std::expected<std::vector<std::uint8_t>, opc::PackageError> read_package_file_bounded(const std::string& path,
                                                                                       std::uint64_t max_bytes);

// The package of the DOCX file at `path` under the package limits, owning a
// copy of the file's bytes; the file is closed before this returns.
std::expected<std::unique_ptr<ooxml::DocxPackage>, opc::PackageError> open_docx_package_file_copy(
    const std::string& path);

// Opens package bytes held in memory under `limits`, decrypting a
// password-encrypted package first: more than max_compressed_bytes bytes are
// UnpackLimitExceeded ("<archive>", "compressed package exceeds the limit of
// {} bytes"); a compound file without a password is PasswordRequired, a
// wrong password WrongPassword, a failed integrity check
// DecryptedIntegrityFailed, decrypted bytes over the same limit
// UnpackLimitExceeded ("decrypted package exceeds the limit of {} bytes"),
// any other decryption failure EncryptedPackageUnsupported.
std::expected<std::unique_ptr<ooxml::DocxPackage>, opc::PackageError> open_docx_package_with_password(
    std::span<const std::uint8_t> bytes, const opc::UnpackLimits& limits, const std::optional<std::string>& password);

// The decrypted bytes of a password-encrypted package, or WrongPassword,
// DecryptedIntegrityFailed or EncryptedPackageUnsupported (also for bytes
// that are no encrypted package). Writes nothing.
std::expected<std::vector<std::uint8_t>, opc::PackageError> decrypt_docx_package_bytes(
    std::span<const std::uint8_t> bytes, std::string_view password);

}  // namespace penlark::cli
