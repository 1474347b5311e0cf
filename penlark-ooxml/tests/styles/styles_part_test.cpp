#include "styles/styles_part.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-testing/block_fixtures.hpp"
#include "styles/styles_definitions.hpp"
#include "styles/styles_table_styles.hpp"
#include "styles/styles_fixture.hpp"

namespace penlark::ooxml {
namespace {

using model::fixtures::run_on_small_stack;
using std::nullopt;
using styles_fixture::document_relationship;
using styles_fixture::parse;
using styles_fixture::styles_xml;

std::vector<opc::PackagePartEntry> part_list(std::initializer_list<std::pair<std::string_view, std::string_view>> list) {
  return styles_fixture::parts(list);
}

const std::string kStyles = styles_xml(R"(<w:style w:type="paragraph" w:styleId="Normal"/>)");

TEST(StylesPartTree, FindsThePartThroughTheMainDocumentRelationships) {
  const std::string type(kStylesRelationshipType);
  struct Case {
    std::string_view label;
    std::vector<opc::PackagePartEntry> parts;
    std::vector<opc::PackageRelationship> relationships;
    std::optional<std::string> part_name;
  };
  std::vector<Case> cases;
  cases.push_back({"fallback without relationships", part_list({{"word/styles.xml", kStyles}}), {}, "word/styles.xml"});
  cases.push_back({"fallback matched ignoring case", part_list({{"WORD/Styles.XML", kStyles}}), {}, "word/styles.xml"});
  cases.push_back({"second target when the first is missing",
                   part_list({{"word/custom.xml", kStyles}}),
                   {document_relationship(type, "word/gone.xml"), document_relationship(type, "word/custom.xml")},
                   "word/custom.xml"});
  cases.push_back({"fallback when no target exists",
                   part_list({{"word/styles.xml", kStyles}}),
                   {document_relationship(type, "word/gone.xml")},
                   "word/styles.xml"});
  {
    opc::PackageRelationship other_owner = document_relationship(type, "word/custom.xml");
    other_owner.relationship_part_name = "word/_rels/header1.xml.rels";
    cases.push_back({"only the main document relationships count",
                     part_list({{"word/custom.xml", kStyles}, {"word/styles.xml", kStyles}}),
                     {other_owner},
                     "word/styles.xml"});
  }
  cases.push_back({"another relationship type is not followed",
                   part_list({{"word/custom.xml", kStyles}, {"word/styles.xml", kStyles}}),
                   {document_relationship(type + "X", "word/custom.xml")},
                   "word/styles.xml"});
  cases.push_back({"missing part", part_list({{"word/document.xml", "<w:document/>"}}), {}, nullopt});
  cases.push_back({"not UTF-8", part_list({{"word/styles.xml", "<w:styles>\xff</w:styles>"}}), {}, nullopt});
  cases.push_back({"not well-formed", part_list({{"word/styles.xml", "<w:styles>"}}), {}, nullopt});
  cases.push_back({"document type declaration",
                   part_list({{"word/styles.xml", "<!DOCTYPE styles><styles/>"}}),
                   {},
                   nullopt});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto tree = read_styles_part_tree(c.parts, c.relationships);
    ASSERT_EQ(tree.has_value(), c.part_name.has_value());
    if (!tree) continue;
    EXPECT_EQ(tree->part_name, *c.part_name);
    EXPECT_EQ(tree->document.local_name(tree->document.root_element()), "styles");
  }
}

TEST(StylesPartTree, TreeStaysValidAfterMovingTheResult) {
  auto parts = part_list({{"word/styles.xml", kStyles}});
  auto tree = read_styles_part_tree(parts, {});
  ASSERT_TRUE(tree);
  parts.clear();
  std::vector<StylesPartTree> moved;
  moved.push_back(std::move(*tree));
  const auto lookups = read_style_inheritance_lookups(moved.front().document, {});
  EXPECT_EQ(lookups.paragraph_style_run_formats.count("Normal"), 1u);
}

StyleInheritanceLookups lookups_of(std::string_view body, const ThemeColorMap& theme = {}) {
  const auto doc = parse(styles_xml(body));
  return read_style_inheritance_lookups(doc, theme);
}

std::vector<std::string> edges_of(const std::vector<model::DocumentTableCellBorder>& borders) {
  std::vector<std::string> edges;
  for (const auto& border : borders) edges.push_back(border.edge + ":" + border.style);
  return edges;
}

TEST(StyleInheritance, ParagraphBordersComeFromTheNearestStyleThatHasSome) {
  const auto lookups = lookups_of(R"(
    <w:style w:type="paragraph" w:styleId="A"><w:pPr><w:pBdr><w:bottom w:val="single" w:sz="4"/></w:pBdr></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="B"><w:basedOn w:val="A"/></w:style>
    <w:style w:type="paragraph" w:styleId="C"><w:basedOn w:val="B"/><w:pPr><w:pBdr/></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="D"><w:basedOn w:val="A"/>
      <w:pPr><w:pBdr><w:top w:val="double"/></w:pBdr></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="X"><w:basedOn w:val="Y"/></w:style>
    <w:style w:type="paragraph" w:styleId="Y"><w:basedOn w:val="X"/></w:style>
    <w:style w:type="paragraph" w:styleId="OnChar"><w:basedOn w:val="Chr"/></w:style>
    <w:style w:type="character" w:styleId="Chr"><w:pPr><w:pBdr><w:top w:val="single"/></w:pBdr></w:pPr></w:style>
  )");
  struct Case {
    std::string_view style;
    std::optional<std::vector<std::string>> edges;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"A", std::vector<std::string>{"bottom:single"}},
           {"B", std::vector<std::string>{"bottom:single"}},
           {"C", std::vector<std::string>{"bottom:single"}},
           {"D", std::vector<std::string>{"top:double"}},  // its own; A's are not merged in
           {"X", nullopt},
           {"Y", nullopt},
           {"OnChar", nullopt},
           {"Chr", nullopt},
       }) {
    SCOPED_TRACE(c.style);
    const auto found = lookups.paragraph_style_borders.find(c.style);
    ASSERT_EQ(found != lookups.paragraph_style_borders.end(), c.edges.has_value());
    if (c.edges) {
      EXPECT_EQ(edges_of(found->second), *c.edges);
    }
  }
}

TEST(StyleInheritance, DefaultParagraphStyleIsTheFirstMarkedOne) {
  struct Case {
    std::string_view body;
    std::optional<std::string> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:style w:type="paragraph" w:styleId="A"/><w:style w:type="paragraph" w:default="1" w:styleId="B"/>
               <w:style w:type="paragraph" w:default="true" w:styleId="C"/>)",
            "B"},
           {R"(<w:style w:type="character" w:default="1" w:styleId="Chr"/>
               <w:style w:type="paragraph" w:default="on" w:styleId="P"/>)",
            "P"},
           {R"(<w:style w:type="paragraph" w:default="True" w:styleId="A"/>)", nullopt},
           {R"(<w:style w:type="paragraph" w:default="1"/><w:style w:type="paragraph" w:styleId="A"/>)", nullopt},
       }) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(lookups_of(c.body).default_paragraph_style_id, c.expected);
  }
}

TEST(StyleInheritance, RunFormatsMergeAlongTheChainNearestFirst) {
  const auto lookups = lookups_of(R"(
    <w:style w:type="character" w:styleId="Base"><w:rPr><w:i/><w:color w:val="0000FF"/><w:sz w:val="30"/></w:rPr></w:style>
    <w:style w:type="character" w:styleId="Child"><w:basedOn w:val="Base"/><w:rPr><w:b/><w:color w:val="FF0000"/></w:rPr></w:style>
    <w:style w:type="character" w:styleId="Bare"><w:basedOn w:val="Child"/></w:style>
    <w:style w:type="character" w:styleId="OnPara"><w:basedOn w:val="Para"/><w:rPr><w:caps/></w:rPr></w:style>
    <w:style w:type="paragraph" w:styleId="Para"><w:rPr><w:b/><w:u/></w:rPr></w:style>
    <w:style w:type="paragraph" w:styleId="ParaChild"><w:basedOn w:val="Para"/><w:rPr><w:b w:val="0"/></w:rPr></w:style>
    <w:style w:type="character" w:styleId="Loop1"><w:basedOn w:val="Loop2"/><w:rPr><w:i/></w:rPr></w:style>
    <w:style w:type="character" w:styleId="Loop2"><w:basedOn w:val="Loop1"/><w:rPr><w:b/></w:rPr></w:style>
  )");
  const auto& chars = lookups.character_style_run_formats;
  ASSERT_EQ(chars.size(), 6u);  // every character style gets an entry

  const auto& child = chars.at("Child");
  EXPECT_EQ(child.bold, true);
  EXPECT_EQ(child.italic, true);
  EXPECT_EQ(child.font_color_rgb, "FF0000");
  EXPECT_EQ(child.font_size_half_points, 30);
  EXPECT_EQ(chars.at("Bare"), child);

  // A paragraph style contributes nothing to a character style.
  model::DocumentRunDirectFormat caps_only;
  caps_only.font_all_caps = true;
  EXPECT_EQ(chars.at("OnPara"), caps_only);

  // In a cycle each style starts the walk from itself, so its own value wins.
  EXPECT_EQ(chars.at("Loop1").italic, true);
  EXPECT_EQ(chars.at("Loop1").bold, true);
  EXPECT_EQ(chars.at("Loop2").bold, true);

  const auto& paragraphs = lookups.paragraph_style_run_formats;
  ASSERT_EQ(paragraphs.size(), 2u);
  EXPECT_EQ(paragraphs.at("ParaChild").bold, false);
  EXPECT_EQ(paragraphs.at("ParaChild").font_underline, "single");
  EXPECT_EQ(paragraphs.count("Base"), 0u);
}

TEST(StyleInheritance, JustificationKeepsKnownValuesAsWritten) {
  const auto lookups = lookups_of(R"(
    <w:style w:type="paragraph" w:styleId="Base"><w:pPr><w:jc w:val="center"/></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="Start"><w:basedOn w:val="Base"/><w:pPr><w:jc w:val="start"/></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="Justify"><w:basedOn w:val="Base"/><w:pPr><w:jc w:val="justify"/></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="Plain"/>
    <w:style w:type="paragraph" w:styleId="P"><w:basedOn w:val="Q"/></w:style>
    <w:style w:type="paragraph" w:styleId="Q"><w:basedOn w:val="P"/></w:style>
  )");
  const StyleIdMap<std::string> expected{{"Base", "center"}, {"Justify", "center"}, {"Start", "start"}};
  EXPECT_EQ(lookups.paragraph_style_justification, expected);
}

TEST(StyleInheritance, ShadingInheritsThroughStylesWithoutOne) {
  const ThemeColorMap theme{{"accent1", "4472C4"}};
  const auto lookups = lookups_of(R"(
    <w:style w:type="paragraph" w:styleId="Base"><w:pPr><w:shd w:val="clear" w:fill="d9e2f3"/></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="Child"><w:basedOn w:val="Base"/><w:pPr><w:jc w:val="left"/></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="NoProps"><w:basedOn w:val="Base"/></w:style>
    <w:style w:type="paragraph" w:styleId="Themed"><w:basedOn w:val="Base"/><w:pPr><w:shd w:val="clear" w:themeFill="accent1"/></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="Orphan"><w:basedOn w:val="Missing"/><w:pPr/></w:style>
  )",
                                  theme);
  const StyleIdMap<std::string> expected{
      {"Base", "D9E2F3"}, {"Child", "D9E2F3"}, {"NoProps", "D9E2F3"}, {"Themed", "4472C4"}};
  EXPECT_EQ(lookups.paragraph_style_shading, expected);
}

TEST(StyleInheritance, LaterStyleWithTheSameIdReplacesTheEarlier) {
  const auto lookups = lookups_of(R"(
    <w:style w:type="paragraph" w:styleId="Dup"><w:basedOn w:val="Base"/><w:pPr><w:jc w:val="right"/></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="Base"><w:pPr><w:jc w:val="center"/></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="Dup"><w:rPr><w:b/></w:rPr></w:style>
  )");
  EXPECT_EQ(lookups.paragraph_style_justification.count("Dup"), 0u);
  EXPECT_EQ(lookups.paragraph_style_run_formats.at("Dup").bold, true);
}

TEST(StyleInheritance, NestedStylesAreFoundAndOtherTypesIgnored) {
  const auto lookups = lookups_of(R"(
    <w:latentStyles><w:style w:type="paragraph" w:styleId="Deep"><w:pPr><w:jc w:val="right"/></w:pPr></w:style></w:latentStyles>
    <w:style w:type="table" w:styleId="Grid"><w:pPr><w:jc w:val="center"/></w:pPr></w:style>
    <w:style w:styleId="Untyped"><w:pPr><w:jc w:val="center"/></w:pPr></w:style>
  )");
  const StyleIdMap<std::string> expected{{"Deep", "right"}};
  EXPECT_EQ(lookups.paragraph_style_justification, expected);
}

TEST(StyleInheritance, DeepNestingAndLongChainsNeedNoRecursion) {
  constexpr int kDepth = 10'000;
  std::string body;
  for (int i = 0; i < kDepth; ++i) body += "<w:group>";
  body += R"(<w:style w:type="paragraph" w:styleId="Deep"><w:basedOn w:val="P0"/></w:style>)";
  body += R"(<w:style w:type="table" w:styleId="DeepTable"><w:basedOn w:val="T0"/></w:style>)";
  for (int i = 0; i < kDepth; ++i) body += "</w:group>";
  // Chains of paragraph, character and table styles, each based on the next.
  for (int i = 0; i < kDepth; ++i) {
    const std::string next = std::to_string(i + 1);
    body += R"(<w:style w:type="paragraph" w:styleId="P)" + std::to_string(i) + R"("><w:basedOn w:val="P)" + next +
            R"("/></w:style>)";
    body += R"(<w:style w:type="character" w:styleId="C)" + std::to_string(i) + R"("><w:basedOn w:val="C)" + next +
            R"("/></w:style>)";
    body += R"(<w:style w:type="table" w:styleId="T)" + std::to_string(i) + R"("><w:basedOn w:val="T)" + next +
            R"("/></w:style>)";
  }
  body += R"(<w:style w:type="paragraph" w:styleId="P)" + std::to_string(kDepth) +
          R"("><w:pPr><w:jc w:val="center"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>)";
  body += R"(<w:style w:type="character" w:styleId="C)" + std::to_string(kDepth) + R"("><w:rPr><w:i/></w:rPr></w:style>)";
  body += R"(<w:style w:type="table" w:styleId="T)" + std::to_string(kDepth) +
          R"("><w:tblPr><w:tblInd w:w="5"/></w:tblPr></w:style>)";
  const auto doc = parse(styles_xml(body));
  run_on_small_stack([&] {
    const auto lookups = read_style_inheritance_lookups(doc, {});
    EXPECT_EQ(lookups.paragraph_style_justification.at("Deep"), "center");
    EXPECT_EQ(lookups.paragraph_style_justification.at("P0"), "center");
    EXPECT_EQ(lookups.paragraph_style_run_formats.at("Deep").bold, true);
    EXPECT_EQ(lookups.character_style_run_formats.at("C0").italic, true);
    const auto tables = read_resolved_table_styles(doc, {});
    EXPECT_EQ(tables.table_styles.at("DeepTable").table_values.indent_twips, 5);
  });
}

}  // namespace
}  // namespace penlark::ooxml
