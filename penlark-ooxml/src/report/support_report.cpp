// The D0 support report: the inventory and relationships copied with their
// declared content types, the analysis findings copied and ordered, and the
// three output forms (pretty JSON, text listing, value tree) from one key
// table per record.

#include "penlark-ooxml/report/support_report.hpp"

#include <algorithm>
#include <map>
#include <tuple>

#include <fmt/format.h>

#include "opc/part_inventory.hpp"
#include "opc/relationships.hpp"
#include "penlark-model/records/record_tables.hpp"
#include "penlark-ooxml/analysis/analysis.hpp"
#include "penlark-ooxml/package/docx_package.hpp"
#include "platform/json/record.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"
#include "platform/xml/tree.hpp"

namespace json = platform::json;

template <>
struct json::RecordTraits<penlark::ooxml::SupportStateCounts> {
  using R = penlark::ooxml::SupportStateCounts;
  static constexpr std::string_view name = "SupportStateCounts";
  static constexpr auto fields =
      Fields{field("supported", &R::supported), field("preserved_opaque", &R::preserved_opaque),
                 field("detected_warning", &R::detected_warning),
                 field("unsupported_blocked", &R::unsupported_blocked),
                 field("missing_required", &R::missing_required)};
};

template <>
struct json::RecordTraits<penlark::ooxml::PackageInventoryPart> {
  using R = penlark::ooxml::PackageInventoryPart;
  static constexpr std::string_view name = "PackageInventoryPart";
  static constexpr auto fields = Fields{
      field("name", &R::name),
      field("content_type", &R::content_type, Absent::Null),
      field("source", &R::source),
      field("support_state", &R::support_state),
      field("compressed_size", &R::compressed_size, Absent::Null),
      field("uncompressed_size", &R::uncompressed_size, Absent::Null),
      field("crc32", &R::crc32, Absent::Null)};
};

template <>
struct json::RecordTraits<penlark::ooxml::PackageInventoryRelationship> {
  using R = penlark::ooxml::PackageInventoryRelationship;
  static constexpr std::string_view name = "PackageInventoryRelationship";
  static constexpr auto fields = Fields{
      field("relationship_part_name", &R::relationship_part_name),
      field("owner_part_name", &R::owner_part_name),
      field("relationship_id", &R::relationship_id),
      field("relationship_type", &R::relationship_type),
      field("target", &R::target),
      field("target_mode", &R::target_mode),
      field("resolved_target", &R::resolved_target, Absent::Null),
      field("target_status", &R::target_status)};
};

template <>
struct json::RecordTraits<penlark::ooxml::XmlScanIssue> {
  using R = penlark::ooxml::XmlScanIssue;
  static constexpr std::string_view name = "XmlScanIssue";
  static constexpr auto fields = Fields{field("part_name", &R::part), field("message", &R::message)};
};

template <>
struct json::RecordTraits<penlark::ooxml::PackageInventoryReport> {
  using R = penlark::ooxml::PackageInventoryReport;
  static constexpr std::string_view name = "PackageInventoryReport";
  static constexpr auto fields = Fields{
      field("report_version", &R::report_version),
      field("stage_id", &R::stage_id),
      field("stage_name", &R::stage_name),
      field("package_kind", &R::package_kind),
      field("part_count", &R::part_count),
      field("relationship_count", &R::relationship_count),
      field("support_state_counts", &R::support_state_counts),
      field("missing_required_parts", &R::missing_required_parts),
      field("parts", &R::parts),
      field("relationships", &R::relationships),
      field("detected_features", &R::detected_features),
      field("xml_scan_issues", &R::xml_scan_issues),
      field("package_diagnostics", &R::package_diagnostics)};
};

namespace penlark::ooxml {
namespace {

std::string_view support_state_text(opc::PartSupportState state) {
  switch (state) {
    case opc::PartSupportState::supported: return "supported";
    case opc::PartSupportState::preserved_opaque: return "preserved-opaque";
    case opc::PartSupportState::detected_warning: return "detected-warning";
    case opc::PartSupportState::unsupported_blocked: return "unsupported-blocked";
    case opc::PartSupportState::missing_required: return "missing-required";
  }
  return "missing-required";
}

std::string_view target_status_text(opc::RelationshipTargetStatus status) {
  switch (status) {
    case opc::RelationshipTargetStatus::InternalPresent: return "internal-present";
    case opc::RelationshipTargetStatus::InternalMissing: return "internal-missing";
    case opc::RelationshipTargetStatus::External: return "external";
    case opc::RelationshipTargetStatus::Invalid: return "invalid";
  }
  return "invalid";
}

// The Override and Default tables of "[Content_Types].xml"; both empty when
// the part is absent, not UTF-8 or not well-formed.
struct DeclaredContentTypes {
  std::map<std::string, std::string, std::less<>> overrides;  // part name without leading "/"
  std::map<std::string, std::string, std::less<>> defaults;   // extension, ASCII lower case
};

DeclaredContentTypes collect_declared_content_types(const DocxPackage& package) {
  DeclaredContentTypes declared;
  const opc::PackagePartEntry* part = find_package_part_by_name(package, "[Content_Types].xml");
  if (part == nullptr) return declared;
  const auto text = platform::text::validate_utf8(part->bytes);
  if (!text) return declared;
  const auto doc = platform::xml::parse_xml_tree(*text);
  if (!doc) return declared;
  const platform::xml::NodeId end = doc->subtree_end(doc->document());
  for (platform::xml::NodeId node = doc->document(); node < end; ++node) {
    if (!doc->is_element(node)) continue;
    const std::string_view local = doc->local_name(node);
    if (local == "Override") {
      const auto name = doc->attribute(node, "PartName");
      const auto type = doc->attribute(node, "ContentType");
      if (!name || !type) continue;
      std::string key(*name);
      const std::size_t first = key.find_first_not_of('/');
      key.erase(0, first == std::string::npos ? key.size() : first);
      std::replace(key.begin(), key.end(), '\\', '/');
      declared.overrides.insert_or_assign(std::move(key), std::string(*type));
    } else if (local == "Default") {
      const auto extension = doc->attribute(node, "Extension");
      const auto type = doc->attribute(node, "ContentType");
      if (!extension || !type) continue;
      declared.defaults.insert_or_assign(platform::text::ascii_lowercase(*extension), std::string(*type));
    }
  }
  return declared;
}

std::optional<std::string> declared_content_type(const DeclaredContentTypes& declared, std::string_view name) {
  if (auto it = declared.overrides.find(name); it != declared.overrides.end()) return it->second;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string extension = platform::text::ascii_lowercase(name.substr(dot + 1));
  if (auto it = declared.defaults.find(extension); it != declared.defaults.end()) return it->second;
  return std::nullopt;
}

model::DocumentSupportMarker support_marker_from_detected_feature(const DetectedFeature& feature) {
  return {std::string(to_string(feature.kind)), feature.part, feature.detail};
}

PackageInventoryRelationship inventory_relationship_from_package(const opc::PackageRelationship& relationship) {
  return {relationship.relationship_part_name,
          relationship.owner_part_name,
          relationship.relationship_id,
          relationship.relationship_type,
          relationship.target,
          relationship.target_mode == opc::RelationshipTargetMode::External ? "external" : "internal",
          relationship.resolved_target,
          std::string(target_status_text(relationship.target_status))};
}

std::string none_or(std::string_view text) { return text.empty() ? "- none\n" : std::string(text); }

}  // namespace

PackageInventoryReport build_package_support_report(const DocxPackage& package) {
  PackageInventoryReport report;
  report.report_version = std::string(kSupportReportVersion);
  report.stage_id = "D0";
  report.stage_name = std::string(kSupportReportStageName);
  report.package_kind = "docx";

  const DeclaredContentTypes declared = collect_declared_content_types(package);
  report.parts.reserve(package.inventory().size());
  for (const opc::PartInventoryEntry& entry : package.inventory()) {
    report.parts.push_back({entry.name, declared_content_type(declared, entry.name),
                            entry.missing ? "required-but-missing" : "present",
                            std::string(support_state_text(entry.support_state)), entry.compressed_size,
                            entry.uncompressed_size, entry.crc32});
    if (entry.support_state == opc::PartSupportState::missing_required)
      report.missing_required_parts.push_back(entry.name);
  }
  report.relationships.reserve(package.relationships().size());
  for (const opc::PackageRelationship& relationship : package.relationships())
    report.relationships.push_back(inventory_relationship_from_package(relationship));

  const PackageAnalysis& analysis = package_analysis(package).analysis;
  for (const DetectedFeature& feature : analysis.detected_features)
    report.detected_features.push_back(support_marker_from_detected_feature(feature));
  report.xml_scan_issues = analysis.xml_scan_issues;
  for (const SourceFinding& finding : analysis.package_diagnostics)
    report.package_diagnostics.push_back({finding.code, finding.part, finding.message});
  std::stable_sort(report.package_diagnostics.begin(), report.package_diagnostics.end(),
                   [](const model::DocumentSupportMarker& a, const model::DocumentSupportMarker& b) {
                     return std::tie(a.kind, a.location, a.detail) < std::tie(b.kind, b.location, b.detail);
                   });
  report.support_state_counts = analysis.support_state_counts;
  report.part_count = report.parts.size();
  report.relationship_count = report.relationships.size();
  return report;
}

std::string render_support_report_json(const PackageInventoryReport& report) { return json::write_readable(report); }

json::Value support_report_to_json(const PackageInventoryReport& report) { return json::to_value(report); }

std::string render_support_report_text(const PackageInventoryReport& report) {
  std::string out = fmt::format("Penlark D0 Support Report\nStage: {} \u2014 {}\nPackage: {}\nParts: {}\nRelationships: {}\n",
                                report.stage_id, report.stage_name, report.package_kind, report.part_count,
                                report.relationship_count);
  const SupportStateCounts& counts = report.support_state_counts;
  out += fmt::format(
      "\nSupport State Counts\n- supported: {}\n- preserved-opaque: {}\n- detected-warning: {}\n"
      "- unsupported-blocked: {}\n- missing-required: {}\n",
      counts.supported, counts.preserved_opaque, counts.detected_warning, counts.unsupported_blocked,
      counts.missing_required);
  std::string lines;
  for (const std::string& name : report.missing_required_parts) lines += fmt::format("- {}\n", name);
  out += "\nMissing Required Parts\n" + none_or(lines);
  auto markers = [](const std::vector<model::DocumentSupportMarker>& list) {
    std::string text;
    for (const auto& m : list) text += fmt::format("- {} | {} | {}\n", m.kind, m.location, m.detail);
    return none_or(text);
  };
  out += "\nDetected Features\n" + markers(report.detected_features);
  lines.clear();
  for (const auto& issue : report.xml_scan_issues) lines += fmt::format("- {} | {}\n", issue.part, issue.message);
  out += "\nXML Scan Issues\n" + none_or(lines);
  out += "\nPackage Diagnostics\n" + markers(report.package_diagnostics);
  out += "\nParts\n";
  for (const PackageInventoryPart& part : report.parts) {
    const std::string label =
        part.content_type ? fmt::format("{} | content-type={}", part.name, *part.content_type) : part.name;
    const std::string size = part.uncompressed_size ? std::to_string(*part.uncompressed_size) : "n/a";
    out += fmt::format("- {} | {} | {} | uncompressed={}\n", part.support_state, part.source, label, size);
  }
  lines.clear();
  for (const PackageInventoryRelationship& r : report.relationships)
    lines += fmt::format("- {}#{} | {} | {} | {}\n", r.relationship_part_name, r.relationship_id, r.target_mode,
                         r.resolved_target ? *r.resolved_target : r.target, r.target_status);
  out += "\nRelationships\n" + none_or(lines);
  return out;
}

}  // namespace penlark::ooxml
