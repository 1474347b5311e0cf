#include "read/table/table_reader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "penlark-testing/block_fixtures.hpp"
#include "read/block_reader_fixture.hpp"

namespace penlark::ooxml {
namespace {

using block_fixture::described;
using block_fixture::kinds;
using block_fixture::nth_element;
using block_fixture::parse_body;
using testing::ElementsAre;
using testing::IsEmpty;

model::DocumentTable read_table(std::string_view body, ModelBuildContext& context) {
  const auto doc = parse_body(body);
  return read_table_block({}, doc, nth_element(doc, "tbl"), 0, "body.block[0]", context);
}

model::DocumentTable read_table(std::string_view body) {
  ModelBuildContext context;
  return read_table(body, context);
}

// A table of one row of one cell whose properties are `tc_pr`.
model::DocumentTableCell read_cell(std::string_view tc_pr) {
  model::DocumentTable table =
      read_table("<w:tbl><w:tr><w:tc><w:tcPr>" + std::string(tc_pr) + "</w:tcPr><w:p/></w:tc></w:tr></w:tbl>");
  EXPECT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows.at(0).cells.size(), 1u);
  return table.rows.at(0).cells.at(0);
}

model::DocumentTableRow read_row(std::string_view tr_pr) {
  model::DocumentTable table = read_table("<w:tbl><w:tr><w:trPr>" + std::string(tr_pr) + "</w:trPr></w:tr></w:tbl>");
  EXPECT_EQ(table.rows.size(), 1u);
  return table.rows.at(0);
}

TEST(TableReader, EmptyTableHasOnlyTheDefaultLook) {
  const model::DocumentTable table = read_table("<w:tbl/>");
  model::DocumentTable expected;
  expected.style_look = default_table_style_look();
  EXPECT_EQ(table, expected);
  EXPECT_TRUE(table.style_look.first_row);
  EXPECT_TRUE(table.style_look.horizontal_banding);
  EXPECT_FALSE(table.style_look.vertical_banding);
}

TEST(TableReader, ReadsWidthIndentAndAlignmentFailClosedOnUnits) {
  struct Case {
    std::string_view tbl_pr;
    std::optional<std::uint32_t> width_twips, width_percent_x50;
    std::optional<std::int32_t> indent;
    std::optional<std::string> alignment;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:tblW w:w="5000" w:type="pct"/>)", {}, 5000, {}, {}},
           {R"(<w:tblW w:w="9000" w:type="dxa"/>)", 9000, {}, {}, {}},
           {R"(<w:tblW w:w="9000"/>)", {}, {}, {}, {}},
           {R"(<w:tblW w:w="9000" w:type="auto"/>)", {}, {}, {}, {}},
           {R"(<w:tblInd w:w="-108" w:type="dxa"/>)", {}, {}, -108, {}},
           {R"(<w:tblInd w:w="-108"/>)", {}, {}, -108, {}},
           {R"(<w:tblInd w:w="-108" w:type="pct"/>)", {}, {}, {}, {}},
           {R"(<w:tblInd w:w="1in"/>)", {}, {}, 1440, {}},
           {R"(<w:jc w:val="end"/>)", {}, {}, {}, "right"},
           {R"(<w:jc w:val="start"/>)", {}, {}, {}, "left"},
           {R"(<w:jc w:val="distribute"/>)", {}, {}, {}, "both"},
           {R"(<w:jc w:val="inside"/>)", {}, {}, {}, "inside"},
           {R"(<w:jc w:val="End"/>)", {}, {}, {}, {}},
       }) {
    SCOPED_TRACE(c.tbl_pr);
    const model::DocumentTable table = read_table("<w:tbl><w:tblPr>" + std::string(c.tbl_pr) + "</w:tblPr></w:tbl>");
    EXPECT_EQ(table.width_twips, c.width_twips);
    EXPECT_EQ(table.width_percent_x50, c.width_percent_x50);
    EXPECT_EQ(table.indent_twips, c.indent);
    EXPECT_EQ(table.alignment_mode, c.alignment);
  }
}

TEST(TableReader, ReadsTheRemainingTableProperties) {
  const model::DocumentTable table = read_table(
      R"(<w:tbl><w:tblPr><w:tblStyle w:val=""/><w:bidiVisual w:val="off"/><w:tblLayout w:type="fixed"/>)"
      R"(<w:tblCellSpacing w:w="20" w:type="dxa"/><w:tblCaption w:val=" Title "/><w:tblDescription w:val="Desc"/>)"
      R"(<w:tblBorders><w:top w:val="single" w:sz="4"/><w:start w:val="single"/></w:tblBorders>)"
      R"(<w:tblCellMar><w:left w:w="108" w:type="dxa"/></w:tblCellMar><w:tblLook w:val="04A0"/>)"
      R"(</w:tblPr></w:tbl>)");
  EXPECT_EQ(table.style_id, "");
  EXPECT_EQ(table.bidi_visual, false);
  EXPECT_EQ(table.layout_type, "fixed");
  EXPECT_EQ(table.cell_spacing_twips, 20u);
  EXPECT_EQ(table.alt_text_title, " Title ");
  EXPECT_EQ(table.alt_text_description, "Desc");
  ASSERT_EQ(table.borders.size(), 1u);
  EXPECT_EQ(table.borders[0].edge, "top");
  ASSERT_TRUE(table.default_cell_margins);
  EXPECT_EQ(table.default_cell_margins->left_twips, 108u);
  EXPECT_TRUE(table.style_look.first_column);
  EXPECT_FALSE(table.style_look.vertical_banding);
  EXPECT_THAT(described(table.support_markers),
              ElementsAre("table-properties-present @ body.block[0]: table properties tblStyle, bidiVisual, "
                          "tblLayout, tblCaption, tblDescription, tblBorders, tblCellMar, tblLook are present but "
                          "remain unresolved until later D2/D4 tiles"));
}

TEST(TableReader, ReadsFloatingPlacementOnlyWithTblpPr) {
  {
    const model::DocumentTable table = read_table("<w:tbl><w:tblPr><w:tblpPr/></w:tblPr></w:tbl>");
    EXPECT_EQ(table.wrapping_style, "floating");
    EXPECT_EQ(table.floating_placement, model::DocumentTableFloatingPlacement{});
  }
  {
    const model::DocumentTable table =
        read_table(R"(<w:tbl><w:tblPr><w:tblOverlap w:val="never"/></w:tblPr></w:tbl>)");
    EXPECT_FALSE(table.wrapping_style);
    EXPECT_FALSE(table.floating_placement);
  }
  const model::DocumentTable table = read_table(
      R"(<w:tbl><w:tblPr><w:tblOverlap w:val="never"/><w:tblpPr w:leftFromText="180" w:rightFromText="x")"
      R"( w:topFromText="-1" w:bottomFromText="0.5in" w:tblpX="-200" w:tblpY="300" w:tblpXSpec="center")"
      R"( w:tblpYSpec="odd" w:horzAnchor="margin" w:vertAnchor="text"/></w:tblPr></w:tbl>)");
  model::DocumentTableFloatingPlacement expected;
  expected.left_from_text_twips = 180;
  expected.bottom_from_text_twips = 720;
  expected.position_x_twips = -200;
  expected.position_y_twips = 300;
  expected.position_x_spec = "center";
  expected.position_y_spec = "odd";  // not checked against a list
  expected.horizontal_anchor = "margin";
  expected.vertical_anchor = "text";
  expected.overlap = "never";
  EXPECT_EQ(table.floating_placement, expected);
}

TEST(TableReader, LaterTablePropertiesReplaceEarlierOnes) {
  ModelBuildContext context;
  const model::DocumentTable table = read_table(
      R"(<w:tbl><w:tblPr><w:tblStyle w:val="Grid"/><w:tblW w:w="100" w:type="dxa"/></w:tblPr>)"
      R"(<w:tblPr><w:jc w:val="center"/><w:tblCellSpacing w:w="10"/><w:tblPrChange w:id="9" w:author="A">)"
      R"(<w:tblPr/></w:tblPrChange></w:tblPr></w:tbl>)",
      context);
  EXPECT_FALSE(table.style_id);
  EXPECT_FALSE(table.width_twips);
  EXPECT_EQ(table.alignment_mode, "center");
  EXPECT_EQ(table.cell_spacing_twips, 10u);
  EXPECT_THAT(described(table.support_markers),
              ElementsAre("table-properties-present @ body.block[0]: table properties tblStyle, tblW are present but "
                          "remain unresolved until later D2/D4 tiles",
                          "table-properties-present @ body.block[0]: table properties jc are present but remain "
                          "unresolved until later D2/D4 tiles"));
  ASSERT_EQ(context.tracked_changes.size(), 1u);
  EXPECT_EQ(context.tracked_changes[0].change_kind, "table-properties-change");
  EXPECT_EQ(context.tracked_changes[0].location, "body.block[0]");
}

TEST(TableReader, SpacingAndChangeAloneNameNoProperties) {
  const model::DocumentTable table =
      read_table(R"(<w:tbl><w:tblPr><w:tblCellSpacing w:w="10" w:type="pct"/><w:tblPrChange/></w:tblPr></w:tbl>)");
  EXPECT_FALSE(table.cell_spacing_twips);
  EXPECT_THAT(table.support_markers, IsEmpty());
}

TEST(TableReader, UnwrapsContentControlsAndReportsOtherChildren) {
  const model::DocumentTable table = read_table(
      R"(<w:tbl><w:sdt><w:sdtPr/><w:sdtContent><w:sdt><w:sdtContent><w:tr/></w:sdtContent></w:sdt><w:tr/>)"
      R"(</w:sdtContent></w:sdt><w:sdt><w:sdtPr/></w:sdt><w:bookmarkEnd w:id="1"/>)"
      R"(<w:bookmarkStart w:id="3" w:name="T1"/><w:bookmarkStart w:id="4"/><w:bookmarkStart w:name="N"/>)"
      R"(<w:tr><w:bookmarkStart w:id="5" w:name="R"/><w:bookmarkEnd w:id="5"/></w:tr></w:tbl>)");
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(table.rows[1].row_index, 1u);
  EXPECT_EQ(table.rows[2].row_index, 2u);
  // The row's bookmark is announced at table level before the row is read;
  // the rows occupy no grid slot, so no grid diagnostic follows.
  EXPECT_THAT(described(table.support_markers),
              ElementsAre("unmodeled-table-child @ body.block[0]: table child <sdt> is present but not modeled in D1.3",
                          "unmodeled-table-child @ body.block[0]: table child <bookmarkEnd> is present but not "
                          "modeled in D1.3",
                          "bookmark-anchor-identity @ body.block[0]: id=3 name=T1",
                          "bookmark-anchor-identity @ body.block[0]: id= name=N",
                          "bookmark-anchor-identity @ body.block[0]: id=5 name=R"));
  EXPECT_THAT(described(table.rows[2].support_markers),
              ElementsAre("unmodeled-table-row-child @ body.block[0].row[2]: table row child <bookmarkStart> is "
                          "present but not modeled in D1.3",
                          "unmodeled-table-row-child @ body.block[0].row[2]: table row child <bookmarkEnd> is "
                          "present but not modeled in D1.3"));
}

TEST(TableGrid, DeclaresOrInfersTheColumnCount) {
  struct Case {
    std::string_view name, body;
    std::optional<model::DocumentTableGridModel> grid;
    std::vector<std::string> markers;
  };
  const auto grid = [](bool has, std::uint64_t declared, std::uint64_t inferred, std::uint64_t max) {
    return model::DocumentTableGridModel{has, declared, inferred, max, {}};
  };
  const std::string present0 =
      "table-grid-present: D37 table grid model records 0 declared column definitions; width/layout compute remains "
      "outside this bounded D1 table-grid slice";
  for (const Case& c : std::initializer_list<Case>{
           {"no grid, no rows", "<w:tbl/>", std::nullopt, {}},
           {"no grid, rows of 2 and 3 cells", "<w:tbl><w:tr><w:tc/><w:tc/></w:tr><w:tr><w:tc/><w:tc/><w:tc/></w:tr></w:tbl>",
            grid(false, 0, 3, 3),
            {"table-grid-missing-inferred: D37 table grid model found no <tblGrid>; inferred 3 occupied column "
             "slot(s) from row/cell structure without claiming layout widths"}},
           {"empty grid, no rows", "<w:tbl><w:tblGrid/></w:tbl>", grid(true, 0, 0, 0), {present0}},
           {"empty grid, 2 cells", "<w:tbl><w:tblGrid/><w:tr><w:tc/><w:tc/></w:tr></w:tbl>", grid(true, 0, 2, 2),
            {present0,
             "table-grid-empty-with-cells-diagnostic: D37 table grid diagnostics found an empty <tblGrid> while rows "
             "occupy 2 column slot(s); negative fixture stays diagnostic, not a render failure"}},
           {"underdeclared",
            R"(<w:tbl><w:tblGrid><w:gridCol w:w="1"/><w:gridCol w:w="2"/></w:tblGrid>)"
            R"(<w:tr><w:tc/><w:tc/><w:tc/></w:tr></w:tbl>)",
            grid(true, 2, 2, 3),
            {"table-grid-present: D37 table grid model records 2 declared column definitions; width/layout compute "
             "remains outside this bounded D1 table-grid slice",
             "table-grid-underdeclared-diagnostic: D37 table grid diagnostics found 2 declared column(s) but row "
             "occupancy reaches 3; layout repair remains unclaimed"}},
           {"overdeclared", R"(<w:tbl><w:tblGrid><w:gridCol/><w:x/><w:gridCol/></w:tblGrid><w:tr><w:tc/></w:tr></w:tbl>)",
            grid(true, 2, 2, 1),
            {"table-grid-column-width-missing: D37 table grid column 0 is missing @w:w; width inference remains "
             "diagnostic only",
             "table-grid-column-width-missing: D37 table grid column 1 is missing @w:w; width inference remains "
             "diagnostic only",
             "table-grid-present: D37 table grid model records 2 declared column definitions; width/layout compute "
             "remains outside this bounded D1 table-grid slice"}},
           {"second grid replaces the first",
            R"(<w:tbl><w:tblGrid><w:gridCol w:w="1"/><w:gridCol w:w="2"/></w:tblGrid><w:tblGrid/></w:tbl>)",
            grid(true, 0, 0, 0),
            {"table-grid-present: D37 table grid model records 2 declared column definitions; width/layout compute "
             "remains outside this bounded D1 table-grid slice",
             present0}},
       }) {
    SCOPED_TRACE(c.name);
    const model::DocumentTable table = read_table(c.body);
    std::optional<model::DocumentTableGridModel> got = table.grid_model;
    if (got) got->columns.clear();
    EXPECT_EQ(got, c.grid);
    std::vector<std::string> markers;
    for (const auto& marker : table.support_markers) {
      EXPECT_EQ(marker.location, "body.block[0]");
      markers.push_back(marker.kind + ": " + marker.detail);
    }
    EXPECT_EQ(markers, c.markers);
  }
}

TEST(TableGrid, KeepsRawColumnWidthsAndFlagsMalformedOnes) {
  struct Case {
    std::string_view raw;
    std::optional<std::uint32_t> width;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"+1440", 1440}, {"4294967295", 4294967295u}, {"", {}}, {"-5", {}}, {"1440.5", {}},
           {" 1440", {}}, {"4294967296", {}}, {"1in", {}},
       }) {
    SCOPED_TRACE(c.raw);
    const model::DocumentTable table =
        read_table(R"(<w:tbl><w:tblGrid><w:gridCol w:w=")" + std::string(c.raw) + R"("/></w:tblGrid></w:tbl>)");
    ASSERT_TRUE(table.grid_model);
    ASSERT_EQ(table.grid_model->columns.size(), 1u);
    const model::DocumentTableGridColumn& column = table.grid_model->columns[0];
    EXPECT_EQ(column.raw_width, std::string(c.raw));
    EXPECT_EQ(column.width_twips, c.width);
    if (c.width) {
      EXPECT_THAT(kinds(table.support_markers), ElementsAre("table-grid-present"));
    } else {
      ASSERT_THAT(kinds(table.support_markers), ElementsAre("table-grid-column-width-malformed", "table-grid-present"));
      EXPECT_EQ(table.support_markers[0].detail,
                "D37 table grid column 0 has non-numeric @w:w=" + std::string(c.raw) +
                    "; negative fixture remains diagnostic and no width repair/layout claim is made");
    }
  }
}

TEST(TableGrid, PlacesCellsAfterOmittedSlots) {
  const model::DocumentTable table = read_table(
      R"(<w:tbl><w:tr><w:tc/><w:trPr><w:gridBefore w:val="2"/><w:gridAfter w:val="1"/></w:trPr><w:tc/>)"
      R"(<w:tc><w:tcPr><w:gridSpan w:val="2"/></w:tcPr></w:tc></w:tr>)"
      R"(<w:tr><w:tc><w:tcPr><w:gridSpan w:val="0"/></w:tcPr></w:tc><w:tc><w:tcPr><w:gridSpan w:val="x"/></w:tcPr></w:tc></w:tr>)"
      R"(</w:tbl>)");
  ASSERT_EQ(table.rows.size(), 2u);
  const model::DocumentTableRow& row = table.rows[0];
  // The trPr after the first cell sets the cursor back to gridBefore.
  ASSERT_EQ(row.cells.size(), 3u);
  EXPECT_EQ(row.cells[0].grid_column_start, 0u);
  EXPECT_EQ(row.cells[1].grid_column_start, 2u);
  EXPECT_EQ(row.cells[1].grid_column_end, 3u);
  EXPECT_EQ(row.cells[2].grid_column_start, 3u);
  EXPECT_EQ(row.cells[2].grid_column_span, 2u);
  EXPECT_EQ(row.cells[2].grid_column_end, 5u);
  EXPECT_EQ(row.occupied_grid_column_count, 6u);
  EXPECT_THAT(described(row.support_markers),
              ElementsAre("table-row-grid-before-after-active @ body.block[0].row[0]: D37 models row-level omitted "
                          "grid slots before=2 after=1 so cells map to the declared table grid"));
  const model::DocumentTableRow& second = table.rows[1];
  EXPECT_EQ(second.cells[0].grid_column_span, 1u);
  EXPECT_EQ(second.cells[1].grid_column_start, 1u);
  EXPECT_EQ(second.occupied_grid_column_count, 2u);
  ASSERT_TRUE(table.grid_model);
  EXPECT_EQ(table.grid_model->max_occupied_column_count, 6u);
}

TEST(TableRows, ReadsRowProperties) {
  {
    const model::DocumentTableRow row = read_row(R"(<w:trHeight w:val="400" w:hRule="exact"/><w:tblHeader/>)");
    EXPECT_EQ(row.height_twips, 400u);
    EXPECT_EQ(row.height_rule, "exact");
    EXPECT_EQ(row.repeat_header, true);
    EXPECT_FALSE(row.cant_split);
    EXPECT_THAT(row.support_markers, IsEmpty());
  }
  {
    const model::DocumentTableRow row =
        read_row(R"(<w:trHeight w:val="400" w:hRule="Exact"/><w:tblHeader w:val="0"/><w:cantSplit/>)");
    EXPECT_FALSE(row.height_rule);
    EXPECT_EQ(row.repeat_header, false);
    EXPECT_EQ(row.cant_split, true);
  }
  {
    const model::DocumentTableRow row =
        read_row(R"(<w:jc w:val="center"/><w:trHeight w:val="1"/><w:gridBefore w:val="x"/>)"
                 R"(<w:tblCellSpacing w:w="5" w:type="pct"/><w:cnfStyle w:firstRow="1"/>)");
    EXPECT_EQ(row.height_twips, 1u);
    EXPECT_FALSE(row.height_rule);
    EXPECT_FALSE(row.grid_before_columns);
    EXPECT_FALSE(row.cell_spacing_twips);
    EXPECT_THAT(described(row.support_markers),
                ElementsAre("table-row-conditional-formatting-active @ body.block[0].row[0]: D37 models row-level "
                            "w:cnfStyle table conditions firstRow for table style material resolution",
                            "table-row-properties-present @ body.block[0].row[0]: table row properties jc, "
                            "gridBefore, tblCellSpacing are present but remain unresolved until later layout tiles"));
  }
}

TEST(TableRows, RecordsRowRevisionsAndAnchorsInTheContext) {
  ModelBuildContext context;
  const model::DocumentTable table = read_table(
      R"(<w:tbl><w:tr><w:trPr><w:ins w:id="1" w:author="A"/><w:del w:id="2" w:author="B"/></w:trPr>)"
      R"(<w:commentRangeStart w:id="7"/><w:commentReference w:id="8"/><w:commentRangeEnd w:id="7"/></w:tr></w:tbl>)",
      context);
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_THAT(table.rows[0].support_markers, IsEmpty());
  ASSERT_EQ(context.tracked_changes.size(), 2u);
  EXPECT_EQ(context.tracked_changes[0].change_kind, "table-row-insertion");
  EXPECT_EQ(context.tracked_changes[0].location, "body.block[0].row[0]");
  EXPECT_EQ(context.tracked_changes[1].change_kind, "table-row-deletion");
  EXPECT_THAT(context.comment_range_start_locations[7], ElementsAre("body.block[0].row[0]"));
  EXPECT_THAT(context.comment_range_end_locations[7], ElementsAre("body.block[0].row[0]"));
  EXPECT_THAT(context.element_id_locations[7], ElementsAre("body.block[0].row[0]", "body.block[0].row[0]"));
  EXPECT_THAT(context.element_id_locations[8], ElementsAre("body.block[0].row[0]"));
}

TEST(TableRows, ReadsMarginExceptions) {
  const model::DocumentTable table = read_table(
      R"(<w:tbl><w:tr><w:tblPrEx><w:tblCellMar><w:top w:w="10"/></w:tblCellMar><w:jc/></w:tblPrEx></w:tr>)"
      R"(<w:tr><w:tblPrEx><w:tblCellMar><w:top w:w="10" w:type="pct"/></w:tblCellMar></w:tblPrEx></w:tr></w:tbl>)");
  ASSERT_EQ(table.rows.size(), 2u);
  ASSERT_TRUE(table.rows[0].cell_margin_exceptions);
  EXPECT_EQ(table.rows[0].cell_margin_exceptions->top_twips, 10u);
  EXPECT_THAT(described(table.rows[0].support_markers),
              ElementsAre("table-row-property-exceptions-present @ body.block[0].row[0]: table row property "
                          "exceptions jc remain outside the current bounded row-layout subset"));
  EXPECT_FALSE(table.rows[1].cell_margin_exceptions);
  EXPECT_EQ(table.rows[1].support_markers.at(0).detail,
            "table row property exceptions tblCellMar remain outside the current bounded row-layout subset");
}

TEST(TableCells, ReadsEnumeratedCellProperties) {
  struct Case {
    std::string_view tc_pr;
    std::optional<std::string> vertical_merge, vertical_alignment, text_direction;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:vMerge/>", "continue", {}, {}},
           {R"(<w:vMerge w:val="restart"/>)", "restart", {}, {}},
           {R"(<w:vMerge w:val="Restart"/>)", {}, {}, {}},
           {R"(<w:vAlign w:val="center"/><w:textDirection w:val="btLr"/>)", {}, "center", "btLr"},
           {R"(<w:vAlign w:val="both"/><w:textDirection w:val="tbLrV"/>)", {}, {}, {}},
       }) {
    SCOPED_TRACE(c.tc_pr);
    const model::DocumentTableCell cell = read_cell(c.tc_pr);
    EXPECT_EQ(cell.vertical_merge, c.vertical_merge);
    EXPECT_EQ(cell.vertical_alignment, c.vertical_alignment);
    EXPECT_EQ(cell.text_direction, c.text_direction);
  }
}

TEST(TableCells, ReadsCellFlagsAndWidth) {
  struct Case {
    std::string_view tc_pr;
    std::optional<bool> text_wrapping, hide_mark;
    std::optional<std::uint32_t> width;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:noWrap/><w:hideMark/>", false, true, {}},
           {R"(<w:noWrap w:val="false"/><w:hideMark w:val="0"/>)", true, false, {}},
           {R"(<w:hideMark w:val="off"/>)", {}, false, {}},
           {R"(<w:hideMark w:val="Off"/>)", {}, {}, {}},
           {R"(<w:hideMark w:val="no"/>)", {}, {}, {}},
           {R"(<w:tcW w:w="2000" w:type="pct"/>)", {}, {}, {}},
           {R"(<w:tcW w:w="2000"/>)", {}, {}, 2000},
           {R"(<w:tcW w:w="2000" w:type="dxa"/>)", {}, {}, 2000},
       }) {
    SCOPED_TRACE(c.tc_pr);
    const model::DocumentTableCell cell = read_cell(c.tc_pr);
    EXPECT_EQ(cell.text_wrapping, c.text_wrapping);
    EXPECT_EQ(cell.hide_mark, c.hide_mark);
    EXPECT_EQ(cell.width_twips, c.width);
  }
}

TEST(TableCells, NamesEveryPropertyElementButActiveConditions) {
  ModelBuildContext context;
  const model::DocumentTable table = read_table(
      R"(<w:tbl><w:tr><w:tc><w:tcPr><w:tcW w:w="1"/><w:shd w:val="clear" w:fill="d9e2f3"/>)"
      R"(<w:cnfStyle w:firstRow="1" w:lastColumn="true" w:lastRow="0"/><w:tcPrChange w:id="3"><w:tcPr/></w:tcPrChange>)"
      R"(</w:tcPr><w:tcPr><w:cnfStyle w:val="000000000000"/></w:tcPr></w:tc></w:tr></w:tbl>)",
      context);
  const model::DocumentTableCell& cell = table.rows.at(0).cells.at(0);
  // The second tcPr replaces the values of the first; markers add up.
  EXPECT_FALSE(cell.fill_color_rgb);
  EXPECT_FALSE(cell.width_twips);
  EXPECT_FALSE(cell.conditional_formatting);
  EXPECT_THAT(described(cell.support_markers),
              ElementsAre("table-cell-conditional-formatting-active @ body.block[0].row[0].cell[0]: D37 models "
                          "cell-level w:cnfStyle table conditions firstRow,lastColumn for table style material "
                          "resolution",
                          "table-cell-properties-present @ body.block[0].row[0].cell[0]: table cell properties tcW, "
                          "shd, tcPrChange are present but remain unresolved until later layout tiles",
                          "table-cell-properties-present @ body.block[0].row[0].cell[0]: table cell properties "
                          "cnfStyle are present but remain unresolved until later layout tiles"));
  ASSERT_EQ(context.tracked_changes.size(), 1u);
  EXPECT_EQ(context.tracked_changes[0].change_kind, "table-cell-properties-change");
  EXPECT_EQ(context.tracked_changes[0].location, "body.block[0].row[0].cell[0]");
}

TEST(TableCells, MarksCellsInsideContentControls) {
  const model::DocumentTable table = read_table(
      R"(<w:tbl><w:tr><w:sdt><w:sdtContent><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:sdtContent></w:sdt>)"
      R"(<w:tc><w:p><w:sdt><w:sdtContent><w:r><w:t>x</w:t></w:r></w:sdtContent></w:sdt></w:p></w:tc>)"
      R"(<w:tc><w:p/></w:tc></w:tr></w:tbl>)");
  const std::vector<model::DocumentTableCell>& cells = table.rows.at(0).cells;
  ASSERT_EQ(cells.size(), 4u);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cells[i].cell_index, i);
    const bool wrapped = i < 3;
    ASSERT_EQ(!cells[i].support_markers.empty(), wrapped);
    if (!wrapped) continue;
    EXPECT_EQ(cells[i].support_markers[0].kind, "table-cell-wrapped-in-content-control");
    EXPECT_EQ(cells[i].support_markers[0].detail.size(), 174u);
    EXPECT_EQ(cells[i].support_markers[0].location, "body.block[0].row[0].cell[" + std::to_string(i) + "]");
  }
}

TEST(TableCells, ReadsBlocksAndLeavesMovedAwayParagraphsOut) {
  const model::DocumentTable table = read_table(
      R"(<w:tbl><w:tr><w:tc/><w:tc><w:tcPr/><w:p><w:pPr><w:rPr><w:moveFrom w:id="1"/></w:rPr></w:pPr></w:p>)"
      R"(<w:moveFromRangeEnd w:id="2"/><w:p/><w:bookmarkStart w:id="4" w:name="B"/>)"
      R"(<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl></w:tc></w:tr></w:tbl>)");
  const model::DocumentTableCell& cell = table.rows.at(0).cells.at(1);
  ASSERT_EQ(cell.blocks.size(), 3u);
  const auto* paragraph = std::get_if<model::DocumentParagraph>(&cell.blocks[0]);
  ASSERT_NE(paragraph, nullptr);
  EXPECT_EQ(paragraph->block_index, 0u);
  const auto* bookmark = std::get_if<model::DocumentUnsupportedBlock>(&cell.blocks[1]);
  ASSERT_NE(bookmark, nullptr);
  EXPECT_EQ(bookmark->block_index, 1u);
  EXPECT_EQ(bookmark->element_name, "bookmarkStart");
  EXPECT_EQ(bookmark->support_markers.at(0).location, "body.block[0].row[0].cell[1].block[1]");
  const auto* nested = std::get_if<model::DocumentTable>(&cell.blocks[2]);
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->block_index, 2u);
  EXPECT_THAT(described(cell.support_markers),
              ElementsAre("table-nested-structure-present @ body.block[0].row[0].cell[1].block[2]: D37 recognizes a "
                          "nested table block inside this table cell; D5 may render only the bounded supported "
                          "nested-table slice and must keep deeper or unsupported nested content explicitly deferred"));
  ASSERT_EQ(nested->support_markers.size(), 1u);
  EXPECT_EQ(nested->support_markers[0].location, "body.block[0].row[0].cell[1].block[2]");
  ASSERT_EQ(nested->rows.size(), 1u);
  EXPECT_EQ(nested->rows[0].cells.at(0).blocks.size(), 1u);
  EXPECT_THAT(table.rows[0].cells[0].blocks, IsEmpty());
}

TEST(TableStyles, FillWhatTheTableLeavesOpen) {
  ResolvedTableStyle style;
  style.style_id = "Grid";
  style.table_values.width_twips = 5000;
  style.table_values.indent_twips = 100;
  style.block(TableStyleBlock::WholeTable).fill_color = "EEEEEE";
  ModelBuildContext context;
  context.table_styles.emplace("Grid", style);
  const std::string body =
      R"(<w:tbl><w:tblPr>TBLPR</w:tblPr><w:tr><w:tc><w:tcPr><w:shd w:fill="FF0000"/></w:tcPr></w:tc><w:tc/></w:tr></w:tbl>)";
  const auto with = [&](std::string_view tbl_pr) {
    std::string text = body;
    text.replace(text.find("TBLPR"), 5, tbl_pr);
    return read_table(text, context);
  };
  {
    const model::DocumentTable table = with(R"(<w:tblStyle w:val="Grid"/><w:tblInd w:w="7"/>)");
    EXPECT_EQ(table.width_twips, 5000u);
    EXPECT_EQ(table.indent_twips, 7);
    EXPECT_EQ(table.rows[0].cells[0].fill_color_rgb, "FF0000");
    EXPECT_EQ(table.rows[0].cells[1].fill_color_rgb, "EEEEEE");
  }
  {
    const model::DocumentTable table = with(R"(<w:tblStyle w:val="Missing"/>)");
    EXPECT_FALSE(table.width_twips);
    EXPECT_FALSE(table.rows[0].cells[1].fill_color_rgb);
  }
  {
    const model::DocumentTable table = with("");
    EXPECT_FALSE(table.width_twips);
  }
  context.default_table_style_id = "Grid";
  {
    const model::DocumentTable table = with("");
    EXPECT_FALSE(table.style_id);
    EXPECT_EQ(table.width_twips, 5000u);
    EXPECT_EQ(table.rows[0].cells[1].fill_color_rgb, "EEEEEE");
  }
  {
    // The default applies only to tables without a style id of their own.
    const model::DocumentTable table = with(R"(<w:tblStyle w:val="Missing"/>)");
    EXPECT_FALSE(table.width_twips);
  }
}

TEST(TableReader, CollectsChildrenThroughNestedContentControls) {
  const auto doc = parse_body(
      R"(<w:tr>a<w:sdt><w:sdtContent><w:sdt><w:sdtContent><w:tc/></w:sdtContent></w:sdt><!--c--><w:x/>)"
      R"(</w:sdtContent></w:sdt><w:sdt/><w:y/></w:tr>)");
  const NodeId tr = nth_element(doc, "tr");
  std::vector<std::string> names;
  for (const NodeId child : collect_element_children_through_sdt(doc, tr)) names.emplace_back(doc.local_name(child));
  EXPECT_THAT(names, ElementsAre("tc", "x", "sdt", "y"));
}

// Every level holds the next table and then a paragraph in its only cell.
std::string nested_tables_xml(std::size_t depth) {
  std::string xml;
  xml.reserve(depth * 64);
  for (std::size_t i = 0; i < depth; ++i) xml += "<w:tbl><w:tr><w:tc>";
  for (std::size_t i = 0; i < depth; ++i) xml += "<w:p/></w:tc></w:tr></w:tbl>";
  return xml;
}

TEST(TableReader, ReadsDeeplyNestedTablesWithoutRecursion) {
  model::fixtures::run_on_small_stack([] {
    const auto doc = parse_body(nested_tables_xml(model::fixtures::kDeepNesting));
    ModelBuildContext context;
    std::vector<model::DocumentBlock> blocks;
    blocks.emplace_back(read_table_block({}, doc, nth_element(doc, "tbl"), 0, "body.block[0]", context));

    std::size_t depth = 0;
    const model::DocumentBlock* block = &blocks[0];
    std::string location = "body.block[0]";
    while (const auto* table = std::get_if<model::DocumentTable>(block)) {
      ++depth;
      ASSERT_EQ(table->rows.size(), 1u);
      const model::DocumentTableCell& cell = table->rows[0].cells.at(0);
      ASSERT_EQ(cell.blocks.size(), 2u);
      EXPECT_TRUE(std::holds_alternative<model::DocumentParagraph>(cell.blocks[1]));
      location += ".row[0].cell[0].block[0]";
      ASSERT_EQ(cell.support_markers.at(0).location, location);
      block = &cell.blocks[0];
    }
    EXPECT_EQ(depth, kMaxTableNestingDepth);
    const auto* cut = std::get_if<model::DocumentUnsupportedBlock>(block);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->element_name, "tbl");
    EXPECT_THAT(kinds(cut->support_markers), ElementsAre("unmodeled-block", "table-nesting-limit-exceeded"));
    EXPECT_EQ(cut->support_markers[1].location, location);
    model::fixtures::destroy_iteratively(blocks);
  });
}

TEST(TableReader, UnwrapsDeeplyNestedContentControlsWithoutRecursion) {
  model::fixtures::run_on_small_stack([] {
    constexpr std::size_t kDepth = 50'000;
    std::string xml = "<w:tbl>";
    for (std::size_t i = 0; i < kDepth; ++i) xml += "<w:sdt><w:sdtContent>";
    xml += "<w:tr><w:tc><w:p/></w:tc></w:tr>";
    for (std::size_t i = 0; i < kDepth; ++i) xml += "</w:sdtContent></w:sdt>";
    xml += "</w:tbl>";
    const model::DocumentTable table = read_table(xml);
    ASSERT_EQ(table.rows.size(), 1u);
    ASSERT_EQ(table.rows[0].cells.size(), 1u);
    EXPECT_THAT(table.rows[0].cells[0].support_markers, IsEmpty());  // the controls wrap the row, not the cell
  });
}

}  // namespace
}  // namespace penlark::ooxml
