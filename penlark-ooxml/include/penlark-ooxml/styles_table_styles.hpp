#pragma once
// Table style definitions as the styles part states them: table-level
// properties, paragraph spacing and justification, and the thirteen
// conditional formats of the tblStylePr blocks, each as written (basedOn not
// yet applied). The model builder resolves them along their basedOn chains
// (resolve_table_style, in ascending byte order of the ids) before any table
// is read. Never fails.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records_table.hpp"
#include "penlark-ooxml/xml_readers.hpp"

namespace penlark::ooxml {

// One tblStylePr block, read from its tcPr, rPr and pPr.
struct TableStyleConditionalFormat {
  std::vector<model::DocumentTableCellBorder> cell_borders;
  std::optional<std::string> cell_fill;
  std::optional<std::string> cell_pattern;
  std::optional<std::string> cell_pattern_color;
  std::optional<model::DocumentTableCellMargins> cell_margins;
  std::optional<std::string> cell_vertical_alignment;
  // The opposite of noWrap's on/off value; unset without it.
  std::optional<bool> cell_wrap;
  std::optional<std::string> run_color;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<std::string> underline;
  std::optional<std::string> underline_color;
  std::optional<std::string> paragraph_justification;
  std::optional<std::uint32_t> paragraph_spacing_before;

  bool operator==(const TableStyleConditionalFormat&) const = default;
};

// The thirteen tblStylePr types, in the order of their slots.
enum class TableStyleRegion : std::uint8_t {
  WholeTable,
  FirstRow,
  LastRow,
  FirstColumn,
  LastColumn,
  Band1Vertical,
  Band2Vertical,
  Band1Horizontal,
  Band2Horizontal,
  NeCell,
  NwCell,
  SeCell,
  SwCell,
};
inline constexpr std::size_t kTableStyleRegionCount = 13;

// The region a tblStylePr type names ("wholeTable", "firstRow", "lastRow",
// "firstCol", "lastCol", "band1Vert", "band2Vert", "band1Horz", "band2Horz",
// "neCell", "nwCell", "seCell", "swCell"); none for anything else.
std::optional<TableStyleRegion> table_style_region_from_type(std::string_view type);

struct TableStyleDefinition {
  std::optional<std::string> based_on;
  std::vector<model::DocumentTableCellBorder> table_borders;
  std::optional<model::DocumentTableCellMargins> cell_margins;
  std::optional<std::uint32_t> cell_spacing_twips;
  std::optional<std::uint32_t> width_twips;
  std::optional<std::uint32_t> width_percent_x50;
  std::optional<std::int32_t> indent_twips;
  std::optional<std::string> table_justification;
  std::uint32_t row_band_size = 1;
  bool row_band_size_set = false;
  std::uint32_t column_band_size = 1;
  bool column_band_size_set = false;
  std::optional<std::uint32_t> paragraph_spacing_after;
  std::optional<std::uint32_t> paragraph_spacing_before;
  std::optional<std::uint32_t> paragraph_spacing_line;
  std::optional<std::string> paragraph_line_rule;
  std::optional<std::string> paragraph_justification;
  // Indexed by TableStyleRegion.
  std::array<TableStyleConditionalFormat, kTableStyleRegionCount> conditional_formats{};

  TableStyleConditionalFormat& region(TableStyleRegion r) { return conditional_formats[static_cast<std::size_t>(r)]; }
  const TableStyleConditionalFormat& region(TableStyleRegion r) const {
    return conditional_formats[static_cast<std::size_t>(r)];
  }

  bool operator==(const TableStyleDefinition&) const = default;
};

struct TableStyleDefinitions {
  // By style id (exact bytes); a later style of the same id replaces.
  std::map<std::string, TableStyleDefinition, std::less<>> definitions;
  // The first table style (document order) whose default is "true", "on" or "1".
  std::optional<std::string> default_table_style_id;

  bool operator==(const TableStyleDefinitions&) const = default;
};

// Every style element of type "table" at any depth of the styles tree; theme
// colours resolve through `theme_colors`.
TableStyleDefinitions read_table_style_definitions(const XmlDocument& styles, const ThemeColorMap& theme_colors);

}  // namespace penlark::ooxml
