#pragma once
// Block-level records of the canonical document model. A story is a list of
// `DocumentBlock`s: paragraphs, tables and body elements the model does not
// represent. Tables hold rows, rows hold cells and cells hold blocks again, to
// any depth; copying, comparing and destroying a block recurse through that
// nesting, so readers bound how deep tables may nest.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "penlark-model/records/shared.hpp"
#include "penlark-model/records/table.hpp"
#include "penlark-model/records/text.hpp"

namespace penlark::model {

struct DocumentBlock;

// A paragraph block.
struct DocumentParagraph {
  std::uint64_t block_index = 0;
  std::string text;
  std::optional<DocumentStyleRef> style_ref;
  std::optional<DocumentNumberingRef> numbering_ref;
  std::optional<std::string> drop_cap_kind;
  std::optional<std::uint32_t> drop_cap_lines;
  std::optional<std::string> alignment_mode;
  std::optional<std::int32_t> left_indent_twips;
  std::optional<std::int32_t> right_indent_twips;
  std::optional<std::int32_t> first_line_indent_twips;
  std::vector<TabStop> tab_stops;
  std::optional<std::uint32_t> line_spacing_twips;
  std::optional<std::string> line_spacing_rule;
  std::optional<std::uint32_t> space_before_twips;
  std::optional<std::uint32_t> space_after_twips;
  std::optional<std::uint8_t> outline_level;
  std::optional<std::string> fill_color_rgb;
  std::vector<DocumentTableCellBorder> borders;
  std::optional<std::string> effective_table_style_alignment_mode;
  std::optional<std::uint32_t> effective_table_style_spacing_before_twips;
  std::optional<ParagraphDirectionality> paragraph_directionality;
  bool suppress_line_numbers = false;
  std::optional<bool> widow_control;
  bool keep_with_next = false;
  bool keep_together = false;
  bool page_break_before = false;
  // Always present; "no formatting" is every field absent.
  DocumentParagraphMarkFormat paragraph_mark_format;
  std::vector<DocumentRun> runs;
  std::vector<DocumentSupportMarker> support_markers;

  bool operator==(const DocumentParagraph&) const = default;
};

// A table cell; its blocks may hold further tables.
struct DocumentTableCell {
  std::uint64_t cell_index = 0;
  std::optional<std::uint32_t> width_twips;
  std::optional<std::string> fill_color_rgb;
  std::optional<std::string> shading_pattern;
  std::optional<std::string> shading_foreground_color_rgb;
  std::vector<DocumentTableCellBorder> borders;
  std::optional<DocumentTableCellMargins> margins;
  std::optional<std::string> vertical_alignment;
  std::optional<std::string> vertical_merge;
  std::optional<bool> text_wrapping;
  std::optional<bool> hide_mark;
  std::optional<std::string> text_direction;
  std::optional<std::uint64_t> grid_column_start;
  std::optional<std::uint64_t> grid_column_span;
  std::optional<std::uint64_t> grid_column_end;
  std::optional<DocumentTableConditionalFormatting> conditional_formatting;
  std::vector<DocumentBlock> blocks;
  std::vector<DocumentSupportMarker> support_markers;

  bool operator==(const DocumentTableCell&) const = default;
};

// A table row.
struct DocumentTableRow {
  std::uint64_t row_index = 0;
  std::uint64_t occupied_grid_column_count = 0;
  std::optional<std::uint64_t> grid_before_columns;
  std::optional<std::uint64_t> grid_after_columns;
  std::optional<bool> repeat_header;
  std::optional<bool> cant_split;
  std::optional<std::uint32_t> cell_spacing_twips;
  std::optional<std::uint32_t> height_twips;
  std::optional<std::string> height_rule;
  std::optional<DocumentTableConditionalFormatting> conditional_formatting;
  std::optional<DocumentTableCellMargins> cell_margin_exceptions;
  std::vector<DocumentTableCell> cells;
  std::vector<DocumentSupportMarker> support_markers;

  bool operator==(const DocumentTableRow&) const = default;
};

// A table block.
struct DocumentTable {
  std::uint64_t block_index = 0;
  std::optional<std::string> alt_text_title;
  std::optional<std::string> alt_text_description;
  std::vector<DocumentTableRow> rows;
  std::optional<DocumentTableGridModel> grid_model;
  std::optional<bool> bidi_visual;
  std::optional<std::string> style_id;
  DocumentTableStyleLook style_look;
  std::vector<DocumentTableCellBorder> borders;
  std::optional<std::int32_t> indent_twips;
  std::optional<std::string> alignment_mode;
  std::optional<std::string> layout_type;
  std::optional<std::uint32_t> width_twips;
  // Percent times 50: 5000 is 100 %.
  std::optional<std::uint32_t> width_percent_x50;
  std::optional<std::uint32_t> cell_spacing_twips;
  std::optional<DocumentTableCellMargins> default_cell_margins;
  std::optional<std::uint32_t> effective_table_paragraph_spacing_after_twips;
  std::optional<std::uint32_t> effective_table_paragraph_spacing_before_twips;
  std::optional<std::uint32_t> effective_table_paragraph_line_spacing_twips;
  std::optional<std::string> effective_table_paragraph_line_spacing_rule;
  std::optional<std::string> wrapping_style;
  std::optional<DocumentTableFloatingPlacement> floating_placement;
  std::vector<DocumentSupportMarker> support_markers;

  bool operator==(const DocumentTable&) const = default;
};

// A body element the model does not represent, kept with its bookmark when it
// is one.
struct DocumentUnsupportedBlock {
  std::uint64_t block_index = 0;
  std::string element_name;
  std::optional<std::string> bookmark_id;
  std::optional<std::string> bookmark_name;
  std::vector<DocumentSupportMarker> support_markers;

  bool operator==(const DocumentUnsupportedBlock&) const = default;
};

// A paragraph, a table or an unsupported element. The variant order is the
// order of `kDocumentBlockKinds`, the strings written under the key "kind".
// Equality compares the variant first, so a paragraph never equals a table.
struct DocumentBlock : std::variant<DocumentParagraph, DocumentTable, DocumentUnsupportedBlock> {
  using variant::variant;
  using variant::operator=;

  bool operator==(const DocumentBlock&) const = default;
};

inline constexpr std::array<std::string_view, 3> kDocumentBlockKinds{"paragraph", "table", "unsupported"};

// "paragraph", "table" or "unsupported".
inline std::string_view document_block_kind(const DocumentBlock& block) {
  const std::size_t index = block.index();
  return index < kDocumentBlockKinds.size() ? kDocumentBlockKinds[index] : std::string_view{};
}

// The main story.
struct DocumentBody {
  std::vector<DocumentBlock> blocks;

  bool operator==(const DocumentBody&) const = default;
};

}  // namespace penlark::model
