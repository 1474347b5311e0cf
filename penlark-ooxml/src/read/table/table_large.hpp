#pragma once
// The reader of tables too long to parse as one tree. The table's text is
// scanned once with the streaming reader for its outline (its children, the
// children of its rows, content controls around either); then each child of
// the table that is not a row, each child of a row that is not a cell, and
// each cell is parsed on its own, wrapped in the start and end tags of the
// elements around it, so that prefixes resolve and every piece has its real
// ancestors. The record is the one the tree reader (read_table_block) builds
// from the same text. Memory for trees is bounded by the largest piece.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "penlark-model/records/blocks.hpp"
#include "penlark-ooxml/read/read_context.hpp"

namespace penlark::ooxml {

// Every piece is parsed with the start tags around it, and content controls
// around rows bring their <w:sdtPr> along: the enclosing text parsed in all
// is bounded by `enclosing_factor` times the table's length plus
// `enclosing_allowance` bytes, so that a huge start tag or <w:sdtPr> around
// many rows cannot multiply the work.
struct LargeTableLimits {
  std::uint64_t enclosing_factor = 64;
  std::uint64_t enclosing_allowance = 64ull * 1024 * 1024;
};

// Reads the table whose text is `source` (beginning with its start tag).
// `scope_opening` and `scope_closing` wrap every piece: a start tag that
// declares the namespaces in force and its end tag. `move_positions` holds
// (offset in `source`, move range id) of the table's moveFrom/moveTo
// elements; the context's own move positions are back in place afterwards.
// Fails with the streaming or tree reader's message, "table source end
// without start", "incomplete table source" or "scoped table child lost its
// source position"; past the limits, with "table pieces repeat more
// enclosing markup than the table holds".
std::expected<model::DocumentTable, std::string> read_large_document_table(
    const PartReadContext& part, std::string_view source, std::string_view scope_opening,
    std::string_view scope_closing, std::span<const std::pair<std::uint64_t, std::uint32_t>> move_positions,
    std::uint64_t block_index, std::string location, ModelBuildContext& context, const LargeTableLimits& limits = {});

}  // namespace penlark::ooxml
