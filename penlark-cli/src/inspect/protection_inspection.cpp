// The inspect-protection command: arguments, the optional private write of
// the decrypted package, the inspection of a ZIP or compound-file source and
// the report in its two forms.

#include "inspect/protection_inspection.hpp"

#include <fmt/format.h>

#include <filesystem>

#include "core/argument_readers.hpp"
#include "core/cli_text.hpp"
#include "core/package_input.hpp"
#include "core/usage.hpp"
#include "opc/package_error.hpp"
#include "platform/cfb/compound_file.hpp"
#include "platform/file/file.hpp"
#include "platform/hash/hash.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"
#include "platform/zip/zip.hpp"

namespace penlark::cli {
namespace {

constexpr std::uint64_t kPartReadLimit = 536870912;
constexpr std::string_view kSettingsPart = "word/settings.xml";
constexpr std::string_view kDocumentPart = "word/document.xml";

std::string fingerprint(std::span<const std::uint8_t> bytes) {
  return fmt::format("fnv1a64:{:016x}", platform::hash::fnv1a64(platform::text::as_text(bytes)));
}

std::expected<std::vector<std::uint8_t>, std::string> read_source(const std::string& path) {
  auto bytes = read_package_file_bounded(path, opc::UnpackLimits{}.max_compressed_bytes);
  if (!bytes) return std::unexpected(bytes.error().part_name);
  return std::move(*bytes);
}

// The whole entry, at most `limit` bytes of it.
std::expected<std::vector<std::uint8_t>, std::string> read_zip_entry_with_limit(platform::zip::ZipEntryReader& entry,
                                                                                 std::string_view part_name,
                                                                                 std::uint64_t limit) {
  auto bytes = entry.read_capped(limit == UINT64_MAX ? limit : limit + 1);
  if (!bytes) return std::unexpected(fmt::format("unable to read {}: {}", part_name, bytes.error().message));
  if (bytes->size() > limit) {
    return std::unexpected(fmt::format("{} inflates past the per-part limit of {} bytes", part_name, limit));
  }
  return std::move(*bytes);
}

// The texts of the two parts the inspection reads (absent when missing).
struct ProtectionTexts {
  std::optional<std::string> settings;
  std::optional<std::string> document;
};

std::expected<void, std::string> fill_protection(ProtectionInspectionReport& report, const ProtectionTexts& texts) {
  report.settings_part_present = texts.settings.has_value();
  report.document_part_present = texts.document.has_value();
  if (texts.settings) {
    auto protection = read_settings_protection(*texts.settings);
    if (!protection) return std::unexpected(std::move(protection.error()));
    report.document_protection = std::move(*protection);
  }
  if (texts.document) {
    auto ranges = read_permission_ranges(*texts.document);
    if (!ranges) return std::unexpected(std::move(ranges.error()));
    auto ends = count_permission_range_ends(*texts.document);
    if (!ends) return std::unexpected(std::move(ends.error()));
    report.permission_ranges = std::move(*ranges);
    report.permission_range_end_count = *ends;
  }
  report.permission_range_start_count = report.permission_ranges.size();
  return {};
}

bool any_ldap_user(const std::vector<PermissionRangeRecord>& ranges) {
  for (const auto& range : ranges) {
    if (range.user && !text::trim_white_space(*range.user).empty()) return true;
  }
  return false;
}

std::expected<void, std::string> inspect_zip(ProtectionInspectionReport& report, const std::string& path,
                                             std::span<const std::uint8_t> bytes) {
  auto archive = platform::zip::ZipArchive::open(bytes);
  if (!archive) return std::unexpected(std::move(archive.error().message));
  ProtectionTexts texts;
  for (std::size_t index = 0; index < archive->entries().size(); ++index) {
    auto entry = archive->open_entry(index);
    if (!entry) return std::unexpected(std::move(entry.error().message));
    const std::string& name = archive->entries()[index].raw_name;
    if (name != kSettingsPart && name != kDocumentPart) continue;
    auto part = read_zip_entry_with_limit(*entry, name, kPartReadLimit);
    if (!part) return std::unexpected(std::move(part.error()));
    auto valid = platform::text::validate_utf8(*part);
    if (!valid) return std::unexpected(fmt::format("unable to read {} as UTF-8 XML: {}", name, valid.error().describe()));
    (name == kSettingsPart ? texts.settings : texts.document) = std::string(*valid);
  }
  report.package_part_count = archive->entries().size();
  if (auto filled = fill_protection(report, texts); !filled) return filled;

  auto after = read_source(path);
  if (!after) return std::unexpected(std::move(after.error()));
  report.source_fingerprint_after = fingerprint(*after);
  // The signatures as the standard opener sees the package; a package it
  // refuses simply has none listed.
  if (auto package = open_docx_package_file_copy(path)) report.signatures = opc::inspect_signature_parts((*package)->parts());

  report.package_container_kind = "zip-ooxml";
  report.open_status = "inspectable_zip_ooxml";
  report.covered_backlog_ids = {"TEXT-272"};
  for (const auto& range : report.permission_ranges) {
    if (!range.matching_end_present) {
      report.blocked_statuses = {"blocked_unmatched_permission_range_end"};
      break;
    }
  }
  report.support_markers = {"text-272-protection-inspection-active", "document-protection-read-only-detected-from-settings",
                            "permission-ranges-read-only-detected-from-document", "ldap-lookup-blocked-by-design",
                            "source-docx-read-only"};
  report.claims.document_protection_detected =
      texts.settings && texts.settings->find("documentProtection") != std::string::npos;
  report.claims.permission_exceptions_detected = !report.permission_ranges.empty();
  report.claims.ldap_user_exception_detected = any_ldap_user(report.permission_ranges);
  return {};
}

// A part of the decrypted package as text; absent when missing or not UTF-8.
std::optional<std::string> decrypted_part_text(const ooxml::DocxPackage& package, std::string_view name) {
  const opc::PackagePartEntry* part = ooxml::find_package_part_by_name(package, name);
  if (part == nullptr) return std::nullopt;
  auto valid = platform::text::validate_utf8(part->bytes);
  if (!valid) return std::nullopt;
  return std::string(*valid);
}

std::expected<void, std::string> inspect_compound_file(ProtectionInspectionReport& report, const std::string& path,
                                                       std::span<const std::uint8_t> bytes,
                                                       const std::optional<std::string>& password) {
  report.package_container_kind = "ole-compound-file";
  report.covered_backlog_ids = {"TEXT-255", "TEXT-272"};
  std::string third_marker;
  if (password) {
    auto package = open_docx_package_with_password(bytes, opc::UnpackLimits{}, password);
    auto after = read_source(path);
    if (!after) return std::unexpected(std::move(after.error()));
    report.source_fingerprint_after = fingerprint(*after);
    report.encrypted_ooxml_candidate = true;
    report.claims.password_encrypted_package_detected = true;
    report.claims.password_prompt_or_decryption_performed = true;
    if (package) {
      const ProtectionTexts texts{decrypted_part_text(**package, kSettingsPart),
                                  decrypted_part_text(**package, kDocumentPart)};
      if (auto filled = fill_protection(report, texts); !filled) return filled;
      report.signatures = opc::inspect_signature_parts((*package)->parts());
      report.package_part_count = (*package)->parts().size();
      report.open_status = "opened_with_password";
      third_marker = "password-decryption-succeeded";
      report.claims.document_protection_detected =
          texts.settings && texts.settings->find("documentProtection") != std::string::npos;
      report.claims.permission_exceptions_detected = !report.permission_ranges.empty();
      report.claims.ldap_user_exception_detected = any_ldap_user(report.permission_ranges);
      report.claims.encryption_or_signature_validation_performed = true;
    } else if (package.error().kind == opc::PackageErrorKind::WrongPassword) {
      report.open_status = "blocked_wrong_password";
      report.blocked_statuses = {"blocked_wrong_password"};
      third_marker = "password-decryption-refused-wrong-password";
    } else if (package.error().kind == opc::PackageErrorKind::DecryptedIntegrityFailed) {
      report.open_status = "blocked_decrypted_integrity_failed";
      report.blocked_statuses = {"blocked_decrypted_integrity_failed"};
      third_marker = "password-decryption-refused-integrity";
    } else {
      report.open_status = fmt::format("blocked_unsupported_encryption: {}", package.error().message_text());
      report.blocked_statuses = {"blocked_password_encrypted_ooxml_candidate"};
      third_marker = "password-decryption-unsupported-scheme";
    }
  } else {
    auto after = read_source(path);
    if (!after) return std::unexpected(std::move(after.error()));
    report.source_fingerprint_after = fingerprint(*after);
    const bool word_kind = report.package_kind == "docx" || report.package_kind == "docm";
    report.encrypted_ooxml_candidate = word_kind;
    report.claims.password_encrypted_package_detected = word_kind;
    report.open_status = word_kind ? "blocked_password_encrypted_ooxml_candidate" : "blocked_ole_compound_container";
    report.blocked_statuses = {report.open_status};
    third_marker = "password-decryption-blocked-by-design";
  }
  report.support_markers = {"text-255-password-protected-safe-open-active", "ole-compound-container-detected",
                            third_marker, "source-docx-read-only"};
  return {};
}

struct ParsedArguments {
  std::string path;
  ReportFormat format = ReportFormat::Text;
  std::optional<std::string> password;
  std::optional<std::string> decrypt_to;
};

// Fills `parsed`, or gives the message of the first fault (empty when the
// path is simply missing).
std::expected<ParsedArguments, std::string> parse_arguments(RemainingArguments& arguments) {
  ParsedArguments parsed;
  bool have_path = false;
  while (auto argument = arguments.next()) {
    const bool option = text::is_utf8(*argument) && argument->size() >= 2 && argument->starts_with("--");
    if (!option) {
      if (have_path) return std::unexpected("unexpected extra positional argument");
      parsed.path = std::move(*argument);
      have_path = true;
    } else if (*argument == "--format") {
      auto value = arguments.next();
      if (!value) return std::unexpected("missing value for --format");
      if (!text::is_utf8(*value)) return std::unexpected("output format must be valid UTF-8");
      if (*value == "json") {
        parsed.format = ReportFormat::Json;
      } else if (*value == "text") {
        parsed.format = ReportFormat::Text;
      } else {
        return std::unexpected(fmt::format("unsupported output format: {}", *value));
      }
    } else if (*argument == "--password") {
      auto value = arguments.next();
      if (!value) return std::unexpected("missing value for --password");
      if (!text::is_utf8(*value)) return std::unexpected("password must be valid UTF-8");
      parsed.password = std::move(*value);
    } else if (*argument == "--decrypt-to") {
      auto value = arguments.next();
      if (!value) return std::unexpected("missing value for --decrypt-to");
      parsed.decrypt_to = std::move(*value);
    } else {
      return std::unexpected(fmt::format("unsupported option: {}", *argument));
    }
  }
  if (!have_path) return std::unexpected(std::string{});
  return parsed;
}

void append_line(std::string& out, std::string_view line) {
  out += line;
  out += '\n';
}

}  // namespace

std::string file_extension_lowercase(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  if (extension.size() < 2 || !text::is_utf8(extension)) return {};
  return platform::text::ascii_lowercase(std::string_view(extension).substr(1));
}

std::expected<ProtectionInspectionReport, std::string> inspect_docx_protection(
    const std::string& path, const std::optional<std::string>& password) {
  auto bytes = read_source(path);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  ProtectionInspectionReport report;
  report.source_path = platform::text::decode_utf8_lossy(platform::text::as_bytes(path));
  report.source_fingerprint_before = fingerprint(*bytes);
  report.package_kind = file_extension_lowercase(path);
  const auto inspected = platform::cfb::has_cfb_signature(*bytes)
                             ? inspect_compound_file(report, path, *bytes, password)
                             : inspect_zip(report, path, *bytes);
  if (!inspected) return std::unexpected(std::move(inspected.error()));
  report.source_unchanged = report.source_fingerprint_before == report.source_fingerprint_after;
  report.claims.source_docx_mutated = !report.source_unchanged;
  return report;
}

std::string render_protection_inspection_text(const ProtectionInspectionReport& report) {
  const auto& protection = report.document_protection;
  std::string out;
  append_line(out, "Penlark TEXT-272 Protection Inspection");
  append_line(out, fmt::format("Source: {}", report.source_path));
  append_line(out, fmt::format("Open Status: {}", report.open_status));
  append_line(out, fmt::format("Container: {}", report.package_container_kind));
  append_line(out, fmt::format("Encrypted OOXML Candidate: {}", report.encrypted_ooxml_candidate));
  append_line(out, fmt::format("Document Protection: {}", protection.present ? "present" : "absent"));
  if (protection.edit) append_line(out, fmt::format("Edit Mode: {}", *protection.edit));
  append_line(out, fmt::format("Enforcement: {}", !protection.enforcement ? "unknown"
                                                   : *protection.enforcement ? "true"
                                                                             : "false"));
  append_line(out, fmt::format("Password Metadata: {}", protection.password_metadata_kind.value_or("absent")));
  append_line(out, fmt::format("Permission Range Starts: {}", report.permission_range_start_count));
  append_line(out, "LDAP Lookup Performed: false");
  append_line(out, "Permissions Modified: false");
  append_line(out, fmt::format("Source DOCX Mutated: {}", !report.source_unchanged));
  return out;
}

std::int32_t run_inspect_protection_command(RemainingArguments arguments, CliWriter& output, CliWriter& error) {
  auto parsed = parse_arguments(arguments);
  if (!parsed) {
    if (!parsed.error().empty()) write_error_line(error, parsed.error());
    write_error_line(error, "inspect-protection requires a DOCX path");
    write_cli_usage_text(error);
    return kExitUsage;
  }

  if (parsed->password && parsed->decrypt_to) {
    auto source = read_package_file_bounded(parsed->path, opc::UnpackLimits{}.max_compressed_bytes);
    if (!source) {
      write_error_line(error, fmt::format("unable to read source: {}", source.error().part_name));
      return kExitFailure;
    }
    auto plain = decrypt_docx_package_bytes(*source, *parsed->password);
    if (!plain) {
      write_error_line(error, fmt::format("unable to decrypt with the given password: {}", plain.error().message_text()));
      return kExitFailure;
    }
    // The plaintext of a protected document: readable by its owner only.
    if (auto written = platform::file::write_private_file_atomically(*parsed->decrypt_to, *plain); !written) {
      write_error_line(error, fmt::format("unable to write decrypted package: {}", written.error().message));
      return kExitFailure;
    }
  }

  auto report = inspect_docx_protection(parsed->path, parsed->password);
  if (!report) {
    write_error_line(error, fmt::format("unable to inspect DOCX protection: {}", report.error()));
    return kExitFailure;
  }
  std::string rendered = parsed->format == ReportFormat::Json ? platform::json::write_readable(*report)
                                                              : render_protection_inspection_text(*report);
  write_line(output, std::move(rendered));
  return kExitSuccess;
}

}  // namespace penlark::cli
