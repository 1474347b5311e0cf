#include "styles/styles_run_format.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "styles/styles_fixture.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentRunDirectFormat;
using std::nullopt;
using styles_fixture::kWordNs;
using styles_fixture::parse;

DocumentRunDirectFormat read_subset(std::string_view children, const ThemeColorMap& theme = {}) {
  const auto doc = parse("<w:rPr" + std::string(kWordNs) + ">" + std::string(children) + "</w:rPr>");
  return read_run_format_subset(doc, doc.root_element(), theme);
}

TEST(RunFormatSubset, ReadsFontSizes) {
  struct Case {
    std::string_view children;
    std::optional<std::uint16_t> size;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:sz w:val="24"/>)", 24},
           {R"(<w:sz w:val="12pt"/>)", 24},
           {R"(<w:sz w:val="+22"/>)", 22},
           {R"(<w:sz w:val="65535"/>)", 65535},
           {R"(<w:sz w:val="70000"/>)", nullopt},
           {R"(<w:sz w:val="20"/><w:sz w:val="70000"/>)", nullopt},
           // An unreadable value or a missing val keeps the earlier size.
           {R"(<w:sz w:val="20"/><w:sz w:val="big"/>)", 20},
           {R"(<w:sz w:val="20"/><w:sz/>)", 20},
           {R"(<w:sz w:val="12px"/>)", nullopt},
       }) {
    SCOPED_TRACE(c.children);
    EXPECT_EQ(read_subset(c.children).font_size_half_points, c.size);
  }
  const auto complex = read_subset(R"(<w:szCs w:val="1in"/>)");
  EXPECT_EQ(complex.font_size_complex_half_points, 144);
  EXPECT_EQ(complex.font_size_half_points, nullopt);
}

TEST(RunFormatSubset, ReadsTogglesUnderlineStrikeAndAlignment) {
  const auto format = read_subset(
      R"(<w:b/><w:bCs w:val="0"/><w:i w:val=" OFF "/><w:iCs w:val="1"/><w:caps/><w:smallCaps w:val="false"/>)"
      R"(<w:u/><w:highlight w:val="yellow"/><w:vertAlign w:val="superscript"/>)");
  EXPECT_EQ(format.bold, true);
  EXPECT_EQ(format.bold_complex, false);
  EXPECT_EQ(format.italic, false);
  EXPECT_EQ(format.italic_complex, true);
  EXPECT_EQ(format.font_all_caps, true);
  EXPECT_EQ(format.font_small_caps, false);
  EXPECT_EQ(format.font_underline, "single");
  EXPECT_EQ(format.font_underline_color_rgb, nullopt);
  EXPECT_EQ(format.text_highlight_color, "yellow");
  EXPECT_EQ(format.vertical_alignment, "superscript");

  struct Case {
    std::string_view children;
    std::optional<std::string> underline, underline_color, strike, vertical_alignment;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:u w:val="double" w:color="ff0000"/>)", "double", "FF0000", nullopt, nullopt},
           {R"(<w:u w:val="wave" w:color="auto"/>)", "wave", nullopt, nullopt, nullopt},
           {R"(<w:strike/><w:dstrike/>)", nullopt, nullopt, "double", nullopt},
           {R"(<w:dstrike/><w:strike w:val="0"/>)", nullopt, nullopt, "double", nullopt},
           {R"(<w:strike w:val="off"/>)", nullopt, nullopt, nullopt, nullopt},
           {R"(<w:vertAlign w:val="subscript"/><w:vertAlign w:val="raised"/>)", nullopt, nullopt, nullopt, nullopt},
           {R"(<w:vertAlign w:val="superscript"/><w:vertAlign/>)", nullopt, nullopt, nullopt, nullopt},
           {R"(<w:vertAlign w:val="baseline"/>)", nullopt, nullopt, nullopt, "baseline"},
       }) {
    SCOPED_TRACE(c.children);
    const auto read = read_subset(c.children);
    EXPECT_EQ(read.font_underline, c.underline);
    EXPECT_EQ(read.font_underline_color_rgb, c.underline_color);
    EXPECT_EQ(read.font_strikethrough, c.strike);
    EXPECT_EQ(read.vertical_alignment, c.vertical_alignment);
  }
}

TEST(RunFormatSubset, TakesTheFirstFontFamilyThatNamesOne) {
  struct Case {
    std::string_view children;
    std::optional<std::string> family;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:rFonts w:ascii="Georgia" w:hAnsi="Arial"/>)", "Georgia"},
           {R"(<w:rFonts w:hAnsi="Arial"/>)", "Arial"},
           {R"(<w:rFonts w:eastAsia="MS Mincho"/>)", nullopt},
           {R"(<w:rFonts w:eastAsia="MS Mincho"/><w:rFonts w:ascii="Georgia"/>)", "Georgia"},
           {R"(<w:rFonts w:ascii="Georgia"/><w:rFonts w:ascii="Arial"/>)", "Georgia"},
       }) {
    SCOPED_TRACE(c.children);
    EXPECT_EQ(read_subset(c.children).font_family, c.family);
  }
}

TEST(RunFormatSubset, ReadsColoursAndKeepsTheRawThemeTexts) {
  const ThemeColorMap theme{{"accent1", "4472C4"}};
  struct Case {
    std::string_view children;
    std::optional<std::string> rgb, theme_name, shade, tint;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:color w:val="1f4e79"/>)", "1F4E79", nullopt, nullopt, nullopt},
           {R"(<w:color w:val="auto"/>)", nullopt, nullopt, nullopt, nullopt},
           {R"(<w:color w:val="auto" w:themeColor="accent1"/>)", "4472C4", "accent1", nullopt, nullopt},
           {R"(<w:color w:themeColor="accent1" w:themeShade="BF"/>)", "2F5496", "accent1", "BF", nullopt},
           {R"(<w:color w:themeColor="accent9" w:themeTint="99"/>)", nullopt, "accent9", nullopt, "99"},
           // A later colour replaces every colour field.
           {R"(<w:color w:themeColor="accent1"/><w:color w:val="00FF00"/>)", "00FF00", nullopt, nullopt, nullopt},
       }) {
    SCOPED_TRACE(c.children);
    const auto read = read_subset(c.children, theme);
    EXPECT_EQ(read.font_color_rgb, c.rgb);
    EXPECT_EQ(read.font_color_theme, c.theme_name);
    EXPECT_EQ(read.font_color_theme_shade, c.shade);
    EXPECT_EQ(read.font_color_theme_tint, c.tint);
  }
}

TEST(RunFormatSubset, SetsNothingOutsideTheSubset) {
  auto format = read_subset(
      R"(<w:rStyle w:val="Emphasis"/><w:vanish/><w:spacing w:val="20"/><w:lang w:val="en-US"/>)"
      R"(<w:shd w:fill="FF0000"/><w:kern w:val="28"/><w:noProof/>)");
  EXPECT_EQ(format, DocumentRunDirectFormat{});
  format = read_subset(R"(<w:b/>)");
  format.bold.reset();
  EXPECT_EQ(format, DocumentRunDirectFormat{});
}

TEST(RunFormatSubset, OverlayLetsTheUpperRecordWin) {
  DocumentRunDirectFormat lower;
  lower.bold = true;
  lower.italic = true;
  lower.font_color_rgb = "111111";
  lower.font_underline = "single";
  lower.font_underline_color_rgb = "222222";
  lower.font_family = "Georgia";
  lower.font_size_half_points = 20;
  lower.font_color_theme = "accent1";
  lower.proofing_language = "en-US";

  DocumentRunDirectFormat upper;
  upper.bold = false;
  upper.font_color_rgb = "333333";
  upper.font_underline = "double";  // no colour: the lower colour goes too
  upper.font_size_complex_half_points = 28;
  upper.font_color_theme = "accent2";
  upper.font_hidden = true;

  overlay_run_format_subset(lower, upper);
  EXPECT_EQ(lower.bold, false);
  EXPECT_EQ(lower.italic, true);
  EXPECT_EQ(lower.font_color_rgb, "333333");
  EXPECT_EQ(lower.font_underline, "double");
  EXPECT_EQ(lower.font_underline_color_rgb, nullopt);
  EXPECT_EQ(lower.font_family, "Georgia");
  EXPECT_EQ(lower.font_size_half_points, 20);
  EXPECT_EQ(lower.font_size_complex_half_points, 28);
  // Outside the subset nothing moves.
  EXPECT_EQ(lower.font_color_theme, "accent1");
  EXPECT_EQ(lower.font_hidden, nullopt);
  EXPECT_EQ(lower.proofing_language, "en-US");
}

TEST(RunFormatSubset, InheritFillsOnlyWhatTheRecordLeavesUnset) {
  DocumentRunDirectFormat base;
  base.bold = true;
  base.italic = true;
  base.font_underline = "dotted";
  base.font_underline_color_rgb = "0000FF";
  base.vertical_alignment = "subscript";
  base.font_size_half_points = 32;
  base.font_color_theme = "accent3";

  DocumentRunDirectFormat record;
  record.bold = false;
  record.font_underline_color_rgb = "FF0000";  // no underline: the base's colour replaces it
  record.font_size_half_points = 18;

  inherit_run_format_subset(record, base);
  EXPECT_EQ(record.bold, false);
  EXPECT_EQ(record.italic, true);
  EXPECT_EQ(record.font_underline, "dotted");
  EXPECT_EQ(record.font_underline_color_rgb, "0000FF");
  EXPECT_EQ(record.vertical_alignment, "subscript");
  EXPECT_EQ(record.font_size_half_points, 18);
  EXPECT_EQ(record.font_color_theme, nullopt);

  // A record with its own underline keeps its colour, absent included.
  DocumentRunDirectFormat underlined;
  underlined.font_underline = "single";
  inherit_run_format_subset(underlined, base);
  EXPECT_EQ(underlined.font_underline, "single");
  EXPECT_EQ(underlined.font_underline_color_rgb, nullopt);

  // With neither underline, the base's (absent) colour still replaces.
  DocumentRunDirectFormat coloured;
  coloured.font_underline_color_rgb = "FF0000";
  inherit_run_format_subset(coloured, DocumentRunDirectFormat{});
  EXPECT_EQ(coloured.font_underline_color_rgb, nullopt);
}

}  // namespace
}  // namespace penlark::ooxml
