#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "read/builder/body_window_fixture.hpp"
#include "penlark-ooxml/read/builder/body_window.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::ooxml {
namespace {

using body_window_fixture::document;
using body_window_fixture::index_of;
using body_window_fixture::kMainNs;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

std::vector<std::string> names(const StreamingBodyIndex& index) {
  std::vector<std::string> out;
  for (const BodyIndexBlock& block : index.blocks) out.push_back(block.element_name);
  return out;
}
std::vector<std::uint64_t> ordinals(const StreamingBodyIndex& index) {
  std::vector<std::uint64_t> out;
  for (const BodyIndexBlock& block : index.blocks) out.push_back(block.block_ordinal);
  return out;
}
std::vector<std::pair<std::uint64_t, std::uint64_t>> section_ranges(const StreamingBodyIndex& index) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
  for (const BodyIndexSection& section : index.sections)
    out.emplace_back(section.first_block_ordinal, section.last_block_ordinal);
  return out;
}

std::string_view source_of(std::string_view text, const BodyIndexBlock& block) {
  return text.substr(block.source_start, block.source_end - block.source_start);
}

constexpr std::string_view kMovedMark = "<w:p><w:pPr><w:rPr><w:moveFrom w:id=\"1\"/></w:rPr></w:pPr></w:p>";

TEST(StreamingBodyIndex, BlocksOrdinalsAndSections) {
  const std::string text = document("<w:p/><w:tbl><w:tr/></w:tbl><w:bookmarkStart w:id=\"1\"/><w:sectPr/>");
  StreamingBodyIndex index = index_of(text);
  EXPECT_THAT(names(index), ElementsAre("p", "tbl", "bookmarkStart"));
  EXPECT_THAT(ordinals(index), ElementsAre(0, 1, 2));
  EXPECT_THAT(section_ranges(index), ElementsAre(std::pair<std::uint64_t, std::uint64_t>{0, 2}));
  EXPECT_TRUE(index.has_body_section_properties);
  EXPECT_EQ(index.counted_block_count, 3u);
  EXPECT_EQ(source_of(text, index.blocks[1]), "<w:tbl><w:tr/></w:tbl>");
  EXPECT_EQ(source_of(text, index.blocks[2]), "<w:bookmarkStart w:id=\"1\"/>");
  EXPECT_EQ(text.substr(index.sections[0].sect_pr_start,
                        index.sections[0].sect_pr_end - index.sections[0].sect_pr_start),
            "<w:sectPr/>");
}

TEST(StreamingBodyIndex, MovedMarkSharesItsOrdinalWithTheNextBlock) {
  StreamingBodyIndex index = index_of(document("<w:p/>" + std::string(kMovedMark) + "<w:p/><w:p/>"));
  EXPECT_THAT(ordinals(index), ElementsAre(0, 1, 1, 2));
  EXPECT_TRUE(index.blocks[1].paragraph_mark_moved_from);
  EXPECT_FALSE(index.blocks[2].paragraph_mark_moved_from);
  EXPECT_EQ(index.counted_block_count, 3u);
}

TEST(StreamingBodyIndex, ParagraphSectionBreaksCloseSections) {
  const std::string carrier =
      "<w:p><w:pPr><w:sectPr><w:sectPrChange><w:sectPr/></w:sectPrChange></w:sectPr></w:pPr></w:p>";
  const std::string text = document("<w:p/>" + carrier + "<w:p/><w:sectPr/>");
  StreamingBodyIndex index = index_of(text);
  EXPECT_THAT(section_ranges(index), ElementsAre(std::pair<std::uint64_t, std::uint64_t>{0, 1},
                                                 std::pair<std::uint64_t, std::uint64_t>{2, 2}));
  // The outer sectPr wins over the one nested in its change record.
  const BodyIndexSection& first = index.sections[0];
  EXPECT_THAT(std::string(text.substr(first.sect_pr_start, first.sect_pr_end - first.sect_pr_start)),
              StartsWith("<w:sectPr><w:sectPrChange>"));
}

TEST(StreamingBodyIndex, NoSectionPropertiesLeavesNoSection) {
  StreamingBodyIndex index = index_of(document("<w:p/><w:p/>"));
  EXPECT_TRUE(index.sections.empty());
  EXPECT_FALSE(index.has_body_section_properties);
  StreamingBodyIndex empty = index_of(document(""));
  EXPECT_TRUE(empty.blocks.empty());
  EXPECT_EQ(empty.counted_block_count, 0u);
}

TEST(StreamingBodyIndex, MoveRangeEndsAreNotBlocks) {
  StreamingBodyIndex index = index_of(document(
      "<w:moveFromRangeStart w:id=\"1\" w:name=\"m\"/><w:p/><w:moveFromRangeEnd w:id=\"1\"/>"
      "<w:moveToRangeEnd w:id=\"2\"></w:moveToRangeEnd>"));
  EXPECT_THAT(names(index), ElementsAre("moveFromRangeStart", "p"));
}

TEST(StreamingBodyIndex, ContentControlWrappers) {
  const std::string sdt_start = "<w:sdt><w:sdtPr><w:alias w:val=\"a\"/></w:sdtPr><w:sdtContent>";
  const std::string text = document(sdt_start + "<w:p/><w:tbl/></w:sdtContent></w:sdt><w:sdt/>" +
                                    "<w:sdt><w:sdtContent><w:sdt><w:sdtContent><w:p/></w:sdtContent></w:sdt>"
                                    "</w:sdtContent></w:sdt>");
  StreamingBodyIndex index = index_of(text);
  // A control without content is a block of its own, as in a full read.
  ASSERT_THAT(names(index), ElementsAre("p", "tbl", "sdt", "p"));
  EXPECT_EQ(index.blocks[0].content_control_wrapper, sdt_start);
  EXPECT_FALSE(index.blocks[1].content_control_wrapper);
  EXPECT_FALSE(index.blocks[2].content_control_wrapper);
  // Only the innermost control is recorded.
  EXPECT_EQ(index.blocks[3].content_control_wrapper, "<w:sdt><w:sdtContent>");
}

TEST(StreamingBodyIndex, NestedParagraphsAreNotBlocks) {
  StreamingBodyIndex index = index_of(document(
      "<w:tbl><w:tr><w:tc><w:p/><w:p/></w:tc></w:tr></w:tbl>"
      "<w:p><w:r><w:txbxContent><w:p/></w:txbxContent></w:r></w:p>"
      // Only the document's own body holds blocks.
      "<w:r><w:body><w:p/></w:body></w:r>"));
  EXPECT_THAT(names(index), ElementsAre("tbl", "p", "r"));
}

TEST(StreamingBodyIndex, PageBackgroundColour) {
  struct Case {
    std::string_view name, before_body;
    std::optional<std::string_view> colour;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"hash and lower case", "<w:background w:color=\"#ff00aa\"/>", "FF00AA"},
           {"several hashes", "<w:background w:color=\"##00ff00\"/>", "00FF00"},
           {"auto", "<w:background w:color=\"auto\"/>", std::nullopt},
           {"too long", "<w:background w:color=\"FF00AA0\"/>", std::nullopt},
           {"later background clears",
            "<w:background w:color=\"FF00AA\"/><w:background w:themeColor=\"text1\"/>", std::nullopt},
           {"later background replaces",
            "<w:background w:color=\"FF00AA\"/><w:background w:color=\"123abc\"/>", "123ABC"},
           {"no background", "", std::nullopt},
       }) {
    SCOPED_TRACE(c.name);
    StreamingBodyIndex index = index_of(document("<w:p/>", "", c.before_body));
    EXPECT_EQ(index.background_color, c.colour ? std::optional<std::string>(*c.colour) : std::nullopt);
  }
}

TEST(StreamingBodyIndex, NamespaceContexts) {
  const std::string text =
      "<w:document xmlns:w=\"" + std::string(kMainNs) +
      "\"  mc:Ignorable=\"w14\" xmlns:mc=\"urn:mc\" >"
      "<w:body><w:p/><w:p/><w:sdt xmlns:x='urn:x'><w:sdtContent><w:p xmlns:y=\"urn:y\"/></w:sdtContent></w:sdt>"
      "<w:p/></w:body></w:document>";
  StreamingBodyIndex index = index_of(text);
  ASSERT_EQ(index.blocks.size(), 4u);
  // The declarations in scope, sorted by prefix; other attributes of the
  // root are not declarations.
  const std::string root = " xmlns=\"\" xmlns:mc=\"urn:mc\" xmlns:w=\"" + std::string(kMainNs) + "\"";
  EXPECT_EQ(index.blocks[0].namespace_text(), root);
  // Blocks under the same declarations share one text.
  EXPECT_EQ(index.blocks[0].namespace_context.get(), index.blocks[1].namespace_context.get());
  EXPECT_EQ(index.blocks[2].namespace_text(), root + " xmlns:x=\"urn:x\" xmlns:y=\"urn:y\"");
  EXPECT_EQ(index.blocks[3].namespace_context.get(), index.blocks[0].namespace_context.get());
  // Each block parses alone in a wrapper that declares its text.
  for (const BodyIndexBlock& block : index.blocks) {
    const std::string wrapped = "<j3-item" + std::string(block.namespace_text()) + ">" +
                                std::string(source_of(text, block)) + "</j3-item>";
    EXPECT_TRUE(platform::xml::parse_xml_tree(wrapped, platform::xml::XmlParseOptions{}));
  }
}

TEST(StreamingBodyIndex, ParagraphScans) {
  struct Case {
    std::string_view name, source;
    bool moved, page_break;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"moved mark", kMovedMark, true, false},
           {"moveFrom around runs is not the mark",
            "<w:p><w:moveFrom w:id=\"1\"><w:r><w:t>x</w:t></w:r></w:moveFrom></w:p>", false, false},
           {"moveFrom in run properties is not the mark",
            "<w:p><w:r><w:rPr><w:moveFrom/></w:rPr></w:r></w:p>", false, false},
           {"page break", "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>", false, true},
           {"page break, single quotes", "<w:p><w:r><w:br w:type='page'/></w:r></w:p>", false, true},
           {"column break", "<w:p><w:r><w:br w:type=\"column\"/><w:t>\"page\"</w:t></w:r></w:p>", false, false},
           {"page text without a break", "<w:p><w:r><w:t>'page'</w:t></w:r></w:p>", false, false},
           {"page in a comment", "<w:p><!-- <w:br w:type=\"page\"/> --></w:p>", false, false},
           {"quoted '>' inside a tag", "<w:p><w:r w:x=\"a>b\"><w:br w:type=\"page\"/></w:r></w:p>", false, true},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(paragraph_mark_is_moved_from(c.source), c.moved);
    EXPECT_EQ(paragraph_has_page_break(c.source), c.page_break);
    StreamingBodyIndex index = index_of(document(c.source));
    ASSERT_EQ(index.blocks.size(), 1u);
    EXPECT_EQ(index.blocks[0].paragraph_mark_moved_from, c.moved);
    EXPECT_EQ(index.blocks[0].has_page_break, c.page_break);
  }
}

TEST(StreamingBodyIndex, WrapperPrefix) {
  const std::string_view text = "<a><b x=\"1\">tail";
  EXPECT_EQ(content_control_wrapper_prefix(text, 0, 3), "<a><b x=\"1\">");
  EXPECT_FALSE(content_control_wrapper_prefix("<a><b", 0, 3));
  EXPECT_FALSE(content_control_wrapper_prefix(text, 0, 400));
  EXPECT_FALSE(content_control_wrapper_prefix(text, 5, 3));
}

TEST(StreamingBodyIndex, RefusesMalformedParts) {
  for (std::string_view text : {
           std::string_view("<w:document xmlns:w=\"urn:w\"><w:body></w:r></w:body></w:document>"),
           std::string_view("<w:document xmlns:w=\"urn:w\"><w:body><w:p></w:body></w:document>"),
           std::string_view("<w:document xmlns:w=\"urn:w\"><w:body>"),
           std::string_view("<!DOCTYPE d><d/>"),
           std::string_view(""),
       }) {
    SCOPED_TRACE(text);
    auto index = build_streaming_body_index(text);
    ASSERT_FALSE(index);
    EXPECT_THAT(index.error().message(),
                StartsWith("unable to parse OOXML part word/document.xml while building D1 model: "
                           "streaming body index"));
  }
}

TEST(StreamingBodyIndex, HostileDepthFailsWithoutRecursion) {
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "<w:sdt><w:sdtContent>";
  auto index = build_streaming_body_index(document(deep));
  ASSERT_FALSE(index);
  EXPECT_THAT(index.error().message(), HasSubstr("streaming body index failed: "));
}

TEST(StreamingBodyIndex, DeclarationsInsideBlocksCostNothing) {
  std::string body;
  for (int i = 0; i < 1000; ++i)
    body += "<w:p><w:r><w:drawing xmlns:a=\"urn:a\"><a:g/></w:drawing></w:r></w:p>";
  StreamingBodyIndex index = index_of(document(body));
  ASSERT_EQ(index.blocks.size(), 1000u);
  for (const BodyIndexBlock& block : index.blocks)
    EXPECT_EQ(block.namespace_context.get(), index.blocks[0].namespace_context.get());
}

TEST(StreamingBodyIndex, NamespaceTextsAreBounded) {
  // Every block redeclares a prefix under a 1 KB root scope: 100 blocks
  // need about 100 KB of namespace text.
  std::string root_declarations;
  for (int i = 0; i < 10; ++i)
    root_declarations += " xmlns:n" + std::to_string(i) + "=\"urn:" + std::string(90, 'n') + "\"";
  std::string body;
  for (int i = 0; i < 100; ++i) body += "<w:p xmlns:x=\"urn:x" + std::to_string(i) + "\"/>";
  const std::string text = "<w:document xmlns:w=\"" + std::string(kMainNs) + "\"" + root_declarations +
                           "><w:body>" + body + "</w:body></w:document>";
  EXPECT_TRUE(build_streaming_body_index(text, BodyScanLimits{.namespace_text_bytes = 200000}));
  auto index = build_streaming_body_index(text, BodyScanLimits{.namespace_text_bytes = 50000});
  ASSERT_FALSE(index);
  EXPECT_THAT(index.error().message(), HasSubstr("streaming body index namespace declarations exceed 50000 bytes"));
}

TEST(StreamingBodyIndex, ManyBlocksStayLinear) {
  std::string body;
  for (int i = 0; i < 20000; ++i) body += "<w:p><w:r><w:t>x</w:t></w:r></w:p>";
  StreamingBodyIndex index = index_of(document(body));
  EXPECT_EQ(index.blocks.size(), 20000u);
  EXPECT_EQ(index.blocks.back().block_ordinal, 19999u);
  ASSERT_TRUE(index.source_fragments);
  EXPECT_EQ(index.source_fragments->size(), 20000u / 64 + 1);
}

}  // namespace
}  // namespace penlark::ooxml
