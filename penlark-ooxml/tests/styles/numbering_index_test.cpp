#include "penlark-ooxml/styles/numbering_index.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "styles/styles_fixture.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentNumberingRef;
using model::DocumentStyleDefinition;
using std::nullopt;
using styles_fixture::kWordNs;
using styles_fixture::parse;
using styles_fixture::styles_xml;
using StyleNumbering = std::map<std::string, DocumentNumberingRef, std::less<>>;

DocumentStyleDefinition definition(std::string id, std::optional<std::string> based_on = nullopt,
                                   std::optional<DocumentNumberingRef> numbering = nullopt) {
  DocumentStyleDefinition d;
  d.style_id = std::move(id);
  d.style_type = "paragraph";
  d.based_on = std::move(based_on);
  d.style_numbering_ref = numbering;
  return d;
}

TEST(NumberingIndex, StyleNumberingFollowsBasedOnNearestFirst) {
  const auto styles = parse(styles_xml(R"(
    <w:style w:type="paragraph" w:styleId="A"><w:pPr><w:numPr><w:numId w:val="5"/></w:numPr></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="B"><w:basedOn w:val="A"/><w:pPr><w:numPr><w:ilvl w:val="2"/></w:numPr></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="C"><w:basedOn w:val="B"/></w:style>
    <w:style w:type="paragraph" w:styleId="Off"><w:basedOn w:val="A"/><w:pPr><w:numPr><w:numId w:val="0"/></w:numPr></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="TreeWins"><w:pPr><w:numPr><w:numId w:val="8"/></w:numPr></w:pPr></w:style>
  )"));
  const std::vector<DocumentStyleDefinition> definitions{
      definition("A"),
      definition("B", "A"),
      definition("C", "B"),
      definition("Off", "A"),
      definition("TreeWins", nullopt, DocumentNumberingRef{9, 4}),
      definition("FromDefinition", "A", DocumentNumberingRef{7, 1}),
      definition("DefinitionLevelOnly", "A", DocumentNumberingRef{0, 3}),
      definition("Orphan", "NotDefined"),
      definition("X", "Y"),
      definition("Y", "X"),
  };
  const StyleNumbering expected{
      {"A", {5, 0}},  {"B", {5, 2}},           {"C", {5, 2}},
      {"TreeWins", {8, 0}}, {"FromDefinition", {7, 1}},
  };
  EXPECT_EQ(build_style_numbering_map(&styles, definitions), expected);

  // Without a tree only the definitions speak.
  const StyleNumbering from_definitions{{"FromDefinition", {7, 1}}, {"TreeWins", {9, 4}}};
  EXPECT_EQ(build_style_numbering_map(nullptr, definitions), from_definitions);
}

TEST(NumberingIndex, CyclesEndTheWalkWithWhatWasFound) {
  const auto styles = parse(styles_xml(R"(
    <w:style w:type="paragraph" w:styleId="P"><w:basedOn w:val="Q"/><w:pPr><w:numPr><w:ilvl w:val="1"/></w:numPr></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="Q"><w:basedOn w:val="P"/><w:pPr><w:numPr><w:numId w:val="3"/></w:numPr></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="R"><w:basedOn w:val="S"/></w:style>
    <w:style w:type="paragraph" w:styleId="S"><w:basedOn w:val="R"/></w:style>
  )"));
  const std::vector<DocumentStyleDefinition> definitions{definition("P", "Q"), definition("Q", "P"),
                                                          definition("R", "S"), definition("S", "R")};
  // Each walk takes the level and the list from the two styles of the cycle.
  const StyleNumbering expected{{"P", {3, 1}}, {"Q", {3, 1}}};
  EXPECT_EQ(build_style_numbering_map(&styles, definitions), expected);
}

TEST(NumberingIndex, ContextTakesTheFirstDefaultParagraphStyle) {
  std::vector<DocumentStyleDefinition> definitions{definition("Plain"), definition("Chr"), definition("Normal"),
                                                   definition("Other")};
  definitions[1].style_type = "character";
  definitions[1].is_default = true;
  definitions[2].is_default = true;
  definitions[3].is_default = true;
  const auto context = build_numbering_index_context(nullptr, definitions);
  EXPECT_EQ(context.default_paragraph_style_id, "Normal");
  EXPECT_TRUE(context.style_numbering.empty());
}

TEST(NumberingIndex, ResolvesAParagraphFromItsOwnNumberingOrItsStyle) {
  const StyleNumbering styles{{"List", {4, 1}}, {"Normal", {6, 0}}};
  struct Case {
    std::string_view p_pr;
    std::optional<std::string> default_style;
    std::optional<DocumentNumberingRef> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:numPr><w:ilvl w:val="2"/><w:numId w:val="9"/></w:numPr>)", nullopt, DocumentNumberingRef{9, 2}},
           {R"(<w:numPr><w:numId w:val="9"/></w:numPr>)", nullopt, DocumentNumberingRef{9, 0}},
           {R"(<w:pStyle w:val="List"/><w:numPr><w:numId w:val="0"/></w:numPr>)", nullopt, nullopt},
           {R"(<w:pStyle w:val="List"/><w:numPr><w:ilvl w:val="3"/></w:numPr>)", nullopt, DocumentNumberingRef{4, 1}},
           {R"(<w:pStyle w:val="List"/><w:numPr><w:numId w:val="x"/></w:numPr>)", nullopt, DocumentNumberingRef{4, 1}},
           {R"(<w:pStyle w:val="List"/>)", "Normal", DocumentNumberingRef{4, 1}},
           {R"(<w:pStyle w:val="Unknown"/>)", "Normal", nullopt},
           {R"(<w:pStyle/>)", "Normal", DocumentNumberingRef{6, 0}},
           {R"(<w:jc w:val="left"/>)", "Normal", DocumentNumberingRef{6, 0}},
           {R"(<w:jc w:val="left"/>)", nullopt, nullopt},
       }) {
    SCOPED_TRACE(c.p_pr);
    const auto doc = parse("<w:p" + std::string(kWordNs) + "><w:pPr>" + std::string(c.p_pr) + "</w:pPr></w:p>");
    EXPECT_EQ(resolve_paragraph_numbering_ref(doc, doc.root_element(), styles, c.default_style), c.expected);
  }
  const auto bare = parse("<w:p" + std::string(kWordNs) + "/>");
  EXPECT_EQ(resolve_paragraph_numbering_ref(bare, bare.root_element(), styles, std::string("Normal")),
            (DocumentNumberingRef{6, 0}));
}

// A main text holding the given blocks one after the other, with their
// sources.
struct MainText {
  std::string text;
  std::vector<NumberingBlockSource> blocks;
};

MainText main_text_of(std::initializer_list<std::pair<std::string_view, std::string_view>> blocks) {
  MainText main;
  main.text = "<w:document><w:body>";
  std::uint64_t ordinal = 0;
  for (const auto& [name, source] : blocks) {
    NumberingBlockSource block;
    block.block_ordinal = ordinal++;
    block.element_name = name;
    block.source_start = main.text.size();
    main.text += source;
    block.source_end = main.text.size();
    block.namespace_context = kWordNs;
    main.blocks.push_back(block);
  }
  main.text += "</w:body></w:document>";
  return main;
}

using Entries = std::vector<BlockNumberingEntry>;

TEST(NumberingIndex, ReadsTheNumberedParagraphsOfEachBlock) {
  NumberingIndexContext context;
  context.style_numbering = {{"List", {4, 1}}};
  const MainText main = main_text_of({
      {"p", R"(<w:p><w:pPr><w:numPr><w:ilvl w:val="1"/><w:numId w:val="3"/></w:numPr></w:pPr></w:p>)"},
      {"p", R"(<w:p><w:r><w:t>plain</w:t></w:r></w:p>)"},
      {"tbl", R"(<w:tbl><w:tr><w:tc>
                   <w:p><w:pPr><w:pStyle w:val="List"/></w:pPr></w:p>
                   <w:p><w:pPr><w:pStyle w:val="Body"/></w:pPr></w:p>
                   <w:p><w:r><w:drawing><w:txbxContent>
                     <w:p><w:pPr><w:numPr><w:numId w:val="8"/></w:numPr></w:pPr></w:p>
                   </w:txbxContent></w:drawing></w:r></w:p>
                   <w:p><w:pPr><w:numPr><w:numId w:val="2"/></w:numPr></w:pPr></w:p>
                 </w:tc></w:tr></w:tbl>)"},
      {"sectPr", R"(<w:sectPr><w:numPr><w:numId w:val="1"/></w:numPr></w:sectPr>)"},
      {"p", R"(<w:p><w:pPr><w:numPr><w:numId w:val="0"/></w:numPr><w:pStyle w:val="List"/></w:pPr></w:p>)"},
  });
  const auto map = build_block_numbering_map(main.blocks, main.text, context);
  ASSERT_TRUE(map) << map.error().message();
  const BlockNumberingMap expected{
      {0, Entries{{3, 1, true}}},
      {2, Entries{{4, 1, false}, {2, 0, false}}},
  };
  EXPECT_EQ(*map, expected);
}

TEST(NumberingIndex, SkipsBlocksThatCannotBeNumbered) {
  NumberingIndexContext context;
  context.style_numbering = {{"Normal", {6, 0}}};
  const std::string_view numbered = R"(<w:p><w:pPr><w:numPr><w:numId w:val="3"/></w:numPr></w:pPr></w:p>)";
  MainText main = main_text_of({{"p", numbered}, {"p", "<w:p/>"}});
  main.blocks[0].paragraph_mark_moved_from = true;

  auto first = read_block_numbering_entries(main.blocks[0], main.text, context);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, nullopt);

  // Without a numbered default style a bare paragraph is not even parsed.
  auto plain = read_block_numbering_entries(main.blocks[1], main.text, context);
  ASSERT_TRUE(plain);
  EXPECT_EQ(*plain, nullopt);
  context.default_paragraph_style_id = "Normal";
  plain = read_block_numbering_entries(main.blocks[1], main.text, context);
  ASSERT_TRUE(plain);
  EXPECT_EQ(*plain, (Entries{{6, 0, true}}));

  // A range outside the text gives nothing.
  NumberingBlockSource outside = main.blocks[1];
  outside.source_end = main.text.size() + 1;
  const auto none = read_block_numbering_entries(outside, main.text, context);
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, nullopt);
}

TEST(NumberingIndex, AMalformedBlockFailsTheWholeMap) {
  const NumberingIndexContext context;
  const MainText main = main_text_of({
      {"p", R"(<w:p><w:pPr><w:numPr><w:numId w:val="3"/></w:numPr></w:pPr></w:p>)"},
      {"p", R"(<w:p><w:pPr><w:numPr></w:pPr></w:p>)"},
  });
  const auto map = build_block_numbering_map(main.blocks, main.text, context);
  ASSERT_FALSE(map);
  EXPECT_EQ(map.error().block_ordinal, 1u);
  EXPECT_TRUE(map.error().message().starts_with("unable to parse numbering index fragment at body.block[1]: "))
      << map.error().message();
  EXPECT_GT(map.error().message().size(), std::string_view("unable to parse numbering index fragment at body.block[1]: ").size());

  // A prefix the wrapper does not declare does not parse either.
  MainText undeclared = main_text_of({{"p", R"(<v:p><v:numPr/></v:p>)"}});
  const auto unbound = read_block_numbering_entries(undeclared.blocks[0], undeclared.text, context);
  EXPECT_FALSE(unbound);
}

}  // namespace
}  // namespace penlark::ooxml
