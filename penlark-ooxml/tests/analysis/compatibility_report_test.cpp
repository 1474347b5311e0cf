#include "penlark-ooxml/analysis/compatibility_report.hpp"

#include <gtest/gtest.h>

namespace penlark::ooxml {
namespace {

using opc::PackageError;
using opc::PackageErrorKind;
using Severity = CompatibilityIssueSeverity;

TEST(CompatibilityReport, BlockedFormNamesTheFailure) {
  struct Case {
    PackageError error;
    std::string_view code, part;
  };
  for (const Case& c : std::initializer_list<Case>{
           {PackageError::io("No such file"), "source-io-error", "<source>"},
           {PackageError::zip("bad end record"), "corrupt-or-truncated-zip", "<archive>"},
           {PackageError::duplicate_part_name("word/a.xml"), "duplicate-opc-part", "word/a.xml"},
           {PackageError::of(PackageErrorKind::PasswordRequired), "password-required", "<archive>"},
           {PackageError::of(PackageErrorKind::WrongPassword), "wrong-password", "<archive>"},
           {PackageError::of(PackageErrorKind::DecryptedIntegrityFailed), "decrypted-integrity-failed", "<archive>"},
           {PackageError::of(PackageErrorKind::EncryptedPackageUnsupported), "encrypted-package-unsupported",
            "<archive>"},
           {PackageError::unpack_limit_exceeded("<archive>", "too big"), "package-limit-exceeded", "<archive>"},
           {PackageError::malformed_relationship_part("_rels/.rels", "x"), "malformed-relationship-xml", "_rels/.rels"},
       }) {
    SCOPED_TRACE(c.code);
    const auto report = blocked_compatibility_report(c.error, "DOCM");
    EXPECT_EQ(report.package_kind, "docm");
    EXPECT_FALSE(report.trusted_open_allowed || report.repair_copy_allowed || report.macro_payload_present);
    ASSERT_EQ(report.issues.size(), 1u);
    EXPECT_EQ(report.issues[0].code, c.code);
    EXPECT_EQ(report.issues[0].part, c.part);
    EXPECT_EQ(report.issues[0].severity, Severity::Blocker);
    EXPECT_EQ(report.issues[0].detail, c.error.message_text());
  }
  EXPECT_EQ(blocked_compatibility_report(PackageError::io("x"), "docx").package_kind, "docx");
}

TEST(CompatibilityReport, OrderAndSummary) {
  DocxCompatibilityReport report;
  auto issue = [](std::string code, Severity severity, std::string part, std::optional<std::string> id,
                  bool repairable) {
    return CompatibilityIssue{std::move(code), severity, std::move(part), std::move(id), "i", "a", repairable, "d"};
  };
  report.issues = {issue("orphan-comment-definition", Severity::Warning, "word/comments.xml", "3", true),
                   issue("b", Severity::Error, "word/document.xml", "rId2", true),
                   issue("a", Severity::Error, "word/document.xml", std::nullopt, true),
                   issue("a", Severity::Error, "word/document.xml", std::nullopt, true)};
  finish_compatibility_report(report);
  ASSERT_EQ(report.issues.size(), 3u);
  EXPECT_EQ(report.issues[0].code, "a");
  EXPECT_EQ(report.issues[1].code, "b");
  EXPECT_EQ(report.issues[2].severity, Severity::Warning);
  EXPECT_FALSE(report.trusted_open_allowed);
  EXPECT_TRUE(report.repair_copy_allowed);
  EXPECT_TRUE(report.repair_required);

  report.issues = {issue("orphan-comment-definition", Severity::Warning, "word/comments.xml", "3", true)};
  finish_compatibility_report(report);
  EXPECT_TRUE(report.trusted_open_allowed && report.repair_copy_allowed && report.repair_required);
  report.issues.push_back(issue("missing-required-part", Severity::Blocker, "word/document.xml", std::nullopt, false));
  finish_compatibility_report(report);
  EXPECT_FALSE(report.repair_copy_allowed);

  const std::string json = write_docx_compatibility_report_pretty(blocked_compatibility_report(
      PackageError::of(PackageErrorKind::PasswordRequired), "docx"));
  EXPECT_NE(json.find("\"relationship_id\": null"), std::string::npos);
  EXPECT_LT(json.find("\"schema\": \"penlark.docx-compatibility-report.v1\""), json.find("\"issues\""));
}

}  // namespace
}  // namespace penlark::ooxml
