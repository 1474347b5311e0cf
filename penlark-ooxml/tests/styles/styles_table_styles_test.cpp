#include "styles/styles_table_styles.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "styles/styles_fixture.hpp"

namespace penlark::ooxml {
namespace {

using std::nullopt;
using styles_fixture::parse;
using styles_fixture::styles_xml;

TableStyleDefinitions definitions_of(std::string_view body, const ThemeColorMap& theme = {}) {
  const auto doc = parse(styles_xml(body));
  return read_table_style_definitions(doc, theme);
}

// One table style "T" with the given children.
TableStyleDefinition style_with(std::string_view children, const ThemeColorMap& theme = {}) {
  const auto read = definitions_of(
      R"(<w:style w:type="table" w:styleId="T">)" + std::string(children) + "</w:style>", theme);
  EXPECT_EQ(read.definitions.size(), 1u);
  if (read.definitions.empty()) return {};
  return read.definitions.begin()->second;
}

TEST(TableStyleDefinitions, SelectsTableStylesAnywhereInThePart) {
  const auto read = definitions_of(R"(
    <w:style w:type="table" w:styleId="Top"><w:basedOn w:val="Base"/></w:style>
    <w:group><w:style w:type="table" w:styleId="Nested"/></w:group>
    <w:style w:type="paragraph" w:styleId="Para"/>
    <w:style w:type="table"/>
    <w:style w:type="Table" w:styleId="Cased"/>
    <w:style w:type="table" w:default="1" w:styleId="Dup"><w:basedOn w:val="Top"/></w:style>
    <w:style w:type="table" w:default="true" w:styleId="Second"/>
    <w:style w:type="table" w:styleId="Dup"/>
  )");
  std::vector<std::string> ids;
  for (const auto& [id, definition] : read.definitions) {
    EXPECT_EQ(definition.style_id, id);
    ids.push_back(id);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"Dup", "Nested", "Second", "Top"}));
  EXPECT_EQ(read.default_table_style_id, "Dup");
  EXPECT_EQ(read.definitions.at("Top").based_on, "Base");
  // The later style of the same id replaces the earlier one whole.
  EXPECT_EQ(read.definitions.at("Dup").based_on, nullopt);
}

TEST(TableStyleDefinitions, ReadsBandSizes) {
  struct Case {
    std::string_view tbl_pr;
    std::uint32_t row;
    bool row_set;
    std::uint32_t column;
    bool column_set;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", 1, false, 1, false},
           {R"(<w:tblStyleRowBandSize w:val="0"/>)", 1, true, 1, false},
           {R"(<w:tblStyleRowBandSize w:val="3"/><w:tblStyleColBandSize w:val="+2"/>)", 3, true, 2, true},
           {R"(<w:tblStyleColBandSize w:val="two"/>)", 1, false, 1, false},
           {R"(<w:tblStyleColBandSize/>)", 1, false, 1, false},
       }) {
    SCOPED_TRACE(c.tbl_pr);
    const auto style = style_with("<w:tblPr>" + std::string(c.tbl_pr) + "</w:tblPr>");
    EXPECT_EQ(style.row_band_size, c.row);
    EXPECT_EQ(style.row_band_size_set, c.row_set);
    EXPECT_EQ(style.column_band_size, c.column);
    EXPECT_EQ(style.column_band_size_set, c.column_set);
  }
}

TEST(TableStyleDefinitions, ReadsCellSpacingIndentAndWidthOnlyInTheirUnits) {
  struct Case {
    std::string_view tbl_pr;
    std::optional<std::uint32_t> spacing;
    std::optional<std::int32_t> indent;
    std::optional<std::uint32_t> width_twips, width_pct;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:tblCellSpacing w:w="15" w:type="dxa"/>)", 15, nullopt, nullopt, nullopt},
           {R"(<w:tblCellSpacing w:w="15"/>)", 15, nullopt, nullopt, nullopt},
           {R"(<w:tblCellSpacing w:w="15" w:type="pct"/>)", nullopt, nullopt, nullopt, nullopt},
           {R"(<w:tblCellSpacing w:w="+15"/>)", 15, nullopt, nullopt, nullopt},
           {R"(<w:tblCellSpacing w:w="-15"/>)", nullopt, nullopt, nullopt, nullopt},
           {R"(<w:tblCellSpacing w:w="1pt"/>)", nullopt, nullopt, nullopt, nullopt},
           {R"(<w:tblInd w:w="-108" w:type="dxa"/>)", nullopt, -108, nullopt, nullopt},
           {R"(<w:tblInd w:w="+108"/>)", nullopt, 108, nullopt, nullopt},
           {R"(<w:tblInd w:w="108" w:type="nil"/>)", nullopt, nullopt, nullopt, nullopt},
           {R"(<w:tblInd w:w="-2147483649"/>)", nullopt, nullopt, nullopt, nullopt},
           {R"(<w:tblW w:w="5000" w:type="pct"/>)", nullopt, nullopt, nullopt, 5000},
           {R"(<w:tblW w:w="9000" w:type="dxa"/>)", nullopt, nullopt, 9000, nullopt},
           {R"(<w:tblW w:w="0" w:type="dxa"/>)", nullopt, nullopt, nullopt, nullopt},
           {R"(<w:tblW w:w="0" w:type="auto"/>)", nullopt, nullopt, nullopt, nullopt},
       }) {
    SCOPED_TRACE(c.tbl_pr);
    const auto values = style_with("<w:tblPr>" + std::string(c.tbl_pr) + "</w:tblPr>").table_values;
    EXPECT_EQ(values.cell_spacing_twips, c.spacing);
    EXPECT_EQ(values.indent_twips, c.indent);
    EXPECT_EQ(values.width_twips, c.width_twips);
    EXPECT_EQ(values.width_percent_x50, c.width_pct);
  }
}

TEST(TableStyleDefinitions, ReadsTableAndParagraphValues) {
  const auto style = style_with(R"(
    <w:pPr><w:spacing w:after="0" w:before="+40" w:line="240" w:lineRule="auto"/><w:jc w:val="end"/></w:pPr>
    <w:tblPr>
      <w:jc w:val="center"/>
      <w:tblBorders><w:top w:val="single" w:sz="4" w:color="ff0000"/><w:insideH w:val="dotted"/></w:tblBorders>
      <w:tblCellMar><w:left w:w="108" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar>
    </w:tblPr>)");
  const auto& values = style.table_values;
  EXPECT_EQ(values.paragraph_spacing_after_twips, 0u);
  EXPECT_EQ(values.paragraph_spacing_before_twips, 40u);
  EXPECT_EQ(values.paragraph_line_spacing_twips, 240u);
  EXPECT_EQ(values.paragraph_line_spacing_rule, "auto");
  EXPECT_EQ(values.paragraph_alignment, "right");
  EXPECT_EQ(values.table_alignment, "center");
  EXPECT_EQ(values.default_cell_margins.left_twips, 108u);
  EXPECT_EQ(values.default_cell_margins.right_twips, 108u);
  EXPECT_EQ(values.default_cell_margins.top_twips, nullopt);
  ASSERT_EQ(style.table_borders.size(), 2u);
  EXPECT_EQ(style.table_borders[0].edge, "top");
  EXPECT_EQ(style.table_borders[0].color_rgb, "FF0000");
  EXPECT_EQ(style.table_borders[1].edge, "insideH");
  EXPECT_EQ(style.table_borders[1].style, "dotted");
}

TEST(TableStyleDefinitions, LaterPropertyElementsReadOverTheSameRecord) {
  const auto style = style_with(R"(
    <w:tblPr><w:jc w:val="center"/><w:tblBorders><w:top w:val="single"/></w:tblBorders></w:tblPr>
    <w:tblPr><w:tblBorders><w:bottom w:val="double"/></w:tblBorders><w:tblInd w:w="50"/></w:tblPr>
    <w:tblPr><w:tblStyleRowBandSize w:val="2"/></w:tblPr>)");
  EXPECT_EQ(style.table_values.table_alignment, "center");
  EXPECT_EQ(style.table_values.indent_twips, 50);
  EXPECT_EQ(style.row_band_size, 2u);
  ASSERT_EQ(style.table_borders.size(), 1u);
  EXPECT_EQ(style.table_borders[0].edge, "bottom");
}

TEST(TableStyleDefinitions, ReadsConditionalFormats) {
  const ThemeColorMap theme{{"accent1", "4472C4"}};
  const auto style = style_with(R"(
    <w:tblStylePr w:type="firstRow">
      <w:pPr><w:jc w:val="distribute"/><w:spacing w:before="120"/></w:pPr>
      <w:rPr><w:bCs/><w:i w:val="0"/><w:iCs/><w:color w:themeColor="accent1"/><w:u w:color="00ff00"/></w:rPr>
      <w:tcPr>
        <w:tcBorders><w:bottom w:val="single" w:sz="12"/></w:tcBorders>
        <w:shd w:val="pct25" w:color="000000" w:fill="FFFF00"/>
        <w:tcMar><w:top w:w="40" w:type="dxa"/></w:tcMar>
        <w:vAlign w:val="center"/>
        <w:noWrap/>
      </w:tcPr>
    </w:tblStylePr>
    <w:tblStylePr w:type="lastCol"><w:tcPr><w:noWrap w:val="false"/><w:shd w:val="clear" w:fill="auto"/></w:tcPr></w:tblStylePr>
    <w:tblStylePr w:type="band1Horz"><w:rPr><w:color w:val="auto"/><w:b w:val="off"/></w:rPr></w:tblStylePr>)",
                                theme);
  const auto& first = style.block(TableStyleBlock::FirstRow);
  EXPECT_EQ(first.paragraph_alignment, "both");
  EXPECT_EQ(first.paragraph_spacing_before, 120u);
  EXPECT_EQ(first.bold, true);
  EXPECT_EQ(first.italic, false);
  EXPECT_EQ(first.font_color, "4472C4");
  EXPECT_EQ(first.underline, "single");
  EXPECT_EQ(first.underline_color, "00FF00");
  ASSERT_EQ(first.borders.size(), 1u);
  EXPECT_EQ(first.borders[0].edge, "bottom");
  EXPECT_EQ(first.borders[0].size_eighths, 12u);
  EXPECT_EQ(first.fill_color, "FFFF00");
  EXPECT_EQ(first.shading_pattern, "pct25");
  EXPECT_EQ(first.shading_color, "000000");
  ASSERT_TRUE(first.cell_margins);
  EXPECT_EQ(first.cell_margins->top_twips, 40u);
  EXPECT_EQ(first.cell_vertical_alignment, "center");
  EXPECT_EQ(first.text_wrapping, false);

  const auto& last_column = style.block(TableStyleBlock::LastCol);
  EXPECT_EQ(last_column.text_wrapping, true);
  EXPECT_EQ(last_column.shading_pattern, nullopt);
  EXPECT_EQ(last_column.bold, nullopt);

  const auto& band = style.block(TableStyleBlock::Band1Horz);
  EXPECT_EQ(band.font_color, nullopt);
  EXPECT_EQ(band.bold, false);
  EXPECT_EQ(band.text_wrapping, nullopt);

  EXPECT_FALSE(style.block(TableStyleBlock::WholeTable).has_material());
}

TEST(TableStyleDefinitions, LastBlockOfATypeWinsAndUnknownTypesAreDropped) {
  const auto style = style_with(R"(
    <w:tblStylePr w:type="firstRow"><w:rPr><w:b/></w:rPr></w:tblStylePr>
    <w:tblStylePr w:type="firstRow"><w:rPr><w:i/></w:rPr></w:tblStylePr>
    <w:tblStylePr w:type="foo"><w:rPr><w:b/></w:rPr></w:tblStylePr>
    <w:tblStylePr><w:rPr><w:b/></w:rPr></w:tblStylePr>
    <w:tblStylePr w:type="swCell"><w:rPr><w:i/></w:rPr></w:tblStylePr>)");
  const auto& first = style.block(TableStyleBlock::FirstRow);
  EXPECT_EQ(first.bold, nullopt);
  EXPECT_EQ(first.italic, true);
  EXPECT_EQ(style.block(TableStyleBlock::SwCell).italic, true);
  std::size_t with_material = 0;
  for (const auto& block : style.blocks) with_material += block.has_material() ? 1 : 0;
  EXPECT_EQ(with_material, 2u);
}

TEST(TableStyleDefinitions, ReadsConditionalUnderlines) {
  struct Case {
    std::string_view u;
    std::string expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:u/>)", "single"},
           {R"(<w:u w:val="None"/>)", "none"},
           {R"(<w:u w:val="FALSE"/>)", "none"},
           {R"(<w:u w:val="0"/>)", "none"},
           {R"(<w:u w:val=" none"/>)", " none"},
           {R"(<w:u w:val="double"/>)", "double"},
       }) {
    SCOPED_TRACE(c.u);
    const auto style =
        style_with(R"(<w:tblStylePr w:type="wholeTable"><w:rPr>)" + std::string(c.u) + "</w:rPr></w:tblStylePr>");
    EXPECT_EQ(style.block(TableStyleBlock::WholeTable).underline, c.expected);
  }
}

TEST(TableStyleDefinitions, ResolvesAlongBasedOnForTheBuilder) {
  const auto doc = parse(styles_xml(R"(
    <w:style w:type="table" w:styleId="Base">
      <w:tblPr><w:tblInd w:w="10"/><w:tblStyleRowBandSize w:val="2"/></w:tblPr>
      <w:tblStylePr w:type="firstRow"><w:rPr><w:b/></w:rPr></w:tblStylePr>
    </w:style>
    <w:style w:type="table" w:default="1" w:styleId="Child"><w:basedOn w:val="Base"/>
      <w:tblPr><w:jc w:val="center"/></w:tblPr>
      <w:tblStylePr w:type="firstRow"><w:rPr><w:i/></w:rPr></w:tblStylePr>
    </w:style>
    <w:style w:type="table" w:styleId="Self"><w:basedOn w:val="Self"/><w:tblPr><w:tblInd w:w="7"/></w:tblPr></w:style>
  )"));
  const auto resolved = read_resolved_table_styles(doc, {});
  EXPECT_EQ(resolved.default_table_style_id, "Child");
  ASSERT_EQ(resolved.table_styles.size(), 3u);
  const auto& child = resolved.table_styles.at("Child");
  EXPECT_EQ(child.table_values.indent_twips, 10);
  EXPECT_EQ(child.table_values.table_alignment, "center");
  EXPECT_EQ(child.row_band_size, 2u);
  EXPECT_EQ(child.block(TableStyleBlock::FirstRow).bold, true);
  EXPECT_EQ(child.block(TableStyleBlock::FirstRow).italic, true);
  EXPECT_EQ(resolved.table_styles.at("Self").table_values.indent_twips, 7);
}

}  // namespace
}  // namespace penlark::ooxml
