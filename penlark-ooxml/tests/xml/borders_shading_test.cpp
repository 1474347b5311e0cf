#include "xml/borders_shading.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "read/block_reader_fixture.hpp"

namespace penlark::ooxml {
namespace {

using block_fixture::nth_element;
using block_fixture::parse_body;

model::DocumentTableCellBorder border(std::string edge, std::string style, std::optional<std::uint32_t> size = {},
                                      std::optional<std::uint32_t> space = {},
                                      std::optional<std::string> color = {}) {
  return {std::move(edge), std::move(style), size, space, std::move(color)};
}

TEST(BordersShading, ReadsRecognisedBorderSidesInOrder) {
  const ThemeColorMap theme{{"accent1", "FE0101"}, {"accent2", "00FF00"}};
  const auto doc = parse_body(
      R"(<w:tblPr><w:tblBorders><w:top w:val="single" w:sz="4" w:space="0" w:color="auto"/>)"
      R"(<w:start w:val="single"/><w:insideV/><w:bar w:val="single"/><w:Left/>)"
      R"(<w:left w:val="nil" w:color="#ff0000" w:themeColor="accent1"/>)"
      R"(<w:right w:color="FF0000" w:themeColor="accent2"/><w:bottom w:themeColor="accent2" w:themeShade="80"/>)"
      R"(<w:tl2br w:color="123456" w:themeColor="missing"/><w:tr2bl w:sz="x"/></w:tblBorders></w:tblPr>)");
  EXPECT_THAT(read_table_borders(doc, nth_element(doc, "tblPr"), theme),
              testing::ElementsAre(border("top", "single", 4, 0), border("insideV", "single"),
                                   border("left", "nil", {}, {}, "FF0000"),  // within one of the theme: stored wins
                                   border("right", "single", {}, {}, "00FF00"),
                                   border("bottom", "single", {}, {}, "008000"), border("tl2br", "single", {}, {}, "123456"),
                                   border("tr2bl", "single")));
  EXPECT_THAT(read_cell_borders(doc, nth_element(doc, "tblPr"), theme), testing::IsEmpty());
}

TEST(BordersShading, ReadsParagraphAndCellBorderContainers) {
  const auto doc = parse_body(R"(<w:pPr><w:pBdr><w:between/><w:top/></w:pBdr><w:tcBorders><w:left/></w:tcBorders></w:pPr>)");
  const NodeId p_pr = nth_element(doc, "pPr");
  EXPECT_THAT(read_paragraph_borders(doc, p_pr, {}), testing::ElementsAre(border("top", "single")));
  EXPECT_THAT(read_cell_borders(doc, p_pr, {}), testing::ElementsAre(border("left", "single")));
}

TEST(BordersShading, ReadsCellMarginsFailClosed) {
  struct Case {
    std::string_view sides;
    std::optional<model::DocumentTableCellMargins> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:top w:w="100" w:type="dxa"/><w:left w:w="120"/>)",
            model::DocumentTableCellMargins{100, std::nullopt, std::nullopt, 120}},
           {R"(<w:top w:w="100" w:type="dxa"/><w:left w:w="120"/><w:bottom w:w="0" w:type="nil"/>)", std::nullopt},
           {R"(<w:top w:w="100" w:type="dxa"/><w:right w:type="dxa"/>)", std::nullopt},
           {R"(<w:end w:w="80" w:type="dxa"/>)", model::DocumentTableCellMargins{std::nullopt, 80, std::nullopt, std::nullopt}},
           {R"(<w:left w:w="1"/><w:start w:w="2"/><w:bottom w:w="0.1in"/>)",
            model::DocumentTableCellMargins{std::nullopt, std::nullopt, 144, 2}},
           {R"(<w:other w:w="5"/>)", std::nullopt},
           {R"(<w:other w:w="x"/><w:top w:w="5"/>)", std::nullopt},
           {"", std::nullopt},
       }) {
    SCOPED_TRACE(c.sides);
    const auto doc = parse_body("<w:tcPr><w:tcMar>" + std::string(c.sides) + "</w:tcMar></w:tcPr>");
    EXPECT_EQ(read_cell_margins(doc, nth_element(doc, "tcPr"), "tcMar"), c.expected);
    EXPECT_EQ(read_cell_margins(doc, nth_element(doc, "tcPr"), "tblCellMar"), std::nullopt);
  }
}

TEST(BordersShading, ReadsCellShading) {
  const ThemeColorMap theme{{"accent1", "4472C4"}, {"accent2", "ED7D31"}, {"dk1", "000000"}};
  struct Case {
    std::string_view shd;
    std::optional<std::string> fill, pattern, color;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(w:val="clear" w:color="auto" w:fill="D9E2F3")", "D9E2F3", {}, {}},
           {R"(w:val="nil" w:fill="auto" w:themeFill="accent1")", "4472C4", {}, {}},
           {R"(w:val="" w:themeColor="accent2")", "ED7D31", "", "ED7D31"},
           {R"(w:val="pct25" w:color="ED7D30" w:themeColor="accent2")", "ED7D31", "pct25", "ED7D30"},
           {R"(w:val="solid" w:fill="red" w:themeFill="nope" w:color="#00ff7f")", {}, "solid", "00FF7F"},
           {R"(w:themeFill="dk1" w:themeFillTint="80")", "7F7F7F", {}, {}},  // lightness 127/255
       }) {
    SCOPED_TRACE(c.shd);
    const auto doc = parse_body("<w:tcPr><w:shd " + std::string(c.shd) + "/></w:tcPr>");
    const NodeId tc_pr = nth_element(doc, "tcPr");
    EXPECT_EQ(read_cell_fill_color(doc, tc_pr, theme), c.fill);
    EXPECT_EQ(read_cell_shading_pattern(doc, tc_pr), c.pattern);
    EXPECT_EQ(read_cell_shading_color(doc, tc_pr, theme), c.color);
  }
  const auto doc = parse_body("<w:tcPr/>");
  EXPECT_EQ(read_cell_fill_color(doc, nth_element(doc, "tcPr"), theme), std::nullopt);
  EXPECT_EQ(read_cell_shading_pattern(doc, nth_element(doc, "tcPr")), std::nullopt);
  EXPECT_EQ(read_cell_shading_color(doc, nth_element(doc, "tcPr"), theme), std::nullopt);
}

TEST(BordersShading, TintsParagraphShadingByPercentagePatterns) {
  struct Case {
    std::string_view shd;
    std::optional<std::string> fill;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(w:val="pct25" w:color="000000" w:fill="FFFFFF")", "BFBFBF"},
           {R"(w:val="pct25" w:fill="FFFFFF")", "BFBFBF"},
           {R"(w:val="pct+50" w:color="auto" w:fill="FFFFFF")", "808080"},
           {R"(w:val="pct10" w:color="FF0000" w:fill="0000FF")", "1A00E6"},
           {R"(w:val="pct120" w:color="000000" w:fill="FFFFFF")", "FFFFFF"},
           {R"(w:val="horzStripe" w:color="000000" w:fill="FFFFFF")", "FFFFFF"},
           {R"(w:val="pct" w:fill="FFFFFF")", "FFFFFF"},
           {R"(w:fill="AbCdEf")", "ABCDEF"},
           {R"(w:val="pct25" w:fill="auto")", {}},
       }) {
    SCOPED_TRACE(c.shd);
    const auto doc = parse_body("<w:pPr><w:shd " + std::string(c.shd) + "/></w:pPr>");
    EXPECT_EQ(read_paragraph_shading_fill(doc, nth_element(doc, "pPr"), {}), c.fill);
  }
}

TEST(BordersShading, ReadsColourElements) {
  const ThemeColorMap theme{{"accent1", "4472C4"}};
  struct Case {
    std::string_view attributes;
    std::optional<std::string> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(w:val="ff0000" w:themeColor="accent1")", "FF0000"},
           {R"(w:val="AUTO" w:themeColor="accent1")", "4472C4"},
           {R"(w:val="auto")", "auto"},
           {R"(w:val="Auto" w:themeColor="missing")", "auto"},
           {R"(w:val="red" w:themeColor="accent1")", "4472C4"},
           {R"(w:val="red")", {}},
           {R"(w:themeColor="missing")", {}},
           {"", {}},
       }) {
    SCOPED_TRACE(c.attributes);
    const auto doc = parse_body("<w:color " + std::string(c.attributes) + "/>");
    EXPECT_EQ(read_color_element_rgb(doc, nth_element(doc, "color"), theme), c.expected);
  }
}

TEST(BordersShading, NormalisesColoursAndAppliesModifiers) {
  EXPECT_EQ(normalize_hex_color_rgb(" #00ff7f "), "00FF7F");
  EXPECT_EQ(normalize_hex_color_rgb("##0a0B0c"), "0A0B0C");
  EXPECT_EQ(normalize_hex_color_rgb("AUTO"), std::nullopt);
  EXPECT_EQ(normalize_hex_color_rgb("none"), std::nullopt);
  EXPECT_EQ(normalize_hex_color_rgb("#12345"), std::nullopt);
  EXPECT_EQ(normalize_hex_color_rgb("f00"), std::nullopt);
  EXPECT_EQ(normalize_hex_color_rgb("###"), std::nullopt);

  EXPECT_EQ(apply_lum_off_to_hex("F0F0F0", 40000), "FFFFFF");
  EXPECT_EQ(apply_lum_off_to_hex("000000", 40000), "666666");
  EXPECT_EQ(apply_lum_mod_to_hex("#8040FF", 50000), "40207F");
  EXPECT_EQ(apply_tint_to_hex("000000", 50000), "7F7F7F");
  EXPECT_EQ(apply_tint_to_hex("bogus", 50000), std::nullopt);
  EXPECT_EQ(lighten_hex_color("000000", 0xBF), "BFBFBF");
  EXPECT_EQ(lighten_hex_color("FF0000", 0), "FF0000");
  EXPECT_EQ(darken_hex_color("FF8000", 0x80), "804000");

  EXPECT_EQ(parse_hex_byte("BF"), 191);
  EXPECT_EQ(parse_hex_byte("#8"), 8);
  EXPECT_EQ(parse_hex_byte(" ff "), 255);
  EXPECT_EQ(parse_hex_byte("+8"), 8);
  EXPECT_EQ(parse_hex_byte("+"), std::nullopt);
  EXPECT_EQ(parse_hex_byte("100"), std::nullopt);
  EXPECT_EQ(parse_hex_byte(""), std::nullopt);
  EXPECT_EQ(parse_hex_byte("g"), std::nullopt);
}

}  // namespace
}  // namespace penlark::ooxml
