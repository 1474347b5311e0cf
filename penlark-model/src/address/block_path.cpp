// Canonical block paths: writing, exact reading, and node path containment.

#include "penlark-model/address/block_path.hpp"

#include <fmt/format.h>

#include <cstddef>

#include "records/unsigned_decimal.hpp"

namespace penlark::model {
namespace {

// Consumes `prefix`, a number and the "]" that closes it from the front of
// `rest`; the number runs up to the first "]".
std::optional<std::uint64_t> take_index(std::string_view& rest, std::string_view prefix) {
  if (!rest.starts_with(prefix)) return std::nullopt;
  const std::string_view after = rest.substr(prefix.size());
  const std::size_t close = after.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  auto value = detail::parse_unsigned_decimal(after.substr(0, close));
  if (value) rest = after.substr(close + 1);
  return value;
}

// The three steps of one cell level: row, cell and block.
struct CellLevel {
  std::uint64_t row, cell, block;
};

std::optional<CellLevel> take_cell_level(std::string_view& rest) {
  auto row = take_index(rest, ".row[");
  if (!row) return std::nullopt;
  auto cell = take_index(rest, ".cell[");
  if (!cell) return std::nullopt;
  auto block = take_index(rest, ".block[");
  if (!block) return std::nullopt;
  return CellLevel{*row, *cell, *block};
}

}  // namespace

std::uint64_t body_block_index(const CanonicalBlockPath& path) {
  return std::visit([](const auto& form) { return form.block; }, path);
}

std::uint64_t innermost_block_index(const CanonicalBlockPath& path) {
  struct Visitor {
    std::uint64_t operator()(const BodyBlockPath& p) const { return p.block; }
    std::uint64_t operator()(const TableCellBlockPath& p) const { return p.cell_block; }
    std::uint64_t operator()(const NestedTableCellBlockPath& p) const { return p.nested_block; }
  };
  return std::visit(Visitor{}, path);
}

std::string format_canonical_block_path(const CanonicalBlockPath& path) {
  struct Visitor {
    std::string operator()(const BodyBlockPath& p) const { return fmt::format("body.block[{}]", p.block); }
    std::string operator()(const TableCellBlockPath& p) const {
      return fmt::format("body.block[{}].row[{}].cell[{}].block[{}]", p.block, p.row, p.cell, p.cell_block);
    }
    std::string operator()(const NestedTableCellBlockPath& p) const {
      return fmt::format("body.block[{}].row[{}].cell[{}].block[{}].row[{}].cell[{}].block[{}]", p.block,
                         p.row, p.cell, p.cell_block, p.nested_row, p.nested_cell, p.nested_block);
    }
  };
  return std::visit(Visitor{}, path);
}

std::optional<CanonicalBlockPath> parse_canonical_block_path(std::string_view text) {
  std::string_view rest = text;
  const auto block = take_index(rest, "body.block[");
  if (!block) return std::nullopt;
  if (rest.empty()) return BodyBlockPath{*block};

  const auto outer = take_cell_level(rest);
  if (!outer) return std::nullopt;
  if (rest.empty()) return TableCellBlockPath{*block, outer->row, outer->cell, outer->block};

  const auto inner = take_cell_level(rest);
  if (!inner || !rest.empty()) return std::nullopt;
  return NestedTableCellBlockPath{*block,      outer->row,  outer->cell, outer->block,
                                  inner->row, inner->cell, inner->block};
}

bool is_node_path_at_or_under(std::string_view path, std::string_view ancestor) {
  if (!path.starts_with(ancestor)) return false;
  return path.size() == ancestor.size() || path[ancestor.size()] == '.';
}

bool node_paths_overlap(std::string_view a, std::string_view b) {
  return is_node_path_at_or_under(a, b) || is_node_path_at_or_under(b, a);
}

}  // namespace penlark::model
