#include "read/run/run_properties.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "read/paragraph/paragraph_fixture.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentRunDirectFormat;
using model::RunDirectionality;
using paragraph_fixture::nth_element;
using paragraph_fixture::kinds;
using paragraph_fixture::parse_body;
using testing::ElementsAre;

constexpr std::string_view kLocation = "body.block[0].run[2]";

RunPropertiesReading read(std::string_view r_pr_body, ModelBuildContext& context) {
  const auto doc = parse_body("<w:p><w:r><w:rPr>" + std::string(r_pr_body) + "</w:rPr></w:r></w:p>");
  return read_run_properties(doc, nth_element(doc, "rPr"), kLocation, context);
}

RunPropertiesReading read(std::string_view r_pr_body) {
  ModelBuildContext context;
  return read(r_pr_body, context);
}

TEST(RunProperties, EmptyElementStatesNothing) {
  const RunPropertiesReading reading = read("");
  EXPECT_EQ(reading, RunPropertiesReading{});
}

TEST(RunProperties, OnOffChildrenTrimAndIgnoreCase) {
  struct Case {
    std::string_view child;
    std::optional<bool> on;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:b/>", true},
           {R"(<w:b w:val="1"/>)", true},
           {R"(<w:b w:val="yes"/>)", true},
           {R"(<w:b w:val=""/>)", true},
           {R"(<w:b w:val="0"/>)", false},
           {R"(<w:b w:val="off"/>)", false},
           {R"(<w:b w:val="FALSE"/>)", false},
           {R"(<w:b w:val=" Off "/>)", false},
           {R"(<x:b xmlns:x="urn:other"/>)", true},  // any namespace
       }) {
    SCOPED_TRACE(c.child);
    const auto reading = read(c.child);
    EXPECT_EQ(reading.direct_format.bold, c.on);
    EXPECT_EQ(reading.direct_format.bold_complex, std::nullopt);
  }
}

TEST(RunProperties, ComplexScriptAndDirectionChooseBoldAndItalic) {
  struct Case {
    std::string_view children;
    std::optional<bool> bold, bold_complex, italic, italic_complex;
    std::optional<RunDirectionality> direction;
  };
  const auto rtl = RunDirectionality::RtlExplicitRunProperties;
  const auto ltr = RunDirectionality::LtrExplicitRunProperties;
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:b/><w:bCs w:val="0"/>)", true, false, std::nullopt, std::nullopt, std::nullopt},
           {R"(<w:b/><w:bCs w:val="0"/><w:rtl/>)", false, false, std::nullopt, std::nullopt, rtl},
           {R"(<w:rtl w:val="0"/><w:b/><w:i/>)", true, std::nullopt, true, std::nullopt, ltr},
           {R"(<w:cs/><w:i/>)", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
           {R"(<w:cs/><w:iCs/><w:b/>)", std::nullopt, std::nullopt, true, true, std::nullopt},
           {R"(<w:cs w:val="0"/><w:i/>)", std::nullopt, std::nullopt, true, std::nullopt, std::nullopt},
           // The last occurrence of a holder wins.
           {R"(<w:b/><w:b w:val="0"/>)", false, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
       }) {
    SCOPED_TRACE(c.children);
    const auto reading = read(c.children);
    EXPECT_EQ(reading.direct_format.bold, c.bold);
    EXPECT_EQ(reading.direct_format.bold_complex, c.bold_complex);
    EXPECT_EQ(reading.direct_format.italic, c.italic);
    EXPECT_EQ(reading.direct_format.italic_complex, c.italic_complex);
    EXPECT_EQ(reading.direction, c.direction);
  }
}

TEST(RunProperties, EveryRtlChildIsMarkedAtTheRunLocation) {
  const auto reading = read(R"(<w:rtl w:val="0"/><w:rtl/>)");
  ASSERT_EQ(reading.support_markers.size(), 2u);
  for (const auto& marker : reading.support_markers) {
    EXPECT_EQ(marker.kind, "run-rtl-present");
    EXPECT_EQ(marker.location, kLocation);
    EXPECT_EQ(marker.detail,
              "run direction marker <rtl> is parsed as explicit RTL or LTR run-direction truth, including w:val=0 "
              "overrides; D2/D3 retain it for complex-script font and visual-run planning, with browser-canvas "
              "shaping active and exact Microsoft Word glyph fallback or kashida parity unclaimed");
  }
  EXPECT_EQ(reading.direction, RunDirectionality::RtlExplicitRunProperties);
}

TEST(RunProperties, StrikethroughKind) {
  struct Case {
    std::string_view children;
    std::optional<std::string> kind;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:strike/>", "single"},
           {R"(<w:strike w:val="0"/>)", "none"},
           {R"(<w:strike/><w:dstrike w:val="0"/>)", "none"},
           {R"(<w:dstrike/><w:strike/>)", "double"},
           {R"(<w:strike/><w:dstrike/>)", "double"},
           {"", std::nullopt},
       }) {
    SCOPED_TRACE(c.children);
    EXPECT_EQ(read(c.children).direct_format.font_strikethrough, c.kind);
  }
}

// One field of the direct format, as text for comparison.
using FieldOf = std::function<std::optional<std::string>(const DocumentRunDirectFormat&)>;

template <class T>
std::optional<std::string> as_text(const std::optional<T>& value) {
  if (!value) return std::nullopt;
  if constexpr (std::is_same_v<T, std::string>) {
    return *value;
  } else if constexpr (std::is_same_v<T, bool>) {
    return *value ? "true" : "false";
  } else {
    return std::to_string(*value);
  }
}

TEST(RunProperties, ValuedChildren) {
  struct Case {
    std::string_view children;
    FieldOf field;
    std::optional<std::string> expected;
  };
  const FieldOf size = [](const auto& f) { return as_text(f.font_size_half_points); };
  const FieldOf size_cs = [](const auto& f) { return as_text(f.font_size_complex_half_points); };
  const FieldOf spacing = [](const auto& f) { return as_text(f.character_spacing_twips); };
  const FieldOf position = [](const auto& f) { return as_text(f.character_position_half_points); };
  const FieldOf scale = [](const auto& f) { return as_text(f.character_scale_percent); };
  const FieldOf kern = [](const auto& f) { return as_text(f.character_kerning_half_points); };
  const FieldOf vert = [](const auto& f) { return as_text(f.vertical_alignment); };
  const FieldOf underline = [](const auto& f) { return as_text(f.font_underline); };
  const FieldOf underline_color = [](const auto& f) { return as_text(f.font_underline_color_rgb); };
  const FieldOf effect = [](const auto& f) { return as_text(f.text_effect); };
  const FieldOf highlight = [](const auto& f) { return as_text(f.text_highlight_color); };
  const FieldOf language = [](const auto& f) { return as_text(f.proofing_language); };
  const FieldOf caps = [](const auto& f) { return as_text(f.font_all_caps); };
  const FieldOf small_caps = [](const auto& f) { return as_text(f.font_small_caps); };
  const FieldOf hidden = [](const auto& f) { return as_text(f.font_hidden); };
  const FieldOf no_proof = [](const auto& f) { return as_text(f.no_proof); };
  const FieldOf color = [](const auto& f) { return as_text(f.font_color_rgb); };
  const FieldOf shading = [](const auto& f) { return as_text(f.text_shading_color_rgb); };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:sz w:val="24"/>)", size, "24"},
           {R"(<w:sz w:val="12pt"/>)", size, "24"},
           {R"(<w:sz w:val="65535"/>)", size, "65535"},
           {R"(<w:sz w:val="70000"/>)", size, std::nullopt},
           {R"(<w:sz w:val="-2"/>)", size, std::nullopt},
           {"<w:sz/>", size, std::nullopt},
           {R"(<w:sz w:val="24"/><w:sz/>)", size, std::nullopt},  // the last one wins, even unreadable
           {R"(<w:szCs w:val="21"/>)", size_cs, "21"},
           {R"(<w:spacing w:val="-20"/>)", spacing, "-20"},
           {R"(<w:spacing w:val="40000"/>)", spacing, std::nullopt},
           {R"(<w:spacing w:val="-32768"/>)", spacing, "-32768"},
           {R"(<w:position w:val="32767"/>)", position, "32767"},
           {R"(<w:position w:val="32768"/>)", position, std::nullopt},
           {R"(<w:w w:val="65535"/>)", scale, "65535"},
           {R"(<w:w w:val="65536"/>)", scale, std::nullopt},
           {R"(<w:kern w:val="28"/>)", kern, "28"},
           {R"(<w:vertAlign w:val="superscript"/>)", vert, "superscript"},
           {R"(<w:vertAlign w:val="Superscript"/>)", vert, std::nullopt},
           {R"(<w:vertAlign w:val="subscript"/><w:vertAlign w:val="x"/>)", vert, std::nullopt},
           {"<w:u/>", underline, "single"},
           {"<w:u/>", underline_color, std::nullopt},
           {R"(<w:u w:val="double" w:color="a1b2c3"/>)", underline, "double"},
           {R"(<w:u w:color="a1b2c3"/>)", underline_color, "A1B2C3"},
           {R"(<w:u w:color="#A1B2C3"/>)", underline_color, std::nullopt},
           {R"(<w:u w:color="auto"/>)", underline_color, std::nullopt},
           {R"(<w:emboss/><w:shadow w:val="0"/>)", effect, "emboss"},
           {R"(<w:emboss/><w:outline/>)", effect, "outline"},
           {R"(<w:imprint w:val="false"/>)", effect, std::nullopt},
           {R"(<w:highlight w:val="yellow"/>)", highlight, "yellow"},
           {R"(<w:lang w:val="de-DE" w:eastAsia="ja-JP"/>)", language, "de-DE"},
           {R"(<w:lang w:eastAsia="ja-JP"/>)", language, std::nullopt},
           {"<w:caps/>", caps, "true"},
           {R"(<w:smallCaps w:val="0"/>)", small_caps, "false"},
           {"<w:vanish/>", hidden, "true"},
           {"<w:noProof/>", no_proof, "true"},
           {"<w:specVanish/><w:eastAsianLayout/>", hidden, std::nullopt},
           {R"(<w:color w:val="ff0000"/>)", color, "FF0000"},
           {R"(<w:color w:val="auto"/>)", color, "auto"},
           {R"(<w:shd w:val="clear" w:fill="00ff00"/>)", shading, "00FF00"},
           {R"(<w:shd w:val="clear" w:fill="00ff00"/><w:shd w:val="clear" w:fill="0000FF"/>)", shading, "00FF00"},
       }) {
    SCOPED_TRACE(c.children);
    EXPECT_EQ(c.field(read(c.children).direct_format), c.expected);
  }
}

TEST(RunProperties, ColourKeepsItsThemeReferenceVerbatim) {
  ModelBuildContext context;
  context.theme_colors["accent1"] = "4472C4";
  const auto reading =
      read(R"(<w:color w:val="000000" w:themeColor="accent1" w:themeShade="BF" w:themeTint="99"/>)", context);
  EXPECT_EQ(reading.direct_format.font_color_rgb, "000000");
  EXPECT_EQ(reading.direct_format.font_color_theme, "accent1");
  EXPECT_EQ(reading.direct_format.font_color_theme_shade, "BF");
  EXPECT_EQ(reading.direct_format.font_color_theme_tint, "99");
}

TEST(RunProperties, FontsComeFromTheLastFontsElement) {
  auto reading = read(R"(<w:rFonts w:ascii="Arial"/><w:rFonts w:hAnsi="Calibri" w:cs="Mangal" w:eastAsia="MS Mincho")"
                      R"( w:asciiTheme="minorHAnsi" w:hAnsiTheme="minorHAnsi" w:cstheme="minorBidi")"
                      R"( w:csTheme="majorBidi" w:eastAsiaTheme="minorEastAsia"/>)");
  const DocumentRunDirectFormat& format = reading.direct_format;
  EXPECT_EQ(format.font_ascii, std::nullopt);
  EXPECT_EQ(format.font_hansi, "Calibri");
  EXPECT_EQ(format.font_family, "Calibri");
  EXPECT_EQ(format.font_cs, "Mangal");
  EXPECT_EQ(format.font_eastasia, "MS Mincho");
  EXPECT_EQ(format.font_ascii_theme, "minorHAnsi");
  EXPECT_EQ(format.font_hansi_theme, "minorHAnsi");
  EXPECT_EQ(format.font_cs_theme, "minorBidi");
  EXPECT_EQ(format.font_eastasia_theme, "minorEastAsia");

  reading = read(R"(<w:rFonts w:ascii="" w:hAnsi="Calibri" w:csTheme="majorBidi"/>)");
  EXPECT_EQ(reading.direct_format.font_family, "");
  EXPECT_EQ(reading.direct_format.font_cs_theme, "majorBidi");
}

TEST(RunProperties, TextBorder) {
  struct Case {
    std::string_view child;
    std::optional<model::DocumentRunTextBorder> border;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:bdr w:sz="4"/>)", std::nullopt},
           {R"(<w:bdr w:val="single" w:color="AUTO" w:sz="70000" w:space="1"/>)",
            model::DocumentRunTextBorder{"single", std::nullopt, 1, "auto"}},
           {R"(<w:bdr w:val="double" w:color="ff0000" w:sz="4"/>)",
            model::DocumentRunTextBorder{"double", 4, std::nullopt, "FF0000"}},
           {R"(<w:bdr w:val="dotted"/>)", model::DocumentRunTextBorder{"dotted", std::nullopt, std::nullopt, std::nullopt}},
       }) {
    SCOPED_TRACE(c.child);
    EXPECT_EQ(read(c.child).direct_format.text_border, c.border);
  }
}

TEST(RunProperties, StyleReferenceAndSortedMarkers) {
  auto reading = read(R"(<w:rStyle w:val="Emphasis"/><w:rStyle/>)");
  EXPECT_EQ(reading.style_ref, "Emphasis");
  EXPECT_THAT(kinds(reading.support_markers), ElementsAre("run-style-reference-malformed"));
  EXPECT_EQ(reading.support_markers[0].detail, "run style reference is missing @w:val");
  EXPECT_EQ(reading.support_markers[0].location, kLocation);

  reading = read(R"(<w:rStyle/><w:rtl/>)");
  EXPECT_EQ(reading.style_ref, std::nullopt);
  EXPECT_THAT(kinds(reading.support_markers), ElementsAre("run-rtl-present", "run-style-reference-malformed"));

  reading = read(R"(<w:rStyle w:val=""/>)");
  EXPECT_EQ(reading.style_ref, "");
}

TEST(RunProperties, PropertyChangeIsRecordedInTheContext) {
  ModelBuildContext context;
  const auto reading = read(R"(<w:b/><w:rPrChange w:id="4" w:author="A"><w:rPr><w:i/></w:rPr></w:rPrChange>)", context);
  EXPECT_EQ(reading.direct_format.bold, true);
  EXPECT_EQ(reading.direct_format.italic, std::nullopt);
  ASSERT_EQ(context.tracked_changes.size(), 1u);
  EXPECT_EQ(context.tracked_changes[0].change_kind, "run-properties-change");
  EXPECT_EQ(context.tracked_changes[0].location, kLocation);
}

TEST(RunProperties, HostileInput) {
  // A huge attribute value and thousands of children read without trouble.
  auto reading = read(R"(<w:sz w:val=")" + std::string(200000, '9') + R"("/><w:highlight w:val=")" +
                      std::string(200000, 'y') + R"("/>)");
  EXPECT_EQ(reading.direct_format.font_size_half_points, std::nullopt);
  EXPECT_EQ(reading.direct_format.text_highlight_color->size(), 200000u);

  std::string many;
  for (int i = 0; i < 20000; ++i) many += "<w:rtl/>";
  reading = read(many);
  EXPECT_EQ(reading.support_markers.size(), 20000u);
}

TEST(UnderlineColour, SixHexDigitsOnly) {
  struct Case {
    std::string_view element;
    std::optional<std::string> color;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:u w:color="00aAfF"/>)", "00AAFF"},
           {R"(<w:u color="123456"/>)", "123456"},
           {R"(<w:u w:color="12345"/>)", std::nullopt},
           {R"(<w:u w:color="1234567"/>)", std::nullopt},
           {R"(<w:u w:color="12345G"/>)", std::nullopt},
           {R"(<w:u w:color="auto"/>)", std::nullopt},
           {R"(<w:u/>)", std::nullopt},
       }) {
    SCOPED_TRACE(c.element);
    const auto doc = parse_body(c.element);
    EXPECT_EQ(read_underline_color_rgb(doc, nth_element(doc, "u")), c.color);
  }
}

}  // namespace
}  // namespace penlark::ooxml
