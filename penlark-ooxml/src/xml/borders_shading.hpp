#pragma once
// Borders, shading, margins and colours as tables, paragraphs, runs and
// drawings write them. Colours come out as six upper-case hexadecimal digits
// without "#" ("RRGGBB"); only read_color_element_rgb may give "auto". No
// reader fails: absent, unreadable or unaccepted values give none or an empty
// list. Margins are fail-closed: one side in another unit than "dxa", or with
// an unreadable width, discards the whole set.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/table.hpp"
#include "xml/value_rules.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

// The colour rules themselves (normalising, tint and shade, arbitration)
// live in value_rules.hpp; these two names are the ones the table and
// paragraph readers use.
inline std::optional<std::string> normalize_hex_color_rgb(std::string_view text) {
  return normalize_rgb_hex_color(text);
}
inline std::optional<std::uint8_t> parse_hex_byte(std::string_view text) { return parse_hex_byte_value(text); }

// The element's "val" unless "auto", else its theme colour with tint or shade,
// else "auto" for a "val" of auto.
std::optional<std::string> read_color_element_rgb(const XmlDocument& doc, NodeId element, const ThemeColorMap& theme);

// One side element of tblBorders, tcBorders or pBdr; none unless its local
// name is top, left, bottom, right, insideH, insideV, tl2br or tr2bl.
std::optional<model::DocumentTableCellBorder> read_border_side(const XmlDocument& doc, NodeId side,
                                                               const ThemeColorMap& theme);

// The sides of the named child ("tblBorders", "tcBorders", "pBdr") of
// `properties`, in document order; empty when the child is absent.
std::vector<model::DocumentTableCellBorder> read_table_borders(const XmlDocument& doc, NodeId tbl_pr,
                                                               const ThemeColorMap& theme);
std::vector<model::DocumentTableCellBorder> read_cell_borders(const XmlDocument& doc, NodeId tc_pr,
                                                              const ThemeColorMap& theme);
std::vector<model::DocumentTableCellBorder> read_paragraph_borders(const XmlDocument& doc, NodeId p_pr,
                                                                   const ThemeColorMap& theme);

// The margins of the `child_name` child ("tblCellMar" or "tcMar").
std::optional<model::DocumentTableCellMargins> read_cell_margins(const XmlDocument& doc, NodeId element,
                                                                 std::string_view child_name);

// From the "shd" child of `element`: the fill (fill, else themeFill, else
// themeColor), the pattern (none for nil and clear), the pattern colour.
std::optional<std::string> read_cell_fill_color(const XmlDocument& doc, NodeId element, const ThemeColorMap& theme);
std::optional<std::string> read_cell_shading_pattern(const XmlDocument& doc, NodeId element);
std::optional<std::string> read_cell_shading_color(const XmlDocument& doc, NodeId element, const ThemeColorMap& theme);
// The fill, blended with the pattern colour for a "pctN" pattern.
std::optional<std::string> read_paragraph_shading_fill(const XmlDocument& doc, NodeId element,
                                                       const ThemeColorMap& theme);

// DrawingML and WordprocessingML colour modifiers, per channel in integer
// arithmetic; `value` is in thousandths of a percent, `amount` 0 to 255.
std::optional<std::string> apply_tint_to_hex(std::string_view color, std::uint32_t value);
std::optional<std::string> apply_lum_mod_to_hex(std::string_view color, std::uint32_t value);
std::optional<std::string> apply_lum_off_to_hex(std::string_view color, std::uint32_t value);
std::optional<std::string> lighten_hex_color(std::string_view color, std::uint8_t amount);
std::optional<std::string> darken_hex_color(std::string_view color, std::uint8_t amount);

}  // namespace penlark::ooxml
