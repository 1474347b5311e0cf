#pragma once
// inspect-protection <path-to-docx> [--format json|text] [--password P]
//                    [--decrypt-to PATH]
//   Reports, read-only, how a word-processing package is protected: the
//   settings' document protection, the permission ranges of the main
//   document, the package's signatures, and how a password-encrypted package
//   is handled (refused without a password, decrypted in memory with one).
//   With both --password and --decrypt-to the decrypted package is also
//   written, privately (mode 0600, through a temporary file). The source is
//   fingerprinted before and after to show it did not change. No directory
//   lookup is made and no permission is changed. Exit 0 with the report, 1
//   on a failure (one line on the error writer), 2 on argument errors.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/protection_metadata.hpp"
#include "opc/signatures.hpp"
#include "penlark-cli/core/arguments.hpp"
#include "penlark-cli/core/writer.hpp"
#include "platform/json/record.hpp"

namespace penlark::cli {

struct ProtectionInspectionClaims {
  bool document_protection_detected = false;
  bool permission_exceptions_detected = false;
  bool ldap_user_exception_detected = false;
  bool password_encrypted_package_detected = false;
  bool password_prompt_or_decryption_performed = false;
  bool ldap_lookup_performed = false;
  bool permissions_modified = false;
  bool source_docx_mutated = false;
  bool encryption_or_signature_validation_performed = false;
  bool word_surface_parity_claim = false;
  bool pixel_parity_claim = false;
};

struct ProtectionInspectionReport {
  std::string schema = "penlark.text-272-protection-inspection.v1";
  std::vector<opc::SignaturePartInspection> signatures;
  std::string backlog_id = "TEXT-272";
  std::vector<std::string> covered_backlog_ids;
  std::string stage = "D44 protection / signatures / permissions";
  std::string source_path;
  std::string package_kind;
  std::string package_container_kind;
  std::string open_status;
  bool encrypted_ooxml_candidate = false;
  std::uint64_t package_part_count = 0;
  bool settings_part_present = false;
  bool document_part_present = false;
  SettingsProtectionRecord document_protection;
  std::uint64_t permission_range_start_count = 0;
  std::uint64_t permission_range_end_count = 0;
  std::vector<PermissionRangeRecord> permission_ranges;
  std::string source_fingerprint_mode = "fnv1a64-file-bytes-v1";
  std::string source_fingerprint_before;
  std::string source_fingerprint_after;
  bool source_unchanged = false;
  ProtectionInspectionClaims claims;
  std::vector<std::string> blocked_statuses;
  std::vector<std::string> support_markers;
};

std::int32_t run_inspect_protection_command(RemainingArguments arguments, CliWriter& output, CliWriter& error);

// The report of the file at `path`; never writes. The error is the text
// that follows "unable to inspect DOCX protection: ".
std::expected<ProtectionInspectionReport, std::string> inspect_docx_protection(
    const std::string& path, const std::optional<std::string>& password);

// The file name's extension in ASCII lower case; empty when there is none or
// it is not UTF-8.
std::string file_extension_lowercase(const std::string& path);

std::string render_protection_inspection_text(const ProtectionInspectionReport& report);

}  // namespace penlark::cli

namespace platform::json {

template <>
struct RecordTraits<penlark::cli::ProtectionInspectionClaims> {
  using T = penlark::cli::ProtectionInspectionClaims;
  static constexpr std::string_view name = "ProtectionInspectionClaims";
  static constexpr auto fields = Fields{
      field("document_protection_detected", &T::document_protection_detected),
      field("permission_exceptions_detected", &T::permission_exceptions_detected),
      field("ldap_user_exception_detected", &T::ldap_user_exception_detected),
      field("password_encrypted_package_detected", &T::password_encrypted_package_detected),
      field("password_prompt_or_decryption_performed", &T::password_prompt_or_decryption_performed),
      field("ldap_lookup_performed", &T::ldap_lookup_performed),
      field("permissions_modified", &T::permissions_modified),
      field("source_docx_mutated", &T::source_docx_mutated),
      field("encryption_or_signature_validation_performed", &T::encryption_or_signature_validation_performed),
      field("word_surface_parity_claim", &T::word_surface_parity_claim),
      field("pixel_parity_claim", &T::pixel_parity_claim)};
};

template <>
struct RecordTraits<penlark::cli::ProtectionInspectionReport> {
  using T = penlark::cli::ProtectionInspectionReport;
  static constexpr std::string_view name = "ProtectionInspectionReport";
  static constexpr auto fields = Fields{
      field("schema", &T::schema),
      field("signatures", &T::signatures, Absent::OmitEmpty),
      field("backlog_id", &T::backlog_id),
      field("covered_backlog_ids", &T::covered_backlog_ids),
      field("stage", &T::stage),
      field("source_path", &T::source_path),
      field("package_kind", &T::package_kind),
      field("package_container_kind", &T::package_container_kind),
      field("open_status", &T::open_status),
      field("encrypted_ooxml_candidate", &T::encrypted_ooxml_candidate),
      field("package_part_count", &T::package_part_count),
      field("settings_part_present", &T::settings_part_present),
      field("document_part_present", &T::document_part_present),
      field("document_protection", &T::document_protection),
      field("permission_range_start_count", &T::permission_range_start_count),
      field("permission_range_end_count", &T::permission_range_end_count),
      field("permission_ranges", &T::permission_ranges),
      field("source_fingerprint_mode", &T::source_fingerprint_mode),
      field("source_fingerprint_before", &T::source_fingerprint_before),
      field("source_fingerprint_after", &T::source_fingerprint_after),
      field("source_unchanged", &T::source_unchanged),
      field("claims", &T::claims),
      field("blocked_statuses", &T::blocked_statuses),
      field("support_markers", &T::support_markers)};
};

}  // namespace platform::json
