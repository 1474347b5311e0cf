#include "opc/package_error.hpp"

#include <fmt/format.h>

#include "platform/text/utf8.hpp"

namespace opc {

using platform::text::debug_quoted;

std::string PackageError::message_text() const {
  switch (kind) {
    case PackageErrorKind::Io: return fmt::format("I/O error while opening DOCX package: {}", part_name);
    case PackageErrorKind::Zip: return fmt::format("ZIP error while reading DOCX package: {}", part_name);
    case PackageErrorKind::DuplicatePartName:
      return fmt::format("duplicate OOXML part discovered in package inventory: {}", part_name);
    case PackageErrorKind::UnsafePartName:
      return fmt::format("unsafe OOXML part name {}: {}", debug_quoted(part_name), message);
    case PackageErrorKind::UnsupportedCompression:
      return fmt::format("unsupported ZIP compression for OOXML part {}: {}", part_name, message);
    case PackageErrorKind::InvalidXmlPart: return fmt::format("invalid XML part {}: {}", part_name, message);
    case PackageErrorKind::EncryptedPackageUnsupported:
      return "encrypted or password-protected Office package is unsupported";
    case PackageErrorKind::PasswordRequired: return "password-protected Office package requires a password to open";
    case PackageErrorKind::WrongPassword: return "incorrect password for the encrypted Office package";
    case PackageErrorKind::DecryptedIntegrityFailed: return "decrypted Office package failed its integrity check";
    case PackageErrorKind::MalformedRelationshipPart:
      return fmt::format("malformed relationship part {}: {}", part_name, message);
    case PackageErrorKind::UnpackLimitExceeded:
      return fmt::format("unpack limit exceeded at part {}: {}", part_name, message);
  }
  return {};
}

std::string PackageError::debug() const {
  auto named = [&](std::string_view variant, std::string_view second_field) {
    return fmt::format("{} {{ part_name: {}, {}: {} }}", variant, debug_quoted(part_name), second_field,
                       debug_quoted(message));
  };
  switch (kind) {
    case PackageErrorKind::Io: return fmt::format("Io({})", debug_quoted(part_name));
    case PackageErrorKind::Zip: return fmt::format("Zip({})", debug_quoted(part_name));
    case PackageErrorKind::DuplicatePartName: return fmt::format("DuplicatePartName({})", debug_quoted(part_name));
    case PackageErrorKind::UnsafePartName: return named("UnsafePartName", "message");
    case PackageErrorKind::UnsupportedCompression: return named("UnsupportedCompression", "method");
    case PackageErrorKind::InvalidXmlPart: return named("InvalidXmlPart", "message");
    case PackageErrorKind::EncryptedPackageUnsupported: return "EncryptedPackageUnsupported";
    case PackageErrorKind::PasswordRequired: return "PasswordRequired";
    case PackageErrorKind::WrongPassword: return "WrongPassword";
    case PackageErrorKind::DecryptedIntegrityFailed: return "DecryptedIntegrityFailed";
    case PackageErrorKind::MalformedRelationshipPart: return named("MalformedRelationshipPart", "message");
    case PackageErrorKind::UnpackLimitExceeded: return named("UnpackLimitExceeded", "message");
  }
  return {};
}

UnpackLimits odt_export_source_unpack_limits() {
  UnpackLimits limits;
  limits.max_compressed_bytes = 268435456;
  limits.max_entries = 4096;
  limits.max_part_bytes = 67108864;
  limits.max_total_bytes = 536870912;
  limits.max_compression_ratio = 200;
  return limits;
}

UnpackLimits odt_package_unpack_limits() {
  return {
      .max_compressed_bytes = 268435456,
      .max_entries = 2000,
      .max_part_bytes = 67108864,
      .max_total_bytes = 536870912,
      .max_compression_ratio = 200,
      .compression_ratio_min_bytes = 65536,
      .max_xml_depth = 256,
      .max_xml_attributes = 1024,
      .max_xml_name_bytes = 262144,
      .max_xml_text_bytes = 8388608,
  };
}

}  // namespace opc
