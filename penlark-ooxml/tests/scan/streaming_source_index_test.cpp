#include "penlark-ooxml/scan/streaming_source_index.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace penlark::ooxml {
namespace {

namespace xml = platform::xml;
using testing::ElementsAre;

constexpr std::string_view kMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

std::string document(std::string_view body, std::string_view before_body = "") {
  return "<w:document xmlns:w=\"" + std::string(kMain) + "\">" + std::string(before_body) + "<w:body>" +
         std::string(body) + "</w:body></w:document>";
}

// Offset of the `nth` occurrence of `needle`.
std::uint64_t at(std::string_view text, std::string_view needle, int nth = 0) {
  std::size_t pos = text.find(needle);
  for (int i = 0; i < nth && pos != std::string_view::npos; ++i) pos = text.find(needle, pos + 1);
  EXPECT_NE(pos, std::string_view::npos) << needle;
  return pos;
}
std::uint64_t after(std::string_view text, std::string_view needle, int nth = 0) {
  return at(text, needle, nth) + needle.size();
}

BodySourceIndex index_of(std::string_view text, const opc::UnpackLimits& limits = {}) {
  auto index = build_body_source_index(text, limits);
  EXPECT_TRUE(index) << index.error();
  return index ? std::move(*index) : BodySourceIndex{};
}

std::vector<std::string> block_names(const BodySourceIndex& index) {
  std::vector<std::string> names;
  for (const BodyBlockRecord& block : index.blocks) names.push_back(block.local_name);
  return names;
}

// Field markup: begin, instruction and separate in one run, then the result.
std::string field_start(std::string_view instruction) {
  return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">" +
         std::string(instruction) + "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
}
std::string run_text(std::string_view text) { return "<w:r><w:t>" + std::string(text) + "</w:t></w:r>"; }
constexpr std::string_view kFieldEnd = "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";

TEST(BodySourceIndex, PageBackgroundColour) {
  struct Case {
    std::string_view name, before_body, body;
    std::optional<std::string_view> colour;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"hash and lower case", "<w:background w:color=\"#1f3a5b\"/>", "", "1F3A5B"},
           {"no hash", "<w:background w:color=\"ff00aA\"/>", "", "FF00AA"},
           {"every leading hash", "<w:background w:color=\"##abcdef\"/>", "", "ABCDEF"},
           {"unprefixed attribute", "<w:background color=\"a0b0c0\"/>", "", "A0B0C0"},
           {"keyword", "<w:background w:color=\"red\"/>", "", std::nullopt},
           {"three digits", "<w:background w:color=\"#abc\"/>", "", std::nullopt},
           {"no colour attribute", "<w:background w:themeColor=\"accent1\"/>", "", std::nullopt},
           {"second one ignored", "<w:background w:color=\"112233\"/><w:background w:color=\"445566\"/>", "",
            "112233"},
           {"first one without colour still counts",
            "<w:background/><w:background w:color=\"445566\"/>", "", std::nullopt},
           {"not a child of the document", "", "<w:background w:color=\"112233\"/><w:p/>", std::nullopt},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(index_of(document(c.body, c.before_body)).page_background_color, c.colour);
  }
  // A background deeper down does not use up the document's own.
  std::string text = "<w:document xmlns:w=\"" + std::string(kMain) +
                     "\"><w:x><w:background w:color=\"111111\"/></w:x><w:background w:color=\"#222222\"/>"
                     "<w:body/></w:document>";
  EXPECT_EQ(index_of(text).page_background_color, "222222");
}

TEST(BodySourceIndex, Failures) {
  struct Case {
    std::string_view name, text, message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"no body", "<w:document xmlns:w=\"m\"><w:p/></w:document>", "missing <w:body>"},
           {"body below another element", "<w:document xmlns:w=\"m\"><w:x><w:body/></w:x></w:document>",
            "missing <w:body>"},
           {"no document", "<w:root xmlns:w=\"m\"><w:body/></w:root>", "missing <w:document> root"},
       }) {
    SCOPED_TRACE(c.name);
    auto index = build_body_source_index(c.text, {});
    ASSERT_FALSE(index);
    EXPECT_EQ(index.error(), c.message);
  }
}

TEST(BodySourceIndex, PassesTokenizerFailuresThrough) {
  struct Case {
    std::string_view name;
    std::string text;
    opc::UnpackLimits limits;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"unclosed", "<w:document xmlns:w=\"m\"><w:body>", {}},
           {"doctype", "<!DOCTYPE d><w:document xmlns:w=\"m\"><w:body/></w:document>", {}},
           {"unbound prefix", "<w:document><w:body/></w:document>", {}},
           {"depth", document("<w:p><w:r><w:t>x</w:t></w:r></w:p>"), {.max_xml_depth = 4}},
           {"attributes", document("<w:p w:a=\"1\" w:b=\"2\"/>"), {.max_xml_attributes = 1}},
           {"text", document("<w:p><w:r><w:t>longer text</w:t></w:r></w:p>"), {.max_xml_text_bytes = 4}},
       }) {
    SCOPED_TRACE(c.name);
    auto tokenizer = xml::stream_xml_events(c.text, xml_limits_of(c.limits), [](const xml::XmlStreamEvent&) {});
    ASSERT_FALSE(tokenizer);
    auto index = build_body_source_index(c.text, c.limits);
    ASSERT_FALSE(index);
    EXPECT_EQ(index.error(), tokenizer.error());
  }
}

TEST(BodySourceIndex, LimitsMapOntoTheTokenizer) {
  opc::UnpackLimits limits{.max_xml_depth = 7, .max_xml_attributes = 8, .max_xml_name_bytes = 9, .max_xml_text_bytes = 10};
  xml::XmlLimits mapped = xml_limits_of(limits);
  EXPECT_EQ(mapped.max_xml_depth, 7u);
  EXPECT_EQ(mapped.max_xml_attributes, 8u);
  EXPECT_EQ(mapped.max_xml_name_bytes, 9u);
  EXPECT_EQ(mapped.max_xml_text_bytes, 10u);
}

TEST(BodySourceIndex, RangesOfANestedDocumentElement) {
  std::string text = "<wrap><w:document xmlns:w=\"" + std::string(kMain) +
                     "\"><w:body><w:p/></w:body></w:document></wrap>";
  BodySourceIndex index = index_of(text);
  EXPECT_EQ(index.document_range, (SourceRange{at(text, "<w:document"), after(text, "</w:document>")}));
  EXPECT_EQ(index.body_range, (SourceRange{at(text, "<w:body>"), after(text, "</w:body>")}));
  EXPECT_THAT(block_names(index), ElementsAre("p"));
}

TEST(BodySourceIndex, BodyLevelBlocks) {
  std::string text = document(
      "<w:bookmarkStart w:id=\"0\" w:name=\"a\"/><w:p><w:r><w:t>x</w:t></w:r></w:p>"
      "<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:sectPr/>");
  BodySourceIndex index = index_of(text);
  ASSERT_THAT(block_names(index), ElementsAre("bookmarkStart", "p", "tbl", "sectPr"));
  const BodyBlockRecord& bookmark = index.blocks[0];
  EXPECT_EQ(bookmark.start, at(text, "<w:bookmarkStart"));
  EXPECT_EQ(bookmark.end, after(text, "\"a\"/>"));
  EXPECT_EQ(bookmark.element_count, 1u);
  EXPECT_FALSE(bookmark.enclosing_control);
  EXPECT_TRUE(bookmark.control_starts.empty());
  EXPECT_EQ(index.blocks[1].start, at(text, "<w:p>"));
  EXPECT_EQ(index.blocks[1].end, after(text, "</w:p>"));
  EXPECT_EQ(index.blocks[1].element_count, 3u);
  EXPECT_EQ(index.blocks[2].element_count, 4u);
  // Blocks keep the tokenizer's scope; blocks without declarations share one.
  ASSERT_TRUE(bookmark.namespace_scope);
  EXPECT_EQ(bookmark.namespace_scope->find("w"), kMain);
  EXPECT_EQ(bookmark.namespace_scope, index.blocks[3].namespace_scope);
  EXPECT_TRUE(index.content_controls.empty());
  EXPECT_TRUE(index.field_results.empty());
}

TEST(BodySourceIndex, BookmarkTakesABlockIndex) {
  // The bookmark is block 0, so the field begins in paragraph 1.
  std::string text = document("<w:bookmarkStart w:id=\"0\" w:name=\"a\"/><w:p>" + field_start("REF a") +
                              run_text("one") + "</w:p><w:p>" + run_text("two") + std::string(kFieldEnd) + "</w:p>");
  BodySourceIndex index = index_of(text);
  ASSERT_EQ(index.field_results.size(), 1u);
  EXPECT_EQ(index.field_results[0].begin_paragraph, 1u);
  EXPECT_EQ(index.field_results[0].first_result_paragraph, 1u);
  EXPECT_EQ(index.field_results[0].location, "body");
}

TEST(BodySourceIndex, BodyLevelContentControl) {
  std::string text = document("<w:p/><w:sdt><w:sdtPr><w:alias w:val=\"c\"/></w:sdtPr><w:sdtContent><w:p>" +
                              field_start("REF x") + run_text("one") + "</w:p><w:p>" + run_text("two") +
                              "</w:p></w:sdtContent></w:sdt><w:p>" + run_text("three") + std::string(kFieldEnd) +
                              "</w:p>");
  BodySourceIndex index = index_of(text);
  ASSERT_THAT(block_names(index), ElementsAre("p", "p", "p", "p"));
  std::uint64_t sdt = at(text, "<w:sdt>");
  std::uint64_t content = at(text, "<w:sdtContent>");
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(index.blocks[i].enclosing_control, std::make_pair(sdt, content));
    EXPECT_THAT(index.blocks[i].control_starts, ElementsAre(sdt));
  }
  // Blocks inside the same controls share one list.
  EXPECT_EQ(index.blocks[1].control_starts.begin(), index.blocks[2].control_starts.begin());
  EXPECT_FALSE(index.blocks[3].enclosing_control);
  EXPECT_TRUE(index.blocks[3].control_starts.empty());
  ASSERT_EQ(index.content_controls.size(), 1u);
  EXPECT_EQ(index.content_controls.at(sdt), (ContentControlRange{
                                                .control_start = sdt,
                                                .control_end = after(text, "</w:sdt>"),
                                                .content_start = content,
                                                .content_end = after(text, "</w:sdtContent>"),
                                                .content_open_start = content,
                                                .content_open_end = after(text, "<w:sdtContent>"),
                                                .content_close_start = at(text, "</w:sdtContent>"),
                                                .content_close_end = after(text, "</w:sdtContent>"),
                                                .content_element_count = 13,
                                            }));
  // The control's paragraphs are blocks 1 and 2 of the body, so the
  // paragraph after it is block 3.
  ASSERT_EQ(index.field_results.size(), 1u);
  EXPECT_EQ(index.field_results[0].begin_paragraph, 1u);
  EXPECT_EQ(index.field_results[0].result_text, "one\rtwo\rthree");
}

TEST(BodySourceIndex, ContentControlShapes) {
  {
    SCOPED_TRACE("without content");
    std::string text = document("<w:sdt><w:sdtPr/></w:sdt>");
    BodySourceIndex index = index_of(text);
    ASSERT_THAT(block_names(index), ElementsAre("sdt"));
    EXPECT_EQ(index.blocks[0].element_count, 2u);
    EXPECT_TRUE(index.content_controls.empty());
  }
  {
    SCOPED_TRACE("empty-element content");
    std::string text = document("<w:sdt><w:sdtPr/><w:sdtContent/></w:sdt>");
    BodySourceIndex index = index_of(text);
    EXPECT_TRUE(index.blocks.empty());
    std::uint64_t sdt = at(text, "<w:sdt>");
    std::uint64_t close = after(text, "<w:sdtContent/>");
    ASSERT_EQ(index.content_controls.size(), 1u);
    EXPECT_EQ(index.content_controls.at(sdt), (ContentControlRange{
                                                  .control_start = sdt,
                                                  .control_end = after(text, "</w:sdt>"),
                                                  .content_start = at(text, "<w:sdtContent/>"),
                                                  .content_end = close,
                                                  .content_open_start = at(text, "<w:sdtContent/>"),
                                                  .content_open_end = close,
                                                  .content_close_start = close,
                                                  .content_close_end = close,
                                                  .content_element_count = 1,
                                              }));
  }
  {
    SCOPED_TRACE("a second content is ordinary");
    std::string text = document(
        "<w:sdt><w:sdtContent><w:p/></w:sdtContent><w:sdtContent><w:tbl/></w:sdtContent></w:sdt>");
    BodySourceIndex index = index_of(text);
    EXPECT_THAT(block_names(index), ElementsAre("p"));
    ASSERT_EQ(index.content_controls.size(), 1u);
    EXPECT_EQ(index.content_controls.begin()->second.content_end, after(text, "</w:sdtContent>"));
  }
  {
    SCOPED_TRACE("nested controls");
    std::string text = document(
        "<w:sdt><w:sdtContent><w:sdt><w:sdtContent><w:p/></w:sdtContent></w:sdt><w:p/></w:sdtContent></w:sdt>");
    BodySourceIndex index = index_of(text);
    ASSERT_THAT(block_names(index), ElementsAre("p", "p"));
    std::uint64_t outer = at(text, "<w:sdt>"), inner = at(text, "<w:sdt>", 1);
    EXPECT_THAT(index.blocks[0].control_starts, ElementsAre(outer, inner));
    EXPECT_EQ(index.blocks[0].enclosing_control, std::make_pair(inner, at(text, "<w:sdtContent>", 1)));
    EXPECT_THAT(index.blocks[1].control_starts, ElementsAre(outer));
    EXPECT_EQ(index.blocks[1].enclosing_control, std::make_pair(outer, at(text, "<w:sdtContent>")));
    EXPECT_EQ(index.content_controls.size(), 2u);
  }
  {
    SCOPED_TRACE("inside a table cell");
    std::string text = document("<w:tbl><w:tr><w:tc><w:sdt><w:sdtContent><w:p>" + field_start("REF x") +
                                run_text("one") + "</w:p><w:p>" + run_text("two") + std::string(kFieldEnd) +
                                "</w:p></w:sdtContent></w:sdt></w:tc></w:tr></w:tbl>");
    BodySourceIndex index = index_of(text);
    EXPECT_THAT(block_names(index), ElementsAre("tbl"));
    EXPECT_TRUE(index.content_controls.empty());
    EXPECT_TRUE(index.field_results.empty());
  }
}

TEST(BodySourceIndex, MoveMarkers) {
  std::string text = document(
      "<w:moveFromRangeStart w:id=\"1\" w:name=\"j3-move-1\"/><w:moveFromRangeEnd w:id=\"1\"/>"
      "<w:p><w:moveTo w:id=\"2\"><w:r><w:t>x</w:t></w:r></w:moveTo><w:r><w:moveFrom w:id=\"9\"/></w:r></w:p>"
      "<w:sdt><w:sdtContent><w:moveToRangeStart w:id=\"3\" w:name=\"n\" name=\"dup\"/></w:sdtContent></w:sdt>"
      "<o:moveTo xmlns:o=\"urn:other\"/>",
      "<w:moveTo w:id=\"7\"/>");
  BodySourceIndex index = index_of(text);
  std::uint64_t sdt = at(text, "<w:sdt>");
  auto marker = [](std::string name, std::optional<std::string> marker_name, std::optional<std::uint32_t> id,
                   std::uint64_t start, std::uint64_t end, bool in_paragraph, bool in_main, bool block_level,
                   PositionList controls = {}) {
    return MoveMarkerRecord{std::move(name), std::move(controls), std::move(marker_name), id, start, end,
                            in_paragraph, in_main, block_level};
  };
  EXPECT_THAT(
      index.move_markers,
      ElementsAre(marker("moveFromRangeStart", "j3-move-1", 1, at(text, "<w:moveFromRangeStart"),
                         after(text, "j3-move-1\"/>"), false, true, true),
                  marker("moveFromRangeEnd", std::nullopt, 1, at(text, "<w:moveFromRangeEnd"),
                         after(text, "<w:moveFromRangeEnd w:id=\"1\"/>"), false, true, true),
                  marker("moveTo", std::nullopt, 2, at(text, "<w:moveTo w:id=\"2\""), after(text, "</w:moveTo>"), true,
                         true, false),
                  marker("moveFrom", std::nullopt, 9, at(text, "<w:moveFrom "), after(text, "\"9\"/>"), false, true,
                         false),
                  marker("moveToRangeStart", "n", 3, at(text, "<w:moveToRangeStart"), after(text, "name=\"dup\"/>"), false,
                         true, true, {sdt}),
                  marker("moveTo", std::nullopt, std::nullopt, at(text, "<o:moveTo"), after(text, "urn:other\"/>"),
                         false, false, true)));
  // The range end gets no block record; the range start does.
  EXPECT_THAT(block_names(index), ElementsAre("moveFromRangeStart", "p", "moveToRangeStart", "moveTo"));
}

TEST(BodySourceIndex, MarkerIds) {
  struct Case {
    std::string_view value;
    std::optional<std::uint32_t> id;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"12", 12},
           {"+12", 12},
           {"0012", 12},
           {"0", 0},
           {"4294967295", 4294967295u},
           {"4294967296", std::nullopt},
           {"99999999999999999999999", std::nullopt},
           {"-3", std::nullopt},
           {" 12", std::nullopt},
           {"12 ", std::nullopt},
           {"1 2", std::nullopt},
           {"", std::nullopt},
           {"+", std::nullopt},
           {"++1", std::nullopt},
           {"0x1", std::nullopt},
       }) {
    SCOPED_TRACE(c.value);
    BodySourceIndex index = index_of(document("<w:moveFromRangeEnd w:id=\"" + std::string(c.value) + "\"/>"));
    ASSERT_EQ(index.move_markers.size(), 1u);
    EXPECT_EQ(index.move_markers[0].id, c.id);
  }
}

TEST(BodySourceIndex, TableCellLocations) {
  std::string cell_field = "<w:tcPr/><w:p>" + field_start("REF a") + run_text("a") + "</w:p><w:p>" + run_text("b") +
                           std::string(kFieldEnd) + "</w:p>";
  std::string simple_field = "<w:p>" + field_start("TOC \\o") + run_text("t") + std::string(kFieldEnd) + "</w:p>";
  std::string text = document("<w:p/><w:p/><w:tbl><w:tblPr/><w:tr><w:tc>" + cell_field + "</w:tc><w:tc>" +
                              simple_field + "</w:tc></w:tr><w:tr><w:tc>" + simple_field +
                              "</w:tc></w:tr></w:tbl>" + simple_field);
  BodySourceIndex index = index_of(text);
  ASSERT_EQ(index.field_results.size(), 4u);
  struct Expected {
    std::string_view location, result;
    std::uint64_t begin_paragraph;
  };
  const Expected expected[] = {
      {"body.block[2].row[0].cell[0]", "a\rb", 0},
      {"body.block[2].row[0].cell[1]", "t", 0},
      {"body.block[2].row[1].cell[0]", "t", 0},
      {"body", "t", 3},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(index.field_results[i].location, expected[i].location);
    EXPECT_EQ(index.field_results[i].result_text, expected[i].result);
    EXPECT_EQ(index.field_results[i].begin_paragraph, expected[i].begin_paragraph);
    EXPECT_EQ(index.field_results[i].first_result_paragraph, expected[i].begin_paragraph);
  }
}

TEST(BodySourceIndex, TableInATextBoxCountsRowsOfTheNearestTable) {
  std::string toc = "<w:p>" + field_start("TOC") + run_text("t") + std::string(kFieldEnd) + "</w:p>";
  std::string text = document(
      "<w:tbl><w:tr><w:tc><w:p><w:r><w:pict><w:txbxContent><w:tbl><w:tr><w:tc>" + toc +
      "</w:tc></w:tr></w:tbl></w:txbxContent></w:pict></w:r></w:p></w:tc></w:tr><w:tr><w:tc>" + toc +
      "</w:tc></w:tr></w:tbl>");
  BodySourceIndex index = index_of(text);
  ASSERT_EQ(index.field_results.size(), 2u);
  EXPECT_EQ(index.field_results[0].location, "body.block[0].row[1].cell[0]");
  EXPECT_EQ(index.field_results[1].location, "body.block[0].row[2].cell[0]");
}

TEST(BodySourceIndex, CellsCollectFieldsOfTheirOwn) {
  // A body field runs around a table; the table's cells neither see it nor
  // count towards its paragraphs, and a field left open in a cell is dropped.
  std::string text = document("<w:p>" + field_start("REF outer") + run_text("a") +
                              "</w:p><w:tbl><w:tr><w:tc><w:p>" + field_start("REF open") + run_text("lost") +
                              "</w:p></w:tc><w:tc><w:p>" + field_start("TOC") + run_text("c") +
                              std::string(kFieldEnd) + "</w:p></w:tc></w:tr></w:tbl><w:p>" + run_text("b") +
                              std::string(kFieldEnd) + "</w:p>");
  BodySourceIndex index = index_of(text);
  ASSERT_EQ(index.field_results.size(), 2u);
  EXPECT_EQ(index.field_results[0].instruction, "TOC");
  EXPECT_EQ(index.field_results[0].location, "body.block[1].row[0].cell[1]");
  EXPECT_EQ(index.field_results[1].instruction, "REF outer");
  EXPECT_EQ(index.field_results[1].result_text, "a\rb");
  EXPECT_EQ(index.field_results[1].location, "body");
}

TEST(BodySourceIndex, FieldResults) {
  struct Case {
    std::string_view name;
    std::string body;
    std::optional<FieldResultRecord> record;
  };
  auto end = std::string(kFieldEnd);
  auto record = [](std::string instruction, std::string result, std::uint64_t first, std::uint64_t begin) {
    return FieldResultRecord{std::move(instruction), std::move(result), "body", first, begin};
  };
  const Case cases[] = {
      {"one paragraph", "<w:p>" + field_start("REF x") + run_text("a") + end + "</w:p>", std::nullopt},
      {"two paragraphs", "<w:p>" + field_start(" REF x ") + run_text("a") + "</w:p><w:p>" + run_text("b") + end +
                             "</w:p>",
       record(" REF x ", "a\rb", 0, 0)},
      {"skipped paragraph", "<w:p>" + field_start("REF x") + run_text("a") + "</w:p><w:p/><w:p>" + run_text("b") +
                                end + "</w:p>",
       record("REF x", "a\r\rb", 0, 0)},
      {"end in a later paragraph", "<w:p>" + field_start("REF x") + run_text("a") + "</w:p><w:p>" + end + "</w:p>",
       record("REF x", "a\r", 0, 0)},
      {"result begins in the next paragraph",
       "<w:p>" + field_start("REF x") + "</w:p><w:p>" + run_text("a") + "</w:p><w:p>" + run_text("b") + end +
           "</w:p>",
       record("REF x", "a\rb", 1, 0)},
      {"toc in one paragraph", "<w:p>" + field_start(" toc \\o \"1-3\" ") + run_text("a") + end + "</w:p>",
       record(" toc \\o \"1-3\" ", "a", 0, 0)},
      {"toc after Unicode spaces", "<w:p>" + field_start("\xC2\xA0\xE3\x80\x80TOC\xE2\x80\x83\\h") + run_text("a") +
                                       end + "</w:p>",
       record("\xC2\xA0\xE3\x80\x80TOC\xE2\x80\x83\\h", "a", 0, 0)},
      {"toc with \\c", "<w:p>" + field_start("TOC \\c \"Figure\"") + run_text("a") + "</w:p><w:p>" + run_text("b") +
                           end + "</w:p>",
       std::nullopt},
      {"tocx is no toc", "<w:p>" + field_start("TOCX") + run_text("a") + end + "</w:p>", std::nullopt},
      {"empty instruction", "<w:p>" + field_start("  ") + run_text("a") + "</w:p><w:p>" + run_text("b") + end +
                                "</w:p>",
       std::nullopt},
      {"blank result", "<w:p>" + field_start("REF x") + run_text(" ") + "</w:p><w:p>" + end + "</w:p>", std::nullopt},
      {"comment inside t", "<w:p>" + field_start("TOC") + "<w:r><w:t>ab<!-- note -->cd</w:t></w:r>" + end + "</w:p>",
       record("TOC", "ab", 0, 0)},
      {"element inside t", "<w:p>" + field_start("TOC") + "<w:r><w:t>ab<w:x/>cd</w:t></w:r>" + end + "</w:p>",
       record("TOC", "ab", 0, 0)},
      {"cdata", "<w:p>" + field_start("TOC") + "<w:r><w:t>a<![CDATA[<b>]]>c</w:t></w:r>" + end + "</w:p>",
       record("TOC", "a<b>c", 0, 0)},
      {"tabs", "<w:p>" + field_start("TOC") + "<w:r><w:tab/><w:t>a</w:t><w:tab w:val=\"left\" w:pos=\"10\"/></w:r>" +
                   end + "</w:p>",
       record("TOC", "\ta", 0, 0)},
      {"deleted text", "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/><w:delInstrText>TOC</w:delInstrText>"
                       "<w:fldChar w:fldCharType=\"separate\"/><w:delText>d</w:delText><w:instrText>x</w:instrText>" +
                           end + "</w:r></w:p>",
       record("TOC", "d", 0, 0)},
      {"nested field", "<w:p>" + field_start("TOC") + field_start("PAGEREF y") + run_text("1") + end +
                           run_text("2") + end + "</w:p>",
       record("TOC", "12", 0, 0)},
      {"instruction split over runs",
       "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>T</w:instrText></w:r>"
       "<w:r><w:instrText>OC</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
           run_text("a") + end + "</w:p>",
       record("TOC", "a", 0, 0)},
      {"field outside a paragraph", field_start("TOC") + run_text("a") + end, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BodySourceIndex index = index_of(document(c.body));
    if (!c.record) {
      EXPECT_TRUE(index.field_results.empty());
      continue;
    }
    EXPECT_THAT(index.field_results, ElementsAre(*c.record));
  }
}

TEST(FieldTextCollector, OperationsOutsideAField) {
  FieldTextCollector collector;
  append_field_text_run(collector, "instrText", "PAGE", 0);
  append_field_text_run(collector, "t", "x", 0);
  append_field_result_tab(collector, 0);
  apply_field_char(collector, "separate", 0, "body");
  apply_field_char(collector, "end", 0, "body");
  apply_field_char(collector, "other", 0, "body");
  EXPECT_TRUE(collector.instruction.empty());
  EXPECT_TRUE(collector.result_text.empty());
  EXPECT_EQ(collector.depth, 0u);
  EXPECT_FALSE(collector.begin_paragraph);

  collector.depth = std::numeric_limits<std::uint64_t>::max();
  apply_field_char(collector, "begin", 4, "body");
  EXPECT_EQ(collector.depth, std::numeric_limits<std::uint64_t>::max());
  EXPECT_FALSE(collector.begin_paragraph);
}

TEST(FieldTextCollector, EndWithoutBeginOrResultParagraph) {
  FieldTextCollector collector;
  apply_field_char(collector, "begin", 0, "loc");
  append_field_text_run(collector, "instrText", "TOC", 0);
  apply_field_char(collector, "separate", 0, "loc");
  collector.begin_paragraph.reset();  // only the paragraph of the end is left to use
  append_field_text_run(collector, "t", "x", 7);
  collector.first_result_paragraph.reset();
  apply_field_char(collector, "end", 9, "elsewhere");
  EXPECT_THAT(collector.records, ElementsAre(FieldResultRecord{"TOC", "x", "loc", 9, 9}));
  EXPECT_EQ(collector.depth, 0u);
  EXPECT_FALSE(collector.collecting_result);
}

// A second visitor that counts events and refuses one chosen event.
class FactsProbe final : public BodyScanVisitor {
 public:
  std::expected<void, std::string> on(const xml::XmlStreamEvent& event, const BodyStructure&) override {
    ++events;
    const auto* end = std::get_if<xml::stream_event::EndElement>(&event);
    if (end && refuse_end_of && end->name.local == *refuse_end_of) return std::unexpected(std::string("facts refused"));
    return {};
  }
  std::optional<std::string_view> refuse_end_of;
  int events = 0;
};

TEST(BodySourceIndex, FactsVisitorSeesEveryEventFirst) {
  std::string text = document("<w:p>" + field_start("TOC") + run_text("a") + std::string(kFieldEnd) +
                              "</w:p><!-- c --><w:sdt><w:sdtContent><w:p/></w:sdtContent></w:sdt>");
  int tokenizer_events = 0;
  ASSERT_TRUE(xml::stream_xml_events(text, {}, [&](const xml::XmlStreamEvent&) { ++tokenizer_events; }));

  FactsProbe facts;
  auto with_facts = build_body_source_index_with(text, {}, {&facts});
  ASSERT_TRUE(with_facts) << with_facts.error();
  EXPECT_EQ(facts.events, tokenizer_events);
  BodySourceIndex plain = index_of(text);
  EXPECT_EQ(with_facts->field_results, plain.field_results);
  EXPECT_EQ(with_facts->content_controls, plain.content_controls);
  EXPECT_EQ(with_facts->body_range, plain.body_range);

  FactsProbe refusing;
  refusing.refuse_end_of = "sdtContent";
  auto refused = build_body_source_index_with(text, {}, {&refusing});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "facts refused");
}

TEST(BodySourceIndex, RefusedEventsNeverReachTheIndex) {
  auto scope = xml::new_root_namespace_scope();
  xml::XmlElementName document_name{"document", std::nullopt, std::nullopt};
  xml::XmlElementName body_name{"body", std::nullopt, std::nullopt};
  const std::string_view text = "<document><body></body></document>";
  auto start = [&](const xml::XmlElementName& name, std::uint64_t from, std::uint64_t to) {
    return xml::XmlStreamEvent(xml::stream_event::StartElement{name, scope.get(), {}, from, to});
  };
  auto end = [&](const xml::XmlElementName& name, std::uint64_t from, std::uint64_t tag, std::uint64_t to) {
    return xml::XmlStreamEvent(xml::stream_event::EndElement{name, from, to, tag, to});
  };
  BodyIndexScan scan;
  FactsProbe facts;
  BodyScanPass pass({&facts, &scan});
  ASSERT_TRUE(pass.visit(start(document_name, 0, 10)));
  ASSERT_TRUE(pass.visit(start(body_name, 10, 16)));
  facts.refuse_end_of = "body";
  auto refused = pass.visit(end(body_name, 10, 16, 23));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "facts refused");
  // Had the structure dropped the body, the document's end would underflow now.
  facts.refuse_end_of.reset();
  ASSERT_TRUE(pass.visit(end(body_name, 10, 16, 23)));
  ASSERT_TRUE(pass.visit(end(document_name, 0, 23, text.size())));
  auto index = scan.finish();
  ASSERT_TRUE(index) << index.error();
  EXPECT_EQ(index->body_range, (SourceRange{10, 23}));
  EXPECT_EQ(index->document_range, (SourceRange{0, text.size()}));
  EXPECT_EQ(facts.events, 5);

  BodyIndexScan empty;
  BodyScanPass empty_pass({&empty});
  auto underflow = empty_pass.visit(end(body_name, 10, 16, 23));
  ASSERT_FALSE(underflow);
  EXPECT_EQ(underflow.error(), "body structure stack underflow");
}

TEST(BodySourceIndex, DeepNestingWithoutRecursion) {
  constexpr int kLevels = 10000;
  opc::UnpackLimits limits{.max_xml_depth = 3 * kLevels + 16};
  {
    SCOPED_TRACE("nested tables");
    std::string body;
    for (int i = 0; i < kLevels; ++i) body += "<w:tbl><w:tr><w:tc>";
    body += "<w:p>" + field_start("REF deep") + run_text("a") + "</w:p><w:p>" + run_text("b") +
            std::string(kFieldEnd) + "</w:p>";
    for (int i = 0; i < kLevels; ++i) body += "</w:tc></w:tr></w:tbl>";
    BodySourceIndex index = index_of(document(body), limits);
    ASSERT_THAT(block_names(index), ElementsAre("tbl"));
    ASSERT_EQ(index.field_results.size(), 1u);
    const std::string& location = index.field_results[0].location;
    std::string level = ".block[0].row[0].cell[0]";
    EXPECT_EQ(location.size(), 4 + kLevels * level.size());
    EXPECT_TRUE(location.starts_with("body" + level + level));
    EXPECT_EQ(index.field_results[0].result_text, "a\rb");
  }
  {
    SCOPED_TRACE("nested content controls");
    std::string body;
    for (int i = 0; i < kLevels; ++i) body += "<w:sdt><w:sdtContent>";
    body += "<w:p/>";
    for (int i = 0; i < kLevels; ++i) body += "</w:sdtContent></w:sdt>";
    BodySourceIndex index = index_of(document(body), limits);
    ASSERT_THAT(block_names(index), ElementsAre("p"));
    EXPECT_EQ(index.blocks[0].control_starts.size(), static_cast<std::size_t>(kLevels));
    EXPECT_EQ(index.content_controls.size(), static_cast<std::size_t>(kLevels));
    EXPECT_EQ(index.content_controls.begin()->second.content_element_count, 2u * kLevels);
  }
}

}  // namespace
}  // namespace penlark::ooxml
