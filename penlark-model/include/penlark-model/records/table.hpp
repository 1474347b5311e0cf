#pragma once
// Table-level records of the canonical document model that hold no blocks:
// borders (of tables, cells, paragraphs and text box table cells), cell
// margins, floating placement, conditional formatting flags, the style look
// and the column grid. The rows and cells, which hold blocks, are in
// records_blocks.hpp.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace penlark::model {

// One border edge of a table, a cell or a paragraph.
struct DocumentTableCellBorder {
  std::string edge;
  std::string style;
  std::optional<std::uint32_t> size_eighths;
  std::optional<std::uint32_t> space_points;
  std::optional<std::string> color_rgb;

  bool operator==(const DocumentTableCellBorder&) const = default;
};

// Cell margins of a table default, a row exception or a cell, each side
// optional.
struct DocumentTableCellMargins {
  std::optional<std::uint32_t> top_twips;
  std::optional<std::uint32_t> right_twips;
  std::optional<std::uint32_t> bottom_twips;
  std::optional<std::uint32_t> left_twips;

  bool operator==(const DocumentTableCellMargins&) const = default;
};

// Where a floating table sits; every value is optional.
struct DocumentTableFloatingPlacement {
  std::optional<std::uint32_t> left_from_text_twips;
  std::optional<std::uint32_t> right_from_text_twips;
  std::optional<std::uint32_t> top_from_text_twips;
  std::optional<std::uint32_t> bottom_from_text_twips;
  std::optional<std::int32_t> position_x_twips;
  std::optional<std::int32_t> position_y_twips;
  std::optional<std::string> position_x_spec;
  std::optional<std::string> position_y_spec;
  std::optional<std::string> horizontal_anchor;
  std::optional<std::string> vertical_anchor;
  std::optional<std::string> overlap;

  bool operator==(const DocumentTableFloatingPlacement&) const = default;
};

// Which regions of the table style apply to a row or a cell.
struct DocumentTableConditionalFormatting {
  bool first_row = false;
  bool last_row = false;
  bool first_column = false;
  bool last_column = false;
  bool first_row_first_column = false;
  bool first_row_last_column = false;
  bool last_row_first_column = false;
  bool last_row_last_column = false;

  bool operator==(const DocumentTableConditionalFormatting&) const = default;
};

// Which conditional parts of the table style apply to a table.
struct DocumentTableStyleLook {
  bool first_row = false;
  bool last_row = false;
  bool first_column = false;
  bool last_column = false;
  bool horizontal_banding = false;
  bool vertical_banding = false;

  bool operator==(const DocumentTableStyleLook&) const = default;
};

// One declared grid column.
struct DocumentTableGridColumn {
  std::uint64_t column_index = 0;
  std::optional<std::uint32_t> width_twips;
  std::optional<std::string> raw_width;

  bool operator==(const DocumentTableGridColumn&) const = default;
};

// A table's column grid, declared or inferred from its rows.
struct DocumentTableGridModel {
  bool has_tbl_grid = false;
  std::uint64_t declared_column_count = 0;
  std::uint64_t inferred_column_count = 0;
  std::uint64_t max_occupied_column_count = 0;
  std::vector<DocumentTableGridColumn> columns;

  bool operator==(const DocumentTableGridModel&) const = default;
};

}  // namespace penlark::model
