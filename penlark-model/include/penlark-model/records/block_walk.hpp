#pragma once
// One iterative walk over block trees, shared by the counters, the word
// counts and the marker census. Tables nest to any depth (cells hold blocks),
// so the walk keeps its own stack of cursors instead of recursing; a model
// with tens of thousands of nested tables is walked in constant native stack.
//
// Visit order is document order: a block, then (for a table) each row, then
// each cell of the row followed by the blocks of that cell.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <variant>
#include <vector>

#include "penlark-model/records/blocks.hpp"

namespace penlark::model::detail {

// Callbacks of `walk_blocks`; a visitor derives from this and hides the ones
// it needs. Calls are resolved statically.
struct BlockVisitor {
  void paragraph(const DocumentParagraph&, std::size_t /*block_index*/) {}
  void table(const DocumentTable&, std::size_t /*block_index*/) {}
  void unsupported(const DocumentUnsupportedBlock&, std::size_t /*block_index*/) {}
  void row(const DocumentTableRow&, std::size_t /*row_index*/) {}
  void enter_cell(const DocumentTableCell&, std::size_t /*row_index*/, std::size_t /*cell_index*/) {}
  void leave_cell() {}
  // After the last row of a table announced by `table`.
  void leave_table() {}
};

namespace walk_internal {

// A position in one block list, or in the rows of one table. A table cursor
// walks `blocks` of its current cell while `in_cell` is set.
struct Cursor {
  std::span<const DocumentTableRow> rows;
  bool is_table = false;
  // False for the rows handed to `walk_table_rows`: their table was never
  // announced.
  bool announced = false;
  bool row_open = false;
  bool in_cell = false;
  std::size_t row = 0;
  std::size_t cell = 0;
  std::span<const DocumentBlock> blocks;
  std::size_t next_block = 0;
};

template <class Visitor>
void run(Cursor start, Visitor& visitor) {
  // Nesting a few levels deep, the common case, needs no heap allocation.
  std::array<std::byte, 32 * sizeof(Cursor)> inline_storage;
  std::pmr::monotonic_buffer_resource arena(inline_storage.data(), inline_storage.size());
  std::pmr::vector<Cursor> stack(&arena);
  stack.reserve(16);
  stack.push_back(start);

  while (!stack.empty()) {
    Cursor& cursor = stack.back();
    if (!cursor.is_table || cursor.in_cell) {
      if (cursor.next_block < cursor.blocks.size()) {
        const std::size_t index = cursor.next_block++;
        const DocumentBlock& block = cursor.blocks[index];
        if (const auto* paragraph = std::get_if<DocumentParagraph>(&block)) {
          visitor.paragraph(*paragraph, index);
        } else if (const auto* table = std::get_if<DocumentTable>(&block)) {
          visitor.table(*table, index);
          // `cursor` is not used after the push, which may move it.
          stack.push_back(Cursor{.rows = table->rows, .is_table = true, .announced = true});
        } else if (const auto* other = std::get_if<DocumentUnsupportedBlock>(&block)) {
          visitor.unsupported(*other, index);
        }
        continue;
      }
      if (!cursor.is_table) {
        stack.pop_back();
        continue;
      }
      visitor.leave_cell();
      cursor.in_cell = false;
    }

    // A table cursor between cells: open the next row or cell.
    if (!cursor.row_open) {
      if (cursor.row == cursor.rows.size()) {
        const bool announced = cursor.announced;
        stack.pop_back();
        if (announced) visitor.leave_table();
        continue;
      }
      visitor.row(cursor.rows[cursor.row], cursor.row);
      cursor.row_open = true;
      cursor.cell = 0;
    }
    const DocumentTableRow& row = cursor.rows[cursor.row];
    if (cursor.cell == row.cells.size()) {
      cursor.row_open = false;
      ++cursor.row;
      continue;
    }
    const DocumentTableCell& cell = row.cells[cursor.cell];
    visitor.enter_cell(cell, cursor.row, cursor.cell);
    ++cursor.cell;
    cursor.in_cell = true;
    cursor.blocks = cell.blocks;
    cursor.next_block = 0;
  }
}

}  // namespace walk_internal

// Walks `blocks` and everything inside their tables.
template <class Visitor>
void walk_blocks(std::span<const DocumentBlock> blocks, Visitor& visitor) {
  walk_internal::run(walk_internal::Cursor{.blocks = blocks}, visitor);
}

// Walks the rows of one table and everything inside them; the table itself is
// not visited.
template <class Visitor>
void walk_table_rows(std::span<const DocumentTableRow> rows, Visitor& visitor) {
  walk_internal::run(walk_internal::Cursor{.rows = rows, .is_table = true}, visitor);
}

// Adds with saturation at the largest count.
constexpr std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t sum = a + b;
  return sum < a ? ~std::uint64_t{0} : sum;
}

}  // namespace penlark::model::detail
