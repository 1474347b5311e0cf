// The compatibility report record: issue order, summary flags and the
// blocked form.

#include "penlark-ooxml/analysis/compatibility_report.hpp"

#include <algorithm>

#include "platform/text/ascii.hpp"

namespace penlark::ooxml {
namespace {

using Severity = CompatibilityIssueSeverity;
using opc::PackageErrorKind;

struct BlockedIssue {
  std::string_view code;
  std::string_view fixed_part;  // empty: the part the error carries
};

BlockedIssue blocked_issue_of(PackageErrorKind kind) {
  switch (kind) {
    case PackageErrorKind::Io: return {"source-io-error", "<source>"};
    case PackageErrorKind::Zip: return {"corrupt-or-truncated-zip", "<archive>"};
    case PackageErrorKind::DuplicatePartName: return {"duplicate-opc-part", {}};
    case PackageErrorKind::UnsafePartName: return {"unsafe-opc-part-name", {}};
    case PackageErrorKind::UnsupportedCompression: return {"unsupported-zip-compression", {}};
    case PackageErrorKind::InvalidXmlPart: return {"invalid-package-xml", {}};
    case PackageErrorKind::EncryptedPackageUnsupported: return {"encrypted-package-unsupported", "<archive>"};
    case PackageErrorKind::PasswordRequired: return {"password-required", "<archive>"};
    case PackageErrorKind::WrongPassword: return {"wrong-password", "<archive>"};
    case PackageErrorKind::DecryptedIntegrityFailed: return {"decrypted-integrity-failed", "<archive>"};
    case PackageErrorKind::MalformedRelationshipPart: return {"malformed-relationship-xml", {}};
    case PackageErrorKind::UnpackLimitExceeded: return {"package-limit-exceeded", {}};
  }
  return {"source-io-error", "<source>"};
}

}  // namespace

void finish_compatibility_report(DocxCompatibilityReport& report) {
  auto& issues = report.issues;
  std::stable_sort(issues.begin(), issues.end(), [](const CompatibilityIssue& a, const CompatibilityIssue& b) {
    if (a.severity != b.severity) return a.severity > b.severity;
    if (a.part != b.part) return a.part < b.part;
    if (a.relationship_id != b.relationship_id) {
      if (!a.relationship_id || !b.relationship_id) return !a.relationship_id;
      return *a.relationship_id < *b.relationship_id;
    }
    return a.code < b.code;
  });
  issues.erase(std::unique(issues.begin(), issues.end()), issues.end());
  report.trusted_open_allowed = std::none_of(issues.begin(), issues.end(), [](const auto& issue) {
    return issue.severity == Severity::Error || issue.severity == Severity::Blocker;
  });
  report.repair_copy_allowed = std::none_of(issues.begin(), issues.end(), [](const auto& issue) {
    return issue.severity == Severity::Blocker && !issue.repairable;
  });
  report.repair_required = std::any_of(issues.begin(), issues.end(), [](const auto& issue) { return issue.repairable; });
  report.macro_execution_allowed = false;
  report.external_relationships_resolved = false;
}

DocxCompatibilityReport blocked_compatibility_report(const opc::PackageError& error, std::string_view extension_hint) {
  DocxCompatibilityReport report;
  report.package_kind = platform::text::equals_ascii_case_insensitive(extension_hint, "docm") ? "docm" : "docx";
  const BlockedIssue blocked = blocked_issue_of(error.kind);
  report.issues.push_back({std::string(blocked.code), Severity::Blocker,
                           blocked.fixed_part.empty() ? error.part_name : std::string(blocked.fixed_part), std::nullopt,
                           "Trusted package opening is blocked before document content is rendered.",
                           "Do not open or repair automatically; obtain another copy.", false, error.message_text()});
  return report;
}

std::string write_docx_compatibility_report_pretty(const DocxCompatibilityReport& report) {
  return platform::json::write_readable(report);
}

}  // namespace penlark::ooxml
