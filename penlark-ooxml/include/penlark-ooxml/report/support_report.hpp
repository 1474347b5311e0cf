#pragma once
// The D0 support report of an opened package: every part with its declared
// content type, origin, support state, sizes and CRC-32; every relationship
// with its mode, resolved target and status; the support-state counters, the
// missing required parts, the detected features, the XML scan issues and the
// package diagnostics. Building it reads the package (and its analysis,
// computed once per package) and never fails; the report owns copies of
// everything it shows.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "penlark-model/records/shared.hpp"
#include "penlark-ooxml/analysis/analysis.hpp"
#include "platform/json/json.hpp"

namespace penlark::ooxml {

class DocxPackage;

inline constexpr std::string_view kSupportReportVersion = "penlark-d0-report-v1";
inline constexpr std::string_view kSupportReportStageName =
    "DOCX Truthful Package Inventory + Preserve / Detect / Warn";

struct PackageInventoryPart {
  std::string name;
  std::optional<std::string> content_type;
  std::string source;         // "present" or "required-but-missing"
  std::string support_state;  // "supported", "preserved-opaque", ...
  std::optional<std::uint64_t> compressed_size;
  std::optional<std::uint64_t> uncompressed_size;
  std::optional<std::uint32_t> crc32;
  bool operator==(const PackageInventoryPart&) const = default;
};

struct PackageInventoryRelationship {
  std::string relationship_part_name;
  std::string owner_part_name;
  std::string relationship_id;
  std::string relationship_type;
  std::string target;
  std::string target_mode;  // "internal" or "external"
  std::optional<std::string> resolved_target;
  std::string target_status;  // "internal-present", "internal-missing", "external", "invalid"
  bool operator==(const PackageInventoryRelationship&) const = default;
};

struct PackageInventoryReport {
  std::string report_version;
  std::string stage_id;
  std::string stage_name;
  std::string package_kind;
  std::uint64_t part_count = 0;
  std::uint64_t relationship_count = 0;
  SupportStateCounts support_state_counts;
  std::vector<std::string> missing_required_parts;
  std::vector<PackageInventoryPart> parts;
  std::vector<PackageInventoryRelationship> relationships;
  std::vector<model::DocumentSupportMarker> detected_features;
  std::vector<XmlScanIssue> xml_scan_issues;  // "part_name" and "message"
  std::vector<model::DocumentSupportMarker> package_diagnostics;  // by kind, location, detail
  bool operator==(const PackageInventoryReport&) const = default;
};

PackageInventoryReport build_package_support_report(const DocxPackage& package);

// Two-space indentation, keys in record order, no final line break.
std::string render_support_report_json(const PackageInventoryReport& report);
// The plain-text listing, each line ending in a line feed.
std::string render_support_report_text(const PackageInventoryReport& report);
// The value tree (keys in byte order) that session replies carry.
platform::json::Value support_report_to_json(const PackageInventoryReport& report);

}  // namespace penlark::ooxml
