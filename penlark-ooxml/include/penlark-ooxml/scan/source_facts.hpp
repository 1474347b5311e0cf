#pragma once
// Source facts: one streaming pass over the XML text of one part gathers what
// the package checks need without building a tree: field instructions,
// numbering definitions and instances with their overrides, notes and note
// properties, note and header/footer references, bookmarks, content-type
// overrides, the names of notable elements, and findings about section
// properties that are not well formed.
//
// Two modes. Analysis mode runs a body scan pass with the facts visitor
// alone. Body-index mode (a part name is given) runs the body source index
// pass instead, with the facts visitor in front of the index and three
// trackers in front of the facts (language facts, revision groups,
// permission ranges), so one pass over the main document yields all five
// products.
//
// The pass is bounded by the default XML limits; it keeps one stack entry per
// open element and one per open complex field. Malformed section or note
// properties become findings; malformed XML, a broken limit or a tracker's
// refusal ends the pass with one message and no partial facts.

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "penlark-ooxml/xml/attribute_values.hpp"  // kWordprocessingMainNamespace
#include "penlark-ooxml/scan/body_scan_limits.hpp"
#include "penlark-ooxml/scan/language_facts.hpp"
#include "penlark-ooxml/scan/permission_ranges.hpp"
#include "penlark-ooxml/scan/revision_groups.hpp"
#include "penlark-ooxml/scan/streaming_source_index.hpp"
#include "platform/xml/stream.hpp"

namespace penlark::ooxml {

// One diagnostic: a kebab-case code, the part it concerns and its message.
// Ordered by code, then part, then message, byte-wise.
struct SourceFinding {
  std::string code;
  std::string part;
  std::string message;

  auto operator<=>(const SourceFinding&) const = default;
  bool operator==(const SourceFinding&) const = default;
};

using TextSet = std::set<std::string, std::less<>>;
using FindingSet = std::set<SourceFinding>;

// An attribute value that may be not declared (no element), declared
// without a value (element without the attribute), or declared with one.
struct DeclaredValue {
  bool declared = false;
  std::optional<std::string> value;

  static DeclaredValue of(std::optional<std::string_view> value) {
    return {true, value ? std::optional<std::string>(*value) : std::nullopt};
  }
  bool operator==(const DeclaredValue&) const = default;
};

struct AbstractNumberingFact {
  std::string abstract_num_id;
  TextSet level_ids;  // `ilvl` of each `lvl` child

  bool operator==(const AbstractNumberingFact&) const = default;
};

struct LevelOverrideFact {
  std::optional<std::string> ilvl;
  DeclaredValue start_override;

  bool operator==(const LevelOverrideFact&) const = default;
};

struct NumberingInstanceFact {
  std::string num_id;
  std::vector<LevelOverrideFact> level_overrides;
  DeclaredValue abstract_num_id;  // the first `abstractNumId` child wins

  bool operator==(const NumberingInstanceFact&) const = default;
};

struct NoteFacts {
  TextSet ids;
  TextSet duplicate_ids;  // ids met more than once
  bool has_note_without_id = false;
  bool has_separator = false;
  bool has_continuation_separator = false;

  bool operator==(const NoteFacts&) const = default;
};

struct NotePropertiesFact {
  std::string kind;  // "footnote" for `footnotePr`, "endnote" for `endnotePr`
  // (child name, value) of `numFmt`, `numStart` and the child named like the
  // kind, in document order.
  std::vector<std::pair<std::string, std::optional<std::string>>> entries;

  bool operator==(const NotePropertiesFact&) const = default;
};

struct SourceFacts {
  // Simple-field instructions in document order, then complex-field ones.
  std::vector<std::string> field_instructions;
  TextSet element_names;  // notable element local names met
  TextSet referenced_num_ids;
  FindingSet findings;  // about section and note properties
  // (`headerReference` or `footerReference`, relationship id).
  std::set<std::pair<std::string, std::optional<std::string>>> header_footer_references;
  // `footnoteReference` / `endnoteReference` -> the id of each, in order.
  std::map<std::string, std::vector<std::optional<std::string>>, std::less<>> note_references;
  TextSet bookmark_names;
  TextSet duplicate_bookmark_ids;
  bool has_simple_field_without_instruction = false;
  std::set<std::pair<std::string, std::string>> content_type_overrides;  // (PartName, ContentType)
  std::vector<AbstractNumberingFact> abstract_numberings;
  std::vector<NumberingInstanceFact> numbering_instances;
  std::map<std::string, NoteFacts, std::less<>> notes;  // `footnote` / `endnote`
  std::vector<NotePropertiesFact> note_properties;

  bool operator==(const SourceFacts&) const = default;
};

// The products of one pass. Analysis mode leaves the body index, the
// permission markers and the language facts absent and the revision groups
// empty.
struct SourceFactsScan {
  SourceFacts facts;
  std::optional<BodySourceIndex> body_index;
  std::optional<std::vector<PermissionMarkerEvent>> permission_markers;
  RevisionGroupMap revision_groups;
  std::optional<LanguageTallySummary> language_facts;
};

struct BodyIndexSourceFacts {
  SourceFacts facts;
  BodySourceIndex body_index;
  std::vector<PermissionMarkerEvent> permission_markers;
  RevisionGroupMap revision_groups;
  LanguageTallySummary language_facts;
};

// The facts visitor of a body scan pass.
class SourceFactsCollector final : public BodyScanVisitor {
 public:
  SourceFactsCollector();
  ~SourceFactsCollector();
  SourceFactsCollector(SourceFactsCollector&&) noexcept;
  SourceFactsCollector& operator=(SourceFactsCollector&&) noexcept;

  std::expected<void, std::string> on(const platform::xml::XmlStreamEvent& event, const BodyStructure& body) override;

  // Closes open fields; call once, after a pass that ended without error.
  SourceFacts finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Analysis mode without a part name, body-index mode with one. Runs under the
// default XML limits.
std::expected<SourceFactsScan, std::string> collect_source_facts(std::string_view text,
                                                                 std::optional<std::string_view> part_name,
                                                                 const BodyScanLimits& limits = {});
std::expected<BodyIndexSourceFacts, std::string> collect_body_index_source_facts(std::string_view text,
                                                                                 std::string_view part_name,
                                                                                 const BodyScanLimits& limits = {});
std::expected<SourceFacts, std::string> collect_analysis_source_facts(std::string_view text);

// Inserts the note restart findings of `findings` into `target`.
void copy_note_restart_findings(const FindingSet& findings, FindingSet& target);

// Replaces, each over the whole text and in this order, &quot; &apos; &lt;
// &gt; and last &amp; by the characters they stand for.
std::string replace_predefined_entities(std::string_view text);

// The revision markup names (`ins`, `del`, `moveTo`, ... `moveFromRangeStart`);
// exact and case-sensitive.
bool is_revision_markup_name(std::string_view local_name);

}  // namespace penlark::ooxml
