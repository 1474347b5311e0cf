#include "penlark-model/census/table_counters.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "penlark-testing/block_fixtures.hpp"

namespace penlark::model {
namespace {

using namespace fixtures;

std::vector<DocumentBlock> blocks_of(DocumentTable nested) {
  std::vector<DocumentBlock> blocks;
  blocks.emplace_back(std::move(nested));
  return blocks;
}

// Every counter agrees with the one-walk counts.
void expect_counters(std::span<const DocumentTableRow> rows, const TableContentCounts& expected) {
  EXPECT_EQ(count_table_contents(rows), expected);
  EXPECT_EQ(count_table_paragraphs(rows), expected.paragraphs);
  EXPECT_EQ(count_table_runs(rows), expected.runs);
  EXPECT_EQ(count_nested_tables(rows), expected.nested_tables);
  EXPECT_EQ(count_nested_table_rows(rows), expected.nested_table_rows);
  EXPECT_EQ(count_nested_table_cells(rows), expected.nested_table_cells);
  EXPECT_EQ(count_table_support_markers(rows), expected.support_markers);
}

TEST(TableCounters, CountWhatLiesInsideTheRows) {
  struct Case {
    std::string_view name;
    std::vector<DocumentTableRow> rows;
    TableContentCounts expected;
  };
  std::vector<Case> cases;
  cases.push_back({"no rows", {}, {}});
  cases.push_back({"paragraphs only",
                   {row({cell({text_paragraph("a"), text_paragraph("b")}), cell({text_paragraph("c")})}),
                    row({cell({paragraph({run("d"), run("e")})})})},
                   {.paragraphs = 4, .runs = 5}});
  // Two rows of three cells inside, the innermost table one row of two cells.
  cases.push_back({"table in a table in a cell",
                   {row({cell(blocks_of(table({row({cell(blocks_of(table({row({cell({}), cell({})})}))),
                                                     cell({}), cell({})}),
                                                row({cell({}), cell({}), cell({})})})))})},
                   {.nested_tables = 2, .nested_table_rows = 3, .nested_table_cells = 8}});
  cases.push_back({"paragraph without runs",
                   {row({cell({paragraph({})})})},
                   {.paragraphs = 1, .runs = 0}});
  cases.push_back({"unsupported block brings only its markers",
                   {row({cell({unsupported(2)})})},
                   {.support_markers = 2}});
  cases.push_back({"row without cells keeps its markers", {row({}, 3)}, {.support_markers = 3}});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_counters(c.rows, c.expected);
  }
}

TEST(TableCounters, MarkersAtEveryPlaceCountOnce) {
  // Row 1, cell 2, paragraph 3 + runs 4 and 5, unsupported 6, nested table 7
  // with its row 8, cell 9 and a paragraph 10 with a run of 11.
  DocumentTable nested = table({row({cell({paragraph({run("x", 11)}, 10)}, 9)}, 8)}, 7);
  std::vector<DocumentBlock> blocks;
  blocks.emplace_back(paragraph({run("a", 4), run("b", 5)}, 3));
  blocks.emplace_back(unsupported(6));
  blocks.emplace_back(std::move(nested));
  const std::vector<DocumentTableRow> rows{row({cell(std::move(blocks), 2)}, 1)};

  expect_counters(rows, {.paragraphs = 2,
                         .runs = 3,
                         .nested_tables = 1,
                         .nested_table_rows = 1,
                         .nested_table_cells = 1,
                         .support_markers = 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11});
}

TEST(TableCounters, WholeTableAddsItsOwnPart) {
  // The table's own marker, rows and cells come on top of what is inside.
  const DocumentTable outer =
      table({row({cell(blocks_of(table({row({cell({text_paragraph("x")})})}, 1))), cell({})}, 1), row({}, 1)}, 5);
  EXPECT_EQ(count_table(outer), (TableCounts{.paragraphs = 1,
                                             .runs = 1,
                                             .tables = 2,
                                             .rows = 3,
                                             .cells = 3,
                                             .support_markers = 5 + 1 + 1 + 1}));
  EXPECT_EQ(count_table(DocumentTable{}), (TableCounts{.tables = 1}));
}

TEST(TableCounters, WalkTenThousandNestedTablesWithoutRecursion) {
  std::vector<DocumentBlock> blocks;
  blocks.emplace_back(deep_table(kDeepNesting));
  const auto& outer = std::get<DocumentTable>(blocks.front());

  run_on_small_stack([&] {
    const std::uint64_t depth = kDeepNesting;
    expect_counters(outer.rows, {.paragraphs = depth,
                                 .runs = depth,
                                 .nested_tables = depth - 1,
                                 .nested_table_rows = depth - 1,
                                 .nested_table_cells = depth - 1,
                                 // Per level: row, cell, paragraph, run; and every nested table's own.
                                 .support_markers = 4 * depth + (depth - 1)});
    EXPECT_EQ(count_table(outer), (TableCounts{.paragraphs = depth,
                                               .runs = depth,
                                               .tables = depth,
                                               .rows = depth,
                                               .cells = depth,
                                               .support_markers = 5 * depth}));
  });
  destroy_iteratively(blocks);
}

}  // namespace
}  // namespace penlark::model
