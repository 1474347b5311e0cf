#include "read/table/table_large.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "penlark-testing/block_fixtures.hpp"
#include "read/block_reader_fixture.hpp"
#include "penlark-ooxml/read/builder/model_builder.hpp"
#include "read/table/table_reader.hpp"
#include "penlark-testing/zip_fixture.hpp"

namespace penlark::ooxml {
namespace {

using block_fixture::described;
using testing::HasSubstr;

constexpr std::string_view kMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr std::string_view kClose = "</j3-scope>";

std::string scope_opening(std::string_view prefix = "w") {
  return "<j3-scope xmlns:" + std::string(prefix) + "=\"" + std::string(kMain) +
         "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
}

using MovePairs = std::vector<std::pair<std::uint64_t, std::uint32_t>>;

// What one reading leaves behind: the table and what it added to the context.
struct Reading {
  model::DocumentTable table;
  ModelBuildContext context;
};

void expect_same_side_effects(const ModelBuildContext& large, const ModelBuildContext& tree) {
  EXPECT_EQ(large.tracked_changes, tree.tracked_changes);
  EXPECT_EQ(large.fields, tree.fields);
  EXPECT_EQ(large.document_support_markers, tree.document_support_markers);
  EXPECT_EQ(large.element_id_locations, tree.element_id_locations);
  EXPECT_EQ(large.comment_range_start_locations, tree.comment_range_start_locations);
  EXPECT_EQ(large.comment_range_end_locations, tree.comment_range_end_locations);
}

// The tree reader over the whole scoped text, as the builder reads tables
// of up to kScopedTableTreeMaxBytes.
Reading read_as_tree(std::string_view source, std::string_view opening, const MovePairs& moves = {}) {
  const std::string scoped = std::string(opening) + std::string(source) + std::string(kClose);
  auto doc = platform::xml::parse_xml_tree(scoped);
  EXPECT_TRUE(doc) << (doc ? "" : doc.error().describe());
  Reading reading;
  if (!doc) return reading;
  for (const auto& [offset, id] : moves) reading.context.move_revision_ids.emplace(opening.size() + offset, id);
  const NodeId tbl = doc->first_child(doc->root_element());
  reading.table = read_table_block({}, *doc, tbl, 2, "body.block[2]", reading.context);
  reading.context.move_revision_ids.clear();
  return reading;
}

std::expected<Reading, std::string> read_large(std::string_view source, std::string_view opening,
                                               const MovePairs& moves = {}) {
  Reading reading;
  auto table = read_large_document_table({}, source, opening, kClose, moves, 2, "body.block[2]", reading.context);
  if (!table) return std::unexpected(table.error());
  reading.table = std::move(*table);
  return reading;
}

void expect_same_as_tree(std::string_view source, std::string_view opening, const MovePairs& moves = {}) {
  const Reading tree = read_as_tree(source, opening, moves);
  auto large = read_large(source, opening, moves);
  ASSERT_TRUE(large) << large.error();
  EXPECT_EQ(described(large->table.support_markers), described(tree.table.support_markers));
  EXPECT_EQ(large->table, tree.table);
  expect_same_side_effects(large->context, tree.context);
}

std::string cell(std::string_view body) { return "<w:tc>" + std::string(body) + "</w:tc>"; }
std::string para(std::string_view text) { return "<w:p><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p>"; }

TEST(LargeTable, ReadsTheSameTableAsTheTreeReader) {
  const std::string nested =
      "<w:tbl><w:tr>" + cell(para("in") + "<w:tbl><w:tr>" + cell(para("deeper")) + "</w:tr></w:tbl>") +
      "</w:tr></w:tbl>";
  struct Case {
    std::string_view name;
    std::string source;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"empty table", "<w:tbl/>"},
           {"merged cells",
            "<w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/><w:tblW w:w=\"5000\" w:type=\"pct\"/>"
            "<w:tblCaption w:val=\"Cap\"/><w:tblLook w:val=\"04A0\"/><w:shd w:val=\"clear\"/></w:tblPr>"
            "<w:tblGrid><w:gridCol w:w=\"100\"/><w:gridCol/><w:gridCol w:w=\"x\"/></w:tblGrid>"
            "<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/><w:vMerge w:val=\"restart\"/></w:tcPr>" +
                para("a") + "</w:tc>" + cell(para("b")) +
                "</w:tr>\n  <!-- between rows -->\n<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/><w:vMerge/>"
                "<w:cnfStyle w:val=\"100000000000\"/></w:tcPr><w:p/></w:tc>" +
                cell("<w:tcPr><w:tcW w:w=\"9\" w:type=\"dxa\"/><w:noWrap/></w:tcPr><w:p/>") + "</w:tr></w:tbl>"},
           {"nested tables",
            "<w:tbl><w:tblGrid><w:gridCol w:w=\"1\"/></w:tblGrid><w:tr>" + cell(para("before") + nested + para("after")) +
                cell(nested) + "</w:tr></w:tbl>"},
           {"grid inferred from rows",
            "<w:tbl><w:tr><w:trPr><w:gridBefore w:val=\"1\"/><w:gridAfter w:val=\"2\"/><w:trHeight w:val=\"300\" "
            "w:hRule=\"exact\"/><w:cantSplit/><w:jc w:val=\"center\"/></w:trPr>" +
                cell(para("x")) + "</w:tr><w:tr>" + cell("<w:p/>") + cell("<w:p/>") + "</w:tr></w:tbl>"},
           {"bookmarks on the table, its rows and its cells",
            "<w:tbl><w:bookmarkStart w:id=\"1\" w:name=\"t\"/><w:tr><w:bookmarkStart w:id=\"2\" w:name=\"r\"/>" +
                cell("<w:p><w:bookmarkStart w:id=\"3\" w:name=\"c\"/><w:r><w:t>x</w:t></w:r>"
                     "<w:bookmarkEnd w:id=\"3\"/></w:p>") +
                "<w:bookmarkEnd w:id=\"2\"/><w:sdt><w:sdtContent><w:bookmarkStart w:id=\"4\" w:name=\"s\"/>"
                "</w:sdtContent></w:sdt></w:tr><w:bookmarkEnd w:id=\"1\"/></w:tbl>"},
           {"property revisions",
            "<w:tbl><w:tblPr><w:tblInd w:w=\"10\"/><w:tblPrChange w:id=\"7\" w:author=\"A\"><w:tblPr/></w:tblPrChange>"
            "</w:tblPr><w:tr><w:trPr><w:ins w:id=\"8\" w:author=\"B\"/><w:trPrChange w:id=\"9\" w:author=\"C\">"
            "<w:trPr><w:cantSplit/></w:trPr></w:trPrChange></w:trPr><w:tc><w:tcPr><w:tcW w:w=\"5\"/>"
            "<w:tcPrChange w:id=\"10\" w:author=\"D\"><w:tcPr/></w:tcPrChange></w:tcPr>" +
                para("x") + "</w:tc></w:tr><w:tr><w:trPr><w:del w:id=\"11\" w:author=\"E\"/></w:trPr>" +
                cell("<w:p><w:del w:id=\"12\" w:author=\"E\"><w:r><w:delText>y</w:delText></w:r></w:del></w:p>") +
                "</w:tr></w:tbl>"},
           {"rows and cells in content controls",
            "<w:tbl><w:sdt><w:sdtPr><w:alias w:val=\"Rows\"/><w:tag w:val=\"t\"/><w:id w:val=\"5\"/>"
            "<w:lock w:val=\"sdtLocked\"/></w:sdtPr><w:sdtContent><w:sdt><w:sdtContent><w:tr>" +
                cell(para("in row control")) +
                "<w:sdt><w:sdtPr><w:alias w:val=\"Cell\"/></w:sdtPr><w:sdtContent>" + cell(para("wrapped")) +
                "</w:sdtContent></w:sdt></w:tr></w:sdtContent></w:sdt></w:sdtContent><w:sdtEndPr/></w:sdt>"
                "<w:tr>" +
                cell("<w:sdt><w:sdtContent>" + para("block control") + "</w:sdtContent></w:sdt>") +
                "</w:tr><w:sdt><w:sdtPr/></w:sdt></w:tbl>"},
           {"row children the tables do not model",
            "<w:tbl><w:tblPrEx/><w:tr><w:tblPrEx><w:tblCellMar><w:left w:w=\"5\"/></w:tblCellMar><w:jc/></w:tblPrEx>"
            "<w:commentRangeStart w:id=\"3\"/>" +
                cell(para("x")) + "<w:commentRangeEnd w:id=\"3\"/><w:commentReference w:id=\"3\"/><w:customXml/>" +
                "</w:tr></w:tbl>"},
           {"moved paragraphs and range ends in a cell",
            "<w:tbl><w:tr>" +
                cell("<w:moveFromRangeStart w:id=\"1\" w:name=\"m\"/><w:p><w:pPr><w:rPr><w:moveFrom w:id=\"2\"/>"
                     "</w:rPr></w:pPr></w:p><w:moveFromRangeEnd w:id=\"1\"/>" +
                     para("kept")) +
                "</w:tr></w:tbl>"},
       }) {
    SCOPED_TRACE(c.name);
    expect_same_as_tree(c.source, scope_opening());
  }
}

TEST(LargeTable, FindsContentControlsAroundCellsWhateverThePrefix) {
  // The same table written with "x" for the main namespace.
  const std::string table =
      "<x:tbl><x:tr><x:sdt><x:sdtContent><x:tc><x:p/></x:tc></x:sdtContent></x:sdt></x:tr></x:tbl>";
  const Reading tree = read_as_tree(table, scope_opening("x"));
  auto large = read_large(table, scope_opening("x"));
  ASSERT_TRUE(large) << large.error();
  EXPECT_EQ(large->table, tree.table);
  ASSERT_EQ(large->table.rows.size(), 1u);
  ASSERT_EQ(large->table.rows[0].cells.size(), 1u);
  EXPECT_THAT(described(large->table.rows[0].cells[0].support_markers),
              testing::Contains(HasSubstr("table-cell-wrapped-in-content-control @ body.block[2].row[0].cell[0]")));
}

TEST(LargeTable, KeepsTheCallersMovePositions) {
  const std::string moved =
      "<w:p><w:moveFrom w:id=\"5\"><w:r><w:delText>x</w:delText></w:r></w:moveFrom></w:p>"
      "<w:p><w:moveTo w:id=\"6\"><w:r><w:t>x</w:t></w:r></w:moveTo></w:p>";
  const std::string source = "<w:tbl><w:tr>" + cell(para("a")) + cell(moved) + "</w:tr><w:tr>" + cell(moved) +
                             "</w:tr></w:tbl>";
  MovePairs moves;
  for (std::size_t at = source.find("<w:move"); at != std::string::npos; at = source.find("<w:move", at + 1)) {
    moves.emplace_back(at, static_cast<std::uint32_t>(90 + moves.size()));
  }
  moves.emplace_back(source.size() + 4, 1);  // outside the table: ignored
  ASSERT_EQ(moves.size(), 5u);

  const Reading tree = read_as_tree(source, scope_opening(), moves);
  ModelBuildContext context;
  context.move_revision_ids = {{3, 4}};
  auto large =
      read_large_document_table({}, source, scope_opening(), kClose, moves, 2, "body.block[2]", context);
  ASSERT_TRUE(large) << large.error();
  EXPECT_EQ(*large, tree.table);
  EXPECT_EQ(context.tracked_changes, tree.context.tracked_changes);
  EXPECT_EQ(context.move_revision_ids, (std::map<std::size_t, std::uint32_t>{{3, 4}}));
}

TEST(LargeTable, WalksDeepNestingWithoutRecursion) {
  struct Case {
    std::string_view name;
    std::string open, close;
  };
  const std::size_t depth = 300;
  std::string tables_open, tables_close, controls_open, controls_close;
  for (std::size_t i = 0; i < depth; ++i) {
    tables_open += "<w:tbl><w:tr><w:tc><w:p/>";
    tables_close.insert(0, "</w:tc></w:tr></w:tbl>");
    controls_open += "<w:sdt><w:sdtPr><w:tag w:val=\"t\"/></w:sdtPr><w:sdtContent>";
    controls_close.insert(0, "</w:sdtContent></w:sdt>");
  }
  for (const Case& c : std::initializer_list<Case>{
           {"tables nested in cells", tables_open, tables_close},
           {"content controls around a row", "<w:tbl>" + controls_open + "<w:tr><w:tc><w:p/></w:tc></w:tr>",
            controls_close + "</w:tbl>"},
       }) {
    SCOPED_TRACE(c.name);
    expect_same_as_tree(c.open + c.close, scope_opening());
  }
}

TEST(LargeTable, ReportsMalformedSource) {
  struct Case {
    std::string_view name, source, message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"cut before its end tag", "<w:tbl><w:tr><w:tc><w:p/></w:tc>", "incomplete table source"},
           {"nothing but text", "no table", "incomplete table source"},
           {"end tag first", "</w:tr><w:tbl/>", "table source end without start"},
           {"mismatched end tag", "<w:tbl><w:tr></w:tc></w:tbl>", ""},
           {"unbound prefix in a cell", "<w:tbl><w:tr><w:tc><q:p/></w:tc></w:tr></w:tbl>", ""},
           {"bad reference between rows", "<w:tbl><w:tr/>&nope;<w:tr/></w:tbl>", ""},
           {"bad reference in a cell", "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>&nope;</w:t></w:r></w:p></w:tc></w:tr>"
                                       "</w:tbl>", ""},
       }) {
    SCOPED_TRACE(c.name);
    auto read = read_large(c.source, scope_opening());
    ASSERT_FALSE(read);
    EXPECT_FALSE(read.error().empty());
    EXPECT_THAT(read.error(), HasSubstr(std::string(c.message)));
  }
}

TEST(LargeTable, BoundsTheEnclosingMarkupRepeatedForEachPiece) {
  // A content control whose properties are long wraps many rows: each row's
  // pieces would parse the properties again.
  const std::string properties = "<w:sdtPr><w:tag w:val=\"" + std::string(2000, 't') + "\"/></w:sdtPr>";
  std::string rows;
  for (int i = 0; i < 40; ++i) rows += "<w:tr>" + cell("<w:p/>") + "</w:tr>";
  const std::string source = "<w:tbl><w:sdt>" + properties + "<w:sdtContent>" + rows + "</w:sdtContent></w:sdt></w:tbl>";
  struct Case {
    std::string_view name;
    LargeTableLimits limits;
    bool reads;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"within twice the table", {.enclosing_factor = 2, .enclosing_allowance = 0}, false},
           {"within forty times the table", {.enclosing_factor = 40, .enclosing_allowance = 0}, true},
           {"within a fixed allowance", {.enclosing_factor = 0, .enclosing_allowance = 200000}, true},
       }) {
    SCOPED_TRACE(c.name);
    ModelBuildContext context;
    auto read = read_large_document_table({}, source, scope_opening(), kClose, {}, 0, "body.block[0]", context,
                                          c.limits);
    ASSERT_EQ(read.has_value(), c.reads);
    if (c.reads) {
      EXPECT_EQ(read->rows.size(), 40u);
    } else {
      EXPECT_EQ(read.error(), "table pieces repeat more enclosing markup than the table holds");
    }
  }
}

opc::PackagePartEntry entry(std::string name, std::string_view text) {
  return {std::move(name), std::vector<std::uint8_t>(text.begin(), text.end()), opc::PartCompression::Deflate};
}

// The minimal package, with `document` as its main part when given.
std::unique_ptr<DocxPackage> minimal_package(std::string_view document = {}) {
  std::vector<opc::PackagePartEntry> parts;
  for (const penlark::fixtures::Part& part : penlark::fixtures::minimal_docx_parts()) {
    const bool main = part.name == "word/document.xml" && !document.empty();
    parts.push_back(entry(part.name, main ? document : std::string_view(part.bytes)));
  }
  auto package = open_package_from_parts(std::move(parts));
  EXPECT_TRUE(package) << (package ? "" : package.error().message_text());
  return package ? std::move(*package) : nullptr;
}

TEST(LargeTable, BuilderReadsATableJustOverTheLimitInPieces) {
  std::string source = "<w:tbl><w:tblPr><w:tblStyle w:val=\"T\"/></w:tblPr>";
  const std::string row = "<w:tr>" + cell(para("some cell text")) + cell("<w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr>" +
                                                                          para("more")) + "</w:tr>";
  while (source.size() <= kScopedTableTreeMaxBytes) source += row;
  const std::string moved = "<w:tr>" + cell("<w:p><w:moveTo w:id=\"1\"><w:r><w:t>m</w:t></w:r></w:moveTo></w:p>") +
                            "</w:tr>";
  source += moved + "</w:tbl>";
  ASSERT_GT(source.size(), kScopedTableTreeMaxBytes);

  const std::string main_text = "<w:body>" + source + "</w:body>";
  auto package = minimal_package();
  ASSERT_TRUE(package);
  BodyIndexBlock block;
  block.element_name = "tbl";
  block.source_start = main_text.find("<w:tbl");
  block.source_end = block.source_start + source.size();
  block.namespace_context = std::make_shared<const std::string>(
      " xmlns:w=\"" + std::string(kMain) + "\" xmlns:v=\"urn:schemas-microsoft-com:vml\"");
  block.block_ordinal = 2;
  block.auxiliary_pairs = {{source.find("<w:moveTo"), 44}};

  ModelBuildContext context;
  context.move_revision_ids = {{1, 2}};
  auto read = read_scoped_table(block, main_text, *package, context);
  ASSERT_TRUE(read) << read.error().message();
  ASSERT_TRUE(std::holds_alternative<model::DocumentTable>(*read));

  const std::string opening = "<j3-scope xmlns:w=\"" + std::string(kMain) + "\">";
  const Reading tree = read_as_tree(source, opening, {{source.find("<w:moveTo"), 44}});
  EXPECT_EQ(std::get<model::DocumentTable>(*read), tree.table);
  EXPECT_EQ(context.tracked_changes, tree.context.tracked_changes);
  EXPECT_EQ(context.move_revision_ids, (std::map<std::size_t, std::uint32_t>{{1, 2}}));

  // The whole build reaches it through the body index, after a paragraph.
  auto whole = minimal_package("<w:document xmlns:w=\"" + std::string(kMain) + "\"><w:body>" + para("first") +
                               source + "</w:body></w:document>");
  ASSERT_TRUE(whole);
  auto document = read_canonical_document_from_docx(*whole);
  ASSERT_TRUE(document) << document.error().message();
  ASSERT_EQ(document->body.blocks.size(), 2u);
  ASSERT_TRUE(std::holds_alternative<model::DocumentTable>(document->body.blocks[1]));
  const auto& built = std::get<model::DocumentTable>(document->body.blocks[1]);
  EXPECT_EQ(built.block_index, 1u);
  EXPECT_EQ(built.rows.size(), tree.table.rows.size());
  ASSERT_FALSE(built.rows.empty());
  EXPECT_EQ(built.rows.back().cells.at(0).blocks.size(), 1u);

  // Cut before its end tag, the same table fails the build.
  const std::string cut = "<w:body>" + source.substr(0, source.size() - 8) + "</w:body>";
  block.source_end = cut.size() - std::string_view("</w:body>").size();
  auto failed = read_scoped_table(block, cut, *package, context);
  ASSERT_FALSE(failed);
  EXPECT_THAT(failed.error().message(), HasSubstr("incomplete table source"));
}

TEST(LargeTable, BuilderSendsOnlyTablesOverTheLimitToThePieceReader) {
  // An unclosed table padded to an exact length: the piece reader names the
  // fault itself, the tree reader gives the XML reader's message.
  auto package = minimal_package();
  ASSERT_TRUE(package);
  struct Case {
    std::uint64_t length;
    bool pieces;
  };
  for (const Case& c : std::initializer_list<Case>{
           {kScopedTableTreeMaxBytes, false},
           {kScopedTableTreeMaxBytes + 1, true},
       }) {
    SCOPED_TRACE(c.length);
    std::string source = "<w:tbl><w:tr/>";
    source.resize(c.length, ' ');
    const std::string main_text = "<w:body>" + source + "</w:body>";
    BodyIndexBlock block;
    block.element_name = "tbl";
    block.source_start = main_text.find("<w:tbl");
    block.source_end = block.source_start + source.size();
    block.namespace_context = std::make_shared<const std::string>(" xmlns:w=\"" + std::string(kMain) + "\"");
    ModelBuildContext context;
    auto read = read_scoped_table(block, main_text, *package, context);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().message().ends_with(": incomplete table source"), c.pieces) << read.error().message();
  }
}

}  // namespace
}  // namespace penlark::ooxml
