#pragma once
// Border sides of tables, cells and paragraphs (children of w:tblBorders,
// w:tcBorders, w:pBdr): edge, style, size, spacing and a colour that may come
// from the theme. Never fails.

#include <optional>
#include <vector>

#include "penlark-model/records_table.hpp"
#include "penlark-ooxml/xml_readers.hpp"

namespace penlark::ooxml {

// One side: none unless the local name is top, left, bottom, right, insideH,
// insideV, tl2br or tr2bl. style = val as written ("single" without one);
// size_eighths / space_points = parse_attr_u32 of sz / space; colour =
// prefer_stored_color_within_one(themeColor with themeTint/themeShade,
// normalised color).
std::optional<model::DocumentTableCellBorder> read_border_side(const XmlDocument& doc, NodeId side,
                                                               const ThemeColorMap& theme_colors);

// read_border_side of every element child of a borders element, in order;
// empty for kNoNode.
std::vector<model::DocumentTableCellBorder> read_border_entries(const XmlDocument& doc, NodeId borders,
                                                                const ThemeColorMap& theme_colors);

}  // namespace penlark::ooxml
