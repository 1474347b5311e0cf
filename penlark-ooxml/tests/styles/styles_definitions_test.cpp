#include "styles/styles_definitions.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "styles/styles_fixture.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentRunDirectFormat;
using model::DocumentStyleDefinition;
using model::DocumentStyleParagraphFormat;
using model::StyleParagraphDirectionality;
using std::nullopt;
using styles_fixture::styles_xml;

StyleDefinitionsReading read_ok(std::string_view part_name, const std::string& text,
                                const StylesPartTree* cached = nullptr) {
  const auto parts = styles_fixture::parts({{part_name, text}});
  auto reading = read_styles_part_definitions(parts, cached);
  EXPECT_TRUE(reading) << reading.error().message();
  return reading ? *reading : StyleDefinitionsReading{};
}

// The one style of a styles part holding `style`.
DocumentStyleDefinition one_style(std::string_view style) {
  const auto reading = read_ok("word/styles.xml", styles_xml(style));
  EXPECT_EQ(reading.style_definitions.size(), 1u);
  return reading.style_definitions.empty() ? DocumentStyleDefinition{} : reading.style_definitions.front();
}

TEST(StyleDefinitions, ReadsIdentityFields) {
  const auto style = one_style(R"(<w:style w:type="character" w:default="1" w:customStyle="True" w:styleId="Emph">
      <w:name w:val="Emphasis"/><w:name w:val="Second"/><w:basedOn w:val="Base"/><w:link w:val="EmphPara"/>
      <w:next w:val="Normal"/><w:aliases w:val="a,b"/></w:style>)");
  EXPECT_EQ(style.style_id, "Emph");
  EXPECT_EQ(style.style_type, "character");
  EXPECT_EQ(style.name, "Emphasis");
  EXPECT_EQ(style.based_on, "Base");
  EXPECT_EQ(style.linked, "EmphPara");
  EXPECT_EQ(style.next, "Normal");
  EXPECT_EQ(style.aliases, "a,b");
  EXPECT_TRUE(style.is_default);
  EXPECT_TRUE(style.custom_style);
  EXPECT_EQ(style.style_run_format, nullopt);
  EXPECT_EQ(style.style_paragraph_format, nullopt);

  const auto bare = one_style(R"(<w:style w:styleId=""><w:name/></w:style>)");
  EXPECT_EQ(bare.style_id, "");
  EXPECT_EQ(bare.style_type, "paragraph");
  EXPECT_EQ(bare.name, nullopt);

  struct Case {
    std::string_view value;
    bool expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"1", true}, {"on", true}, {"ON", true}, {"true", true}, {"True", true},
           {"TRUE", false}, {"yes", false}, {" 1", false}, {"", false},
       }) {
    SCOPED_TRACE(c.value);
    const auto style = one_style(R"(<w:style w:styleId="S" w:default=")" + std::string(c.value) + R"("/>)");
    EXPECT_EQ(style.is_default, c.expected);
  }
}

TEST(StyleDefinitions, ReadsNumberingAndDirection) {
  struct Case {
    std::string_view p_pr;
    std::optional<model::DocumentNumberingRef> numbering;
    std::optional<StyleParagraphDirectionality> direction;
    std::size_t markers;
  };
  using enum StyleParagraphDirectionality;
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:numPr><w:numId w:val="5"/></w:numPr>)", model::DocumentNumberingRef{5, 0}, nullopt, 0},
           {R"(<w:numPr><w:ilvl w:val="+2"/><w:numId w:val="5"/></w:numPr>)", model::DocumentNumberingRef{5, 2},
            nullopt, 0},
           {R"(<w:numPr><w:ilvl w:val="x"/><w:numId w:val="5"/></w:numPr>)", model::DocumentNumberingRef{5, 0},
            nullopt, 0},
           {R"(<w:numPr><w:numId w:val="x"/></w:numPr>)", nullopt, nullopt, 0},
           {R"(<w:numPr><w:numId/></w:numPr>)", nullopt, nullopt, 0},
           {R"(<w:bidi/>)", nullopt, RtlExplicitStyleDefinition, 1},
           {R"(<w:bidi/><w:bidi w:val="0"/>)", nullopt, LtrExplicitStyleDefinition, 2},
       }) {
    SCOPED_TRACE(c.p_pr);
    const auto reading =
        read_ok("word/styles.xml", styles_xml(R"(<w:style w:styleId="S"><w:pPr>)" + std::string(c.p_pr) +
                                              "</w:pPr></w:style>"));
    ASSERT_EQ(reading.style_definitions.size(), 1u);
    EXPECT_EQ(reading.style_definitions[0].style_numbering_ref, c.numbering);
    EXPECT_EQ(reading.style_definitions[0].style_paragraph_directionality, c.direction);
    ASSERT_EQ(reading.support_markers.size(), c.markers);
    for (const auto& marker : reading.support_markers) {
      EXPECT_EQ(marker.kind, "style-definition-bidi-present");
      EXPECT_EQ(marker.location, "word/styles.xml#style[S]");
      EXPECT_EQ(marker.detail,
                "style definition paragraph direction marker <bidi> is parsed as explicit RTL/LTR style truth and "
                "participates in the D3 paragraph-layout style cascade; exact Microsoft Word style-conflict and "
                "glyph-shaping parity remain unclaimed");
    }
  }
}

DocumentRunDirectFormat format_of(std::string_view r_pr_children) {
  const auto style = one_style(R"(<w:style w:styleId="S"><w:rPr>)" + std::string(r_pr_children) + "</w:rPr></w:style>");
  return style.style_run_format.value_or(DocumentRunDirectFormat{});
}

TEST(StyleDefinitions, ReadsTheRunFormatSubset) {
  const auto format = format_of(
      R"(<w:b w:val="FALSE"/><w:i w:val="no"/><w:vanish/><w:sz w:val="0"/><w:szCs w:val="28"/>)"
      R"(<w:color w:val="1f4e79"/><w:u w:val="double" w:color="auto"/><w:shd w:fill="FFFF00"/>)"
      R"(<w:highlight w:val="yellow"/><w:rFonts w:ascii="" w:hAnsi="Arial"/><w:spacing w:val="-20"/>)"
      R"(<w:emboss/><w:vertAlign w:val="subscript"/><w:rFonts w:eastAsia="X"/>)");
  EXPECT_EQ(format.bold, false);
  EXPECT_EQ(format.italic, true);
  EXPECT_EQ(format.font_hidden, true);
  EXPECT_EQ(format.font_size_half_points, 0);
  EXPECT_EQ(format.font_size_complex_half_points, 28);
  EXPECT_EQ(format.font_color_rgb, "1f4e79");  // as written
  EXPECT_EQ(format.font_underline, "double");
  EXPECT_EQ(format.font_underline_color_rgb, nullopt);
  EXPECT_EQ(format.text_shading_color_rgb, "FFFF00");
  EXPECT_EQ(format.text_highlight_color, "yellow");
  EXPECT_EQ(format.font_family, nullopt);  // the later rFonts names neither ascii nor hAnsi
  EXPECT_EQ(format.character_spacing_twips, -20);
  EXPECT_EQ(format.text_effect, "emboss");
  EXPECT_EQ(format.vertical_alignment, "subscript");

  struct Case {
    std::string_view children;
    std::optional<std::string> strike;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:strike w:val="0"/>)", "none"},
           {R"(<w:strike/><w:dstrike w:val="0"/>)", "single"},
           {R"(<w:strike/><w:dstrike/>)", "double"},
       }) {
    SCOPED_TRACE(c.children);
    EXPECT_EQ(format_of(c.children).font_strikethrough, c.strike);
  }
  EXPECT_EQ(format_of(R"(<w:rFonts w:ascii=""/>)").font_family, "");
  EXPECT_EQ(format_of(R"(<w:u/>)").font_underline, "single");
}

TEST(StyleDefinitions, RunFormatIsPresentOnlyWhenAChildCounts) {
  struct Case {
    std::string_view children;
    bool present;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:sz w:val="70000"/>)", false},
           {R"(<w:color w:val="auto"/><w:shd w:fill="auto"/><w:spacing w:val="40000"/>)", false},
           {R"(<w:emboss w:val="0"/><w:vertAlign w:val="raised"/><w:rFonts w:eastAsia="X"/>)", false},
           {R"(<w:lang w:val="en-US"/><w:kern w:val="2"/><w:position w:val="4"/>)", false},
           {R"(<w:dstrike w:val="0"/>)", true},
           {R"(<w:highlight/>)", true},
           {R"(<w:sz w:val="20"/><w:sz w:val="70000"/>)", true},  // cleared again, but it counted
       }) {
    SCOPED_TRACE(c.children);
    const auto style =
        one_style(R"(<w:style w:styleId="S"><w:rPr>)" + std::string(c.children) + "</w:rPr></w:style>");
    EXPECT_EQ(style.style_run_format.has_value(), c.present);
  }
}

TEST(StyleDefinitions, ReadsTheParagraphFormat) {
  struct Case {
    std::string_view p_pr;
    std::optional<DocumentStyleParagraphFormat> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:ind w:hanging="360" w:firstLine="720"/>)", DocumentStyleParagraphFormat{{}, {}, -360, {}, {}}},
           {R"(<w:ind w:firstLine="720"/>)", DocumentStyleParagraphFormat{{}, {}, 720, {}, {}}},
           {R"(<w:ind w:start="720" w:end="-10"/>)", DocumentStyleParagraphFormat{720, -10, {}, {}, {}}},
           {R"(<w:ind w:left="x" w:start="5" w:right="7" w:end="9"/>)", DocumentStyleParagraphFormat{5, 7, {}, {}, {}}},
           {R"(<w:spacing w:before="240" w:after="+120" w:line="276"/>)",
            DocumentStyleParagraphFormat{{}, {}, {}, 240, 120}},
           {R"(<w:spacing w:before="-240" w:after="4294967295"/>)", nullopt},
           {R"(<w:jc w:val="center"/>)", nullopt},
       }) {
    SCOPED_TRACE(c.p_pr);
    const auto style = one_style(R"(<w:style w:styleId="S"><w:pPr>)" + std::string(c.p_pr) + "</w:pPr></w:style>");
    EXPECT_EQ(style.style_paragraph_format, c.expected);
  }
}

TEST(StyleDefinitions, OrdersStylesAndMarksStylesWithoutId) {
  const auto reading = read_ok("word/styles.xml", styles_xml(R"(
      <w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="first"/></w:style>
      <w:style w:type="paragraph"/>
      <w:style w:type="character" w:styleId="Heading1"/>
      <w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="second"/></w:style>
      <w:style w:type="paragraph" w:styleId="Body"/>
      <w:group><w:style w:styleId="Nested"/></w:group>
      <w:docDefaults/>)"));
  std::vector<std::string> order;
  for (const auto& style : reading.style_definitions)
    order.push_back(style.style_id + "/" + style.style_type + "/" + style.name.value_or("-"));
  EXPECT_EQ(order, (std::vector<std::string>{"Body/paragraph/-", "Heading1/character/-", "Heading1/paragraph/first",
                                             "Heading1/paragraph/second"}));
  ASSERT_EQ(reading.support_markers.size(), 1u);
  EXPECT_EQ(reading.support_markers[0],
            (model::DocumentSupportMarker{"style-definition-malformed", "word/styles.xml",
                                          "style definition is missing @w:styleId"}));
}

TEST(StyleDefinitions, FindsThePartAndItsRoot) {
  // No styles part: two empty lists.
  const auto none = read_styles_part_definitions(styles_fixture::parts({{"word/document.xml", "<w:document/>"}}), nullptr);
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, StyleDefinitionsReading{});

  const auto cased = read_ok("Word/Styles.XML", styles_xml(R"(<w:style w:styleId="A"/>)"));
  EXPECT_EQ(cased.style_definitions.size(), 1u);

  const auto nested =
      read_ok("word/styles.xml", "<outer>" + styles_xml(R"(<w:style w:styleId="A"/>)") + "</outer>");
  EXPECT_EQ(nested.style_definitions.size(), 1u);
}

TEST(StyleDefinitions, UsesTheCachedTreeOnlyForTheExactPartName) {
  const std::string part_text = styles_xml(R"(<w:style w:styleId="FromPart"/>)");
  const std::string cached_text = styles_xml(R"(<w:style w:styleId="FromCache"/>)");
  const auto make_cache = [&](std::string name) {
    auto text = std::make_shared<const std::string>(cached_text);
    auto doc = platform::xml::parse_xml_tree(*text);
    return StylesPartTree{std::move(name), text, std::move(*doc)};
  };
  const StylesPartTree exact = make_cache("word/styles.xml");
  EXPECT_EQ(read_ok("word/styles.xml", part_text, &exact).style_definitions.at(0).style_id, "FromCache");
  const StylesPartTree other_case = make_cache("Word/Styles.XML");
  EXPECT_EQ(read_ok("word/styles.xml", part_text, &other_case).style_definitions.at(0).style_id, "FromPart");
  const StylesPartTree other_part = make_cache("word/custom.xml");
  EXPECT_EQ(read_ok("word/styles.xml", part_text, &other_part).style_definitions.at(0).style_id, "FromPart");
}

TEST(StyleDefinitions, RefusesUnreadableParts) {
  struct Case {
    std::string_view text;
    DocumentModelErrorKind kind;
    std::string_view detail;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:styles>\xC0</w:styles>", DocumentModelErrorKind::PartNotUtf8, ""},
           {"<w:styles", DocumentModelErrorKind::PartUnparsable, ""},
           {"<!DOCTYPE styles><styles/>", DocumentModelErrorKind::PartUnparsable, ""},
           {"<w:document xmlns:w=\"urn:w\"/>", DocumentModelErrorKind::PartUnparsable, "missing <w:styles> root"},
       }) {
    SCOPED_TRACE(c.text);
    const auto reading = read_styles_part_definitions(styles_fixture::parts({{"word/styles.xml", c.text}}), nullptr);
    ASSERT_FALSE(reading);
    EXPECT_EQ(reading.error().kind, c.kind);
    EXPECT_EQ(reading.error().part_name, "word/styles.xml");
    EXPECT_FALSE(reading.error().detail.empty());
    if (!c.detail.empty()) {
      EXPECT_EQ(reading.error().detail, c.detail);
    }
  }
}

}  // namespace
}  // namespace penlark::ooxml
