// Counters over the inside of one table, from one iterative walk.

#include "penlark-model/census/table_counters.hpp"

#include <cstddef>

#include "penlark-model/records/block_walk.hpp"

namespace penlark::model {
namespace {

using detail::saturating_add;

std::uint64_t cell_count(std::span<const DocumentTableRow> rows) {
  std::uint64_t cells = 0;
  for (const DocumentTableRow& row : rows) cells = saturating_add(cells, row.cells.size());
  return cells;
}

// Every block met by the walk lies inside the walked rows, so every table it
// meets is a nested one and brings its own rows and cells.
struct ContentCounter : detail::BlockVisitor {
  TableContentCounts counts;

  void paragraph(const DocumentParagraph& paragraph, std::size_t) {
    counts.paragraphs = saturating_add(counts.paragraphs, 1);
    counts.runs = saturating_add(counts.runs, paragraph.runs.size());
    add_markers(paragraph.support_markers.size());
    for (const DocumentRun& run : paragraph.runs) add_markers(run.support_markers.size());
  }
  void table(const DocumentTable& table, std::size_t) {
    counts.nested_tables = saturating_add(counts.nested_tables, 1);
    counts.nested_table_rows = saturating_add(counts.nested_table_rows, table.rows.size());
    counts.nested_table_cells = saturating_add(counts.nested_table_cells, cell_count(table.rows));
    add_markers(table.support_markers.size());
  }
  void unsupported(const DocumentUnsupportedBlock& block, std::size_t) {
    add_markers(block.support_markers.size());
  }
  void row(const DocumentTableRow& row, std::size_t) { add_markers(row.support_markers.size()); }
  void enter_cell(const DocumentTableCell& cell, std::size_t, std::size_t) {
    add_markers(cell.support_markers.size());
  }

  void add_markers(std::size_t n) { counts.support_markers = saturating_add(counts.support_markers, n); }
};

}  // namespace

TableContentCounts count_table_contents(std::span<const DocumentTableRow> rows) {
  ContentCounter counter;
  detail::walk_table_rows(rows, counter);
  return counter.counts;
}

TableCounts count_table(const DocumentTable& table) {
  const TableContentCounts inside = count_table_contents(table.rows);
  return {
      .paragraphs = inside.paragraphs,
      .runs = inside.runs,
      .tables = saturating_add(1, inside.nested_tables),
      .rows = saturating_add(table.rows.size(), inside.nested_table_rows),
      .cells = saturating_add(cell_count(table.rows), inside.nested_table_cells),
      .support_markers = saturating_add(table.support_markers.size(), inside.support_markers),
  };
}

std::uint64_t count_table_paragraphs(std::span<const DocumentTableRow> rows) {
  return count_table_contents(rows).paragraphs;
}
std::uint64_t count_table_runs(std::span<const DocumentTableRow> rows) {
  return count_table_contents(rows).runs;
}
std::uint64_t count_nested_tables(std::span<const DocumentTableRow> rows) {
  return count_table_contents(rows).nested_tables;
}
std::uint64_t count_nested_table_rows(std::span<const DocumentTableRow> rows) {
  return count_table_contents(rows).nested_table_rows;
}
std::uint64_t count_nested_table_cells(std::span<const DocumentTableRow> rows) {
  return count_table_contents(rows).nested_table_cells;
}
std::uint64_t count_table_support_markers(std::span<const DocumentTableRow> rows) {
  return count_table_contents(rows).support_markers;
}

}  // namespace penlark::model
