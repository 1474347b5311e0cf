#pragma once
// The one error of package reading, the limits every reader is bounded by, and
// the in-memory part that readers hand back.

#include <cstdint>
#include <string>
#include <vector>

namespace opc {

enum class PackageErrorKind : std::uint8_t {
  Io,
  Zip,
  DuplicatePartName,
  UnsafePartName,
  UnsupportedCompression,
  InvalidXmlPart,
  EncryptedPackageUnsupported,
  PasswordRequired,
  WrongPassword,
  DecryptedIntegrityFailed,
  MalformedRelationshipPart,
  UnpackLimitExceeded,
};

struct PackageError {
  PackageErrorKind kind = PackageErrorKind::Io;
  // Io and Zip: the wrapped error's text. DuplicatePartName: the normalised
  // name. The other variants with data: the part name.
  std::string part_name;
  // UnsupportedCompression: the method text ("Unsupported(14)"); otherwise
  // the detail message.
  std::string message;

  static PackageError io(std::string text) { return {PackageErrorKind::Io, std::move(text), {}}; }
  static PackageError zip(std::string text) { return {PackageErrorKind::Zip, std::move(text), {}}; }
  static PackageError duplicate_part_name(std::string name) {
    return {PackageErrorKind::DuplicatePartName, std::move(name), {}};
  }
  static PackageError unsafe_part_name(std::string name, std::string message) {
    return {PackageErrorKind::UnsafePartName, std::move(name), std::move(message)};
  }
  static PackageError unsupported_compression(std::string name, std::string method) {
    return {PackageErrorKind::UnsupportedCompression, std::move(name), std::move(method)};
  }
  static PackageError invalid_xml_part(std::string name, std::string message) {
    return {PackageErrorKind::InvalidXmlPart, std::move(name), std::move(message)};
  }
  static PackageError malformed_relationship_part(std::string name, std::string message) {
    return {PackageErrorKind::MalformedRelationshipPart, std::move(name), std::move(message)};
  }
  static PackageError unpack_limit_exceeded(std::string name, std::string message) {
    return {PackageErrorKind::UnpackLimitExceeded, std::move(name), std::move(message)};
  }
  static PackageError of(PackageErrorKind kind) { return {kind, {}, {}}; }

  // The displayed message.
  std::string message_text() const;
  // The debug form: the variant name followed by its data.
  std::string debug() const;

  bool operator==(const PackageError&) const = default;
};

// Part name of failures that concern the archive as a whole.
inline constexpr const char* kArchivePartName = "<archive>";

// Size limits of package reading. Every limit is inclusive.
struct UnpackLimits {
  std::uint64_t max_compressed_bytes = 536870912;
  std::uint64_t max_entries = 10000;
  std::uint64_t max_part_bytes = 536870912;
  std::uint64_t max_total_bytes = 2147483648;
  std::uint64_t max_compression_ratio = 2000;
  std::uint64_t compression_ratio_min_bytes = 1048576;
  std::uint64_t max_xml_depth = 1000;
  std::uint64_t max_xml_attributes = 4096;
  std::uint64_t max_xml_name_bytes = 1048576;
  std::uint64_t max_xml_text_bytes = 67108864;

  bool operator==(const UnpackLimits&) const = default;
};

// The default profile, used by every DOCX package opener.
inline UnpackLimits docx_unpack_limits() { return {}; }
// The stricter profile of the DOCX source of the safe ODT export.
UnpackLimits odt_export_source_unpack_limits();
// The profile of ODT packages.
UnpackLimits odt_package_unpack_limits();

enum class PartCompression : std::uint16_t { Stored = 0, Deflate = 8 };

// One part held in memory.
struct PackagePartEntry {
  std::string name;  // normalised part name
  std::vector<std::uint8_t> bytes;
  PartCompression compression = PartCompression::Deflate;

  bool operator==(const PackagePartEntry&) const = default;
};

}  // namespace opc
