#pragma once
// Table styles as the table readers apply them: the conditional blocks of a
// style (whole table, first/last row and column, corners, bands), their
// resolution through `basedOn` chains, the table's tblLook and the rows' and
// cells' cnfStyle, and the application of a resolved style to a table. What a
// document states directly is never overwritten: style values fill absent
// fields, and reach paragraphs and runs only through their
// effective_table_style_* fields.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/blocks.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

// The formatting of one tblStylePr block.
struct TableStyleMaterial {
  std::vector<model::DocumentTableCellBorder> borders;  // at most one per edge
  std::optional<std::string> fill_color;
  std::optional<std::string> shading_pattern;
  std::optional<std::string> shading_color;
  std::optional<std::string> font_color;
  std::optional<std::string> underline;
  std::optional<std::string> underline_color;
  std::optional<std::string> cell_vertical_alignment;
  std::optional<std::string> paragraph_alignment;
  std::optional<std::uint32_t> paragraph_spacing_before;
  std::optional<model::DocumentTableCellMargins> cell_margins;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> text_wrapping;

  // Any field present or any border.
  bool has_material() const;
  bool operator==(const TableStyleMaterial&) const = default;
};

// The thirteen block types, in this order; kTableStyleBlockTypes holds the
// tblStylePr type names.
enum class TableStyleBlock : std::uint8_t {
  WholeTable,
  FirstRow,
  LastRow,
  FirstCol,
  LastCol,
  NwCell,
  NeCell,
  SwCell,
  SeCell,
  Band1Horz,
  Band2Horz,
  Band1Vert,
  Band2Vert,
};
inline constexpr std::size_t kTableStyleBlockCount = 13;
inline constexpr std::array<std::string_view, kTableStyleBlockCount> kTableStyleBlockTypes{
    "wholeTable", "firstRow", "lastRow",   "firstCol",  "lastCol",   "nwCell",   "neCell",
    "swCell",     "seCell",   "band1Horz", "band2Horz", "band1Vert", "band2Vert"};
// The block of a tblStylePr type name (exact); none for any other name.
std::optional<TableStyleBlock> table_style_block_of_type(std::string_view type);

// Table-level values of a table style; each optional.
struct TableStyleTableValues {
  std::optional<std::string> table_alignment;
  std::optional<std::string> paragraph_alignment;
  std::optional<std::string> paragraph_line_spacing_rule;
  std::optional<std::uint32_t> cell_spacing_twips;
  std::optional<std::uint32_t> width_twips;
  std::optional<std::uint32_t> width_percent_x50;
  std::optional<std::int32_t> indent_twips;
  std::optional<std::uint32_t> paragraph_spacing_after_twips;
  std::optional<std::uint32_t> paragraph_spacing_before_twips;
  std::optional<std::uint32_t> paragraph_line_spacing_twips;
  // Each side optional; all four absent means the style states none.
  model::DocumentTableCellMargins default_cell_margins;

  bool operator==(const TableStyleTableValues&) const = default;
};

// One table style of the styles part, as read (before basedOn resolution).
struct TableStyleDefinition {
  std::string style_id;
  std::optional<std::string> based_on;
  std::vector<model::DocumentTableCellBorder> table_borders;
  std::array<TableStyleMaterial, kTableStyleBlockCount> blocks;
  TableStyleTableValues table_values;
  std::uint32_t row_band_size = 1;
  bool row_band_size_set = false;
  std::uint32_t column_band_size = 1;
  bool column_band_size_set = false;

  const TableStyleMaterial& block(TableStyleBlock b) const { return blocks[static_cast<std::size_t>(b)]; }
  TableStyleMaterial& block(TableStyleBlock b) { return blocks[static_cast<std::size_t>(b)]; }
  bool operator==(const TableStyleDefinition&) const = default;
};

// A table style with its basedOn chain folded in; band sizes at least 1.
struct ResolvedTableStyle {
  std::string style_id;
  std::vector<model::DocumentTableCellBorder> table_borders;
  std::array<TableStyleMaterial, kTableStyleBlockCount> blocks;
  TableStyleTableValues table_values;
  std::uint32_t row_band_size = 1;
  std::uint32_t column_band_size = 1;

  const TableStyleMaterial& block(TableStyleBlock b) const { return blocks[static_cast<std::size_t>(b)]; }
  TableStyleMaterial& block(TableStyleBlock b) { return blocks[static_cast<std::size_t>(b)]; }
  bool operator==(const ResolvedTableStyle&) const = default;
};

using TableStyleDefinitionMap = std::map<std::string, TableStyleDefinition, std::less<>>;
using ResolvedTableStyleMap = std::map<std::string, ResolvedTableStyle, std::less<>>;

// Resolves `style_id` through its basedOn chain, caching every style it
// resolves in `resolved`. A style met again while it is being resolved (a
// cycle) is taken without its parent. The chain is walked with an explicit
// stack, so no chain length can exhaust the call stack.
std::optional<ResolvedTableStyle> resolve_table_style(std::string_view style_id,
                                                      const TableStyleDefinitionMap& definitions,
                                                      ResolvedTableStyleMap& resolved,
                                                      std::set<std::string, std::less<>>& resolving);

// Every definition resolved in ascending byte order of the ids, each with an
// empty set of ids being resolved.
ResolvedTableStyleMap resolve_all_table_styles(const TableStyleDefinitionMap& definitions);

// Present source fields replace the target's (cell_margins as a whole), then
// the borders merge by edge.
void overlay_table_style_material(TableStyleMaterial& target, const TableStyleMaterial& source);
// Each source border replaces the target's border of the same edge in place,
// or is appended.
void merge_table_borders_by_edge(std::vector<model::DocumentTableCellBorder>& target,
                                 const std::vector<model::DocumentTableCellBorder>& source);

// The cnfStyle child of a trPr or tcPr; none when absent or no flag is true.
std::optional<model::DocumentTableConditionalFormatting> read_table_conditional_formatting(const XmlDocument& doc,
                                                                                         NodeId properties);
// The XML names of the true flags joined by ",", e.g. "firstRow,firstColumn".
std::string format_table_conditional_formatting(const model::DocumentTableConditionalFormatting& flags);

// The tblLook of a tblPr; first row and horizontal banding when absent.
model::DocumentTableStyleLook read_table_style_look(const XmlDocument& doc, NodeId tbl_pr);
// The look of a table without tblLook.
model::DocumentTableStyleLook default_table_style_look();

// Writes the conditional blocks into the rows' cells and into the paragraphs
// and runs standing directly in those cells.
void apply_table_style_to_rows(std::vector<model::DocumentTableRow>& rows, const ResolvedTableStyle& style,
                               const model::DocumentTableStyleLook& look, std::uint64_t column_count);

// The table's own style id, else the default id, looked up in `styles`; when
// found, fills the table's absent table-level fields and applies the blocks
// to its rows. Expects the grid model to be finished.
void apply_table_style_to_table(model::DocumentTable& table, const ResolvedTableStyleMap& styles,
                                const std::optional<std::string>& default_table_style_id);

}  // namespace penlark::ooxml
