#pragma once
// The package trust and open classification report: whether a DOCX or DOCM
// package may be opened as trusted, whether a repaired copy may be made and
// is needed, whether it carries macros, and the issues behind that verdict.
// This module owns the record, its JSON form, the summary rules and the
// issue order, and the blocked form for a package that failed to open.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "opc/package_error.hpp"
#include "platform/json/record.hpp"

namespace penlark::ooxml {

enum class CompatibilityIssueSeverity : std::uint8_t { Info, Warning, Error, Blocker };

struct CompatibilityIssue {
  std::string code;
  CompatibilityIssueSeverity severity = CompatibilityIssueSeverity::Info;
  std::string part;
  std::optional<std::string> relationship_id;
  std::string impact;
  std::string allowed_action;
  bool repairable = false;
  std::string detail;
  bool operator==(const CompatibilityIssue&) const = default;
};

struct DocxCompatibilityReport {
  std::string schema = "penlark.docx-compatibility-report.v1";
  std::string package_kind = "docx";
  std::string producer_hint = "unknown";
  bool trusted_open_allowed = false;
  bool repair_copy_allowed = false;
  bool repair_required = false;
  bool macro_payload_present = false;
  bool macro_execution_allowed = false;
  bool external_relationships_resolved = false;
  std::uint64_t source_part_count = 0;
  std::uint64_t relationship_count = 0;
  std::uint64_t preserved_opaque_part_count = 0;
  std::vector<CompatibilityIssue> issues;
};

// Orders the issues (severity, highest first; part; relationship id, absent
// first; code), drops adjacent repeats, and sets the summary flags from them.
void finish_compatibility_report(DocxCompatibilityReport& report);

// The report of a package that could not be opened: one blocker named after
// the kind of `error`, with the error's message as detail. `extension_hint`
// is "docm" or "docx".
DocxCompatibilityReport blocked_compatibility_report(const opc::PackageError& error, std::string_view extension_hint);

// The indented JSON object (two spaces a level, ": " after keys).
std::string write_docx_compatibility_report_pretty(const DocxCompatibilityReport& report);

}  // namespace penlark::ooxml

namespace platform::json {

template <>
struct EnumTraits<penlark::ooxml::CompatibilityIssueSeverity> {
  static constexpr std::string_view names[] = {"info", "warning", "error", "blocker"};
};

template <>
struct RecordTraits<penlark::ooxml::CompatibilityIssue> {
  using T = penlark::ooxml::CompatibilityIssue;
  static constexpr std::string_view name = "CompatibilityIssue";
  static constexpr auto fields =
      Fields{field("code", &T::code), field("severity", &T::severity), field("part", &T::part),
                 field("relationship_id", &T::relationship_id, Absent::Null), field("impact", &T::impact),
                 field("allowed_action", &T::allowed_action), field("repairable", &T::repairable),
                 field("detail", &T::detail)};
};

template <>
struct RecordTraits<penlark::ooxml::DocxCompatibilityReport> {
  using T = penlark::ooxml::DocxCompatibilityReport;
  static constexpr std::string_view name = "DocxCompatibilityReport";
  static constexpr auto fields = Fields{
      field("schema", &T::schema),
      field("package_kind", &T::package_kind),
      field("producer_hint", &T::producer_hint),
      field("trusted_open_allowed", &T::trusted_open_allowed),
      field("repair_copy_allowed", &T::repair_copy_allowed),
      field("repair_required", &T::repair_required),
      field("macro_payload_present", &T::macro_payload_present),
      field("macro_execution_allowed", &T::macro_execution_allowed),
      field("external_relationships_resolved", &T::external_relationships_resolved),
      field("source_part_count", &T::source_part_count),
      field("relationship_count", &T::relationship_count),
      field("preserved_opaque_part_count", &T::preserved_opaque_part_count),
      field("issues", &T::issues)};
};

}  // namespace platform::json
