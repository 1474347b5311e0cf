#pragma once
// The protection state of an opened package: the first `documentProtection`
// of the settings part, the editing-permission ranges of the main document
// and the other story parts, and whether the package carries signature
// parts. Reading is fail-closed: a value it does not accept, or a range that
// does not balance, fails the whole read and no partial state is returned.
// Hash, salt and algorithm attributes are copied as written; nothing is
// computed or checked. Only the settings part is parsed into a tree; story
// parts are streamed under the default XML limits. The package is only read.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/document.hpp"
#include "opc/package_error.hpp"
#include "penlark-ooxml/scan/permission_ranges.hpp"

namespace penlark::ooxml {

class DocxPackage;  // docx_package.hpp

inline constexpr std::string_view kDocumentProtectionSchema = "penlark.d44-document-protection.v1";

struct ProtectionTruth {
  std::string schema;  // kDocumentProtectionSchema
  model::DocumentProtection protection;
  std::vector<std::string> signature_part_names;  // in package order
  // Both always equal the number of ranges: every imbalance is a failure.
  std::uint64_t permission_range_start_count = 0;
  std::uint64_t permission_range_end_count = 0;
  bool settings_protection_present = false;  // the settings hold a documentProtection

  bool operator==(const ProtectionTruth&) const = default;
};

enum class ProtectionTruthErrorKind : std::uint8_t {
  InvalidUtf8,
  MalformedXml,
  InvalidAttribute,
  UnbalancedPermissionRange,
};

// Names the part that caused it; `detail` is empty for InvalidUtf8.
struct ProtectionTruthError {
  ProtectionTruthErrorKind kind = ProtectionTruthErrorKind::MalformedXml;
  std::string part_name;
  std::string detail;

  static ProtectionTruthError invalid_utf8(std::string part);
  static ProtectionTruthError malformed_xml(std::string part, std::string message);
  static ProtectionTruthError invalid_attribute(std::string part, std::string message);
  static ProtectionTruthError unbalanced_permission_range(std::string part, std::string message);

  // "{part} is not valid UTF-8 protection truth", "malformed {part}
  // protection truth: {detail}", "invalid {part} protection attribute:
  // {detail}" or "unbalanced permission range in {part}: {detail}".
  std::string message() const;

  bool operator==(const ProtectionTruthError&) const = default;
};

// The protection state of `package`. `main_part_markers`, when given, are the
// main part's markers already collected by a permission range tracker and
// stand in for the main part's scan.
std::expected<ProtectionTruth, ProtectionTruthError> read_document_protection_state(
    const DocxPackage& package, std::optional<std::span<const PermissionMarkerEvent>> main_part_markers);
// The same, scanning the main part itself.
std::expected<ProtectionTruth, ProtectionTruthError> read_document_protection_state_of_package(
    const DocxPackage& package);

// The names under "_xmlsignatures/" or "package/services/digital-signature/"
// (case-sensitive), in part order.
std::vector<std::string> collect_signature_part_names(std::span<const opc::PackagePartEntry> parts);

}  // namespace penlark::ooxml
