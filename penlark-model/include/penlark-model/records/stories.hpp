#pragma once
// Stories beside the body (headers, footers, notes and comments, each with its
// own blocks) and the two inventories kept beside the block tree: tracked
// changes and fields.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "penlark-model/records/blocks.hpp"
#include "penlark-model/records/shared.hpp"
#include "penlark-model/records/text.hpp"

namespace penlark::model {

// A header story. `DocumentFooter` has the same fields and JSON form.
struct DocumentHeader {
  std::string part_name;
  std::vector<DocumentBlock> blocks;
  std::vector<DocumentSupportMarker> support_markers;

  bool operator==(const DocumentHeader&) const = default;
};

// A footer story.
struct DocumentFooter {
  std::string part_name;
  std::vector<DocumentBlock> blocks;
  std::vector<DocumentSupportMarker> support_markers;

  bool operator==(const DocumentFooter&) const = default;
};

// A footnote or endnote story.
struct DocumentNote {
  std::int32_t note_id = 0;
  std::string note_type;
  std::vector<DocumentBlock> blocks;
  std::vector<DocumentSupportMarker> support_markers;

  bool operator==(const DocumentNote&) const = default;
};

// A comment with its anchors and its own blocks.
struct DocumentComment {
  std::int32_t comment_id = 0;
  std::optional<std::int32_t> parent_comment_id;
  std::optional<std::string> author;
  std::optional<std::string> initials;
  std::optional<std::string> date;
  bool is_resolved = false;
  std::vector<std::string> anchor_locations;
  std::optional<std::string> range_start;
  std::optional<std::string> range_end;
  std::vector<DocumentBlock> blocks;
  std::vector<DocumentSupportMarker> support_markers;

  bool operator==(const DocumentComment&) const = default;
};

// One tracked change.
struct DocumentTrackedChange {
  std::optional<std::uint32_t> change_id;
  std::string change_kind;
  std::optional<std::string> author;
  std::optional<std::string> date;
  std::string location;
  std::string text;
  // The run formatting before a property change.
  std::optional<DocumentRunDirectFormat> prior_run_properties;
  std::vector<std::string> prior_run_property_names;
  std::vector<DocumentSupportMarker> support_markers;

  bool operator==(const DocumentTrackedChange&) const = default;
};

// One field of the field inventory, located by the paragraph that holds it.
struct DocumentField {
  std::uint64_t field_index = 0;
  std::string field_kind;
  std::string instruction_text;
  std::string result_text;
  std::vector<std::string> instruction_switches;
  std::uint64_t paragraph_index = 0;
  std::string paragraph_location;
  std::optional<std::string> field_argument;
  std::optional<std::string> target_bookmark;
  std::optional<std::string> target_note_kind;
  std::optional<std::int32_t> target_note_id;
  std::optional<std::string> result_language;
  bool is_terminal_paragraph_field = false;
  std::vector<DocumentSupportMarker> support_markers;

  bool operator==(const DocumentField&) const = default;
};

}  // namespace penlark::model
