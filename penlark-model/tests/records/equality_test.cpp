#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "records/member_checks.hpp"

namespace penlark::model {
namespace {

DocumentParagraph paragraph(std::uint64_t block_index, std::string text) {
  DocumentParagraph p{.block_index = block_index, .text = text};
  p.tab_stops = {TabStop{.position_twips = 720}, TabStop{.position_twips = 1440, .alignment = TabAlignment::Right}};
  p.runs = {DocumentRun{.run_index = 0, .text = std::move(text)}};
  p.support_markers = {DocumentSupportMarker{"bookmark", "word/document.xml:p[0]", "name=a"}};
  return p;
}

// A table whose one cell holds a paragraph and a table nested inside it.
DocumentTable table_with_nested(std::string inner_text) {
  DocumentTableCell inner_cell{.cell_index = 0};
  inner_cell.blocks = {paragraph(0, std::move(inner_text))};
  DocumentTable inner{.block_index = 1};
  inner.rows = {DocumentTableRow{.row_index = 0, .cells = {inner_cell}}};
  DocumentTableCell cell{.cell_index = 0};
  cell.blocks = {paragraph(0, "outer"), inner};
  DocumentTable table{.block_index = 3};
  table.rows = {DocumentTableRow{.row_index = 0, .cells = {cell}}};
  return table;
}

TEST(ModelEquality, BlocksCompareEveryPartExactly) {
  struct Case {
    std::string_view name;
    DocumentBlock left, right;
    bool equal;
  };
  DocumentParagraph coloured = paragraph(0, "a");
  coloured.runs[0].direct_format.font_color_rgb = "000000";
  DocumentParagraph other_detail = paragraph(0, "a");
  other_detail.support_markers[0].detail = "name=b";
  DocumentParagraph reordered_stops = paragraph(0, "a");
  std::swap(reordered_stops.tab_stops[0], reordered_stops.tab_stops[1]);
  DocumentParagraph moved_run = paragraph(0, "a");
  moved_run.runs[0].run_index = 1;
  for (const Case& c : std::initializer_list<Case>{
           {"equal copies", paragraph(0, "a"), paragraph(0, "a"), true},
           {"same content at another block index", paragraph(0, "a"), paragraph(1, "a"), false},
           {"detail of one support marker", paragraph(0, "a"), other_detail, false},
           {"absent against present default colour", paragraph(0, "a"), coloured, false},
           {"tab stops in another order", paragraph(0, "a"), reordered_stops, false},
           {"run index alone", paragraph(0, "a"), moved_run, false},
           {"trailing space", paragraph(0, "a"), paragraph(0, "a "), false},
           {"letter case", paragraph(0, "a"), paragraph(0, "A"), false},
           {"composed against decomposed", paragraph(0, "\xc3\xa9"), paragraph(0, "e\xcc\x81"), false},
           {"equal nested tables", table_with_nested("x"), table_with_nested("x"), true},
           {"one nested block differs", table_with_nested("x"), table_with_nested("y"), false},
           {"table against paragraph", DocumentTable{}, DocumentParagraph{}, false},
           {"paragraph against unsupported", DocumentParagraph{}, DocumentUnsupportedBlock{}, false},
           {"table against unsupported", DocumentTable{}, DocumentUnsupportedBlock{}, false},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.left == c.right, c.equal);
    EXPECT_EQ(c.right == c.left, c.equal);
  }
}

#define PENLARK_CHECK_EVERY_MEMBER(T) member_checks::check_every_member<T>(faults);

TEST(ModelEquality, EveryMemberOfTheBlockAndStoryRecordsCounts) {
  std::vector<std::string> faults;
  PENLARK_MODEL_PARAGRAPH_RECORDS(PENLARK_CHECK_EVERY_MEMBER)
  PENLARK_MODEL_TABLE_RECORDS(PENLARK_CHECK_EVERY_MEMBER)
  PENLARK_MODEL_STORY_RECORDS(PENLARK_CHECK_EVERY_MEMBER)
  EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

}  // namespace
}  // namespace penlark::model
