#include "penlark-ooxml/styles/table_style.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "read/block_reader_fixture.hpp"

namespace penlark::ooxml {
namespace {

using block_fixture::nth_element;
using block_fixture::parse_body;
using B = TableStyleBlock;

TEST(TableStyleConditions, ReadsCnfStyleFlags) {
  struct Case {
    std::string_view attributes;
    std::optional<std::string> formatted;  // none: no conditional formatting
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", {}},
           {R"(w:val="100000000000" w:firstRow="0" w:lastRow="off")", {}},
           {R"(w:firstRow="1" w:lastColumn="true")", "firstRow,lastColumn"},
           {R"(w:firstRowFirstColumn="" w:lastRowLastColumn="FALSE" w:oddVBand="1")", "firstRowFirstColumn"},
           {R"(w:lastRowFirstColumn="yes" w:firstRowLastColumn="on" w:lastRow="x" w:firstColumn="1")",
            "lastRow,firstColumn,firstRowLastColumn,lastRowFirstColumn"},
       }) {
    SCOPED_TRACE(c.attributes);
    const auto doc = parse_body("<w:tcPr><w:cnfStyle " + std::string(c.attributes) + "/></w:tcPr>");
    const auto flags = read_table_conditional_formatting(doc, nth_element(doc, "tcPr"));
    ASSERT_EQ(flags.has_value(), c.formatted.has_value());
    if (flags) {
      EXPECT_EQ(format_table_conditional_formatting(*flags), *c.formatted);
    }
  }
  const auto doc = parse_body("<w:trPr/>");
  EXPECT_FALSE(read_table_conditional_formatting(doc, nth_element(doc, "trPr")));
}

TEST(TableStyleConditions, ReadsTheTableLook) {
  using Look = model::DocumentTableStyleLook;
  // first row, last row, first column, last column, horizontal, vertical
  const Look standard{true, false, false, false, true, false};
  const Look first_column{true, false, true, false, true, false};
  struct Case {
    std::string_view element;
    Look look;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", standard},
           {"<w:tblLook/>", standard},
           {R"(<w:tblLook w:val="04A0"/>)", first_column},
           {R"(<w:tblLook w:val="0x04A0"/>)", first_column},
           {R"(<w:tblLook w:val="0X04a0"/>)", first_column},
           {R"(<w:tblLook w:val="0x0x04A0"/>)", first_column},
           {R"(<w:tblLook w:val="+4A0"/>)", first_column},
           {R"(<w:tblLook w:val="zz"/>)", standard},
           {R"(<w:tblLook w:val="10000"/>)", standard},
           {R"(<w:tblLook w:val="04A0" w:noVBand="0"/>)", Look{true, false, true, false, true, true}},
           {R"(<w:tblLook w:val="0000" w:lastRow="1" w:lastColumn="true" w:noHBand="1"/>)",
            Look{false, true, false, true, false, true}},
           {R"(<w:tblLook w:firstRow="0" w:firstColumn="1"/>)", Look{false, false, true, false, true, false}},
       }) {
    SCOPED_TRACE(c.element);
    const auto doc = parse_body("<w:tblPr>" + std::string(c.element) + "</w:tblPr>");
    EXPECT_EQ(read_table_style_look(doc, nth_element(doc, "tblPr")), c.look);
  }
}

TableStyleDefinition definition(std::string id, std::optional<std::string> based_on) {
  TableStyleDefinition style;
  style.style_id = std::move(id);
  style.based_on = std::move(based_on);
  return style;
}

TEST(TableStyleResolution, FoldsBasedOnChainsAndStopsAtCycles) {
  TableStyleDefinitionMap definitions;
  TableStyleDefinition a = definition("A", "B");
  a.table_values.indent_twips = 1;
  a.block(B::WholeTable).fill_color = "AAAAAA";
  a.table_borders = {{"top", "single", 4, {}, {}}};
  TableStyleDefinition b = definition("B", "A");
  b.table_values.indent_twips = 2;
  b.table_values.width_twips = 500;
  b.block(B::WholeTable).fill_color = "BBBBBB";
  b.block(B::WholeTable).bold = true;
  b.table_borders = {{"left", "double", {}, {}, {}}, {"top", "nil", {}, {}, {}}};
  b.row_band_size = 0;
  b.row_band_size_set = true;
  b.column_band_size = 3;
  b.column_band_size_set = true;
  definitions.emplace("A", a);
  definitions.emplace("B", b);
  definitions.emplace("Orphan", definition("Orphan", "Missing"));

  ResolvedTableStyleMap resolved;
  std::set<std::string, std::less<>> resolving;
  const auto style = resolve_table_style("A", definitions, resolved, resolving);
  ASSERT_TRUE(style);
  EXPECT_TRUE(resolving.empty());
  EXPECT_EQ(style->style_id, "A");
  EXPECT_EQ(style->table_values.indent_twips, 1);
  EXPECT_EQ(style->table_values.width_twips, 500u);
  EXPECT_EQ(style->block(B::WholeTable).fill_color, "AAAAAA");
  EXPECT_EQ(style->block(B::WholeTable).bold, true);
  // A's own top replaces the chain's in place; B's left stays after it.
  ASSERT_EQ(style->table_borders.size(), 2u);
  EXPECT_EQ(style->table_borders[0].edge, "top");
  EXPECT_EQ(style->table_borders[0].style, "single");
  EXPECT_EQ(style->table_borders[1].style, "double");
  EXPECT_EQ(style->row_band_size, 1u);
  EXPECT_EQ(style->column_band_size, 3u);
  // B, met first inside A's chain, was resolved over A's bare definition.
  ASSERT_TRUE(resolved.contains("B"));
  EXPECT_EQ(resolved.at("B").table_values.indent_twips, 2);
  EXPECT_EQ(resolved.at("B").block(B::WholeTable).fill_color, "BBBBBB");

  EXPECT_FALSE(resolve_table_style("Missing", definitions, resolved, resolving));
  const auto orphan = resolve_table_style("Orphan", definitions, resolved, resolving);
  ASSERT_TRUE(orphan);
  EXPECT_EQ(orphan->row_band_size, 1u);

  const ResolvedTableStyleMap all = resolve_all_table_styles(definitions);
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(all.at("A"), *style);
}

TEST(TableStyleResolution, ResolvesLongChainsWithoutRecursion) {
  TableStyleDefinitionMap definitions;
  constexpr int kLength = 20'000;
  for (int i = 0; i < kLength; ++i) {
    TableStyleDefinition style = definition("S" + std::to_string(i), "S" + std::to_string(i + 1));
    if (i == kLength - 1) style.table_values.indent_twips = 9;
    definitions.emplace(style.style_id, std::move(style));
  }
  ResolvedTableStyleMap resolved;
  std::set<std::string, std::less<>> resolving;
  const auto style = resolve_table_style("S0", definitions, resolved, resolving);
  ASSERT_TRUE(style);
  EXPECT_EQ(style->table_values.indent_twips, 9);
  EXPECT_EQ(resolved.size(), static_cast<std::size_t>(kLength));
}

TEST(TableStyleMaterials, OverlaysPresentFieldsAndMergesBordersByEdge) {
  TableStyleMaterial target;
  target.fill_color = "111111";
  target.bold = false;
  target.cell_margins = model::DocumentTableCellMargins{1, 2, 3, 4};
  target.borders = {{"top", "single", {}, {}, {}}, {"left", "single", {}, {}, {}}};
  TableStyleMaterial source;
  source.italic = true;
  source.cell_margins = model::DocumentTableCellMargins{std::nullopt, std::nullopt, std::nullopt, 9};
  source.borders = {{"left", "double", {}, {}, {}}, {"insideH", "dotted", {}, {}, {}}};
  overlay_table_style_material(target, source);
  EXPECT_EQ(target.fill_color, "111111");
  EXPECT_EQ(target.bold, false);
  EXPECT_EQ(target.italic, true);
  EXPECT_EQ(target.cell_margins, source.cell_margins);  // replaced as a whole
  ASSERT_EQ(target.borders.size(), 3u);
  EXPECT_EQ(target.borders[1].style, "double");
  EXPECT_EQ(target.borders[2].edge, "insideH");
  EXPECT_FALSE(TableStyleMaterial{}.has_material());
  EXPECT_TRUE(source.has_material());
}

// A grid of `rows` x `columns` cells, each holding one paragraph of one run.
std::vector<model::DocumentTableRow> grid_rows(std::size_t rows, std::size_t columns) {
  std::vector<model::DocumentTableRow> out(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    out[i].row_index = i;
    for (std::size_t j = 0; j < columns; ++j) {
      model::DocumentTableCell cell;
      cell.cell_index = j;
      cell.grid_column_start = j;
      cell.grid_column_span = 1;
      model::DocumentParagraph paragraph;
      paragraph.runs.emplace_back();
      cell.blocks.emplace_back(std::move(paragraph));
      out[i].cells.push_back(std::move(cell));
    }
  }
  return out;
}

// The fill of each cell, "-" where there is none, one text per row.
std::vector<std::string> fills(const std::vector<model::DocumentTableRow>& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) {
    std::string line;
    for (const auto& cell : row.cells) line += (line.empty() ? "" : " ") + cell.fill_color_rgb.value_or("-");
    out.push_back(line);
  }
  return out;
}

ResolvedTableStyle style_with_fills(std::initializer_list<std::pair<B, std::string>> blocks) {
  ResolvedTableStyle style;
  for (const auto& [block, fill] : blocks) style.block(block).fill_color = fill;
  return style;
}

TEST(TableStyleApplication, BandsRowsAfterTheFirstRow) {
  using Look = model::DocumentTableStyleLook;
  struct Case {
    std::string_view name;
    bool first_row_material;
    std::vector<std::string> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"first row has material", true, {"F", "1", "1", "2", "2", "1"}},
           {"first row has none", false, {"1", "1", "2", "2", "1", "1"}},
       }) {
    SCOPED_TRACE(c.name);
    ResolvedTableStyle style = style_with_fills({{B::Band1Horz, "1"}, {B::Band2Horz, "2"}});
    if (c.first_row_material) style.block(B::FirstRow).fill_color = "F";
    style.row_band_size = 2;
    std::vector<model::DocumentTableRow> rows = grid_rows(6, 1);
    apply_table_style_to_rows(rows, style, Look{true, false, false, false, true, false}, 1);
    EXPECT_EQ(fills(rows), c.expected);
  }
}

TEST(TableStyleApplication, AppliesColumnsBandsAndCornersInOrder) {
  using Look = model::DocumentTableStyleLook;
  const ResolvedTableStyle style = style_with_fills({{B::WholeTable, "w"},
                                                     {B::Band1Vert, "v1"},
                                                     {B::Band2Vert, "v2"},
                                                     {B::FirstCol, "fc"},
                                                     {B::LastCol, "lc"},
                                                     {B::LastRow, "lr"},
                                                     {B::NwCell, "nw"},
                                                     {B::SeCell, "se"}});
  {
    std::vector<model::DocumentTableRow> rows = grid_rows(3, 4);
    apply_table_style_to_rows(rows, style, Look{false, true, true, true, false, true}, 4);
    EXPECT_THAT(fills(rows), testing::ElementsAre("nw v1 v2 lc", "fc v1 v2 lc", "lr lr lr se"));
  }
  {
    // Corners follow the grid even when the look turns every region off.
    std::vector<model::DocumentTableRow> rows = grid_rows(2, 3);
    apply_table_style_to_rows(rows, style, Look{}, 3);
    EXPECT_THAT(fills(rows), testing::ElementsAre("nw w w", "w w se"));
  }
  {
    // A row's and a cell's cnfStyle add their regions.
    std::vector<model::DocumentTableRow> rows = grid_rows(3, 3);
    rows[1].conditional_formatting = model::DocumentTableConditionalFormatting{.last_row = true};
    rows[0].cells[1].conditional_formatting = model::DocumentTableConditionalFormatting{.first_column = true};
    apply_table_style_to_rows(rows, style, Look{}, 3);
    EXPECT_THAT(fills(rows), testing::ElementsAre("nw fc w", "lr lr lr", "w w se"));
  }
}

TEST(TableStyleApplication, NeverOverwritesWhatTheDocumentStates) {
  ResolvedTableStyle style;
  TableStyleMaterial& whole = style.block(B::WholeTable);
  whole.fill_color = "EEEEEE";
  whole.bold = true;
  whole.italic = true;
  whole.font_color = "FF0000";
  whole.underline = "single";
  whole.paragraph_spacing_before = 120;
  whole.borders = {{"top", "single", {}, {}, {}}, {"bottom", "single", {}, {}, {}}};
  style.table_values.paragraph_alignment = "center";

  std::vector<model::DocumentTableRow> rows = grid_rows(1, 2);
  model::DocumentTableCell& own = rows[0].cells[0];
  own.fill_color_rgb = "123456";
  own.borders = {{"top", "double", {}, {}, {}}};
  // A table nested in the cell is not reached.
  model::DocumentTable nested;
  nested.rows = grid_rows(1, 1);
  own.blocks.emplace_back(std::move(nested));
  auto& paragraph = std::get<model::DocumentParagraph>(own.blocks[0]);
  paragraph.alignment_mode = "right";
  model::DocumentRun& run = paragraph.runs[0];
  run.direct_format.bold = false;
  run.effective_table_style_italic = false;

  apply_table_style_to_rows(rows, style, default_table_style_look(), 2);
  EXPECT_EQ(own.fill_color_rgb, "123456");
  ASSERT_EQ(own.borders.size(), 2u);
  EXPECT_EQ(own.borders[0].style, "double");
  EXPECT_EQ(own.borders[1].edge, "bottom");
  EXPECT_FALSE(run.effective_table_style_bold);
  EXPECT_EQ(run.effective_table_style_italic, false);
  EXPECT_EQ(run.effective_table_style_font_color_rgb, "FF0000");
  EXPECT_EQ(run.effective_table_style_font_underline, "single");
  EXPECT_FALSE(paragraph.effective_table_style_alignment_mode);
  EXPECT_EQ(paragraph.effective_table_style_spacing_before_twips, 120u);
  const auto& nested_cell = std::get<model::DocumentTable>(own.blocks[1]).rows[0].cells[0];
  EXPECT_FALSE(nested_cell.fill_color_rgb);

  const model::DocumentTableCell& other = rows[0].cells[1];
  EXPECT_EQ(other.fill_color_rgb, "EEEEEE");
  const auto& other_paragraph = std::get<model::DocumentParagraph>(other.blocks[0]);
  EXPECT_EQ(other_paragraph.effective_table_style_alignment_mode, "center");
  EXPECT_EQ(other_paragraph.runs[0].effective_table_style_bold, true);
}

TEST(TableStyleApplication, FillsTableLevelFieldsSideBySide) {
  ResolvedTableStyle style;
  style.table_borders = {{"top", "single", {}, {}, {}}, {"left", "single", {}, {}, {}}};
  style.table_values.default_cell_margins = {10, 20, std::nullopt, 40};
  style.table_values.width_percent_x50 = 5000;
  style.table_values.cell_spacing_twips = 15;
  style.table_values.table_alignment = "center";
  style.table_values.paragraph_spacing_after_twips = 0;
  style.table_values.paragraph_line_spacing_rule = "auto";
  ResolvedTableStyleMap styles{{"S", style}};

  model::DocumentTable table;
  table.style_id = "S";
  table.borders = {{"left", "double", {}, {}, {}}};
  table.default_cell_margins = model::DocumentTableCellMargins{1, std::nullopt, std::nullopt, std::nullopt};
  table.width_twips = 3000;
  table.alignment_mode = "right";
  apply_table_style_to_table(table, styles, std::nullopt);
  ASSERT_EQ(table.borders.size(), 2u);
  EXPECT_EQ(table.borders[0].edge, "top");
  EXPECT_EQ(table.borders[1].style, "double");
  EXPECT_EQ(table.default_cell_margins, (model::DocumentTableCellMargins{1, 20, std::nullopt, 40}));
  EXPECT_EQ(table.width_twips, 3000u);
  EXPECT_FALSE(table.width_percent_x50);  // the table states a width of its own
  EXPECT_EQ(table.cell_spacing_twips, 15u);
  EXPECT_EQ(table.alignment_mode, "right");
  EXPECT_EQ(table.effective_table_paragraph_spacing_after_twips, 0u);
  EXPECT_EQ(table.effective_table_paragraph_line_spacing_rule, "auto");
  EXPECT_FALSE(table.effective_table_paragraph_spacing_before_twips);
}

}  // namespace
}  // namespace penlark::ooxml
