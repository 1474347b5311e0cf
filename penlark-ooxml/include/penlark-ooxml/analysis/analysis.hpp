#pragma once
// The package analysis: what an opened DOCX package carries (macros,
// comments, drawings, external targets, signatures, unusual sizes), which XML
// parts could not be read, and the consistency diagnostics of its structure
// and content. It never fails and never changes the package: every problem is
// an entry of the record. It is a pure function of the parts, the inventory,
// the relationships and optionally facts computed earlier, so an opened
// package can keep it in a compute-once cell.
//
// Each XML part is scanned at most once: its facts come from the main
// document's body-index pass, from the package's cache or from one fresh
// streaming pass, and every check reads those facts.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "opc/package_error.hpp"
#include "opc/part_inventory.hpp"
#include "opc/relationships.hpp"
#include "penlark-ooxml/scan/source_facts.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {

enum class PackageFeatureKind : std::uint8_t {
  alt_chunk_content = 0,
  comments = 1,
  cyclic_relationships = 2,
  deep_xml_nesting = 3,
  digital_signature = 4,
  drawings = 5,
  duplicate_relationship_ids = 6,
  embedded_objects = 7,
  external_targets = 8,
  fields = 9,
  high_compression_ratio = 10,
  long_part_name = 11,
  macros = 12,
  many_zip_entries = 13,
  non_ascii_part_name = 14,
  preserved_binary_part = 15,
  track_changes = 16,
};
// The kind's name in reports ("alt-chunk-content", ...).
std::string_view to_string(PackageFeatureKind kind);

// Ordered by kind number, then part, then detail.
struct DetectedFeature {
  PackageFeatureKind kind = PackageFeatureKind::alt_chunk_content;
  std::string part;
  std::string detail;

  auto operator<=>(const DetectedFeature&) const = default;
  bool operator==(const DetectedFeature&) const = default;
};

struct XmlScanIssue {
  std::string part;
  std::string message;

  auto operator<=>(const XmlScanIssue&) const = default;
  bool operator==(const XmlScanIssue&) const = default;
};

struct SupportStateCounts {
  std::uint64_t supported = 0;
  std::uint64_t preserved_opaque = 0;
  std::uint64_t detected_warning = 0;
  std::uint64_t unsupported_blocked = 0;
  std::uint64_t missing_required = 0;  // also any state outside the first four

  bool operator==(const SupportStateCounts&) const = default;
};

struct PackageAnalysis {
  std::vector<DetectedFeature> detected_features;  // sorted, each once
  std::vector<XmlScanIssue> xml_scan_issues;       // sorted by part, then message
  std::vector<SourceFinding> package_diagnostics;  // sorted, each once
  SupportStateCounts support_state_counts;

  bool operator==(const PackageAnalysis&) const = default;
};

using FeatureSet = std::set<DetectedFeature>;

// The outcome of the source facts pass for one XML part.
namespace part_facts {
struct InvalidUtf8 {
  platform::text::Utf8Error error;
};
struct Malformed {
  std::string message;
};
struct Parsed {
  SourceFacts facts;
};
}  // namespace part_facts
using PartSourceFacts = std::variant<part_facts::InvalidUtf8, part_facts::Malformed, part_facts::Parsed>;
// Part name -> facts, shared read-only between the analysis, its checks and
// the package's cache.
using PartSourceFactsMap = std::map<std::string, std::shared_ptr<const PartSourceFacts>, std::less<>>;

// The facts of `part_name` (byte-equal key), or null.
const PartSourceFacts* find_part_facts(const PartSourceFactsMap& facts, std::string_view part_name);
// The parsed facts of `part_name`, or null when absent or not parsed.
const SourceFacts* find_parsed_facts(const PartSourceFactsMap& facts, std::string_view part_name);
// Decodes `bytes` as UTF-8 and runs the analysis-mode pass over them.
PartSourceFacts compute_part_source_facts(std::span<const std::uint8_t> bytes);

// Insert one entry; an equal entry already present is kept instead.
void record_package_feature(FeatureSet& features, PackageFeatureKind kind, std::string_view part,
                            std::string_view detail);
// Answers true when an equal finding was already present.
bool record_package_finding(FindingSet& findings, std::string_view code, std::string_view part,
                            std::string_view message);

struct PackageAnalysisInput {
  std::span<const opc::PartInventoryEntry> inventory;
  std::span<const opc::PackageRelationship> relationships;
  std::span<const opc::PackagePartEntry> parts;  // in the package's part order
  std::string_view main_document_part_name = "word/document.xml";
  // Facts of the main document from an earlier body-index pass; taken.
  std::optional<SourceFacts> main_document_facts;
  // The package's cache of part facts, when it is already filled.
  const PartSourceFactsMap* cached_part_facts = nullptr;
};

struct PackageAnalysisOutcome {
  PackageAnalysis analysis;
  // The facts of every XML part but the main document, for the package's
  // cache.
  PartSourceFactsMap part_source_facts;
};

PackageAnalysisOutcome analyse_package(PackageAnalysisInput input);

// True for a cycle among the internal relationships that have a resolved
// target (owner part -> target part; "/" is the package root).
bool detect_relationship_cycle(std::span<const opc::PackageRelationship> relationships);

// Adds the package diagnostics to `findings`: structure checks (required
// parts, relationship targets, content types, section references, external
// targets) and content checks (numbering, fields, bookmarks, bibliography,
// notes).
void check_package_consistency(std::span<const opc::PartInventoryEntry> inventory,
                               std::span<const opc::PackageRelationship> relationships,
                               std::span<const opc::PackagePartEntry> parts, const PartSourceFactsMap& part_source_facts,
                               FindingSet& findings);

// True when `content_types` has an Override for "/" + `part_name` with one of
// `allowed` (both compared exactly).
bool has_required_content_type_override(const SourceFacts& content_types, std::string_view part_name,
                                        std::span<const std::string_view> allowed);

// The resolved target of the first `_rels/.rels` relationship of a type
// ending in "/officeDocument" that names a present inventory entry (without
// ASCII case), else "word/document.xml". Borrows from its inputs.
std::string_view resolve_main_document_part_name(std::span<const opc::PackageRelationship> relationships,
                                                 std::span<const opc::PartInventoryEntry> inventory);

// The first entry whose name equals `name` without ASCII case, or null.
const opc::PackagePartEntry* find_package_entry_ignore_case(std::span<const opc::PackagePartEntry> parts,
                                                       std::string_view name);

// What the footnote or endnote part holds, as the note checks see it.
struct NotePartSummary {
  std::string part_name;
  TextSet ids;
  bool present = false;
  bool parsed = false;
  bool has_separator = false;
  bool has_continuation_separator = false;
};
NotePartSummary summarise_note_part(const PartSourceFactsMap& part_source_facts, std::string_view part_name,
                                    std::string_view kind, FindingSet& findings);
void check_note_references(const SourceFacts& main_document, std::string_view element_name, std::string_view kind,
                           const NotePartSummary& summary, FindingSet& findings);
void check_note_separators(std::string_view kind, const NotePartSummary& summary, FindingSet& findings);

class DocxPackage;

// The analysis of an opened package, computed once and kept by the package.
// A model build that ran first hands over the main part's source facts.
const PackageAnalysisOutcome& package_analysis(const DocxPackage& package);

}  // namespace penlark::ooxml
