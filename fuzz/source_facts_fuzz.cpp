// Runs the source facts pass over arbitrary bytes in both modes and checks
// what they promise: body-index mode succeeds only where analysis mode does,
// with the same facts; the findings name the main document. Then the bytes
// stand for every XML part of a small package and the analysis runs twice,
// once scanning the main document itself and once with its facts handed
// over: both must give the same record, sorted and without duplicates, and
// the handed-back facts never hold the main document.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-ooxml/analysis/analysis.hpp"
#include "penlark-ooxml/scan/source_facts.hpp"

namespace {

using namespace penlark::ooxml;

void require(bool condition) {
  if (!condition) std::abort();
}

template <class T>
void require_sorted_unique(const std::vector<T>& items) {
  require(std::adjacent_find(items.begin(), items.end(), [](const T& a, const T& b) { return !(a < b); }) ==
          items.end());
}

opc::PackageRelationship relationship(std::string part, std::string owner, std::string id, std::string type,
                                 std::string target, opc::RelationshipTargetStatus status) {
  opc::PackageRelationship r;
  r.relationship_part_name = std::move(part);
  r.owner_part_name = std::move(owner);
  r.relationship_id = std::move(id);
  r.relationship_type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type;
  r.resolved_target = target;
  r.target = std::move(target);
  r.target_status = status;
  return r;
}

void check_analysis(std::string_view text, const std::optional<SourceFacts>& main_facts) {
  std::vector<opc::PackagePartEntry> parts;
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  for (const char* name : {"[Content_Types].xml", "customXml/item1.xml", "word/document.xml", "word/endnotes.xml",
                           "word/footer1.xml", "word/footnotes.xml", "word/numbering.xml", "word/settings.xml"})
    parts.push_back({name, bytes});
  std::vector<opc::PartInventoryEntry> inventory;
  for (const opc::PackagePartEntry& part : parts)
    inventory.push_back({.compressed_size = 1, .uncompressed_size = part.bytes.size(), .name = part.name});
  inventory.push_back({.name = "_rels/.rels", .missing = true});
  std::vector<opc::PackageRelationship> relationships{
      relationship("_rels/.rels", "/", "rId1", "officeDocument", "word/document.xml",
                   opc::RelationshipTargetStatus::InternalPresent),
      relationship("word/_rels/document.xml.rels", "word/document.xml", "rId1", "header", "word/header1.xml",
                   opc::RelationshipTargetStatus::InternalMissing),
      relationship("word/_rels/document.xml.rels", "word/document.xml", "rId2", "customXml", "customXml/item1.xml",
                   opc::RelationshipTargetStatus::InternalPresent),
      relationship("word/_rels/document.xml.rels", "word/document.xml", "rId3", "footer", "word/footer1.xml",
                   opc::RelationshipTargetStatus::InternalPresent),
  };
  opc::PackageRelationship external = relationship("word/_rels/document.xml.rels", "word/document.xml", "rId4",
                                              "hyperlink", std::string(text.substr(0, 64)),
                                              opc::RelationshipTargetStatus::External);
  external.resolved_target.reset();
  external.target_mode = opc::RelationshipTargetMode::External;
  relationships.push_back(std::move(external));

  PackageAnalysisInput input{.inventory = inventory, .relationships = relationships, .parts = parts};
  PackageAnalysisOutcome scanned = analyse_package(input);
  const PackageAnalysis& analysis = scanned.analysis;
  require_sorted_unique(analysis.detected_features);
  require_sorted_unique(analysis.package_diagnostics);
  require(std::is_sorted(analysis.xml_scan_issues.begin(), analysis.xml_scan_issues.end()));
  require(!scanned.part_source_facts.contains("word/document.xml"));
  require(scanned.part_source_facts.size() == parts.size() - 1);

  if (!main_facts) return;
  input.main_document_facts = *main_facts;
  input.cached_part_facts = &scanned.part_source_facts;
  PackageAnalysisOutcome handed = analyse_package(input);
  require(handed.analysis == analysis);
  for (const auto& [name, facts] : handed.part_source_facts)
    require(facts.get() == scanned.part_source_facts.at(name).get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto analysis_mode = collect_source_facts(text, std::nullopt);
  auto body_mode = collect_source_facts(text, "word/document.xml");
  if (analysis_mode) {
    require(!analysis_mode->body_index && !analysis_mode->permission_markers && !analysis_mode->language_facts);
    require(analysis_mode->revision_groups.empty());
    for (const SourceFinding& finding : analysis_mode->facts.findings) require(finding.part == "word/document.xml");
  } else {
    require(!analysis_mode.error().empty());
  }
  if (body_mode) {
    require(analysis_mode.has_value());
    require(body_mode->facts == analysis_mode->facts);
    require(body_mode->body_index && body_mode->permission_markers && body_mode->language_facts);
    for (const auto& [id, group] : body_mode->revision_groups) require(body_mode->revision_groups.contains(group));
  }
  check_analysis(text, body_mode ? std::optional<SourceFacts>(body_mode->facts) : std::nullopt);
  return 0;
}
