// The run property reader and merge, the styles part index, style chains,
// font slots and the measurement plan of the style snapshot.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "styles/snapshot/font_slots.hpp"
#include "styles/snapshot/style_chains.hpp"
#include "styles/styles_fixture.hpp"

namespace penlark::ooxml {
namespace {

using styles_fixture::kWordNs;
using styles_fixture::parse;
using styles_fixture::parts;
using styles_fixture::styles_xml;

RunPropertySet read(std::string_view r_pr_body, const ThemeColorMap& colors = {}) {
  const auto doc = parse("<w:rPr" + std::string(kWordNs) + ">" + std::string(r_pr_body) + "</w:rPr>");
  return read_run_properties(doc, doc.root_element(), "run.rPr", colors);
}

TEST(RunPropertyReader, ValuesDegradeAsSpecified) {
  EXPECT_EQ(read(R"(<w:sz w:val="24"/>)").size_half_points, 24);
  EXPECT_EQ(read(R"(<w:sz w:val="12pt"/>)").size_half_points, 24);
  EXPECT_EQ(read(R"(<w:sz w:val="+7"/>)").size_half_points, 7);
  EXPECT_FALSE(read(R"(<w:sz w:val="70000"/>)").size_half_points);

  const RunPropertySet theme = read(R"(<w:rFonts w:asciiTheme="minorHAnsi" w:CsTheme="majorBidi"/>)");
  EXPECT_EQ(theme.ascii_slot, (FontSlotSpec{std::nullopt, "minorHAnsi", "run.rPr"}));
  EXPECT_FALSE(theme.h_ansi_slot.source);
  EXPECT_EQ(theme.complex_script_slot.theme_font, "majorBidi");

  EXPECT_EQ(read(R"(<w:b/><w:rtl/>)").bold, kToggleUnspecified);
  EXPECT_EQ(read(R"(<w:bCs/><w:rtl/>)").bold, kToggleOn);
  EXPECT_EQ(read(R"(<w:b/><w:rtl/><w:cs w:val="0"/>)").bold, kToggleOn);

  const ThemeColorMap colors = {{"accent1", "4472C4"}};
  EXPECT_EQ(read(R"(<w:color w:val="auto"/>)").color_rgb, TriState<std::string>::cleared());
  EXPECT_EQ(read(R"(<w:color w:val="auto"/>)").color_theme.state, TriState<ThemeColorAttributes>::State::Cleared);
  EXPECT_EQ(read(R"(<w:color w:val="auto" w:themeColor="accent1"/>)", colors).color_rgb.if_set(), "4472C4");
  EXPECT_EQ(read(R"(<w:color w:val="#ff0000"/>)").color_rgb.if_set(), "FF0000");
  EXPECT_EQ(read(R"(<w:color w:val="red"/>)").color_rgb, TriState<std::string>::cleared());

  EXPECT_EQ(read(R"(<w:u/>)").underline.if_set(), "single");
  EXPECT_EQ(read(R"(<w:u w:val=" NONE "/>)").underline, TriState<std::string>::cleared());
  EXPECT_EQ(read(R"(<w:u w:val="Wave"/>)").underline.if_set(), "wave");
  EXPECT_EQ(read(R"(<w:highlight/>)").highlight.if_set(), "yellow");
  EXPECT_EQ(read(R"(<w:highlight w:val="darkBlue"/>)").highlight.if_set(), "darkblue");
  EXPECT_EQ(read(R"(<w:shd w:val="NIL" w:fill="FF0000"/>)").shading_fill_rgb, TriState<std::string>::cleared());
  EXPECT_EQ(read(R"(<w:bdr w:val="None"/>)").border.value.style, "None");
  EXPECT_FALSE(read(R"(<w:bdr w:sz="4"/>)").border.specified());
  EXPECT_EQ(read(R"(<w:dstrike w:val="0"/><w:strike/>)").strike, TriState<std::string>::cleared());
  EXPECT_EQ(read(R"(<w:vertAlign w:val="baseline"/>)").vertical_align, TriState<std::string>::cleared());
  EXPECT_EQ(read(R"(<w:vertAlign w:val="Superscript"/>)").vertical_align, TriState<std::string>::cleared());
  EXPECT_EQ(read(R"(<w:spacing w:val=" -20 "/>)").spacing_twips, -20);
  EXPECT_FALSE(read(R"(<w:position w:val=" -20 "/>)").position_half_points);
  EXPECT_EQ(read(""), RunPropertySet{});
}

TEST(RunPropertyMerge, OverlayWinsWhereItSaysAnything) {
  RunPropertySet base = read(R"(<w:rFonts w:ascii="Calibri"/><w:u w:val="double"/><w:b/><w:sz w:val="24"/>)");
  base.ascii_slot.source = "docDefaults.rPrDefault";
  EXPECT_EQ(merge_run_properties(RunPropertySet{}, base), base);
  const RunPropertySet overlay = read(R"(<w:rFonts w:asciiTheme="majorHAnsi"/><w:u w:val="none"/><w:b w:val="0"/>)");
  const RunPropertySet merged = merge_run_properties(overlay, base);
  EXPECT_EQ(merged.ascii_slot, (FontSlotSpec{std::nullopt, "majorHAnsi", "run.rPr"}));
  EXPECT_EQ(merged.underline, TriState<std::string>::cleared());
  EXPECT_EQ(merged.bold, kToggleOff);
  EXPECT_EQ(merged.size_half_points, 24);
}

TEST(StylesPartReader, DefaultsAndMarkers) {
  struct Case {
    std::string_view body;
    std::uint16_t size;
    std::vector<std::string> kinds;
    std::string_view detail_part;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:docDefaults/>)", 24, {"word-implicit-latin-doc-defaults-active"}, "omits"},
           {R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="22"/></w:rPr></w:rPrDefault></w:docDefaults>)", 22,
            {"word-implicit-latin-doc-defaults-gap-fill-active"}, "missing_font_size=false, missing_latin_font=true"},
           {R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Calibri"/></w:rPr></w:rPrDefault></w:docDefaults>)",
            20, {"word-implicit-latin-doc-defaults-gap-fill-active"}, "missing_font_size=true, missing_latin_font=false"},
           {R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Calibri"/><w:sz w:val="22"/></w:rPr></w:rPrDefault></w:docDefaults>)",
            22, {}, ""},
       }) {
    SCOPED_TRACE(c.body);
    const auto index = read_styles_part(parts({{"word/styles.xml", styles_xml(c.body)}}), {});
    ASSERT_TRUE(index);
    EXPECT_EQ(index->doc_defaults.size_half_points, c.size);
    std::vector<std::string> kinds;
    for (const auto& m : index->support_markers) kinds.push_back(m.kind);
    EXPECT_EQ(kinds, c.kinds);
    if (!c.detail_part.empty()) EXPECT_THAT(index->support_markers[0].detail, ::testing::HasSubstr(c.detail_part));
  }
  const auto missing = read_styles_part({}, {});
  ASSERT_TRUE(missing);
  ASSERT_EQ(missing->support_markers.size(), 2u);
  EXPECT_EQ(missing->support_markers[0].kind, "styles-part-missing");
  EXPECT_EQ(missing->doc_defaults.h_ansi_slot.theme_font, "minorHAnsi");

  const auto broken = read_styles_part(parts({{"word/styles.xml", "<w:styles"}}), {});
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().part_name, "word/styles.xml");
  const auto rootless = read_styles_part(parts({{"word/styles.xml", "<other/>"}}), {});
  EXPECT_EQ(rootless.error().detail, "missing <w:styles> root");
}

TEST(StylesPartReader, DefaultParagraphStyleNamesAndConditions) {
  const auto index = read_styles_part(
      parts({{"word/styles.xml",
              styles_xml(R"(<w:style w:type="character" w:styleId="Normal"/>
                <w:style w:type="paragraph" w:styleId="A" w:default="1"><w:name w:val="Same"/></w:style>
                <w:style w:type="paragraph" w:styleId="B" w:default="true"><w:name w:val="Same"/></w:style>
                <w:style w:type="paragraph" w:styleId="C" w:default="1"/>
                <w:style><w:name w:val="no id"/></w:style>
                <w:style w:type="table" w:styleId="T"><w:tblStylePr w:type="firstRow"><w:rPr><w:b/></w:rPr></w:tblStylePr>
                  <w:tblStylePr w:type="lastRow"><w:rPr><w:i/></w:rPr></w:tblStylePr></w:style>)")}}),
      {});
  ASSERT_TRUE(index);
  EXPECT_EQ(index->default_paragraph_style_id, "C");
  EXPECT_EQ(index->style_ids_by_name.at("Same"), "A");
  EXPECT_EQ(index->first_row_run_properties.at("T").bold, kToggleOn);
  EXPECT_EQ(index->first_row_run_properties.at("T").ascii_slot.source, std::nullopt);
  EXPECT_EQ(index->band1_horizontal_run_properties.size(), 0u);
  EXPECT_EQ(index->support_markers.back().kind, "style-definition-malformed");
}

StylesPartIndex styles_of(std::string_view body) {
  auto index = read_styles_part(parts({{"word/styles.xml", styles_xml(body)}}), {});
  EXPECT_TRUE(index);
  return std::move(*index);
}

TEST(StyleChains, CyclesDanglingReferencesAndLength) {
  const StylesPartIndex styles = styles_of(R"(
      <w:style w:styleId="Self"><w:basedOn w:val="Self"/><w:rPr><w:b/></w:rPr></w:style>
      <w:style w:styleId="A"><w:basedOn w:val="B"/><w:rPr><w:i/></w:rPr></w:style>
      <w:style w:styleId="B"><w:basedOn w:val="A"/><w:rPr><w:b/></w:rPr></w:style>
      <w:style w:styleId="Z"><w:basedOn w:val="Gone"/><w:link w:val="Lost"/><w:rPr><w:caps/></w:rPr></w:style>)");
  StyleChainCache cache;
  const auto self = resolve_style_chain("Self", styles, cache);
  ASSERT_EQ(self.support_markers.size(), 1u);
  EXPECT_EQ(self.support_markers[0].detail, "style Self participates in a basedOn cycle");
  EXPECT_EQ(self.run_properties.bold, kToggleOn);

  const auto a = resolve_style_chain("A", styles, cache);
  EXPECT_EQ(a.run_properties.bold, kToggleOn);
  EXPECT_EQ(a.run_properties.italic, kToggleOn);
  const auto b = resolve_style_chain("B", styles, cache);  // cached while A was resolved
  ASSERT_EQ(b.support_markers.size(), 1u);
  EXPECT_EQ(b.support_markers[0].location, "style[A]");

  const auto z = resolve_style_chain("Z", styles, cache);
  ASSERT_EQ(z.support_markers.size(), 2u);
  EXPECT_EQ(z.support_markers[0].detail, "style Z basedOn references missing style Gone");
  EXPECT_EQ(z.support_markers[1].detail, "style Z linked references missing style Lost");
  EXPECT_TRUE(cache.contains("Z"));
  EXPECT_EQ(resolve_style_chain("X", styles, cache).support_markers[0].detail, "style definition X is missing");
  EXPECT_FALSE(cache.contains("X"));

  // A chain of 100,000 styles: walked without recursion and cut at 64.
  std::string body;
  for (int i = 0; i < 100000; ++i)
    body += "<w:style w:styleId=\"S" + std::to_string(i) + "\"><w:basedOn w:val=\"S" + std::to_string(i + 1) +
            "\"/></w:style>";
  body += R"(<w:style w:styleId="S100000"><w:rPr><w:b/></w:rPr></w:style>)";
  const StylesPartIndex long_chain = styles_of(body);
  StyleChainCache long_cache;
  const auto first = resolve_style_chain("S0", long_chain, long_cache);
  ASSERT_EQ(first.support_markers.size(), 1u);
  EXPECT_EQ(first.support_markers[0].kind, "style-chain-too-long");
  EXPECT_EQ(first.support_markers[0].location, "style[S63]");
  EXPECT_EQ(first.run_properties.bold, kToggleUnspecified);
  EXPECT_EQ(long_cache.size(), 64u);
}

TEST(StyleChains, EffectiveCascadeAndReferences) {
  const StylesPartIndex styles = styles_of(R"(
      <w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="22"/><w:rFonts w:ascii="Arial"/></w:rPr></w:rPrDefault></w:docDefaults>
      <w:style w:type="paragraph" w:styleId="Normal"><w:name w:val="Normal Text"/><w:rPr><w:i/></w:rPr></w:style>
      <w:style w:type="character" w:styleId="Strong"><w:rPr><w:b/></w:rPr></w:style>)");
  StyleChainCache cache;
  const RunPropertySet direct = read(R"(<w:b w:val="0"/>)");
  const RunPropertySet effective = effective_run_properties(styles, cache, std::nullopt, "Strong", &direct, nullptr);
  EXPECT_EQ(effective.bold, kToggleOff);
  EXPECT_EQ(effective.italic, kToggleOn);  // the default paragraph style
  EXPECT_EQ(effective.size_half_points, 22);
  EXPECT_EQ(resolve_style_reference(std::string("Normal Text"), "p", "paragraph-style", styles, cache)
                .run_properties.italic,
            kToggleOn);
  const auto missing = resolve_style_reference(std::string("Heading1"), "body.block[0]", "paragraph-style", styles, cache);
  ASSERT_EQ(missing.support_markers.size(), 1u);
  EXPECT_EQ(missing.support_markers[0].detail, "paragraph-style references missing style Heading1");
}

TEST(FontSlots, ThemeScriptsDeclaredNamesAndFallbacks) {
  const ThemeFontMap theme = {{"minorEastAsia", "SimSun"},     {"minorEastAsia:Jpan", "Yu Mincho"},
                              {"minorHAnsi", "Aptos"},         {"majorHAnsi", "Calibri"}};
  DeclaredFontTable table;
  table.alternate_names["Calibri"] = {"Carlito", "calibri"};
  struct Case {
    std::string_view slot;
    FontSlotSpec spec;
    std::string_view text;
    const ThemeFontMap* map;
    std::vector<std::string> families;
    std::string marker;
  };
  const ThemeFontMap empty;
  for (const Case& c : std::initializer_list<Case>{
           {"eastAsia", {std::nullopt, "minorEastAsia", "r"}, "\u30A2\uAC00", &theme, {"Yu Mincho"}, ""},
           {"eastAsia", {std::nullopt, "minorEastAsia", "r"}, "\uAC00", &theme, {"SimSun"}, ""},
           {"ascii", {"calibri", "majorHAnsi", "r"}, "", &theme, {"Calibri", "Carlito"}, ""},
           {"ascii", {"Calibri", "minorHAnsi", "r"}, "", &theme, {"Aptos", "Calibri", "Carlito"}, ""},
           {"hAnsi", {std::nullopt, "minorHAnsi", "r"}, "", &empty, {"Aptos"},
            "word-implicit-latin-theme-font-fallback-active"},
           {"cs", {std::nullopt, "minorBidi", "r"}, "", &empty, {}, "theme-font-unresolved"},
       }) {
    std::vector<StyleSupportMarker> markers;
    std::vector<FontCandidate> candidates;
    resolve_font_slot(c.slot, c.spec, *c.map, table, "loc", c.text, markers, candidates);
    std::vector<std::string> families;
    for (const auto& candidate : candidates) families.push_back(candidate.family_name);
    EXPECT_EQ(families, c.families) << c.slot << " " << c.spec.theme_font.value_or("");
    EXPECT_EQ(markers.empty() ? "" : markers[0].kind, c.marker);
    if (!candidates.empty() && c.marker.empty() && c.spec.theme_font)
      EXPECT_EQ(candidates[0].source_ref, "r -> " + *c.spec.theme_font);
  }
  std::vector<FontCandidate> candidates;
  std::vector<StyleSupportMarker> markers;
  resolve_font_slot("ascii", {"Calibri", std::nullopt, std::nullopt}, theme, table, "loc", "", markers, candidates);
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[1].source_ref, "word/fontTable.xml:font[Calibri].altName -> Carlito");
  EXPECT_EQ(font_resolution_status(candidates, markers), "declared");
  EXPECT_EQ(font_resolution_status({}, {{"theme-font-unresolved", "", ""}}), "missing-reference");
  EXPECT_EQ(font_resolution_status({}, {}), "fallback-pending");

  const std::vector<FontCandidate> four = {{"ascii", "Calibri", "declared", "r"},
                                           {"hAnsi", "Calibri", "declared", "r"},
                                           {"eastAsia", "MS Mincho", "declared", "r"},
                                           {"cs", "Calibri", "declared", "r"}};
  const auto chain = group_font_candidates(four);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0].slots, (std::vector<std::string>{"ascii", "hAnsi", "cs"}));
  EXPECT_EQ(chain[1].family_name, "MS Mincho");
}

TEST(MeasurementPlan, ChainShapingAndDecision) {
  const std::vector<FontCandidate> candidates = {{"ascii", "Aptos", "declared", "r"},
                                                 {"hAnsi", "Aptos", "declared", "r"},
                                                 {"eastAsia", "MS Mincho", "declared", "r"},
                                                 {"cs", "Arial", "declared", "r"}};
  const auto chain = group_font_candidates(candidates);
  struct Case {
    std::string_view text;
    bool complex;
    std::vector<std::string> families;
    std::string shaping, reason;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"Hello", false, {"Aptos"}, "unshaped-latin-safe", "native-metrics-required"},
           {"caf\u00E9", false, {"Aptos"}, "unshaped-latin-safe", "native-metrics-required"},
           {"a\u2192b", false, {"Aptos"}, "shaping-required", "native-complex-shaping-metrics-required"},
           {"a\u25A0b", false, {"Aptos", "MS Mincho"}, "shaping-required", "native-complex-shaping-metrics-required"},
           {"\u30A2", true, {"MS Mincho"}, "shaping-required", "native-complex-shaping-metrics-required"},
           {"Hi", true, {"Arial"}, "shaping-required", "native-complex-shaping-metrics-required"},
           {"\u03B1", false, {"Aptos"}, "shaping-required", "native-complex-shaping-metrics-required"},
           {"", false, {"Aptos"}, "unshaped-latin-safe", "run-has-no-measurable-text"},
       }) {
    SCOPED_TRACE(c.text);
    const auto plan = plan_run_measurement("loc", c.text, "declared", candidates, chain, 22, {}, c.complex);
    EXPECT_EQ(plan.family_chain, c.families);
    EXPECT_EQ(plan.shaping_status, c.shaping);
    EXPECT_EQ(plan.reason, c.reason);
    EXPECT_EQ(plan.request_id.has_value(), plan.status == "pending-native-metrics");
  }
  EXPECT_EQ(plan_run_measurement("l", "x", "declared", candidates, {}, 22, {}, false).reason, "font-chain-unavailable");
  const auto no_size = plan_run_measurement("l", "x", "declared", candidates, chain, std::nullopt, {}, false);
  EXPECT_EQ(no_size.reason, "font-size-unavailable");
  EXPECT_FALSE(no_size.font_size_half_points);
  EXPECT_EQ(plan_run_measurement("l", "x", "missing-reference", candidates, chain, 22,
                                 {{"missing-style-reference", "", ""}}, false)
                .reason,
            "font-references-unresolved");
  EXPECT_EQ(plan_run_measurement("l", "x", "missing-reference", candidates, chain, 22, {{"other", "", ""}}, false)
                .request_id,
            "measure:l");
}

}  // namespace
}  // namespace penlark::ooxml
