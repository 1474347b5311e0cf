// The package analysis driver and its record: source facts of every XML part
// (taken over, shared from the cache or scanned once), features from part
// names, relationships, markup and sizes, XML scan issues, and the
// consistency checks. Features and findings go into ordered sets, so the
// record comes out sorted and without duplicates.

#include "penlark-ooxml/analysis/analysis.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "opc/package_parts.hpp"
#include "platform/text/ascii.hpp"

namespace penlark::ooxml {
namespace {

using Kind = PackageFeatureKind;

bool is_xml_or_rels(std::string_view name) { return name.ends_with(".xml") || name.ends_with(".rels"); }

void count_support_states(std::span<const opc::PartInventoryEntry> inventory, SupportStateCounts& counts) {
  for (const opc::PartInventoryEntry& entry : inventory) {
    switch (entry.support_state) {
      case opc::PartSupportState::supported: ++counts.supported; break;
      case opc::PartSupportState::preserved_opaque: ++counts.preserved_opaque; break;
      case opc::PartSupportState::detected_warning: ++counts.detected_warning; break;
      case opc::PartSupportState::unsupported_blocked: ++counts.unsupported_blocked; break;
      default: ++counts.missing_required; break;
    }
  }
}

PartSourceFactsMap collect_part_facts(PackageAnalysisInput& input) {
  PartSourceFactsMap facts;
  bool main_facts_used = false;
  for (const opc::PackagePartEntry& part : input.parts) {
    if (!is_xml_or_rels(part.name)) continue;
    std::shared_ptr<const PartSourceFacts> value;
    if (part.name == input.main_document_part_name) {
      if (input.main_document_facts && !main_facts_used) {
        value = std::make_shared<const PartSourceFacts>(part_facts::Parsed{std::move(*input.main_document_facts)});
        main_facts_used = true;
      }
    } else if (input.cached_part_facts) {
      if (auto cached = input.cached_part_facts->find(part.name); cached != input.cached_part_facts->end())
        value = cached->second;
    }
    if (!value) value = std::make_shared<const PartSourceFacts>(compute_part_source_facts(part.bytes));
    facts.insert_or_assign(part.name, std::move(value));
  }
  input.main_document_facts.reset();
  return facts;
}

void detect_part_name_features(std::span<const opc::PackagePartEntry> parts, FeatureSet& features) {
  for (const opc::PackagePartEntry& part : parts) {
    const std::string_view name = part.name;
    if (name == "word/people.xml" || name == "word/comments.xml" || name == "word/commentsIds.xml" ||
        name == "word/commentsExtended.xml")
      record_package_feature(features, Kind::comments, name, "comments-related package part present");
    if (name == "word/vbaData.xml" || name == "word/vbaProject.bin")
      record_package_feature(features, Kind::macros, name, "macro project payload part present");
    if (name.starts_with("word/charts/") || name.starts_with("word/drawings/") || name.starts_with("word/diagrams/"))
      record_package_feature(features, Kind::drawings, name, "drawing-related package part present");
    if (name.starts_with("word/embeddings/") || name.starts_with("word/activeX/"))
      record_package_feature(features, Kind::embedded_objects, name, "embedded object package part present");
    if (name.starts_with("_xmlsignatures/"))
      record_package_feature(features, Kind::digital_signature, name, "package carries a digital signature part");
    if (std::ranges::any_of(name, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
      record_package_feature(features, Kind::non_ascii_part_name, name, "part name contains non-ASCII characters");
  }
}

void detect_relationship_features(std::span<const opc::PackageRelationship> relationships, FeatureSet& features) {
  std::set<std::pair<std::string_view, std::string_view>> seen;
  for (const opc::PackageRelationship& relationship : relationships) {
    const std::string_view part = relationship.relationship_part_name;
    if (relationship.target_mode == opc::RelationshipTargetMode::External)
      record_package_feature(
          features, Kind::external_targets, part,
          fmt::format("external relationship {} targets {}", relationship.relationship_id, relationship.target));
    if (relationship.relationship_type.ends_with("/aFChunk"))
      record_package_feature(
          features, Kind::alt_chunk_content, part,
          fmt::format("altChunk relationship {} imports {}", relationship.relationship_id, relationship.target));
    if (!seen.emplace(part, relationship.relationship_id).second)
      record_package_feature(features, Kind::duplicate_relationship_ids, part,
                             fmt::format("relationship id {} is defined more than once", relationship.relationship_id));
  }
}

std::optional<Kind> markup_feature_of(std::string_view name) {
  if (is_revision_markup_name(name)) return Kind::track_changes;
  if (name == "comment" || name == "commentRangeStart" || name == "commentRangeEnd" || name == "commentReference")
    return Kind::comments;
  if (name == "drawing" || name == "pict" || name == "anchor" || name == "inline") return Kind::drawings;
  if (name == "object" || name == "OLEObject" || name == "control") return Kind::embedded_objects;
  if (name == "fldSimple" || name == "instrText" || name == "fldChar") return Kind::fields;
  return std::nullopt;
}

void detect_markup_features(std::span<const opc::PackagePartEntry> parts, const PartSourceFactsMap& facts,
                            FeatureSet& features, std::vector<XmlScanIssue>& issues) {
  for (const opc::PackagePartEntry& part : parts) {
    const std::string_view name = part.name;
    if (!name.starts_with("word/") || !name.ends_with(".xml") || name.find("/_rels/") != std::string_view::npos ||
        name.starts_with("word/theme/"))
      continue;
    const PartSourceFacts* part_facts = find_part_facts(facts, name);
    if (!part_facts) continue;
    if (const auto* invalid = std::get_if<part_facts::InvalidUtf8>(part_facts)) {
      issues.push_back({part.name, "unable to decode XML part as UTF-8: " + invalid->error.describe()});
    } else if (const auto* malformed = std::get_if<part_facts::Malformed>(part_facts)) {
      issues.push_back({part.name, "unable to parse XML part: " + malformed->message});
    } else {
      for (const std::string& element : std::get<part_facts::Parsed>(*part_facts).facts.element_names)
        if (auto kind = markup_feature_of(element))
          record_package_feature(features, *kind, name, fmt::format("markup element <{}> present", element));
    }
  }
}

void detect_size_features(std::span<const opc::PartInventoryEntry> inventory, std::span<const opc::PackagePartEntry> parts,
                          FeatureSet& features) {
  for (const opc::PartInventoryEntry& entry : inventory) {
    if (entry.missing || !entry.compressed_size || !entry.uncompressed_size) continue;
    const std::uint64_t compressed = *entry.compressed_size;
    const std::uint64_t uncompressed = *entry.uncompressed_size;
    if (compressed == 0 || uncompressed < 0x10000) continue;
    const std::uint64_t ratio = uncompressed / compressed;
    if (ratio >= 200 && ratio <= 2000)
      record_package_feature(features, Kind::high_compression_ratio, entry.name,
                             fmt::format("part inflates {} bytes from {} compressed (ratio {}x), a bounded high "
                                         "compression ratio",
                                         uncompressed, compressed, ratio));
  }
  for (const opc::PackagePartEntry& part : parts) {
    if (!is_xml_or_rels(part.name)) continue;
    const std::string_view text(reinterpret_cast<const char*>(part.bytes.data()), part.bytes.size());
    const std::uint64_t depth = opc::measure_xml_nesting_depth(text, 0).greatest;
    if (depth >= 100 && depth <= 1000)
      record_package_feature(features, Kind::deep_xml_nesting, part.name,
                             fmt::format("XML element nesting reaches depth {}, a bounded deep nesting", depth));
  }
  for (const opc::PackagePartEntry& part : parts) {
    const std::size_t characters = platform::text::count_scalars(part.name);
    if (characters >= 100)
      record_package_feature(features, Kind::long_part_name, part.name,
                             fmt::format("package part name is {} characters long, a bounded long name", characters));
  }
  if (parts.size() >= 100 && parts.size() <= 10000)
    record_package_feature(features, Kind::many_zip_entries, opc::kArchivePartName,
                           fmt::format("package holds {} parts, a bounded high entry count", parts.size()));
}

void detect_opaque_binary_parts(std::span<const opc::PartInventoryEntry> inventory, FeatureSet& features) {
  static constexpr std::array<std::string_view, 7> kTextExtensions{"htm", "html", "xhtml", "mht",
                                                                   "mhtml", "txt", "rtf"};
  for (const opc::PartInventoryEntry& entry : inventory) {
    if (entry.missing || entry.support_state != opc::PartSupportState::preserved_opaque || is_xml_or_rels(entry.name))
      continue;
    const std::string_view name = entry.name;
    const std::string_view segment = name.substr(name.rfind('/') + 1);  // npos + 1 == 0
    const std::size_t dot = segment.rfind('.');
    if (dot != std::string_view::npos) {
      const std::string extension = platform::text::ascii_lowercase(segment.substr(dot + 1));
      if (std::ranges::find(kTextExtensions, extension) != kTextExtensions.end()) continue;
    }
    record_package_feature(features, Kind::preserved_binary_part, name,
                           "preserved-opaque binary part is kept as-is but not interpreted");
  }
}

}  // namespace

std::string_view to_string(PackageFeatureKind kind) {
  static constexpr std::array<std::string_view, 17> kNames{
      "alt-chunk-content", "comments",         "cyclic-relationships", "deep-xml-nesting",
      "digital-signature", "drawings",         "duplicate-relationship-ids", "embedded-objects",
      "external-targets",  "fields",           "high-compression-ratio",     "long-part-name",
      "macros",            "many-zip-entries", "non-ascii-part-name",        "preserved-binary-part",
      "track-changes",
  };
  const auto index = static_cast<std::size_t>(kind);
  return index < kNames.size() ? kNames[index] : std::string_view{};
}

const PartSourceFacts* find_part_facts(const PartSourceFactsMap& facts, std::string_view part_name) {
  auto found = facts.find(part_name);
  return found == facts.end() ? nullptr : found->second.get();
}

const SourceFacts* find_parsed_facts(const PartSourceFactsMap& facts, std::string_view part_name) {
  const PartSourceFacts* found = find_part_facts(facts, part_name);
  const auto* parsed = found ? std::get_if<part_facts::Parsed>(found) : nullptr;
  return parsed ? &parsed->facts : nullptr;
}

PartSourceFacts compute_part_source_facts(std::span<const std::uint8_t> bytes) {
  auto text = platform::text::validate_utf8(bytes);
  if (!text) return part_facts::InvalidUtf8{text.error()};
  auto facts = collect_analysis_source_facts(*text);
  if (!facts) return part_facts::Malformed{std::move(facts.error())};
  return part_facts::Parsed{std::move(*facts)};
}

void record_package_feature(FeatureSet& features, PackageFeatureKind kind, std::string_view part,
                            std::string_view detail) {
  features.insert(DetectedFeature{kind, std::string(part), std::string(detail)});
}

bool record_package_finding(FindingSet& findings, std::string_view code, std::string_view part,
                            std::string_view message) {
  return !findings.insert(SourceFinding{std::string(code), std::string(part), std::string(message)}).second;
}

PackageAnalysisOutcome analyse_package(PackageAnalysisInput input) {
  PackageAnalysisOutcome outcome;
  PackageAnalysis& analysis = outcome.analysis;
  count_support_states(input.inventory, analysis.support_state_counts);

  PartSourceFactsMap facts = collect_part_facts(input);
  FeatureSet features;
  FindingSet findings;
  std::vector<XmlScanIssue> issues;

  detect_part_name_features(input.parts, features);
  if (detect_relationship_cycle(input.relationships))
    record_package_feature(features, Kind::cyclic_relationships, "<relationship-graph>",
                           "internal relationship graph contains a cycle; traversal remains bounded");
  detect_relationship_features(input.relationships, features);
  detect_markup_features(input.parts, facts, features, issues);
  detect_size_features(input.inventory, input.parts, features);
  detect_opaque_binary_parts(input.inventory, features);
  check_package_consistency(input.inventory, input.relationships, input.parts, facts, findings);

  std::ranges::sort(issues);
  analysis.xml_scan_issues = std::move(issues);
  analysis.detected_features.reserve(features.size());
  while (!features.empty()) analysis.detected_features.push_back(std::move(features.extract(features.begin()).value()));
  analysis.package_diagnostics.reserve(findings.size());
  while (!findings.empty()) analysis.package_diagnostics.push_back(std::move(findings.extract(findings.begin()).value()));
  if (auto main = facts.find(input.main_document_part_name); main != facts.end()) facts.erase(main);
  outcome.part_source_facts = std::move(facts);
  return outcome;
}

}  // namespace penlark::ooxml
