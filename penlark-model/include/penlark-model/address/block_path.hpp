#pragma once
// Canonical block paths: a block of the body, of a cell of a top-level table,
// or of a cell of a table nested in such a cell, named by its position, with
// its text form body.block[4].row[0].cell[1].block[0]. Reading accepts only
// the exact forms (an optional "+" before a number aside) and answers "no
// path" for anything else; deeper nesting has no path.
//
// Beside it, the containment tests over node path texts in general (runs,
// rows and cells as well as blocks).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace penlark::model {

// body.block[block]
struct BodyBlockPath {
  std::uint64_t block = 0;

  bool operator==(const BodyBlockPath&) const = default;
};

// body.block[block].row[row].cell[cell].block[cell_block]
struct TableCellBlockPath {
  std::uint64_t block = 0;
  std::uint64_t row = 0;
  std::uint64_t cell = 0;
  std::uint64_t cell_block = 0;

  bool operator==(const TableCellBlockPath&) const = default;
};

// The table cell form followed by
// .row[nested_row].cell[nested_cell].block[nested_block]; `cell_block` is the
// nested table.
struct NestedTableCellBlockPath {
  std::uint64_t block = 0;
  std::uint64_t row = 0;
  std::uint64_t cell = 0;
  std::uint64_t cell_block = 0;
  std::uint64_t nested_row = 0;
  std::uint64_t nested_cell = 0;
  std::uint64_t nested_block = 0;

  bool operator==(const NestedTableCellBlockPath&) const = default;
};

struct CanonicalBlockPath : std::variant<BodyBlockPath, TableCellBlockPath, NestedTableCellBlockPath> {
  using variant::variant;
  using variant::operator=;

  bool operator==(const CanonicalBlockPath&) const = default;
};

// The top-level body block the path starts from.
std::uint64_t body_block_index(const CanonicalBlockPath& path);
// The last index of the path: the block itself among its siblings.
std::uint64_t innermost_block_index(const CanonicalBlockPath& path);

// The text form, numbers in plain decimal.
std::string format_canonical_block_path(const CanonicalBlockPath& path);
// The path `text` names exactly, or none: no prefix, blanks or trailing text.
std::optional<CanonicalBlockPath> parse_canonical_block_path(std::string_view text);

// True when `path` equals `ancestor` or begins with `ancestor` followed by
// ".": body.block[3].run[1] is under body.block[3], body.block[30] is not.
bool is_node_path_at_or_under(std::string_view path, std::string_view ancestor);
// True when either path is at or under the other.
bool node_paths_overlap(std::string_view a, std::string_view b);

}  // namespace penlark::model
