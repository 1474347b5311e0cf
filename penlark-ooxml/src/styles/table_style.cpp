// Table style resolution and application. Styles resolve through their
// basedOn chains with an explicit stack (a chain is as long as the styles
// part makes it); a cycle takes the style met again without its parent. A
// resolved style then fills a table's absent table-level fields and writes
// its conditional blocks into cells, and into the paragraphs and runs that
// stand directly in them, never over what the document states.

#include "penlark-ooxml/styles/table_style.hpp"

#include <algorithm>
#include <limits>
#include <variant>

#include "platform/text/ascii.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentTableConditionalFormatting;

template <class T>
void fill_if_absent(std::optional<T>& target, const std::optional<T>& source) {
  if (!target && source) target = source;
}

template <class T>
void replace_if_present(std::optional<T>& target, const std::optional<T>& source) {
  if (source) target = source;
}

std::uint32_t band_size_of(std::uint32_t size, bool set) { return set && size != 0 ? size : 1; }

// The definition taken as it stands, without a parent.
ResolvedTableStyle as_resolved(const TableStyleDefinition& definition) {
  ResolvedTableStyle style;
  style.style_id = definition.style_id;
  style.table_borders = definition.table_borders;
  style.blocks = definition.blocks;
  style.table_values = definition.table_values;
  style.row_band_size = band_size_of(definition.row_band_size, definition.row_band_size_set);
  style.column_band_size = band_size_of(definition.column_band_size, definition.column_band_size_set);
  return style;
}

ResolvedTableStyle resolve_over_base(const TableStyleDefinition& definition, ResolvedTableStyle base) {
  base.style_id = definition.style_id;
  for (std::size_t i = 0; i < kTableStyleBlockCount; ++i) overlay_table_style_material(base.blocks[i], definition.blocks[i]);
  TableStyleTableValues& values = base.table_values;
  const TableStyleTableValues& own = definition.table_values;
  replace_if_present(values.table_alignment, own.table_alignment);
  replace_if_present(values.paragraph_alignment, own.paragraph_alignment);
  replace_if_present(values.paragraph_line_spacing_rule, own.paragraph_line_spacing_rule);
  replace_if_present(values.cell_spacing_twips, own.cell_spacing_twips);
  replace_if_present(values.width_twips, own.width_twips);
  replace_if_present(values.width_percent_x50, own.width_percent_x50);
  replace_if_present(values.indent_twips, own.indent_twips);
  replace_if_present(values.paragraph_spacing_after_twips, own.paragraph_spacing_after_twips);
  replace_if_present(values.paragraph_spacing_before_twips, own.paragraph_spacing_before_twips);
  replace_if_present(values.paragraph_line_spacing_twips, own.paragraph_line_spacing_twips);
  replace_if_present(values.default_cell_margins.top_twips, own.default_cell_margins.top_twips);
  replace_if_present(values.default_cell_margins.right_twips, own.default_cell_margins.right_twips);
  replace_if_present(values.default_cell_margins.bottom_twips, own.default_cell_margins.bottom_twips);
  replace_if_present(values.default_cell_margins.left_twips, own.default_cell_margins.left_twips);
  if (definition.row_band_size_set) base.row_band_size = band_size_of(definition.row_band_size, true);
  if (definition.column_band_size_set) base.column_band_size = band_size_of(definition.column_band_size, true);
  merge_table_borders_by_edge(base.table_borders, definition.table_borders);
  return base;
}

void or_flags(DocumentTableConditionalFormatting& into, const DocumentTableConditionalFormatting& from) {
  into.first_row = into.first_row || from.first_row;
  into.last_row = into.last_row || from.last_row;
  into.first_column = into.first_column || from.first_column;
  into.last_column = into.last_column || from.last_column;
  into.first_row_first_column = into.first_row_first_column || from.first_row_first_column;
  into.first_row_last_column = into.first_row_last_column || from.first_row_last_column;
  into.last_row_first_column = into.last_row_first_column || from.last_row_first_column;
  into.last_row_last_column = into.last_row_last_column || from.last_row_last_column;
}

void write_cell_material(model::DocumentTableCell& cell, const TableStyleMaterial& material,
                         const ResolvedTableStyle& style) {
  fill_if_absent(cell.fill_color_rgb, material.fill_color);
  fill_if_absent(cell.shading_pattern, material.shading_pattern);
  fill_if_absent(cell.shading_foreground_color_rgb, material.shading_color);
  fill_if_absent(cell.margins, material.cell_margins);
  fill_if_absent(cell.vertical_alignment, material.cell_vertical_alignment);
  fill_if_absent(cell.text_wrapping, material.text_wrapping);
  for (const auto& border : material.borders) {
    const bool present = std::any_of(cell.borders.begin(), cell.borders.end(),
                                     [&](const auto& own) { return own.edge == border.edge; });
    if (!present) cell.borders.push_back(border);
  }
  const std::optional<std::string>& alignment =
      material.paragraph_alignment ? material.paragraph_alignment : style.table_values.paragraph_alignment;
  for (model::DocumentBlock& block : cell.blocks) {
    auto* paragraph = std::get_if<model::DocumentParagraph>(&block);
    if (paragraph == nullptr) continue;
    for (model::DocumentRun& run : paragraph->runs) {
      const model::DocumentRunDirectFormat& direct = run.direct_format;
      if (!direct.bold && !run.effective_table_style_bold) run.effective_table_style_bold = material.bold;
      if (!direct.italic && !run.effective_table_style_italic) run.effective_table_style_italic = material.italic;
      if (!direct.font_color_rgb && !run.effective_table_style_font_color_rgb)
        run.effective_table_style_font_color_rgb = material.font_color;
      if (!direct.font_underline && !run.effective_table_style_font_underline)
        run.effective_table_style_font_underline = material.underline;
    }
    if (alignment && !paragraph->alignment_mode && !paragraph->effective_table_style_alignment_mode)
      paragraph->effective_table_style_alignment_mode = alignment;
    if (material.paragraph_spacing_before && !paragraph->effective_table_style_spacing_before_twips)
      paragraph->effective_table_style_spacing_before_twips = material.paragraph_spacing_before;
  }
}

std::optional<std::uint16_t> parse_look_bits(std::string_view text) {
  while (text.starts_with("0x")) text.remove_prefix(2);
  while (text.starts_with("0X")) text.remove_prefix(2);
  if (text.starts_with('+')) text.remove_prefix(1);
  const std::optional<std::uint32_t> value = platform::text::parse_unsigned_hex(text);
  if (!value || *value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

}  // namespace

bool TableStyleMaterial::has_material() const {
  return !borders.empty() || fill_color || shading_pattern || shading_color || font_color || underline ||
         underline_color || cell_vertical_alignment || paragraph_alignment || paragraph_spacing_before ||
         cell_margins || bold || italic || text_wrapping;
}

std::optional<TableStyleBlock> table_style_block_of_type(std::string_view type) {
  for (std::size_t i = 0; i < kTableStyleBlockTypes.size(); ++i) {
    if (kTableStyleBlockTypes[i] == type) return static_cast<TableStyleBlock>(i);
  }
  return std::nullopt;
}

void merge_table_borders_by_edge(std::vector<model::DocumentTableCellBorder>& target,
                                 const std::vector<model::DocumentTableCellBorder>& source) {
  for (const auto& border : source) {
    const auto same_edge =
        std::find_if(target.begin(), target.end(), [&](const auto& own) { return own.edge == border.edge; });
    if (same_edge != target.end()) {
      *same_edge = border;
    } else {
      target.push_back(border);
    }
  }
}

void overlay_table_style_material(TableStyleMaterial& target, const TableStyleMaterial& source) {
  replace_if_present(target.fill_color, source.fill_color);
  replace_if_present(target.shading_pattern, source.shading_pattern);
  replace_if_present(target.shading_color, source.shading_color);
  replace_if_present(target.font_color, source.font_color);
  replace_if_present(target.underline, source.underline);
  replace_if_present(target.underline_color, source.underline_color);
  replace_if_present(target.cell_vertical_alignment, source.cell_vertical_alignment);
  replace_if_present(target.paragraph_alignment, source.paragraph_alignment);
  replace_if_present(target.paragraph_spacing_before, source.paragraph_spacing_before);
  replace_if_present(target.cell_margins, source.cell_margins);
  replace_if_present(target.bold, source.bold);
  replace_if_present(target.italic, source.italic);
  replace_if_present(target.text_wrapping, source.text_wrapping);
  merge_table_borders_by_edge(target.borders, source.borders);
}

std::optional<ResolvedTableStyle> resolve_table_style(std::string_view style_id,
                                                      const TableStyleDefinitionMap& definitions,
                                                      ResolvedTableStyleMap& resolved,
                                                      std::set<std::string, std::less<>>& resolving) {
  // Walk up the chain, remembering the styles that still need their base;
  // the walk ends at a cached style, an unknown id, a cycle or a style
  // without basedOn. Then fold back down, as the recursive definition would.
  std::vector<std::pair<std::string, const TableStyleDefinition*>> pending;
  std::optional<ResolvedTableStyle> base;
  std::string_view current = style_id;
  while (true) {
    if (const auto cached = resolved.find(current); cached != resolved.end()) {
      base = cached->second;
      break;
    }
    const auto found = definitions.find(current);
    if (found == definitions.end()) break;
    if (!resolving.insert(std::string(current)).second) {
      base = as_resolved(found->second);
      base->style_id = std::string(current);
      break;
    }
    pending.emplace_back(std::string(current), &found->second);
    if (!found->second.based_on) break;
    current = *found->second.based_on;
  }
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    ResolvedTableStyle result = resolve_over_base(*it->second, base ? std::move(*base) : ResolvedTableStyle{});
    result.style_id = it->first;
    resolving.erase(it->first);
    resolved.insert_or_assign(it->first, result);
    base = std::move(result);
  }
  return base;
}

ResolvedTableStyleMap resolve_all_table_styles(const TableStyleDefinitionMap& definitions) {
  ResolvedTableStyleMap resolved;
  for (const auto& [id, definition] : definitions) {
    std::set<std::string, std::less<>> resolving;
    resolve_table_style(id, definitions, resolved, resolving);
  }
  return resolved;
}

std::optional<DocumentTableConditionalFormatting> read_table_conditional_formatting(const XmlDocument& doc,
                                                                                   NodeId properties) {
  const NodeId cnf = find_child_element_by_local_name(doc, properties, "cnfStyle");
  if (cnf == platform::xml::kNoNode) return std::nullopt;
  const auto flag = [&](std::string_view name) { return parse_attr_bool(doc, cnf, name).value_or(false); };
  DocumentTableConditionalFormatting flags;
  flags.first_row = flag("firstRow");
  flags.last_row = flag("lastRow");
  flags.first_column = flag("firstColumn");
  flags.last_column = flag("lastColumn");
  flags.first_row_first_column = flag("firstRowFirstColumn");
  flags.first_row_last_column = flag("firstRowLastColumn");
  flags.last_row_first_column = flag("lastRowFirstColumn");
  flags.last_row_last_column = flag("lastRowLastColumn");
  if (flags == DocumentTableConditionalFormatting{}) return std::nullopt;
  return flags;
}

std::string format_table_conditional_formatting(const DocumentTableConditionalFormatting& flags) {
  std::string out;
  const auto add = [&out](bool on, std::string_view name) {
    if (!on) return;
    if (!out.empty()) out.push_back(',');
    out.append(name);
  };
  add(flags.first_row, "firstRow");
  add(flags.last_row, "lastRow");
  add(flags.first_column, "firstColumn");
  add(flags.last_column, "lastColumn");
  add(flags.first_row_first_column, "firstRowFirstColumn");
  add(flags.first_row_last_column, "firstRowLastColumn");
  add(flags.last_row_first_column, "lastRowFirstColumn");
  add(flags.last_row_last_column, "lastRowLastColumn");
  return out;
}

model::DocumentTableStyleLook default_table_style_look() {
  model::DocumentTableStyleLook look;
  look.first_row = true;
  look.horizontal_banding = true;
  return look;
}

model::DocumentTableStyleLook read_table_style_look(const XmlDocument& doc, NodeId tbl_pr) {
  const NodeId element = find_child_element_by_local_name(doc, tbl_pr, "tblLook");
  if (element == platform::xml::kNoNode) return default_table_style_look();
  std::uint16_t bits = 0x0420;
  if (const auto value = get_attr_by_local_name(doc, element, "val")) {
    if (const auto parsed = parse_look_bits(*value)) bits = *parsed;
  }
  bool first_row = (bits & 0x0020) != 0;
  bool last_row = (bits & 0x0040) != 0;
  bool first_column = (bits & 0x0080) != 0;
  bool last_column = (bits & 0x0100) != 0;
  bool no_horizontal = (bits & 0x0200) != 0;
  bool no_vertical = (bits & 0x0400) != 0;
  const auto override_with = [&](std::string_view name, bool& flag) {
    if (const auto value = parse_attr_bool(doc, element, name)) flag = *value;
  };
  override_with("firstRow", first_row);
  override_with("lastRow", last_row);
  override_with("firstColumn", first_column);
  override_with("lastColumn", last_column);
  override_with("noHBand", no_horizontal);
  override_with("noVBand", no_vertical);
  return {first_row, last_row, first_column, last_column, !no_horizontal, !no_vertical};
}

void apply_table_style_to_rows(std::vector<model::DocumentTableRow>& rows, const ResolvedTableStyle& style,
                               const model::DocumentTableStyleLook& look, std::uint64_t column_count) {
  using B = TableStyleBlock;
  const std::uint64_t row_count = rows.size();
  const std::uint64_t row_band = std::max<std::uint32_t>(style.row_band_size, 1);
  const std::uint64_t column_band = std::max<std::uint32_t>(style.column_band_size, 1);
  const bool first_row_material = style.block(B::FirstRow).has_material();
  const bool first_col_material = style.block(B::FirstCol).has_material();
  for (model::DocumentTableRow& row : rows) {
    const std::uint64_t i = row.row_index;
    TableStyleMaterial row_material = style.block(B::WholeTable);
    if (look.horizontal_banding) {
      std::uint64_t banded = i;
      if (look.first_row && first_row_material && banded > 0) --banded;
      overlay_table_style_material(row_material, style.block((banded / row_band) % 2 == 0 ? B::Band1Horz : B::Band2Horz));
    }
    const bool is_first_row = i == 0;
    const bool is_last_row = i + 1 == row_count;
    if (is_first_row && look.first_row) overlay_table_style_material(row_material, style.block(B::FirstRow));
    if (is_last_row && look.last_row) overlay_table_style_material(row_material, style.block(B::LastRow));

    for (model::DocumentTableCell& cell : row.cells) {
      const std::uint64_t c = cell.grid_column_start.value_or(cell.cell_index);
      const std::uint64_t span = std::max<std::uint64_t>(cell.grid_column_span.value_or(1), 1);
      const std::uint64_t e =
          c > std::numeric_limits<std::uint64_t>::max() - span ? std::numeric_limits<std::uint64_t>::max() : c + span;
      DocumentTableConditionalFormatting flags;
      flags.first_row = is_first_row && look.first_row;
      flags.last_row = is_last_row && look.last_row;
      flags.first_column = c == 0 && look.first_column;
      flags.last_column = e >= column_count && look.last_column;
      if (row.conditional_formatting) or_flags(flags, *row.conditional_formatting);
      if (cell.conditional_formatting) or_flags(flags, *cell.conditional_formatting);

      TableStyleMaterial material = row_material;
      if (look.vertical_banding) {
        std::uint64_t banded = c;
        if (look.first_column && first_col_material && banded > 0) --banded;
        overlay_table_style_material(material,
                                     style.block((banded / column_band) % 2 == 0 ? B::Band1Vert : B::Band2Vert));
      }
      if (flags.first_column) overlay_table_style_material(material, style.block(B::FirstCol));
      if (flags.last_column) overlay_table_style_material(material, style.block(B::LastCol));
      if (flags.first_row) overlay_table_style_material(material, style.block(B::FirstRow));
      if (flags.last_row) overlay_table_style_material(material, style.block(B::LastRow));
      const bool at_right = e >= column_count;
      if (flags.first_row_first_column || (flags.first_row && flags.first_column) || (c == 0 && i == 0))
        overlay_table_style_material(material, style.block(B::NwCell));
      if (flags.first_row_last_column || (flags.first_row && flags.last_column) || (i == 0 && at_right))
        overlay_table_style_material(material, style.block(B::NeCell));
      if (flags.last_row_first_column || (flags.last_row && flags.first_column) || (c == 0 && is_last_row))
        overlay_table_style_material(material, style.block(B::SwCell));
      if (flags.last_row_last_column || (flags.last_row && flags.last_column) || (is_last_row && at_right))
        overlay_table_style_material(material, style.block(B::SeCell));
      write_cell_material(cell, material, style);
    }
  }
}

void apply_table_style_to_table(model::DocumentTable& table, const ResolvedTableStyleMap& styles,
                                const std::optional<std::string>& default_table_style_id) {
  const std::optional<std::string>& id = table.style_id ? table.style_id : default_table_style_id;
  if (!id) return;
  const auto found = styles.find(*id);
  if (found == styles.end()) return;
  const ResolvedTableStyle& style = found->second;
  const TableStyleTableValues& values = style.table_values;

  std::vector<model::DocumentTableCellBorder> borders = style.table_borders;
  merge_table_borders_by_edge(borders, table.borders);
  table.borders = std::move(borders);

  const model::DocumentTableCellMargins& style_margins = values.default_cell_margins;
  if (table.default_cell_margins) {
    fill_if_absent(table.default_cell_margins->top_twips, style_margins.top_twips);
    fill_if_absent(table.default_cell_margins->right_twips, style_margins.right_twips);
    fill_if_absent(table.default_cell_margins->bottom_twips, style_margins.bottom_twips);
    fill_if_absent(table.default_cell_margins->left_twips, style_margins.left_twips);
  } else if (style_margins != model::DocumentTableCellMargins{}) {
    table.default_cell_margins = style_margins;
  }

  fill_if_absent(table.cell_spacing_twips, values.cell_spacing_twips);
  if (!table.width_twips && !table.width_percent_x50) {
    table.width_twips = values.width_twips;
    table.width_percent_x50 = values.width_percent_x50;
  }
  fill_if_absent(table.indent_twips, values.indent_twips);
  fill_if_absent(table.alignment_mode, values.table_alignment);
  table.effective_table_paragraph_spacing_after_twips = values.paragraph_spacing_after_twips;
  table.effective_table_paragraph_spacing_before_twips = values.paragraph_spacing_before_twips;
  table.effective_table_paragraph_line_spacing_twips = values.paragraph_line_spacing_twips;
  table.effective_table_paragraph_line_spacing_rule = values.paragraph_line_spacing_rule;

  const std::uint64_t column_count = table.grid_model ? table.grid_model->max_occupied_column_count : 0;
  apply_table_style_to_rows(table.rows, style, table.style_look, column_count);
}

}  // namespace penlark::ooxml
