#pragma once
// The body source index of a main document part: one streaming pass over the
// stored XML text, without a tree, that records as byte positions what the
// code splicing that text needs to find again: the document and body
// ranges, every body-level block with the content controls around it, the
// parts of every body-level content control, the tracked-move markers, the
// field results that run over more than one paragraph (and tables of
// contents) and the page background colour.
//
// The scan is bounded by the XML limits of `UnpackLimits` through the
// tokenizer; the body structure follows the elements and locates fields; a
// failure gives one message and no partial index. Other visitors can ride on
// the same pass (`build_body_source_index_with`).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "opc/package_error.hpp"
#include "penlark-ooxml/scan/body_structure.hpp"
#include "platform/xml/stream.hpp"

namespace penlark::ooxml {

// A byte range of the part text: from a '<' to just after a '>'.
struct SourceRange {
  std::uint64_t start = 0;
  std::uint64_t end = 0;

  bool operator==(const SourceRange&) const = default;
};

// An immutable list of positions, shared between the records that hold the
// same one: every block and marker inside the same content controls shares
// one list, so deep nesting does not multiply memory by the number of blocks.
class PositionList {
 public:
  using value_type = std::uint64_t;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = const std::uint64_t&;
  using const_reference = const std::uint64_t&;
  using iterator = const std::uint64_t*;
  using const_iterator = const std::uint64_t*;

  PositionList() = default;
  explicit PositionList(std::vector<std::uint64_t> positions)
      : positions_(std::make_shared<const std::vector<std::uint64_t>>(std::move(positions))) {}
  PositionList(std::initializer_list<std::uint64_t> positions)
      : PositionList(std::vector<std::uint64_t>(positions)) {}

  const_iterator begin() const { return positions_ ? positions_->data() : nullptr; }
  const_iterator end() const { return positions_ ? positions_->data() + positions_->size() : nullptr; }
  size_type size() const { return positions_ ? positions_->size() : 0; }
  bool empty() const { return size() == 0; }
  std::uint64_t operator[](size_type i) const { return (*positions_)[i]; }
  std::uint64_t front() const { return positions_->front(); }
  std::uint64_t back() const { return positions_->back(); }

  bool operator==(const PositionList& other) const { return std::ranges::equal(*this, other); }

 private:
  std::shared_ptr<const std::vector<std::uint64_t>> positions_;
};

struct BodyBlockRecord {
  // (start of the innermost enclosing content control, start of its
  // content's start tag); absent for a block directly in the body.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> enclosing_control;
  std::string local_name;
  // Starts of all enclosing content controls, outermost first.
  PositionList control_starts;
  std::shared_ptr<const platform::xml::XmlNamespaceScope> namespace_scope;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  // Elements in the block's subtree, the block itself included.
  std::uint64_t element_count = 0;
};

struct ContentControlRange {
  std::uint64_t control_start = 0;
  std::uint64_t control_end = 0;
  std::uint64_t content_start = 0;
  std::uint64_t content_end = 0;
  std::uint64_t content_open_start = 0;
  std::uint64_t content_open_end = 0;
  // Both equal `content_end` when the content is an empty-element tag.
  std::uint64_t content_close_start = 0;
  std::uint64_t content_close_end = 0;
  std::uint64_t content_element_count = 0;

  bool operator==(const ContentControlRange&) const = default;
};

struct MoveMarkerRecord {
  // "moveFrom", "moveTo", "moveFromRangeStart", "moveFromRangeEnd",
  // "moveToRangeStart" or "moveToRangeEnd".
  std::string local_name;
  PositionList control_starts;  // as for blocks
  std::optional<std::string> name;
  // Decimal digits with one optional leading '+', at most 4294967295.
  std::optional<std::uint32_t> id;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  bool in_paragraph = false;       // the parent is a `p`
  bool in_main_namespace = false;  // the WordprocessingML main namespace
  bool at_block_level = false;     // the parent is the body or a recorded content

  bool operator==(const MoveMarkerRecord&) const = default;
};

struct FieldResultRecord {
  std::string instruction;  // untrimmed
  // Paragraph boundaries are CR, tabs TAB.
  std::string result_text;
  // "body" or the location of the cell in which the field began.
  std::string location;
  std::uint64_t first_result_paragraph = 0;
  std::uint64_t begin_paragraph = 0;

  bool operator==(const FieldResultRecord&) const = default;
};

struct BodySourceIndex {
  std::vector<BodyBlockRecord> blocks;          // ascending by start
  std::vector<MoveMarkerRecord> move_markers;   // ascending by start
  std::vector<FieldResultRecord> field_results; // in the order the fields ended
  std::optional<std::string> page_background_color;
  SourceRange document_range;
  SourceRange body_range;
  // Keyed by the start of each body-level content control.
  std::map<std::uint64_t, ContentControlRange> content_controls;
};

// Follows complex fields through the paragraphs of one container (the body
// or a table cell) and collects the results worth recording.
struct FieldTextCollector {
  bool text_emitted = false;
  std::uint64_t paragraphs_at_last_text = 0;
  std::optional<std::uint64_t> first_result_paragraph;
  std::optional<std::uint64_t> begin_paragraph;
  std::string begin_location;
  std::string instruction;
  std::string result_text;
  std::vector<FieldResultRecord> records;
  std::uint64_t depth = 0;  // nesting of open complex fields
  std::uint64_t paragraph_count = 0;
  bool collecting_result = false;
};

// Applies a field character ("begin", "separate", "end"; anything else is
// ignored) met in paragraph `paragraph` of the container at `location`.
void apply_field_char(FieldTextCollector& collector, std::string_view fld_char_type, std::uint64_t paragraph,
                      std::string_view location);
// A `tab` without attributes in a collected result.
void append_field_result_tab(FieldTextCollector& collector, std::uint64_t paragraph);
// The text of a `t`, `delText`, `instrText` or `delInstrText` element.
void append_field_text_run(FieldTextCollector& collector, std::string_view local_name, std::string_view text,
                           std::uint64_t paragraph);

// The index's visitor of a body scan pass. Take the index with `finish`
// once the pass has ended without error.
class BodyIndexScan final : public BodyScanVisitor {
 public:
  BodyIndexScan();
  ~BodyIndexScan();
  BodyIndexScan(BodyIndexScan&&) noexcept;
  BodyIndexScan& operator=(BodyIndexScan&&) noexcept;

  std::expected<void, std::string> on(const platform::xml::XmlStreamEvent& event, const BodyStructure& body) override;
  // Orders the records and checks that a document element and its body
  // ended; the scan is spent afterwards.
  std::expected<BodySourceIndex, std::string> finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The tokenizer limits taken from the XML fields of `limits`.
platform::xml::XmlLimits xml_limits_of(const opc::UnpackLimits& limits);

std::expected<BodySourceIndex, std::string> build_body_source_index(std::string_view text,
                                                                    const opc::UnpackLimits& limits);
// The same pass with other visitors riding on it, in front of the index:
// they see every event first, and an error of theirs stops the scan.
std::expected<BodySourceIndex, std::string> build_body_source_index_with(std::string_view text,
                                                                         const opc::UnpackLimits& limits,
                                                                         std::vector<BodyScanVisitor*> riders);

}  // namespace penlark::ooxml
