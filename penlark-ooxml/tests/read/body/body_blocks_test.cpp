#include "read/body/body_blocks.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "read/block_reader_fixture.hpp"

namespace penlark::ooxml {
namespace {

using block_fixture::described;
using block_fixture::nth_element;
using block_fixture::parse_body;
using testing::ElementsAre;

TEST(BodyBlocks, KeepsUnmodelledChildrenAsUnsupportedBlocks) {
  const std::string bookmark_detail =
      " is preserved as structural boundary metadata for adjacent content classification without bookmark UX, range "
      "geometry, or cross-reference behavior claim";
  struct Case {
    std::string_view element;
    std::string name;
    std::optional<std::string> bookmark_id, bookmark_name;
    std::vector<std::string> markers;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:sdt><w:sdtContent><w:p/></w:sdtContent></w:sdt>", "sdt", {}, {},
            {"unmodeled-block @ body.block[2]: block child <sdt> is present but not modeled in D1"}},
           {R"(<w:bookmarkStart w:id="4" w:name="Intro"/>)", "bookmarkStart", "4", "Intro",
            {"unmodeled-block @ body.block[2]: block child <bookmarkStart> is present but not modeled in D1",
             "bookmark-body-boundary-preserved @ body.block[2]: body-level bookmarkStart bookmark id=4 name=Intro" +
                 bookmark_detail}},
           {R"(<w:bookmarkEnd w:id="4" w:name="Named"/>)", "bookmarkEnd", "4", {},
            {"unmodeled-block @ body.block[2]: block child <bookmarkEnd> is present but not modeled in D1",
             "bookmark-body-boundary-preserved @ body.block[2]: body-level bookmarkEnd bookmark id=4 name=Named" +
                 bookmark_detail}},
           {R"(<w:bookmarkEnd w:id=""/>)", "bookmarkEnd", "", {},
            {"unmodeled-block @ body.block[2]: block child <bookmarkEnd> is present but not modeled in D1",
             "bookmark-body-boundary-preserved @ body.block[2]: body-level bookmarkEnd bookmark id= name=unknown" +
                 bookmark_detail}},
           {"<w:bookmarkStart/>", "bookmarkStart", {}, {},
            {"unmodeled-block @ body.block[2]: block child <bookmarkStart> is present but not modeled in D1",
             "bookmark-body-boundary-preserved @ body.block[2]: body-level bookmarkStart bookmark id=unknown "
             "name=unknown" +
                 bookmark_detail}},
           {R"(<w:altChunk r:id="rId4"/>)", "altChunk", {}, {},
            {"unmodeled-block @ body.block[2]: block child <altChunk> is present but not modeled in D1"}},
           {R"(<w:moveFromRangeStart w:id="1" w:name="move1"/>)", "moveFromRangeStart", {}, {},
            {"unmodeled-block @ body.block[2]: block child <moveFromRangeStart> is present but not modeled in D1"}},
           {R"(<P xmlns="urn:other"/>)", "P", {}, {},
            {"unmodeled-block @ body.block[2]: block child <P> is present but not modeled in D1"}},
       }) {
    SCOPED_TRACE(c.element);
    const auto doc = parse_body(c.element);
    ModelBuildContext context;
    const model::DocumentBlock block =
        read_body_block_children({}, doc, doc.first_child(doc.root_element()), 2, "body", context);
    const auto* unsupported = std::get_if<model::DocumentUnsupportedBlock>(&block);
    ASSERT_NE(unsupported, nullptr);
    EXPECT_EQ(unsupported->block_index, 2u);
    EXPECT_EQ(unsupported->element_name, c.name);
    EXPECT_EQ(unsupported->bookmark_id, c.bookmark_id);
    EXPECT_EQ(unsupported->bookmark_name, c.bookmark_name);
    EXPECT_EQ(described(unsupported->support_markers), c.markers);
  }
}

TEST(BodyBlocks, NodesThatAreNotElementsHaveAnEmptyName) {
  const auto doc = parse_body("<!--note-->");
  ModelBuildContext context;
  const model::DocumentBlock block =
      read_body_block_children({}, doc, doc.first_child(doc.root_element()), 0, "comment[3]", context);
  const auto* unsupported = std::get_if<model::DocumentUnsupportedBlock>(&block);
  ASSERT_NE(unsupported, nullptr);
  EXPECT_EQ(unsupported->element_name, "");
  EXPECT_THAT(described(unsupported->support_markers),
              ElementsAre("unmodeled-block @ comment[3].block[0]: block child <> is present but not modeled in D1"));
}

TEST(BodyBlocks, ReadsParagraphsAndTablesInAnyNamespace) {
  const auto doc = styles_fixture::parse(R"(<x:body xmlns:x="urn:x"><x:p/><x:tbl><x:tr/></x:tbl></x:body>)");
  ModelBuildContext context;
  const model::DocumentBlock paragraph =
      read_body_block_children({}, doc, nth_element(doc, "p"), 0, "word/header1.xml:header", context);
  ASSERT_TRUE(std::holds_alternative<model::DocumentParagraph>(paragraph));
  EXPECT_EQ(std::get<model::DocumentParagraph>(paragraph).block_index, 0u);
  const model::DocumentBlock table = read_body_block_children({}, doc, nth_element(doc, "tbl"), 1, "body", context);
  const auto* read = std::get_if<model::DocumentTable>(&table);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->block_index, 1u);
  EXPECT_EQ(read->rows.size(), 1u);
}

TEST(BodyBlocks, BuildsSectionsAndRecordsTheirPropertyChanges) {
  const auto doc = parse_body(
      R"(<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:sectPrChange w:id="5" w:author="A"><w:sectPr/>)"
      R"(</w:sectPrChange></w:sectPr>)");
  ModelBuildContext context;
  const model::DocumentSection section =
      build_document_section({}, doc, nth_element(doc, "sectPr"), 2, 4, 9, context);
  EXPECT_EQ(section.section_index, 2u);
  EXPECT_EQ(section.block_range_start, 4u);
  EXPECT_EQ(section.block_range_end, 9u);
  EXPECT_EQ(section.page_width_twips, 12240u);
  EXPECT_FALSE(section.source_section_style_name);
  ASSERT_EQ(context.tracked_changes.size(), 1u);
  EXPECT_EQ(context.tracked_changes[0].change_kind, "section-properties-change");
  EXPECT_EQ(context.tracked_changes[0].location, "section[2]");

  ModelBuildContext plain;
  build_document_section({}, doc, nth_element(doc, "sectPr", 1), 0, 0, 0, plain);
  EXPECT_TRUE(plain.tracked_changes.empty());
}

TEST(BodyBlocks, ReadsContainerParagraphsInStoryContext) {
  // Only paragraphs read through the block reader report a section break
  // held in their properties.
  const auto doc = parse_body("<w:p><w:pPr><w:sectPr/></w:pPr></w:p>");
  ModelBuildContext context;
  const model::DocumentBlock block =
      read_body_block_children({}, doc, nth_element(doc, "p"), 4, "footnote[2]", context);
  const auto* paragraph = std::get_if<model::DocumentParagraph>(&block);
  ASSERT_NE(paragraph, nullptr);
  EXPECT_EQ(paragraph->block_index, 4u);
  std::vector<std::string> kinds;
  for (const auto& marker : paragraph->support_markers) {
    kinds.push_back(marker.kind);
    EXPECT_EQ(marker.location, "footnote[2].block[4]");
  }
  EXPECT_THAT(kinds, testing::Contains("section-break-present"));
}

}  // namespace
}  // namespace penlark::ooxml
