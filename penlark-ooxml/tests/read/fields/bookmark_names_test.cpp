#include "read/fields/bookmark_names.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "penlark-testing/block_fixtures.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentBlock;
using model::DocumentParagraph;
using model::DocumentTable;
using model::DocumentUnsupportedBlock;
using model::fixtures::run_on_small_stack;
using std::nullopt;

DocumentBlock bookmark(std::string element, std::optional<std::string> id, std::optional<std::string> name = nullopt) {
  DocumentUnsupportedBlock block;
  block.element_name = std::move(element);
  block.bookmark_id = std::move(id);
  block.bookmark_name = std::move(name);
  return block;
}

DocumentBlock paragraph_with_anchor(std::string detail, std::string kind = "bookmark-anchor-identity") {
  DocumentParagraph paragraph;
  paragraph.support_markers.push_back({std::move(kind), "word/document.xml:body.block[0]", std::move(detail)});
  return paragraph;
}

DocumentBlock table_of(std::vector<std::vector<std::vector<DocumentBlock>>> rows) {
  DocumentTable table;
  for (auto& cells : rows) {
    model::DocumentTableRow row;
    for (auto& blocks : cells) {
      model::DocumentTableCell cell;
      cell.blocks = std::move(blocks);
      row.cells.push_back(std::move(cell));
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

std::optional<std::string> end_name(const DocumentBlock& block) {
  return std::get<DocumentUnsupportedBlock>(block).bookmark_name;
}

TEST(BookmarkNames, CollectsFromStartsAndParagraphMarkers) {
  struct Case {
    std::string label;
    std::vector<DocumentBlock> blocks;
    BookmarkNameMap expected;
  };
  std::vector<Case> cases;
  cases.push_back({"block start", {bookmark("bookmarkStart", "5", "Intro")}, {{"5", "Intro"}}});
  cases.push_back({"start without name", {bookmark("bookmarkStart", "5")}, {}});
  cases.push_back({"end is not a source", {bookmark("bookmarkEnd", "5", "Intro")}, {}});
  cases.push_back({"anchor marker", {paragraph_with_anchor("id=7 name=Fig1")}, {{"7", "Fig1"}}});
  cases.push_back({"any white space splits", {paragraph_with_anchor("\u3000name=Fig1\tid=7\u00A0")}, {{"7", "Fig1"}}});
  cases.push_back({"later token wins", {paragraph_with_anchor("id=1 id=2 name=A name=B")}, {{"2", "B"}}});
  cases.push_back({"empty values are not tokens", {paragraph_with_anchor("id= name= id=3 name=C")}, {{"3", "C"}}});
  cases.push_back({"needs both", {paragraph_with_anchor("id=7")}, {}});
  cases.push_back({"other marker kinds", {paragraph_with_anchor("id=7 name=Fig1", "bookmark-unpaired")}, {}});
  cases.push_back({"later duplicate id wins",
                   {bookmark("bookmarkStart", "5", "First"), paragraph_with_anchor("id=5 name=Second")},
                   {{"5", "Second"}}});
  cases.push_back({"inside table cells",
                   {table_of({{{bookmark("bookmarkStart", "1", "InCell")},
                               {table_of({{{paragraph_with_anchor("id=2 name=Deep")}}})}}})},
                   {{"1", "InCell"}, {"2", "Deep"}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BookmarkNameMap names;
    collect_bookmark_names(c.blocks, names);
    EXPECT_EQ(names, c.expected);
  }
}

TEST(BookmarkNames, FillsOnlyUnnamedEndsWithAKnownId) {
  const BookmarkNameMap names{{"5", "Intro"}, {"7", "Fig1"}};
  std::vector<DocumentBlock> blocks{
      bookmark("bookmarkEnd", "5"),
      bookmark("bookmarkEnd", "7", "Kept"),
      bookmark("bookmarkEnd", "07"),  // ids compare as texts
      bookmark("bookmarkEnd", nullopt),
      bookmark("bookmarkStart", "5"),
      table_of({{{bookmark("bookmarkEnd", "7")}}}),
  };
  fill_bookmark_end_names(blocks, names);
  EXPECT_EQ(end_name(blocks[0]), "Intro");
  EXPECT_EQ(end_name(blocks[1]), "Kept");
  EXPECT_EQ(end_name(blocks[2]), nullopt);
  EXPECT_EQ(end_name(blocks[3]), nullopt);
  EXPECT_EQ(end_name(blocks[4]), nullopt);
  const auto& cell = std::get<DocumentTable>(blocks[5]).rows[0].cells[0];
  EXPECT_EQ(end_name(cell.blocks[0]), "Fig1");
}

TEST(BookmarkNames, NamesEndsAcrossBodyHeadersAndFooters) {
  model::CanonicalDocument document;
  document.body.blocks = {paragraph_with_anchor("id=7 name=Fig1"), bookmark("bookmarkEnd", "7"),
                          bookmark("bookmarkEnd", "9"), bookmark("bookmarkEnd", "11")};
  model::DocumentHeader header;
  header.blocks = {bookmark("bookmarkStart", "9", "FromHeader"), bookmark("bookmarkEnd", "13")};
  document.headers.push_back(header);
  model::DocumentFooter footer;
  footer.blocks = {bookmark("bookmarkEnd", "9")};
  document.footers.push_back(footer);
  model::DocumentNote note;
  note.blocks = {bookmark("bookmarkStart", "11", "InNote")};
  document.footnotes.push_back(note);
  model::DocumentFooter late_footer;
  late_footer.blocks = {bookmark("bookmarkStart", "13", "FromFooter")};
  document.footers.push_back(late_footer);

  name_bookmark_ends(document);
  EXPECT_EQ(end_name(document.body.blocks[1]), "Fig1");
  EXPECT_EQ(end_name(document.body.blocks[2]), "FromHeader");
  EXPECT_EQ(end_name(document.body.blocks[3]), nullopt);  // notes are not visited
  EXPECT_EQ(end_name(document.headers[0].blocks[1]), "FromFooter");
  EXPECT_EQ(end_name(document.footers[0].blocks[0]), "FromHeader");
}

TEST(BookmarkNames, DeeplyNestedTablesAreWalkedWithoutRecursion) {
  DocumentBlock current = bookmark("bookmarkEnd", "1");
  for (int depth = 0; depth < 10000; ++depth) {
    model::DocumentTableCell cell;
    cell.blocks.push_back(std::move(current));
    model::DocumentTableRow row;
    row.cells.push_back(std::move(cell));
    DocumentTable table;
    table.rows.push_back(std::move(row));
    current = DocumentBlock(std::move(table));
  }
  model::CanonicalDocument document;
  document.body.blocks.push_back(bookmark("bookmarkStart", "1", "Deep"));
  document.body.blocks.push_back(std::move(current));
  run_on_small_stack([&] { name_bookmark_ends(document); });
  const DocumentBlock* block = &document.body.blocks[1];
  while (const auto* table = std::get_if<DocumentTable>(block)) block = &table->rows[0].cells[0].blocks[0];
  EXPECT_EQ(end_name(*block), "Deep");
}

}  // namespace
}  // namespace penlark::ooxml
