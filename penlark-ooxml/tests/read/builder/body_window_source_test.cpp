#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "read/builder/body_window_fixture.hpp"
#include "penlark-ooxml/read/builder/body_window.hpp"
#include "penlark-ooxml/read/builder/model_builder.hpp"

namespace penlark::ooxml {
namespace {

using body_window_fixture::document;
using body_window_fixture::kMainNs;
using body_window_fixture::paragraph;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

struct PassResult {
  BodySourcePass pass;
  ModelBuildContext context;
};

PassResult pass_of(std::string_view text) {
  PassResult result;
  auto pass = build_body_source_index(PartReadContext{}, text, "word/document.xml", result.context);
  EXPECT_TRUE(pass) << pass.error().message();
  if (pass) result.pass = std::move(*pass);
  return result;
}

using Range = std::pair<std::uint64_t, std::uint64_t>;
std::vector<Range> section_ranges(const BodySourcePass& pass) {
  std::vector<Range> out;
  for (std::size_t i = 0; i < pass.sections.size(); ++i) {
    EXPECT_EQ(pass.sections[i].section_index, i);
    out.emplace_back(pass.sections[i].block_range_start, pass.sections[i].block_range_end);
  }
  return out;
}
std::vector<std::uint64_t> ordinals(const BodySourcePass& pass) {
  std::vector<std::uint64_t> out;
  for (const BodyIndexBlock& block : pass.blocks) out.push_back(block.block_ordinal);
  return out;
}

const std::string kCarrier = "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"1000\" w:h=\"2000\"/></w:sectPr></w:pPr></w:p>";
const std::string kMovedCarrier =
    "<w:p><w:pPr><w:rPr><w:moveFrom w:id=\"1\"/></w:rPr><w:sectPr/></w:pPr></w:p>";

TEST(BodySourcePass, BlocksAndSections) {
  struct Case {
    std::string_view name;
    std::string body;
    std::vector<std::uint64_t> ordinals;
    std::vector<Range> sections;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"one paragraph and a final section", paragraph("a") + "<w:sectPr/>", {0}, {{0, 0}}},
           {"empty body", "", {}, {{0, 0}}},
           {"no section properties", paragraph("a") + "<w:tbl/>" + paragraph("b"), {0, 1, 2}, {{0, 2}}},
           {"paragraph section break", paragraph("a") + kCarrier + paragraph("b"), {0, 1, 2}, {{0, 1}, {2, 2}}},
           {"moved section carrier", paragraph("a") + kMovedCarrier + paragraph("b"), {0, 1, 1}, {{0, 0}, {1, 1}}},
           {"two body sections", paragraph("a") + "<w:sectPr/>" + paragraph("b") + "<w:sectPr/>", {0, 1}, {{0, 1}}},
           {"break then body section", kCarrier + paragraph("b") + "<w:sectPr/>", {0, 1}, {{0, 0}, {1, 1}}},
       }) {
    SCOPED_TRACE(c.name);
    PassResult result = pass_of(document(c.body));
    EXPECT_EQ(ordinals(result.pass), c.ordinals);
    EXPECT_EQ(section_ranges(result.pass), c.sections);
  }
}

TEST(BodySourcePass, SectionPropertiesAreRead) {
  PassResult result =
      pass_of(document(kCarrier + paragraph("b") + "<w:sectPr><w:pgSz w:w=\"3\" w:h=\"4\"/></w:sectPr>"));
  ASSERT_EQ(result.pass.sections.size(), 2u);
  EXPECT_EQ(result.pass.sections[0].page_width_twips, 1000u);
  EXPECT_EQ(result.pass.sections[1].page_width_twips, 3u);
}

TEST(BodySourcePass, BlockRecordsMatchTheStreamingIndex) {
  const std::string text = document(
      paragraph("a") + "<w:sdt><w:sdtContent>" + paragraph("in") + "<w:tbl/></w:sdtContent></w:sdt>" +
      "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p><w:bookmarkStart w:id=\"1\"/>" + kCarrier + "<w:sectPr/>");
  PassResult result = pass_of(text);
  auto streamed = build_streaming_body_index(text);
  ASSERT_TRUE(streamed);
  ASSERT_EQ(result.pass.blocks.size(), streamed->blocks.size());
  for (std::size_t i = 0; i < streamed->blocks.size(); ++i) {
    SCOPED_TRACE(i);
    const BodyIndexBlock& a = result.pass.blocks[i];
    const BodyIndexBlock& b = streamed->blocks[i];
    EXPECT_EQ(a.element_name, b.element_name);
    EXPECT_EQ(a.source_start, b.source_start);
    EXPECT_EQ(a.source_end, b.source_end);
    EXPECT_EQ(a.block_ordinal, b.block_ordinal);
    EXPECT_EQ(a.has_page_break, b.has_page_break);
    EXPECT_EQ(a.content_control_wrapper, b.content_control_wrapper);
  }
  EXPECT_EQ(result.pass.blocks[1].content_control_wrapper, "<w:sdt><w:sdtContent>");
  EXPECT_TRUE(result.pass.blocks[3].has_page_break);
}

TEST(BodySourcePass, NamespaceDeclarationsAreEscapedAndShared) {
  const std::string text = document(paragraph("a") + paragraph("b"), " xmlns:q='urn:\"q\"&amp;&lt;x'");
  PassResult result = pass_of(text);
  ASSERT_EQ(result.pass.blocks.size(), 2u);
  const std::string_view declarations = result.pass.blocks[0].namespace_text();
  EXPECT_THAT(std::string(declarations), HasSubstr(" xmlns:q=\"urn:&quot;q&quot;&amp;&lt;x\""));
  EXPECT_THAT(std::string(declarations), HasSubstr(" xmlns:w=\"" + std::string(kMainNs) + "\""));
  EXPECT_THAT(std::string(declarations), testing::Not(HasSubstr("xmlns:xml=")));
  EXPECT_EQ(result.pass.blocks[0].namespace_context.get(), result.pass.blocks[1].namespace_context.get());
  // The declarations let a block parse alone.
  ModelBuildContext context;
  std::vector<model::DocumentBlock> blocks;
  CanonicalReadOptions full{};
  auto read = read_body_chunks(PartReadContext{}, text, result.pass.blocks, full, BodyChunkReaders{}, context, blocks);
  ASSERT_TRUE(read) << read.error().message();
  EXPECT_EQ(std::get<model::DocumentParagraph>(blocks[1]).text, "b");
}

TEST(BodySourcePass, NamespaceTextsAreBounded) {
  // Every block redeclares a prefix under a 1 KB root scope: 100 blocks
  // need about 100 KB of namespace text.
  std::string root_declarations;
  for (int i = 0; i < 10; ++i)
    root_declarations += " xmlns:n" + std::to_string(i) + "=\"urn:" + std::string(90, 'n') + "\"";
  std::string body;
  for (int i = 0; i < 100; ++i) body += "<w:p xmlns:x=\"urn:x" + std::to_string(i) + "\"/>";
  const std::string text = document(body, root_declarations);
  {
    ModelBuildContext context;
    EXPECT_TRUE(build_body_source_index(PartReadContext{}, text, "word/document.xml", context,
                                        BodyScanLimits{.namespace_text_bytes = 200000}));
  }
  ModelBuildContext context;
  auto pass = build_body_source_index(PartReadContext{}, text, "word/document.xml", context,
                                      BodyScanLimits{.namespace_text_bytes = 50000});
  ASSERT_FALSE(pass);
  EXPECT_THAT(pass.error().message(), HasSubstr("namespace declarations of body blocks exceed 50000 bytes"));
}

TEST(BodySourcePass, MovePositionsLandInTheirBlocks) {
  const std::string text = document(
      "<w:moveFromRangeStart w:id=\"1\" w:name=\"move1\"/>"
      "<w:p><w:moveFrom w:id=\"2\"><w:r><w:t>x</w:t></w:r></w:moveFrom></w:p>"
      "<w:moveFromRangeEnd w:id=\"1\"/>"
      "<w:moveToRangeStart w:id=\"3\" w:name=\"move1\"/>"
      "<w:p><w:moveTo w:id=\"4\"><w:r><w:t>x</w:t></w:r></w:moveTo></w:p>"
      "<w:moveToRangeEnd w:id=\"3\"/>");
  PassResult result = pass_of(text);
  std::vector<std::pair<std::string, std::string>> found;
  for (const BodyIndexBlock& block : result.pass.blocks) {
    for (const auto& [offset, id] : block.auxiliary_pairs) {
      std::string_view at(text.data() + block.source_start + offset, 12);
      found.emplace_back(std::string(at.substr(0, at.find(' '))), block.element_name);
      EXPECT_EQ(result.context.move_revision_ids.at(block.source_start + offset), id);
    }
  }
  using Found = std::pair<std::string, std::string>;
  EXPECT_THAT(found, ElementsAre(Found{"<w:moveFrom", "p"}, Found{"<w:moveTo", "p"}));
}

TEST(BodySourcePass, MultiParagraphFieldsAreRegistered) {
  const std::string begin =
      "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> DATE </w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
  const std::string end = "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
  struct Case {
    std::string_view name;
    std::string body;
    std::string location, key, result;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"result starts with the field",
            "<w:p>" + begin + "<w:r><w:t>one</w:t></w:r></w:p><w:p><w:r><w:t>two</w:t></w:r>" + end + "</w:p>",
            "body.block[0]", "body.block[0]", "one\rtwo"},
           {"result starts a paragraph later",
            paragraph("x") + "<w:p>" + begin + "</w:p>" + paragraph("one") + "<w:p><w:r><w:t>two</w:t></w:r>" + end +
                "</w:p>",
            "body.block[2]", "body.block[1]", "one\rtwo"},
       }) {
    SCOPED_TRACE(c.name);
    PassResult result = pass_of(document(c.body));
    ASSERT_EQ(result.pass.multi_paragraph_fields.size(), 1u);
    const MultiParagraphField& field = result.pass.multi_paragraph_fields[0];
    EXPECT_EQ(field.location, c.location);
    EXPECT_EQ(field.result_text, c.result);
    EXPECT_EQ(field.instruction, " DATE ");
    EXPECT_THAT(result.context.multi_paragraph_field_keys,
                ElementsAre(std::pair<std::string, std::string>{c.key, "DATE"}));
  }
  // A result within one paragraph is left to the paragraph reader.
  PassResult single = pass_of(document("<w:p>" + begin + "<w:r><w:t>one</w:t></w:r>" + end + "</w:p>"));
  EXPECT_TRUE(single.pass.multi_paragraph_fields.empty());
  EXPECT_TRUE(single.context.multi_paragraph_field_keys.empty());
}

TEST(BodySourcePass, ScanFailuresBecomeModelErrors) {
  ModelBuildContext context;
  auto pass = build_body_source_index(PartReadContext{}, "<w:document><w:body>", "word/document.xml", context);
  ASSERT_FALSE(pass);
  EXPECT_THAT(pass.error().message(),
              StartsWith("unable to parse OOXML part word/document.xml while building D1 model: "));
}

}  // namespace
}  // namespace penlark::ooxml
