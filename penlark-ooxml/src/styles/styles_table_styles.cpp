// Table style definitions as the styles part states them. Only the subset of
// table style markup the table readers apply is read; basedOn resolution is
// left to resolve_all_table_styles. Unreadable values stay absent, so a
// malformed style still yields a record.

#include "styles/styles_table_styles.hpp"


#include "xml/borders_shading.hpp"
#include "penlark-ooxml/xml/attribute_values.hpp"
#include "styles/styles_run_format.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"
#include "platform/text/ascii.hpp"
#include "xml/style_values.hpp"

namespace penlark::ooxml {
namespace {

using platform::xml::kNoNode;

// The `w` of a width-like element, read only when its type is absent or
// exactly "dxa".
std::optional<std::string_view> dxa_width_text(const XmlDocument& doc, NodeId element) {
  const auto type = get_attr_by_local_name(doc, element, "type");
  if (type && *type != "dxa") return std::nullopt;
  return get_attr_by_local_name(doc, element, "w");
}

// Twips for "dxa", fiftieths of a percent for "pct"; a width of 0 or one
// that does not read is absent.
void read_style_table_width(const XmlDocument& doc, NodeId tbl_w, TableStyleTableValues& values) {
  const auto type = get_attr_by_local_name(doc, tbl_w, "type");
  const auto width = get_attr_by_local_name(doc, tbl_w, "w");
  const auto number = width ? parse_plain_u32_text(*width) : std::nullopt;
  values.width_twips.reset();
  values.width_percent_x50.reset();
  if (!number || *number == 0) return;
  if (type == "dxa") values.width_twips = number;
  if (type == "pct") values.width_percent_x50 = number;
}

// "left"/"start" to "left", "right"/"end" to "right", "distribute" to "both".
std::optional<std::string> justification_of(const XmlDocument& doc, NodeId properties) {
  const auto value = child_val(doc, properties, "jc");
  if (!value) return std::nullopt;
  return owned_text(normalize_frame_alignment(*value));
}

std::string underline_of(const XmlDocument& doc, NodeId u) {
  const auto value = get_attr_by_local_name(doc, u, "val");
  if (!value) return "single";
  for (std::string_view off : {"0", "off", "none", "false"})
    if (platform::text::equals_ascii_case_insensitive(*value, off)) return "none";
  return std::string(*value);
}

// The on/off value of `name`, else of `complex_name`; unset without either.
std::optional<bool> toggle_of(const XmlDocument& doc, NodeId r_pr, std::string_view name,
                              std::string_view complex_name) {
  NodeId element = find_child_element_by_local_name(doc, r_pr, name);
  if (element == kNoNode) element = find_child_element_by_local_name(doc, r_pr, complex_name);
  if (element == kNoNode) return std::nullopt;
  return is_on_off_element_enabled(doc, element);
}

std::optional<std::uint32_t> spacing_value(const XmlDocument& doc, NodeId spacing, std::string_view name) {
  const auto value = get_attr_by_local_name(doc, spacing, name);
  return value ? parse_plain_u32_text(*value) : std::nullopt;
}

TableStyleMaterial read_conditional_format(const XmlDocument& doc, NodeId block, const ThemeColorMap& theme_colors) {
  TableStyleMaterial material;
  const NodeId tc_pr = find_child_element_by_local_name(doc, block, "tcPr");
  if (tc_pr != kNoNode) {
    material.fill_color = read_cell_fill_color(doc, tc_pr, theme_colors);
    material.shading_pattern = read_cell_shading_pattern(doc, tc_pr);
    material.shading_color = read_cell_shading_color(doc, tc_pr, theme_colors);
    material.borders = read_cell_borders(doc, tc_pr, theme_colors);
    material.cell_margins = read_cell_margins(doc, tc_pr, "tcMar");
    material.cell_vertical_alignment = owned_text(child_val(doc, tc_pr, "vAlign"));
    const NodeId no_wrap = find_child_element_by_local_name(doc, tc_pr, "noWrap");
    if (no_wrap != kNoNode) material.text_wrapping = !is_on_off_element_enabled(doc, no_wrap);
  }
  const NodeId r_pr = find_child_element_by_local_name(doc, block, "rPr");
  if (r_pr != kNoNode) {
    const NodeId color = find_child_element_by_local_name(doc, r_pr, "color");
    if (color != kNoNode) material.font_color = read_color_value(doc, color, theme_colors);
    material.bold = toggle_of(doc, r_pr, "b", "bCs");
    material.italic = toggle_of(doc, r_pr, "i", "iCs");
    const NodeId u = find_child_element_by_local_name(doc, r_pr, "u");
    if (u != kNoNode) {
      material.underline = underline_of(doc, u);
      material.underline_color = read_underline_color(doc, u);
    }
  }
  const NodeId p_pr = find_child_element_by_local_name(doc, block, "pPr");
  if (p_pr != kNoNode) {
    material.paragraph_alignment = justification_of(doc, p_pr);
    const NodeId spacing = find_child_element_by_local_name(doc, p_pr, "spacing");
    if (spacing != kNoNode) material.paragraph_spacing_before = spacing_value(doc, spacing, "before");
  }
  return material;
}

// Band sizes: 0 counts as 1; an unreadable value changes nothing.
void read_band_size(const XmlDocument& doc, NodeId tbl_pr, std::string_view name, std::uint32_t& size, bool& set) {
  const auto value = child_val(doc, tbl_pr, name);
  const auto number = value ? parse_plain_u32_text(*value) : std::nullopt;
  if (!number) return;
  size = *number == 0 ? 1 : *number;
  set = true;
}

// One tblPr over the record: each element present replaces its values.
void read_table_properties(const XmlDocument& doc, NodeId tbl_pr, const ThemeColorMap& theme_colors,
                           TableStyleDefinition& definition) {
  TableStyleTableValues& values = definition.table_values;
  if (find_child_element_by_local_name(doc, tbl_pr, "tblBorders") != kNoNode)
    definition.table_borders = read_table_borders(doc, tbl_pr, theme_colors);
  if (const auto margins = read_cell_margins(doc, tbl_pr, "tblCellMar")) values.default_cell_margins = *margins;
  if (const NodeId spacing = find_child_element_by_local_name(doc, tbl_pr, "tblCellSpacing"); spacing != kNoNode) {
    const auto text = dxa_width_text(doc, spacing);
    values.cell_spacing_twips = text ? parse_plain_u32_text(*text) : std::nullopt;
  }
  if (const NodeId width = find_child_element_by_local_name(doc, tbl_pr, "tblW"); width != kNoNode)
    read_style_table_width(doc, width, values);
  if (const NodeId indent = find_child_element_by_local_name(doc, tbl_pr, "tblInd"); indent != kNoNode) {
    const auto text = dxa_width_text(doc, indent);
    values.indent_twips = text ? detail::parse_plain_i32_text(*text) : std::nullopt;
  }
  if (find_child_element_by_local_name(doc, tbl_pr, "jc") != kNoNode)
    values.table_alignment = justification_of(doc, tbl_pr);
  read_band_size(doc, tbl_pr, "tblStyleRowBandSize", definition.row_band_size, definition.row_band_size_set);
  read_band_size(doc, tbl_pr, "tblStyleColBandSize", definition.column_band_size, definition.column_band_size_set);
}

void read_paragraph_properties(const XmlDocument& doc, NodeId p_pr, TableStyleTableValues& values) {
  if (const NodeId spacing = find_child_element_by_local_name(doc, p_pr, "spacing"); spacing != kNoNode) {
    values.paragraph_spacing_after_twips = spacing_value(doc, spacing, "after");
    values.paragraph_spacing_before_twips = spacing_value(doc, spacing, "before");
    values.paragraph_line_spacing_twips = spacing_value(doc, spacing, "line");
    values.paragraph_line_spacing_rule = owned_text(get_attr_by_local_name(doc, spacing, "lineRule"));
  }
  if (find_child_element_by_local_name(doc, p_pr, "jc") != kNoNode)
    values.paragraph_alignment = justification_of(doc, p_pr);
}

TableStyleDefinition read_definition(const XmlDocument& doc, NodeId style, std::string style_id,
                                     const ThemeColorMap& theme_colors) {
  TableStyleDefinition definition;
  definition.style_id = std::move(style_id);
  definition.based_on = owned_text(child_val(doc, style, "basedOn"));
  for (const NodeId child : element_children(doc, style)) {
    const std::string_view name = doc.local_name(child);
    if (name == "tblStylePr") {
      TableStyleMaterial material = read_conditional_format(doc, child, theme_colors);
      const auto type = get_attr_by_local_name(doc, child, "type");
      const auto block = type ? table_style_block_of_type(*type) : std::nullopt;
      // The last block of a type wins; an unknown type is dropped.
      if (block) definition.block(*block) = std::move(material);
    } else if (name == "tblPr") {
      read_table_properties(doc, child, theme_colors, definition);
    } else if (name == "pPr") {
      read_paragraph_properties(doc, child, definition.table_values);
    }
  }
  return definition;
}

}  // namespace

TableStyleDefinitions read_table_style_definitions(const XmlDocument& styles, const ThemeColorMap& theme_colors) {
  TableStyleDefinitions out;
  const NodeId end = styles.subtree_end(styles.document());
  for (NodeId node = styles.document(); node < end; ++node) {
    if (!styles.is_element(node) || styles.local_name(node) != "style") continue;
    if (get_attr_by_local_name(styles, node, "type") != "table") continue;
    const auto id = get_attr_by_local_name(styles, node, "styleId");
    if (!id) continue;
    std::string style_id(*id);
    if (!out.default_table_style_id) {
      const auto marker = get_attr_by_local_name(styles, node, "default");
      if (marker == "true" || marker == "on" || marker == "1") out.default_table_style_id = style_id;
    }
    TableStyleDefinition definition = read_definition(styles, node, style_id, theme_colors);
    out.definitions.insert_or_assign(std::move(style_id), std::move(definition));
  }
  return out;
}

ResolvedTableStyles read_resolved_table_styles(const XmlDocument& styles, const ThemeColorMap& theme_colors) {
  TableStyleDefinitions read = read_table_style_definitions(styles, theme_colors);
  return {resolve_all_table_styles(read.definitions), std::move(read.default_table_style_id)};
}

}  // namespace penlark::ooxml
