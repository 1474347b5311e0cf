// Debug forms of the canonical model records. Every record lists all of its
// members, in declaration order; the order is part of the form.

#include "penlark-model/forms/debug_form.hpp"

#include <cstddef>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/text/utf8.hpp"

namespace penlark::model {

void append_debug(std::string& out, std::string_view text) { out += platform::text::debug_quoted(text); }

namespace detail {

void append_debug_signed(std::string& out, std::int64_t value) { fmt::format_to(std::back_inserter(out), "{}", value); }
void append_debug_unsigned(std::string& out, std::uint64_t value) {
  fmt::format_to(std::back_inserter(out), "{}", value);
}

}  // namespace detail

namespace {

template <class E, std::size_t N>
std::string_view name_of(E value, const std::string_view (&names)[N]) {
  const auto index = static_cast<std::size_t>(value);
  return index < N ? names[index] : std::string_view{};
}

}  // namespace

std::string_view debug_name(TabAlignment value) {
  static constexpr std::string_view names[] = {"Left", "Center", "Right", "Char"};
  return name_of(value, names);
}
std::string_view debug_name(PositionalTabRelativeTo value) {
  static constexpr std::string_view names[] = {"Margin", "Indent"};
  return name_of(value, names);
}
std::string_view debug_name(ParagraphDirectionality value) {
  static constexpr std::string_view names[] = {"RtlExplicitDirect", "LtrExplicitDirect"};
  return name_of(value, names);
}
std::string_view debug_name(RunDirectionality value) {
  static constexpr std::string_view names[] = {"RtlExplicitRunProperties", "LtrExplicitRunProperties"};
  return name_of(value, names);
}
std::string_view debug_name(StyleParagraphDirectionality value) {
  static constexpr std::string_view names[] = {"RtlExplicitStyleDefinition", "LtrExplicitStyleDefinition"};
  return name_of(value, names);
}

void append_debug(std::string& out, const DocumentSupportMarker& value) {
  DebugStruct(out, "DocumentSupportMarker")
      .field("kind", value.kind)
      .field("location", value.location)
      .field("detail", value.detail)
      .finish();
}

void append_debug(std::string& out, const DocumentStyleRef& value) {
  DebugStruct(out, "DocumentStyleRef")
      .field("style_id", value.style_id)
      .finish();
}

void append_debug(std::string& out, const DocumentNumberingRef& value) {
  DebugStruct(out, "DocumentNumberingRef")
      .field("num_id", value.num_id)
      .field("ilvl", value.ilvl)
      .finish();
}

void append_debug(std::string& out, const DocumentRunTextBorder& value) {
  DebugStruct(out, "DocumentRunTextBorder")
      .field("style", value.style)
      .field("size_eighth_points", value.size_eighth_points)
      .field("space_points", value.space_points)
      .field("color_rgb", value.color_rgb)
      .finish();
}

void append_debug(std::string& out, const DocumentRunDirectFormat& value) {
  DebugStruct(out, "DocumentRunDirectFormat")
      .field("font_family", value.font_family)
      .field("font_ascii", value.font_ascii)
      .field("font_hansi", value.font_hansi)
      .field("font_cs", value.font_cs)
      .field("font_eastasia", value.font_eastasia)
      .field("font_ascii_theme", value.font_ascii_theme)
      .field("font_hansi_theme", value.font_hansi_theme)
      .field("font_cs_theme", value.font_cs_theme)
      .field("font_eastasia_theme", value.font_eastasia_theme)
      .field("font_size_half_points", value.font_size_half_points)
      .field("font_size_complex_half_points", value.font_size_complex_half_points)
      .field("bold", value.bold)
      .field("bold_complex", value.bold_complex)
      .field("italic", value.italic)
      .field("italic_complex", value.italic_complex)
      .field("font_color_rgb", value.font_color_rgb)
      .field("font_color_theme", value.font_color_theme)
      .field("font_color_theme_shade", value.font_color_theme_shade)
      .field("font_color_theme_tint", value.font_color_theme_tint)
      .field("font_underline", value.font_underline)
      .field("font_underline_color_rgb", value.font_underline_color_rgb)
      .field("text_highlight_color", value.text_highlight_color)
      .field("text_shading_color_rgb", value.text_shading_color_rgb)
      .field("text_border", value.text_border)
      .field("font_strikethrough", value.font_strikethrough)
      .field("vertical_alignment", value.vertical_alignment)
      .field("character_spacing_twips", value.character_spacing_twips)
      .field("character_scale_percent", value.character_scale_percent)
      .field("character_position_half_points", value.character_position_half_points)
      .field("character_kerning_half_points", value.character_kerning_half_points)
      .field("text_effect", value.text_effect)
      .field("font_all_caps", value.font_all_caps)
      .field("font_small_caps", value.font_small_caps)
      .field("font_hidden", value.font_hidden)
      .field("proofing_language", value.proofing_language)
      .field("no_proof", value.no_proof)
      .finish();
}

void append_debug(std::string& out, const DocumentPositionalTab& value) {
  DebugStruct(out, "DocumentPositionalTab")
      .field("char_offset", value.char_offset)
      .field("alignment", value.alignment)
      .field("relative_to", value.relative_to)
      .field("leader", value.leader)
      .finish();
}

void append_debug(std::string& out, const DocumentNoteReference& value) {
  DebugStruct(out, "DocumentNoteReference")
      .field("note_kind", value.note_kind)
      .field("note_id", value.note_id)
      .finish();
}

void append_debug(std::string& out, const DocumentRun& value) {
  DebugStruct(out, "DocumentRun")
      .field("run_index", value.run_index)
      .field("text", value.text)
      .field("positional_tabs", value.positional_tabs)
      .field("style_ref", value.style_ref)
      .field("run_directionality", value.run_directionality)
      .field("direct_format", value.direct_format)
      .field("effective_table_style_bold", value.effective_table_style_bold)
      .field("effective_table_style_italic", value.effective_table_style_italic)
      .field("effective_table_style_font_color_rgb", value.effective_table_style_font_color_rgb)
      .field("effective_table_style_font_underline", value.effective_table_style_font_underline)
      .field("effective_table_style_font_strikethrough", value.effective_table_style_font_strikethrough)
      .field("effective_table_style_vertical_alignment", value.effective_table_style_vertical_alignment)
      .field("note_references", value.note_references)
      .field("support_markers", value.support_markers)
      .field("simple_field_child_index", value.simple_field_child_index)
      .field("authored_simple_field", value.authored_simple_field)
      .finish();
}

void append_debug(std::string& out, const DocumentParagraphMarkFormat& value) {
  DebugStruct(out, "DocumentParagraphMarkFormat")
      .field("font_ascii", value.font_ascii)
      .field("font_hansi", value.font_hansi)
      .field("font_ascii_theme", value.font_ascii_theme)
      .field("font_hansi_theme", value.font_hansi_theme)
      .field("font_size_half_points", value.font_size_half_points)
      .field("font_size_complex_half_points", value.font_size_complex_half_points)
      .field("bold", value.bold)
      .field("bold_complex", value.bold_complex)
      .field("italic", value.italic)
      .field("italic_complex", value.italic_complex)
      .field("character_style_id", value.character_style_id)
      .field("hidden", value.hidden)
      .finish();
}

void append_debug(std::string& out, const TabStop& value) {
  DebugStruct(out, "TabStop")
      .field("position_twips", value.position_twips)
      .field("alignment", value.alignment)
      .field("leader", value.leader)
      .finish();
}

void append_debug(std::string& out, const DocumentTableCellBorder& value) {
  DebugStruct(out, "DocumentTableCellBorder")
      .field("edge", value.edge)
      .field("style", value.style)
      .field("size_eighths", value.size_eighths)
      .field("space_points", value.space_points)
      .field("color_rgb", value.color_rgb)
      .finish();
}

void append_debug(std::string& out, const DocumentTableCellMargins& value) {
  DebugStruct(out, "DocumentTableCellMargins")
      .field("top_twips", value.top_twips)
      .field("right_twips", value.right_twips)
      .field("bottom_twips", value.bottom_twips)
      .field("left_twips", value.left_twips)
      .finish();
}

void append_debug(std::string& out, const DocumentTableFloatingPlacement& value) {
  DebugStruct(out, "DocumentTableFloatingPlacement")
      .field("left_from_text_twips", value.left_from_text_twips)
      .field("right_from_text_twips", value.right_from_text_twips)
      .field("top_from_text_twips", value.top_from_text_twips)
      .field("bottom_from_text_twips", value.bottom_from_text_twips)
      .field("position_x_twips", value.position_x_twips)
      .field("position_y_twips", value.position_y_twips)
      .field("position_x_spec", value.position_x_spec)
      .field("position_y_spec", value.position_y_spec)
      .field("horizontal_anchor", value.horizontal_anchor)
      .field("vertical_anchor", value.vertical_anchor)
      .field("overlap", value.overlap)
      .finish();
}

void append_debug(std::string& out, const DocumentTableConditionalFormatting& value) {
  DebugStruct(out, "DocumentTableConditionalFormatting")
      .field("first_row", value.first_row)
      .field("last_row", value.last_row)
      .field("first_column", value.first_column)
      .field("last_column", value.last_column)
      .field("first_row_first_column", value.first_row_first_column)
      .field("first_row_last_column", value.first_row_last_column)
      .field("last_row_first_column", value.last_row_first_column)
      .field("last_row_last_column", value.last_row_last_column)
      .finish();
}

void append_debug(std::string& out, const DocumentTableStyleLook& value) {
  DebugStruct(out, "DocumentTableStyleLook")
      .field("first_row", value.first_row)
      .field("last_row", value.last_row)
      .field("first_column", value.first_column)
      .field("last_column", value.last_column)
      .field("horizontal_banding", value.horizontal_banding)
      .field("vertical_banding", value.vertical_banding)
      .finish();
}

void append_debug(std::string& out, const DocumentTableGridColumn& value) {
  DebugStruct(out, "DocumentTableGridColumn")
      .field("column_index", value.column_index)
      .field("width_twips", value.width_twips)
      .field("raw_width", value.raw_width)
      .finish();
}

void append_debug(std::string& out, const DocumentTableGridModel& value) {
  DebugStruct(out, "DocumentTableGridModel")
      .field("has_tbl_grid", value.has_tbl_grid)
      .field("declared_column_count", value.declared_column_count)
      .field("inferred_column_count", value.inferred_column_count)
      .field("max_occupied_column_count", value.max_occupied_column_count)
      .field("columns", value.columns)
      .finish();
}

void append_debug(std::string& out, const DocumentParagraph& value) {
  DebugStruct(out, "DocumentParagraph")
      .field("block_index", value.block_index)
      .field("text", value.text)
      .field("style_ref", value.style_ref)
      .field("numbering_ref", value.numbering_ref)
      .field("drop_cap_kind", value.drop_cap_kind)
      .field("drop_cap_lines", value.drop_cap_lines)
      .field("alignment_mode", value.alignment_mode)
      .field("left_indent_twips", value.left_indent_twips)
      .field("right_indent_twips", value.right_indent_twips)
      .field("first_line_indent_twips", value.first_line_indent_twips)
      .field("tab_stops", value.tab_stops)
      .field("line_spacing_twips", value.line_spacing_twips)
      .field("line_spacing_rule", value.line_spacing_rule)
      .field("space_before_twips", value.space_before_twips)
      .field("space_after_twips", value.space_after_twips)
      .field("outline_level", value.outline_level)
      .field("fill_color_rgb", value.fill_color_rgb)
      .field("borders", value.borders)
      .field("effective_table_style_alignment_mode", value.effective_table_style_alignment_mode)
      .field("effective_table_style_spacing_before_twips", value.effective_table_style_spacing_before_twips)
      .field("paragraph_directionality", value.paragraph_directionality)
      .field("suppress_line_numbers", value.suppress_line_numbers)
      .field("widow_control", value.widow_control)
      .field("keep_with_next", value.keep_with_next)
      .field("keep_together", value.keep_together)
      .field("page_break_before", value.page_break_before)
      .field("paragraph_mark_format", value.paragraph_mark_format)
      .field("runs", value.runs)
      .field("support_markers", value.support_markers)
      .finish();
}

void append_debug(std::string& out, const DocumentTableCell& value) {
  DebugStruct(out, "DocumentTableCell")
      .field("cell_index", value.cell_index)
      .field("width_twips", value.width_twips)
      .field("fill_color_rgb", value.fill_color_rgb)
      .field("shading_pattern", value.shading_pattern)
      .field("shading_foreground_color_rgb", value.shading_foreground_color_rgb)
      .field("borders", value.borders)
      .field("margins", value.margins)
      .field("vertical_alignment", value.vertical_alignment)
      .field("vertical_merge", value.vertical_merge)
      .field("text_wrapping", value.text_wrapping)
      .field("hide_mark", value.hide_mark)
      .field("text_direction", value.text_direction)
      .field("grid_column_start", value.grid_column_start)
      .field("grid_column_span", value.grid_column_span)
      .field("grid_column_end", value.grid_column_end)
      .field("conditional_formatting", value.conditional_formatting)
      .field("blocks", value.blocks)
      .field("support_markers", value.support_markers)
      .finish();
}

void append_debug(std::string& out, const DocumentTableRow& value) {
  DebugStruct(out, "DocumentTableRow")
      .field("row_index", value.row_index)
      .field("occupied_grid_column_count", value.occupied_grid_column_count)
      .field("grid_before_columns", value.grid_before_columns)
      .field("grid_after_columns", value.grid_after_columns)
      .field("repeat_header", value.repeat_header)
      .field("cant_split", value.cant_split)
      .field("cell_spacing_twips", value.cell_spacing_twips)
      .field("height_twips", value.height_twips)
      .field("height_rule", value.height_rule)
      .field("conditional_formatting", value.conditional_formatting)
      .field("cell_margin_exceptions", value.cell_margin_exceptions)
      .field("cells", value.cells)
      .field("support_markers", value.support_markers)
      .finish();
}

void append_debug(std::string& out, const DocumentTable& value) {
  DebugStruct(out, "DocumentTable")
      .field("block_index", value.block_index)
      .field("alt_text_title", value.alt_text_title)
      .field("alt_text_description", value.alt_text_description)
      .field("rows", value.rows)
      .field("grid_model", value.grid_model)
      .field("bidi_visual", value.bidi_visual)
      .field("style_id", value.style_id)
      .field("style_look", value.style_look)
      .field("borders", value.borders)
      .field("indent_twips", value.indent_twips)
      .field("alignment_mode", value.alignment_mode)
      .field("layout_type", value.layout_type)
      .field("width_twips", value.width_twips)
      .field("width_percent_x50", value.width_percent_x50)
      .field("cell_spacing_twips", value.cell_spacing_twips)
      .field("default_cell_margins", value.default_cell_margins)
      .field("effective_table_paragraph_spacing_after_twips", value.effective_table_paragraph_spacing_after_twips)
      .field("effective_table_paragraph_spacing_before_twips", value.effective_table_paragraph_spacing_before_twips)
      .field("effective_table_paragraph_line_spacing_twips", value.effective_table_paragraph_line_spacing_twips)
      .field("effective_table_paragraph_line_spacing_rule", value.effective_table_paragraph_line_spacing_rule)
      .field("wrapping_style", value.wrapping_style)
      .field("floating_placement", value.floating_placement)
      .field("support_markers", value.support_markers)
      .finish();
}

void append_debug(std::string& out, const DocumentUnsupportedBlock& value) {
  DebugStruct(out, "DocumentUnsupportedBlock")
      .field("block_index", value.block_index)
      .field("element_name", value.element_name)
      .field("bookmark_id", value.bookmark_id)
      .field("bookmark_name", value.bookmark_name)
      .field("support_markers", value.support_markers)
      .finish();
}

namespace {

// While one block is rendered without the blocks nested in it, the nested
// blocks it meets are cut out: each with the offset where its text belongs.
struct NestedBlockCuts {
  std::vector<std::pair<std::size_t, const DocumentBlock*>> at;
};
thread_local NestedBlockCuts* active_cuts = nullptr;

void append_block_shallow(std::string& out, const DocumentBlock& block, NestedBlockCuts& cuts) {
  static constexpr std::string_view names[] = {"Paragraph(", "Table(", "Unsupported("};
  struct Activate {
    explicit Activate(NestedBlockCuts& cuts) { active_cuts = &cuts; }
    ~Activate() { active_cuts = nullptr; }
  } activate(cuts);
  out += names[block.index()];
  std::visit([&out](const auto& record) { append_debug(out, record); },
             static_cast<const DocumentBlock::variant&>(block));
  out += ')';
}

}  // namespace

// Tables nest to any depth, so blocks are rendered one level at a time with
// an explicit stack instead of recursing once per level.
void append_debug(std::string& out, const DocumentBlock& value) {
  if (active_cuts) {
    active_cuts->at.emplace_back(out.size(), &value);
    return;
  }
  // Work still to write, the next piece last: a rendered text, or a block.
  struct Piece {
    std::string text;
    const DocumentBlock* block = nullptr;
  };
  std::vector<Piece> pending;
  pending.push_back({{}, &value});
  std::string rendered;
  NestedBlockCuts cuts;
  while (!pending.empty()) {
    Piece piece = std::move(pending.back());
    pending.pop_back();
    if (!piece.block) {
      out += piece.text;
      continue;
    }
    rendered.clear();
    cuts.at.clear();
    append_block_shallow(rendered, *piece.block, cuts);
    std::size_t end = rendered.size();
    for (auto cut = cuts.at.rbegin(); cut != cuts.at.rend(); ++cut) {
      pending.push_back({rendered.substr(cut->first, end - cut->first), nullptr});
      pending.push_back({{}, cut->second});
      end = cut->first;
    }
    out.append(rendered, 0, end);
  }
}

void append_debug(std::string& out, const DocumentBody& value) {
  DebugStruct(out, "DocumentBody")
      .field("blocks", value.blocks)
      .finish();
}

void append_debug(std::string& out, const SectionReference& value) {
  DebugStruct(out, "SectionReference")
      .field("relationship_id", value.relationship_id)
      .field("reference_kind", value.reference_kind)
      .field("target_part_name", value.target_part_name)
      .finish();
}

void append_debug(std::string& out, const DocumentPageBorder& value) {
  DebugStruct(out, "DocumentPageBorder")
      .field("style", value.style)
      .field("color_rgb", value.color_rgb)
      .field("size_eighth_points", value.size_eighth_points)
      .field("space_points", value.space_points)
      .field("shadow", value.shadow)
      .field("offset_from", value.offset_from)
      .finish();
}

void append_debug(std::string& out, const DocumentNoteProperties& value) {
  DebugStruct(out, "DocumentNoteProperties")
      .field("note_kind", value.note_kind)
      .field("num_format", value.num_format)
      .field("num_start", value.num_start)
      .field("num_restart", value.num_restart)
      .field("position", value.position)
      .field("source_location", value.source_location)
      .field("support_markers", value.support_markers)
      .finish();
}

void append_debug(std::string& out, const DocumentSection& value) {
  DebugStruct(out, "DocumentSection")
      .field("section_index", value.section_index)
      .field("block_range_start", value.block_range_start)
      .field("block_range_end", value.block_range_end)
      .field("source_section_style_name", value.source_section_style_name)
      .field("source_master_page_name", value.source_master_page_name)
      .field("source_page_layout_name", value.source_page_layout_name)
      .field("section_type", value.section_type)
      .field("section_break_type", value.section_break_type)
      .field("page_width_twips", value.page_width_twips)
      .field("page_height_twips", value.page_height_twips)
      .field("page_orientation", value.page_orientation)
      .field("paper_source_first", value.paper_source_first)
      .field("paper_source_other", value.paper_source_other)
      .field("vertical_alignment", value.vertical_alignment)
      .field("title_page", value.title_page)
      .field("suppress_endnotes", value.suppress_endnotes)
      .field("margin_top_twips", value.margin_top_twips)
      .field("margin_right_twips", value.margin_right_twips)
      .field("margin_bottom_twips", value.margin_bottom_twips)
      .field("margin_left_twips", value.margin_left_twips)
      .field("header_distance_twips", value.header_distance_twips)
      .field("footer_distance_twips", value.footer_distance_twips)
      .field("gutter_twips", value.gutter_twips)
      .field("column_count", value.column_count)
      .field("column_space_twips", value.column_space_twips)
      .field("page_number_start", value.page_number_start)
      .field("page_number_format", value.page_number_format)
      .field("line_numbering_restart_mode", value.line_numbering_restart_mode)
      .field("line_numbering_count_by", value.line_numbering_count_by)
      .field("line_numbering_start", value.line_numbering_start)
      .field("line_numbering_distance_twips", value.line_numbering_distance_twips)
      .field("footnote_restart_policy", value.footnote_restart_policy)
      .field("endnote_restart_policy", value.endnote_restart_policy)
      .field("page_border", value.page_border)
      .field("header_references", value.header_references)
      .field("footer_references", value.footer_references)
      .field("footnote_properties", value.footnote_properties)
      .field("endnote_properties", value.endnote_properties)
      .field("support_markers", value.support_markers)
      .finish();
}

void append_debug(std::string& out, const DocumentHeader& value) {
  DebugStruct(out, "DocumentHeader")
      .field("part_name", value.part_name)
      .field("blocks", value.blocks)
      .field("support_markers", value.support_markers)
      .finish();
}

void append_debug(std::string& out, const DocumentFooter& value) {
  DebugStruct(out, "DocumentFooter")
      .field("part_name", value.part_name)
      .field("blocks", value.blocks)
      .field("support_markers", value.support_markers)
      .finish();
}

void append_debug(std::string& out, const DocumentNote& value) {
  DebugStruct(out, "DocumentNote")
      .field("note_id", value.note_id)
      .field("note_type", value.note_type)
      .field("blocks", value.blocks)
      .field("support_markers", value.support_markers)
      .finish();
}

void append_debug(std::string& out, const DocumentComment& value) {
  DebugStruct(out, "DocumentComment")
      .field("comment_id", value.comment_id)
      .field("parent_comment_id", value.parent_comment_id)
      .field("author", value.author)
      .field("initials", value.initials)
      .field("date", value.date)
      .field("is_resolved", value.is_resolved)
      .field("anchor_locations", value.anchor_locations)
      .field("range_start", value.range_start)
      .field("range_end", value.range_end)
      .field("blocks", value.blocks)
      .field("support_markers", value.support_markers)
      .finish();
}

void append_debug(std::string& out, const DocumentTrackedChange& value) {
  DebugStruct(out, "DocumentTrackedChange")
      .field("change_id", value.change_id)
      .field("change_kind", value.change_kind)
      .field("author", value.author)
      .field("date", value.date)
      .field("location", value.location)
      .field("text", value.text)
      .field("prior_run_properties", value.prior_run_properties)
      .field("prior_run_property_names", value.prior_run_property_names)
      .field("support_markers", value.support_markers)
      .finish();
}

void append_debug(std::string& out, const DocumentField& value) {
  DebugStruct(out, "DocumentField")
      .field("field_index", value.field_index)
      .field("field_kind", value.field_kind)
      .field("instruction_text", value.instruction_text)
      .field("result_text", value.result_text)
      .field("instruction_switches", value.instruction_switches)
      .field("paragraph_index", value.paragraph_index)
      .field("paragraph_location", value.paragraph_location)
      .field("field_argument", value.field_argument)
      .field("target_bookmark", value.target_bookmark)
      .field("target_note_kind", value.target_note_kind)
      .field("target_note_id", value.target_note_id)
      .field("result_language", value.result_language)
      .field("is_terminal_paragraph_field", value.is_terminal_paragraph_field)
      .field("support_markers", value.support_markers)
      .finish();
}

void append_debug(std::string& out, const DocumentDrawingTextboxTextSpan& value) {
  DebugStruct(out, "DocumentDrawingTextboxTextSpan")
      .field("start_utf8", value.start_utf8)
      .field("end_utf8", value.end_utf8)
      .field("font_family", value.font_family)
      .field("color_rgb", value.color_rgb)
      .field("size_half_points", value.size_half_points)
      .field("bold", value.bold)
      .field("italic", value.italic)
      .finish();
}

void append_debug(std::string& out, const DocumentDrawingTextboxParagraph& value) {
  DebugStruct(out, "DocumentDrawingTextboxParagraph")
      .field("font_family", value.font_family)
      .field("text", value.text)
      .field("page_field_cached_result", value.page_field_cached_result)
      .field("color_rgb", value.color_rgb)
      .field("size_half_points", value.size_half_points)
      .field("bold", value.bold)
      .field("italic", value.italic)
      .field("text_spans", value.text_spans)
      .field("list_marker_text", value.list_marker_text)
      .field("list_indent_twips", value.list_indent_twips)
      .field("list_hanging_twips", value.list_hanging_twips)
      .field("spacing_before_twips", value.spacing_before_twips)
      .field("spacing_after_twips", value.spacing_after_twips)
      .field("alignment", value.alignment)
      .field("outline_color_rgb", value.outline_color_rgb)
      .field("outline_width_emu", value.outline_width_emu)
      .finish();
}

void append_debug(std::string& out, const DocumentDrawingTextboxTableCell& value) {
  DebugStruct(out, "DocumentDrawingTextboxTableCell")
      .field("paragraph_start_index", value.paragraph_start_index)
      .field("paragraph_count", value.paragraph_count)
      .field("grid_column_span", value.grid_column_span)
      .field("borders", value.borders)
      .finish();
}

void append_debug(std::string& out, const DocumentDrawingTextboxTableRow& value) {
  DebugStruct(out, "DocumentDrawingTextboxTableRow")
      .field("height_twips", value.height_twips)
      .field("cells", value.cells)
      .finish();
}

void append_debug(std::string& out, const DocumentDrawingTextboxTable& value) {
  DebugStruct(out, "DocumentDrawingTextboxTable")
      .field("grid_column_widths_twips", value.grid_column_widths_twips)
      .field("rows", value.rows)
      .finish();
}

void append_debug(std::string& out, const DocumentObject& value) {
  DebugStruct(out, "DocumentObject")
      .field("object_kind", value.object_kind)
      .field("location", value.location)
      .field("source_location", value.source_location)
      .field("relationship_part_name", value.relationship_part_name)
      .field("relationship_id", value.relationship_id)
      .field("relationship_type", value.relationship_type)
      .field("relationship_target_mode", value.relationship_target_mode)
      .field("relationship_target_status", value.relationship_target_status)
      .field("target_part_name", value.target_part_name)
      .field("target_part_byte_len", value.target_part_byte_len)
      .field("target_part_fingerprint", value.target_part_fingerprint)
      .field("run_text_offset", value.run_text_offset)
      .field("drawing_extent_cx_emu", value.drawing_extent_cx_emu)
      .field("drawing_extent_cy_emu", value.drawing_extent_cy_emu)
      .field("drawing_relative_width_from", value.drawing_relative_width_from)
      .field("drawing_relative_width_percent", value.drawing_relative_width_percent)
      .field("drawing_relative_height_from", value.drawing_relative_height_from)
      .field("drawing_relative_height_percent", value.drawing_relative_height_percent)
      .field("drawing_rotation_degrees", value.drawing_rotation_degrees)
      .field("drawing_flip_h", value.drawing_flip_h)
      .field("drawing_flip_v", value.drawing_flip_v)
      .field("drawing_anchor_position_h_relative_from", value.drawing_anchor_position_h_relative_from)
      .field("drawing_anchor_position_h_offset_emu", value.drawing_anchor_position_h_offset_emu)
      .field("drawing_anchor_position_h_offset_percent", value.drawing_anchor_position_h_offset_percent)
      .field("drawing_anchor_position_h_align", value.drawing_anchor_position_h_align)
      .field("drawing_anchor_position_v_relative_from", value.drawing_anchor_position_v_relative_from)
      .field("drawing_anchor_position_v_offset_emu", value.drawing_anchor_position_v_offset_emu)
      .field("drawing_anchor_position_v_offset_percent", value.drawing_anchor_position_v_offset_percent)
      .field("drawing_anchor_position_v_align", value.drawing_anchor_position_v_align)
      .field("drawing_anchor_behind_doc", value.drawing_anchor_behind_doc)
      .field("drawing_anchor_layout_in_cell", value.drawing_anchor_layout_in_cell)
      .field("drawing_anchor_locked", value.drawing_anchor_locked)
      .field("drawing_anchor_allow_overlap", value.drawing_anchor_allow_overlap)
      .field("drawing_relative_height", value.drawing_relative_height)
      .field("drawing_wrap_kind", value.drawing_wrap_kind)
      .field("drawing_wrap_text", value.drawing_wrap_text)
      .field("drawing_wrap_dist_left_emu", value.drawing_wrap_dist_left_emu)
      .field("drawing_wrap_dist_right_emu", value.drawing_wrap_dist_right_emu)
      .field("drawing_wrap_dist_top_emu", value.drawing_wrap_dist_top_emu)
      .field("drawing_wrap_dist_bottom_emu", value.drawing_wrap_dist_bottom_emu)
      .field("drawing_wrap_polygon_max_y", value.drawing_wrap_polygon_max_y)
      .field("drawing_fill_mode", value.drawing_fill_mode)
      .field("drawing_src_rect_present", value.drawing_src_rect_present)
      .field("drawing_fill_rect_present", value.drawing_fill_rect_present)
      .field("drawing_tile_present", value.drawing_tile_present)
      .field("drawing_crop_left", value.drawing_crop_left)
      .field("drawing_crop_top", value.drawing_crop_top)
      .field("drawing_crop_right", value.drawing_crop_right)
      .field("drawing_crop_bottom", value.drawing_crop_bottom)
      .field("drawing_crop_l", value.drawing_crop_l)
      .field("drawing_crop_t", value.drawing_crop_t)
      .field("drawing_crop_r", value.drawing_crop_r)
      .field("drawing_crop_b", value.drawing_crop_b)
      .field("drawing_no_change_aspect", value.drawing_no_change_aspect)
      .field("drawing_hidden", value.drawing_hidden)
      .field("drawing_shape_preset_geometry", value.drawing_shape_preset_geometry)
      .field("drawing_shape_preset_adjust_1", value.drawing_shape_preset_adjust_1)
      .field("drawing_shape_preset_adjust_2", value.drawing_shape_preset_adjust_2)
      .field("drawing_fill_rgb", value.drawing_fill_rgb)
      .field("drawing_fill_opacity_percent", value.drawing_fill_opacity_percent)
      .field("drawing_lum_bright", value.drawing_lum_bright)
      .field("drawing_lum_contrast", value.drawing_lum_contrast)
      .field("drawing_grayscale", value.drawing_grayscale)
      .field("drawing_duotone", value.drawing_duotone)
      .field("drawing_blur_rad", value.drawing_blur_rad)
      .field("drawing_bilevel_thresh", value.drawing_bilevel_thresh)
      .field("drawing_hsl_hue", value.drawing_hsl_hue)
      .field("drawing_hsl_sat", value.drawing_hsl_sat)
      .field("drawing_hsl_lum", value.drawing_hsl_lum)
      .field("drawing_tint_hue", value.drawing_tint_hue)
      .field("drawing_tint_amt", value.drawing_tint_amt)
      .field("drawing_alpha_mod_fix_amt", value.drawing_alpha_mod_fix_amt)
      .field("drawing_border_rgb", value.drawing_border_rgb)
      .field("drawing_border_width_emu", value.drawing_border_width_emu)
      .field("drawing_border_opacity_percent", value.drawing_border_opacity_percent)
      .field("drawing_line_tail_end", value.drawing_line_tail_end)
      .field("drawing_border_no_fill", value.drawing_border_no_fill)
      .field("drawing_border_dash", value.drawing_border_dash)
      .field("drawing_outer_shadow", value.drawing_outer_shadow)
      .field("drawing_reflection", value.drawing_reflection)
      .field("drawing_glow_rgb", value.drawing_glow_rgb)
      .field("drawing_soft_edge_radius_emu", value.drawing_soft_edge_radius_emu)
      .field("drawing_textbox_text", value.drawing_textbox_text)
      .field("drawing_textbox_text_color_rgb", value.drawing_textbox_text_color_rgb)
      .field("drawing_textbox_text_size_half_points", value.drawing_textbox_text_size_half_points)
      .field("drawing_textbox_text_bold", value.drawing_textbox_text_bold)
      .field("drawing_textbox_paragraphs", value.drawing_textbox_paragraphs)
      .field("drawing_textbox_tables", value.drawing_textbox_tables)
      .field("drawing_textbox_inset_left_emu", value.drawing_textbox_inset_left_emu)
      .field("drawing_textbox_inset_top_emu", value.drawing_textbox_inset_top_emu)
      .field("drawing_textbox_inset_right_emu", value.drawing_textbox_inset_right_emu)
      .field("drawing_textbox_inset_bottom_emu", value.drawing_textbox_inset_bottom_emu)
      .field("drawing_text_direction", value.drawing_text_direction)
      .field("drawing_text_autofit", value.drawing_text_autofit)
      .field("drawing_group_child_count", value.drawing_group_child_count)
      .field("drawing_group_child_shape_presets", value.drawing_group_child_shape_presets)
      .field("drawing_group_child_textbox_count", value.drawing_group_child_textbox_count)
      .field("drawing_group_child_offset_x_emu", value.drawing_group_child_offset_x_emu)
      .field("drawing_group_child_offset_y_emu", value.drawing_group_child_offset_y_emu)
      .field("drawing_group_frame_extent_cx_emu", value.drawing_group_frame_extent_cx_emu)
      .field("drawing_group_frame_extent_cy_emu", value.drawing_group_frame_extent_cy_emu)
      .field("chart_type", value.chart_type)
      .field("chart_title", value.chart_title)
      .field("chart_legend_position", value.chart_legend_position)
      .field("chart_data_labels", value.chart_data_labels)
      .field("chart_categories", value.chart_categories)
      .field("chart_series_names", value.chart_series_names)
      .field("chart_series_values", value.chart_series_values)
      .field("chart_scene_series_names", value.chart_scene_series_names)
      .field("chart_scene_series_values", value.chart_scene_series_values)
      .field("chart_scene_series_colors", value.chart_scene_series_colors)
      .field("chart_scene_series_kinds", value.chart_scene_series_kinds)
      .field("chart_scene_title", value.chart_scene_title)
      .field("chart_scene_value_axis_title", value.chart_scene_value_axis_title)
      .field("chart_scene_value_axis_title_rotated", value.chart_scene_value_axis_title_rotated)
      .field("chart_scene_category_axis_title", value.chart_scene_category_axis_title)
      .field("chart_scene_plot_area_x", value.chart_scene_plot_area_x)
      .field("chart_scene_plot_area_y", value.chart_scene_plot_area_y)
      .field("chart_scene_plot_area_width", value.chart_scene_plot_area_width)
      .field("chart_scene_plot_area_height", value.chart_scene_plot_area_height)
      .field("chart_scene_legend_layout_x", value.chart_scene_legend_layout_x)
      .field("chart_scene_legend_layout_y", value.chart_scene_legend_layout_y)
      .field("chart_scene_legend_layout_width", value.chart_scene_legend_layout_width)
      .field("chart_scene_legend_layout_height", value.chart_scene_legend_layout_height)
      .field("chart_scene_bar_gap_width", value.chart_scene_bar_gap_width)
      .field("chart_scene_bar_overlap", value.chart_scene_bar_overlap)
      .field("chart_scene_categories", value.chart_scene_categories)
      .field("chart_scene_data_label_format", value.chart_scene_data_label_format)
      .field("chart_scene_value_axis_min", value.chart_scene_value_axis_min)
      .field("chart_scene_value_axis_max", value.chart_scene_value_axis_max)
      .field("chart_scene_value_axis_major_unit", value.chart_scene_value_axis_major_unit)
      .field("chart_scene_value_axis_gridlines", value.chart_scene_value_axis_gridlines)
      .field("chart_scene_value_axis_number_format", value.chart_scene_value_axis_number_format)
      .field("chart_scene_legend_position", value.chart_scene_legend_position)
      .field("chart_scene_legend_overlay", value.chart_scene_legend_overlay)
      .field("chart_series_colors", value.chart_series_colors)
      .field("chart_editable", value.chart_editable)
      .field("chart_embedded_data_part_name", value.chart_embedded_data_part_name)
      .field("chart_preserved_extension_count", value.chart_preserved_extension_count)
      .field("chart_status", value.chart_status)
      .field("title", value.title)
      .field("display_name", value.display_name)
      .field("description", value.description)
      .field("support_markers", value.support_markers)
      .finish();
}

void append_debug(std::string& out, const DocumentStyleParagraphFormat& value) {
  DebugStruct(out, "DocumentStyleParagraphFormat")
      .field("left_indent_twips", value.left_indent_twips)
      .field("right_indent_twips", value.right_indent_twips)
      .field("first_line_indent_twips", value.first_line_indent_twips)
      .field("space_before_twips", value.space_before_twips)
      .field("space_after_twips", value.space_after_twips)
      .finish();
}

void append_debug(std::string& out, const DocumentStyleDefinition& value) {
  DebugStruct(out, "DocumentStyleDefinition")
      .field("style_id", value.style_id)
      .field("style_type", value.style_type)
      .field("name", value.name)
      .field("based_on", value.based_on)
      .field("linked", value.linked)
      .field("is_default", value.is_default)
      .field("next", value.next)
      .field("style_paragraph_directionality", value.style_paragraph_directionality)
      .field("style_numbering_ref", value.style_numbering_ref)
      .field("aliases", value.aliases)
      .field("custom_style", value.custom_style)
      .field("style_run_format", value.style_run_format)
      .field("style_paragraph_format", value.style_paragraph_format)
      .finish();
}

void append_debug(std::string& out, const NumberingLevelDefinition& value) {
  DebugStruct(out, "NumberingLevelDefinition")
      .field("ilvl", value.ilvl)
      .field("start", value.start)
      .field("num_format", value.num_format)
      .field("level_text", value.level_text)
      .field("indent_twips", value.indent_twips)
      .field("hanging_twips", value.hanging_twips)
      .finish();
}

void append_debug(std::string& out, const NumberingDefinition& value) {
  DebugStruct(out, "NumberingDefinition")
      .field("num_id", value.num_id)
      .field("abstract_num_id", value.abstract_num_id)
      .field("levels", value.levels)
      .finish();
}

void append_debug(std::string& out, const DocumentWatermark& value) {
  DebugStruct(out, "DocumentWatermark")
      .field("watermark_kind", value.watermark_kind)
      .field("header_part_name", value.header_part_name)
      .field("text", value.text)
      .field("font_family", value.font_family)
      .field("font_size_points", value.font_size_points)
      .field("color_rgb", value.color_rgb)
      .field("transparency_percent", value.transparency_percent)
      .field("orientation", value.orientation)
      .field("relationship_id", value.relationship_id)
      .field("media_part_name", value.media_part_name)
      .field("scale_percent", value.scale_percent)
      .field("washout", value.washout)
      .finish();
}

void append_debug(std::string& out, const DocumentDesign& value) {
  DebugStruct(out, "DocumentDesign")
      .field("style_set_name", value.style_set_name)
      .field("theme_name", value.theme_name)
      .field("color_scheme_name", value.color_scheme_name)
      .field("font_scheme_name", value.font_scheme_name)
      .field("effect_scheme_name", value.effect_scheme_name)
      .field("paragraph_spacing_kind", value.paragraph_spacing_kind)
      .field("page_background_color_rgb", value.page_background_color_rgb)
      .field("compatibility_mode", value.compatibility_mode)
      .field("default_run_font_family", value.default_run_font_family)
      .field("default_run_size_half_points", value.default_run_size_half_points)
      .field("automatic_color_rgb", value.automatic_color_rgb)
      .field("watermarks", value.watermarks)
      .finish();
}

void append_debug(std::string& out, const DocumentProtectionPasswordMetadata& value) {
  DebugStruct(out, "DocumentProtectionPasswordMetadata")
      .field("crypt_provider_type", value.crypt_provider_type)
      .field("crypt_algorithm_class", value.crypt_algorithm_class)
      .field("crypt_algorithm_type", value.crypt_algorithm_type)
      .field("crypt_algorithm_sid", value.crypt_algorithm_sid)
      .field("crypt_spin_count", value.crypt_spin_count)
      .field("hash", value.hash)
      .field("salt", value.salt)
      .field("legacy_password_hash", value.legacy_password_hash)
      .field("algorithm_name", value.algorithm_name)
      .field("hash_value", value.hash_value)
      .field("salt_value", value.salt_value)
      .finish();
}

void append_debug(std::string& out, const DocumentPermissionRange& value) {
  DebugStruct(out, "DocumentPermissionRange")
      .field("part_name", value.part_name)
      .field("id", value.id)
      .field("editor_group", value.editor_group)
      .field("user", value.user)
      .field("column_first", value.column_first)
      .field("column_last", value.column_last)
      .field("start_ordinal", value.start_ordinal)
      .field("end_ordinal", value.end_ordinal)
      .field("start_location", value.start_location)
      .field("end_location", value.end_location)
      .finish();
}

void append_debug(std::string& out, const DocumentProtection& value) {
  DebugStruct(out, "DocumentProtection")
      .field("edit", value.edit)
      .field("enforcement", value.enforcement)
      .field("formatting", value.formatting)
      .field("password_metadata", value.password_metadata)
      .field("permission_ranges", value.permission_ranges)
      .field("permission_ranges_balanced", value.permission_ranges_balanced)
      .field("signature_parts_present", value.signature_parts_present)
      .field("signature_state", value.signature_state)
      .finish();
}

void append_debug(std::string& out, const DocumentBibliographySource& value) {
  DebugStruct(out, "DocumentBibliographySource")
      .field("source_index", value.source_index)
      .field("part_name", value.part_name)
      .field("tag", value.tag)
      .field("source_type", value.source_type)
      .field("title", value.title)
      .field("year", value.year)
      .field("author_text", value.author_text)
      .finish();
}

void append_debug(std::string& out, const DocumentBibliography& value) {
  DebugStruct(out, "DocumentBibliography")
      .field("selected_style", value.selected_style)
      .field("source_count", value.source_count)
      .field("source_part_names", value.source_part_names)
      .field("sources", value.sources)
      .finish();
}

void append_debug(std::string& out, const CanonicalDocument& value) {
  DebugStruct(out, "CanonicalDocument")
      .field("model_version", value.model_version)
      .field("stage_id", value.stage_id)
      .field("stage_name", value.stage_name)
      .field("block_count", value.block_count)
      .field("paragraph_count", value.paragraph_count)
      .field("run_count", value.run_count)
      .field("section_count", value.section_count)
      .field("table_count", value.table_count)
      .field("table_row_count", value.table_row_count)
      .field("table_cell_count", value.table_cell_count)
      .field("body_word_count", value.body_word_count)
      .field("word_count_source", value.word_count_source)
      .field("header_count", value.header_count)
      .field("footer_count", value.footer_count)
      .field("footnote_count", value.footnote_count)
      .field("endnote_count", value.endnote_count)
      .field("field_count", value.field_count)
      .field("comment_count", value.comment_count)
      .field("tracked_change_count", value.tracked_change_count)
      .field("object_count", value.object_count)
      .field("style_definition_count", value.style_definition_count)
      .field("numbering_definition_count", value.numbering_definition_count)
      .field("support_marker_count", value.support_marker_count)
      .field("document_protection", value.document_protection)
      .field("document_language", value.document_language)
      .field("document_default_language", value.document_default_language)
      .field("document_design", value.document_design)
      .field("body", value.body)
      .field("sections", value.sections)
      .field("headers", value.headers)
      .field("footers", value.footers)
      .field("footnotes", value.footnotes)
      .field("endnotes", value.endnotes)
      .field("footnote_properties", value.footnote_properties)
      .field("endnote_properties", value.endnote_properties)
      .field("bibliography", value.bibliography)
      .field("fields", value.fields)
      .field("comments", value.comments)
      .field("tracked_changes", value.tracked_changes)
      .field("objects", value.objects)
      .field("style_definitions", value.style_definitions)
      .field("numbering_definitions", value.numbering_definitions)
      .field("support_markers", value.support_markers)
      .finish();
}

}  // namespace penlark::model
