#pragma once
// The story walk of the style snapshot intake: the blocks of a story part
// (body, header, footer, notes, comments) are numbered and located, every
// paragraph yields the run records of its runs or of its paragraph mark with
// the style cascade resolved, and every table hands its cells, with the
// table-style run properties of their row and column, back to the walk.
// Nested tables and content controls are followed with an explicit stack.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "styles/font_table.hpp"
#include "styles/snapshot/style_chains.hpp"
#include "styles/theme_fonts.hpp"

namespace penlark::ooxml {

// Tables nested deeper are not walked: each level repeats its parents'
// location, so deeper chains would grow with the square of their depth.
inline constexpr std::size_t kMaxStyleTableNesting = 1000;

struct StyleWalkContext {
  const StylesPartIndex& styles;
  const DeclaredFontTable& font_table;
  const ThemeFontScheme& theme;
  StyleChainCache& cache;
  std::vector<StyleRunSnapshot>& output;
};

using BlockFilter = std::set<std::uint64_t>;

// The records of one w:p at `paragraph_location` ("body.block[3]"), under
// the table-style properties of its cell when it has one.
void snapshot_paragraph_style_runs(const XmlDocument& doc, NodeId paragraph, std::string_view part_name,
                                   std::string_view paragraph_location, StyleWalkContext& context,
                                   const RunPropertySet* table_style);

// Every child element of a story container (w:body, w:hdr, w:ftr) under the
// container location ("body", "header", "footer"); only blocks in the filter
// are resolved when one is given.
void visit_child_elements(const XmlDocument& doc, NodeId container, std::string_view part_name,
                          std::string_view container_location, StyleWalkContext& context,
                          const BlockFilter* filter);

// The notes (or comments) of a notes part: "{note}[{id}].block[{n}]".
void walk_note_blocks_for_styles(const XmlDocument& doc, NodeId root, std::string_view part_name,
                                 std::string_view note_element, StyleWalkContext& context);

// A cnfStyle flag: the named attribute is "1", else the legacy val has '1'
// at `index`.
bool cnf_style_flag(const XmlDocument& doc, NodeId cnf_style, std::string_view attribute, std::size_t index);

}  // namespace penlark::ooxml
