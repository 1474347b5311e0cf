#pragma once
// Counters over the inside of one table: given a table's rows, each counts
// what lies in those rows' cells at every depth of nesting. What belongs to
// the table itself (the table, its own rows and cells, its own markers) is
// left to the caller, so that caller's part plus the counter's result covers
// the whole table once. The walks are iterative: nesting depth costs heap,
// never native stack. Counts saturate at the largest unsigned 64-bit value.

#include <cstdint>
#include <span>

#include "penlark-model/records/blocks.hpp"

namespace penlark::model {

// Paragraph blocks in the cells, at every depth.
std::uint64_t count_table_paragraphs(std::span<const DocumentTableRow> rows);
// Runs of the paragraph blocks in the cells, at every depth.
std::uint64_t count_table_runs(std::span<const DocumentTableRow> rows);
// Table blocks in the cells, at every depth.
std::uint64_t count_nested_tables(std::span<const DocumentTableRow> rows);
// Rows of the tables nested in the cells, at every depth.
std::uint64_t count_nested_table_rows(std::span<const DocumentTableRow> rows);
// Cells of the rows of the tables nested in the cells, at every depth.
std::uint64_t count_nested_table_cells(std::span<const DocumentTableRow> rows);
// Support markers of the rows, of the cells and of everything in the cells
// (paragraphs and their runs, nested tables with their rows and cells,
// unsupported blocks), at every depth.
std::uint64_t count_table_support_markers(std::span<const DocumentTableRow> rows);

// The six counts above, from one walk.
struct TableContentCounts {
  std::uint64_t paragraphs = 0;
  std::uint64_t runs = 0;
  std::uint64_t nested_tables = 0;
  std::uint64_t nested_table_rows = 0;
  std::uint64_t nested_table_cells = 0;
  std::uint64_t support_markers = 0;

  bool operator==(const TableContentCounts&) const = default;
};
TableContentCounts count_table_contents(std::span<const DocumentTableRow> rows);

// The same counts for a whole table block, the table's own part included:
// one table, its rows and cells, its own markers.
struct TableCounts {
  std::uint64_t paragraphs = 0;
  std::uint64_t runs = 0;
  std::uint64_t tables = 0;
  std::uint64_t rows = 0;
  std::uint64_t cells = 0;
  std::uint64_t support_markers = 0;

  bool operator==(const TableCounts&) const = default;
};
TableCounts count_table(const DocumentTable& table);

}  // namespace penlark::model
