#pragma once
// The key table of every record of the canonical document model: one
// `RecordTraits` per record (keys in declaration order, each with its absence
// rule), the JSON strings of the closed enumerations, and the "kind" tag of
// `DocumentBlock`. These tables drive every JSON form of the model (readable,
// compact, canonical, value tree), the model hash and the readers; records
// that nest model records in their own JSON (edit payloads) reuse them.
//
// Reading follows from the absence rules: members always written are
// required, optional ones may be missing or null, lists left out when empty
// and flags left out when false take their defaults when missing. Unknown
// keys are skipped. Members kept only in memory (`authored_simple_field`,
// `style_run_format`, `style_paragraph_format`) have no key: a table lists
// them under `memory_fields`, which no JSON form reads or writes and the
// debug form shows after the keys. The one exception is
// `document_default_language`, never written but accepted by the reader.
//
// Lists of blocks are written from an explicit stack (WriteOverride below),
// so no writer, the model hash included, recurses as tables nest in cells.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "penlark-model/records/canonical_document.hpp"
#include "platform/json/record.hpp"

namespace penlark::model {

// Omission test of a member that the JSON forms never write.
constexpr bool json_never_written(const std::optional<std::string>&) { return true; }

}  // namespace penlark::model

namespace platform::json {

template <>
struct EnumTraits<penlark::model::TabAlignment> {
  static constexpr auto names = penlark::model::EnumJsonNames<penlark::model::TabAlignment>::names;
};
template <>
struct EnumTraits<penlark::model::PositionalTabRelativeTo> {
  static constexpr auto names = penlark::model::EnumJsonNames<penlark::model::PositionalTabRelativeTo>::names;
};
template <>
struct EnumTraits<penlark::model::ParagraphDirectionality> {
  static constexpr auto names = penlark::model::EnumJsonNames<penlark::model::ParagraphDirectionality>::names;
};
template <>
struct EnumTraits<penlark::model::RunDirectionality> {
  static constexpr auto names = penlark::model::EnumJsonNames<penlark::model::RunDirectionality>::names;
};
template <>
struct EnumTraits<penlark::model::StyleParagraphDirectionality> {
  static constexpr auto names = penlark::model::EnumJsonNames<penlark::model::StyleParagraphDirectionality>::names;
};

// One object: "kind" first in the text forms (sorted among the payload's
// keys in the canonical and value forms), then the payload record's keys.
template <>
struct VariantTraits<penlark::model::DocumentBlock> {
  static constexpr std::string_view name = "DocumentBlock";
  static constexpr Tagging tagging = Tagging::Internal;
  static constexpr std::string_view tag = "kind";
  static constexpr auto names = penlark::model::kDocumentBlockKinds;
};

template <>
struct RecordTraits<penlark::model::CanonicalDocument> {
  using R = penlark::model::CanonicalDocument;
  static constexpr std::string_view name = "CanonicalDocument";
  static constexpr auto fields = Fields{
      field("model_version", &R::model_version),
      field("stage_id", &R::stage_id),
      field("stage_name", &R::stage_name),
      field("block_count", &R::block_count),
      field("paragraph_count", &R::paragraph_count),
      field("run_count", &R::run_count),
      field("section_count", &R::section_count),
      field("table_count", &R::table_count),
      field("table_row_count", &R::table_row_count),
      field("table_cell_count", &R::table_cell_count),
      field("body_word_count", &R::body_word_count),
      field("word_count_source", &R::word_count_source),
      field("header_count", &R::header_count),
      field("footer_count", &R::footer_count),
      field("footnote_count", &R::footnote_count),
      field("endnote_count", &R::endnote_count),
      field("field_count", &R::field_count),
      field("comment_count", &R::comment_count),
      field("tracked_change_count", &R::tracked_change_count),
      field("object_count", &R::object_count),
      field("style_definition_count", &R::style_definition_count),
      field("numbering_definition_count", &R::numbering_definition_count),
      field("support_marker_count", &R::support_marker_count),
      field("document_protection", &R::document_protection, Absent::Omit),
      field("document_language", &R::document_language, Absent::Omit),
      field_if("document_default_language", &R::document_default_language,
               &penlark::model::json_never_written),
      field("document_design", &R::document_design),
      field("body", &R::body),
      field("sections", &R::sections),
      field("headers", &R::headers),
      field("footers", &R::footers),
      field("footnotes", &R::footnotes),
      field("endnotes", &R::endnotes),
      field("footnote_properties", &R::footnote_properties, Absent::Omit),
      field("endnote_properties", &R::endnote_properties, Absent::Omit),
      field("bibliography", &R::bibliography, Absent::Omit),
      field("fields", &R::fields),
      field("comments", &R::comments),
      field("tracked_changes", &R::tracked_changes),
      field("objects", &R::objects),
      field("style_definitions", &R::style_definitions),
      field("numbering_definitions", &R::numbering_definitions),
      field("support_markers", &R::support_markers)};
};

template <>
struct RecordTraits<penlark::model::DocumentBody> {
  using R = penlark::model::DocumentBody;
  static constexpr std::string_view name = "DocumentBody";
  static constexpr auto fields = Fields{
      field("blocks", &R::blocks)};
};

template <>
struct RecordTraits<penlark::model::DocumentParagraph> {
  using R = penlark::model::DocumentParagraph;
  static constexpr std::string_view name = "DocumentParagraph";
  static constexpr auto fields = Fields{
      field("block_index", &R::block_index),
      field("text", &R::text),
      field("style_ref", &R::style_ref, Absent::Null),
      field("numbering_ref", &R::numbering_ref, Absent::Null),
      field("drop_cap_kind", &R::drop_cap_kind, Absent::Omit),
      field("drop_cap_lines", &R::drop_cap_lines, Absent::Omit),
      field("alignment_mode", &R::alignment_mode, Absent::Omit),
      field("left_indent_twips", &R::left_indent_twips, Absent::Omit),
      field("right_indent_twips", &R::right_indent_twips, Absent::Omit),
      field("first_line_indent_twips", &R::first_line_indent_twips, Absent::Omit),
      field("tab_stops", &R::tab_stops, Absent::OmitEmpty),
      field("line_spacing_twips", &R::line_spacing_twips, Absent::Omit),
      field("line_spacing_rule", &R::line_spacing_rule, Absent::Omit),
      field("space_before_twips", &R::space_before_twips, Absent::Omit),
      field("space_after_twips", &R::space_after_twips, Absent::Omit),
      field("outline_level", &R::outline_level, Absent::Omit),
      field("fill_color_rgb", &R::fill_color_rgb, Absent::Omit),
      field("borders", &R::borders, Absent::OmitEmpty),
      field("effective_table_style_alignment_mode", &R::effective_table_style_alignment_mode, Absent::Omit),
      field("effective_table_style_spacing_before_twips", &R::effective_table_style_spacing_before_twips,
            Absent::Omit),
      field("paragraph_directionality", &R::paragraph_directionality, Absent::Omit),
      field("suppress_line_numbers", &R::suppress_line_numbers, Absent::OmitFalse),
      field("widow_control", &R::widow_control, Absent::Omit),
      field("keep_with_next", &R::keep_with_next, Absent::OmitFalse),
      field("keep_together", &R::keep_together, Absent::OmitFalse),
      field("page_break_before", &R::page_break_before, Absent::OmitFalse),
      field_if("paragraph_mark_format", &R::paragraph_mark_format, &penlark::model::is_default_paragraph_mark_format),
      field("runs", &R::runs),
      field("support_markers", &R::support_markers)};
};

template <>
struct RecordTraits<penlark::model::DocumentTable> {
  using R = penlark::model::DocumentTable;
  static constexpr std::string_view name = "DocumentTable";
  static constexpr auto fields = Fields{
      field("block_index", &R::block_index),
      field("alt_text_title", &R::alt_text_title, Absent::Omit),
      field("alt_text_description", &R::alt_text_description, Absent::Omit),
      field("rows", &R::rows),
      field("grid_model", &R::grid_model, Absent::Omit),
      field("bidi_visual", &R::bidi_visual, Absent::Omit),
      field("style_id", &R::style_id, Absent::Omit),
      field("style_look", &R::style_look),
      field("borders", &R::borders, Absent::OmitEmpty),
      field("indent_twips", &R::indent_twips, Absent::Omit),
      field("alignment_mode", &R::alignment_mode, Absent::Omit),
      field("layout_type", &R::layout_type, Absent::Omit),
      field("width_twips", &R::width_twips, Absent::Omit),
      field("width_percent_x50", &R::width_percent_x50, Absent::Omit),
      field("cell_spacing_twips", &R::cell_spacing_twips, Absent::Omit),
      field("default_cell_margins", &R::default_cell_margins, Absent::Omit),
      field("effective_table_paragraph_spacing_after_twips", &R::effective_table_paragraph_spacing_after_twips,
            Absent::Omit),
      field("effective_table_paragraph_spacing_before_twips", &R::effective_table_paragraph_spacing_before_twips,
            Absent::Omit),
      field("effective_table_paragraph_line_spacing_twips", &R::effective_table_paragraph_line_spacing_twips,
            Absent::Omit),
      field("effective_table_paragraph_line_spacing_rule", &R::effective_table_paragraph_line_spacing_rule,
            Absent::Omit),
      field("wrapping_style", &R::wrapping_style, Absent::Omit),
      field("floating_placement", &R::floating_placement, Absent::Omit),
      field("support_markers", &R::support_markers)};
};

template <>
struct RecordTraits<penlark::model::DocumentUnsupportedBlock> {
  using R = penlark::model::DocumentUnsupportedBlock;
  static constexpr std::string_view name = "DocumentUnsupportedBlock";
  static constexpr auto fields = Fields{
      field("block_index", &R::block_index),
      field("element_name", &R::element_name),
      field("bookmark_id", &R::bookmark_id, Absent::Omit),
      field("bookmark_name", &R::bookmark_name, Absent::Omit),
      field("support_markers", &R::support_markers)};
};

template <>
struct RecordTraits<penlark::model::DocumentRun> {
  using R = penlark::model::DocumentRun;
  static constexpr std::string_view name = "DocumentRun";
  static constexpr auto fields = Fields{
      field("run_index", &R::run_index),
      field("text", &R::text),
      field("positional_tabs", &R::positional_tabs, Absent::OmitEmpty),
      field("style_ref", &R::style_ref, Absent::Null),
      field("run_directionality", &R::run_directionality, Absent::Omit),
      field("direct_format", &R::direct_format),
      field("effective_table_style_bold", &R::effective_table_style_bold, Absent::Omit),
      field("effective_table_style_italic", &R::effective_table_style_italic, Absent::Omit),
      field("effective_table_style_font_color_rgb", &R::effective_table_style_font_color_rgb, Absent::Omit),
      field("effective_table_style_font_underline", &R::effective_table_style_font_underline, Absent::Omit),
      field("effective_table_style_font_strikethrough", &R::effective_table_style_font_strikethrough, Absent::Omit),
      field("effective_table_style_vertical_alignment", &R::effective_table_style_vertical_alignment, Absent::Omit),
      field("note_references", &R::note_references),
      field("support_markers", &R::support_markers),
      field("simple_field_child_index", &R::simple_field_child_index, Absent::Omit)};
  static constexpr auto memory_fields = Fields{
      field("authored_simple_field", &R::authored_simple_field)};
};

template <>
struct RecordTraits<penlark::model::DocumentRunDirectFormat> {
  using R = penlark::model::DocumentRunDirectFormat;
  static constexpr std::string_view name = "DocumentRunDirectFormat";
  static constexpr auto fields = Fields{
      field("font_family", &R::font_family, Absent::Omit),
      field("font_ascii", &R::font_ascii, Absent::Omit),
      field("font_hansi", &R::font_hansi, Absent::Omit),
      field("font_cs", &R::font_cs, Absent::Omit),
      field("font_eastasia", &R::font_eastasia, Absent::Omit),
      field("font_ascii_theme", &R::font_ascii_theme, Absent::Omit),
      field("font_hansi_theme", &R::font_hansi_theme, Absent::Omit),
      field("font_cs_theme", &R::font_cs_theme, Absent::Omit),
      field("font_eastasia_theme", &R::font_eastasia_theme, Absent::Omit),
      field("font_size_half_points", &R::font_size_half_points, Absent::Omit),
      field("font_size_complex_half_points", &R::font_size_complex_half_points, Absent::Omit),
      field("bold", &R::bold, Absent::Null),
      field("bold_complex", &R::bold_complex, Absent::Omit),
      field("italic", &R::italic, Absent::Null),
      field("italic_complex", &R::italic_complex, Absent::Omit),
      field("font_color_rgb", &R::font_color_rgb, Absent::Null),
      field("font_color_theme", &R::font_color_theme, Absent::Omit),
      field("font_color_theme_shade", &R::font_color_theme_shade, Absent::Omit),
      field("font_color_theme_tint", &R::font_color_theme_tint, Absent::Omit),
      field("font_underline", &R::font_underline, Absent::Null),
      field("font_underline_color_rgb", &R::font_underline_color_rgb, Absent::Null),
      field("text_highlight_color", &R::text_highlight_color, Absent::Null),
      field("text_shading_color_rgb", &R::text_shading_color_rgb, Absent::Null),
      field("text_border", &R::text_border, Absent::Omit),
      field("font_strikethrough", &R::font_strikethrough, Absent::Null),
      field("vertical_alignment", &R::vertical_alignment, Absent::Null),
      field("character_spacing_twips", &R::character_spacing_twips, Absent::Null),
      field("character_scale_percent", &R::character_scale_percent, Absent::Null),
      field("character_position_half_points", &R::character_position_half_points, Absent::Null),
      field("character_kerning_half_points", &R::character_kerning_half_points, Absent::Null),
      field("text_effect", &R::text_effect, Absent::Null),
      field("font_all_caps", &R::font_all_caps, Absent::Null),
      field("font_small_caps", &R::font_small_caps, Absent::Null),
      field("font_hidden", &R::font_hidden, Absent::Null),
      field("proofing_language", &R::proofing_language, Absent::Null),
      field("no_proof", &R::no_proof, Absent::Null)};
};

template <>
struct RecordTraits<penlark::model::DocumentRunTextBorder> {
  using R = penlark::model::DocumentRunTextBorder;
  static constexpr std::string_view name = "DocumentRunTextBorder";
  static constexpr auto fields = Fields{
      field("style", &R::style),
      field("size_eighth_points", &R::size_eighth_points, Absent::Omit),
      field("space_points", &R::space_points, Absent::Omit),
      field("color_rgb", &R::color_rgb, Absent::Omit)};
};

template <>
struct RecordTraits<penlark::model::DocumentPositionalTab> {
  using R = penlark::model::DocumentPositionalTab;
  static constexpr std::string_view name = "DocumentPositionalTab";
  static constexpr auto fields = Fields{
      field("char_offset", &R::char_offset),
      field("alignment", &R::alignment),
      field("relative_to", &R::relative_to),
      field("leader", &R::leader, Absent::Null)};
};

template <>
struct RecordTraits<penlark::model::DocumentStyleRef> {
  using R = penlark::model::DocumentStyleRef;
  static constexpr std::string_view name = "DocumentStyleRef";
  static constexpr auto fields = Fields{
      field("style_id", &R::style_id)};
};

template <>
struct RecordTraits<penlark::model::DocumentNumberingRef> {
  using R = penlark::model::DocumentNumberingRef;
  static constexpr std::string_view name = "DocumentNumberingRef";
  static constexpr auto fields = Fields{
      field("num_id", &R::num_id),
      field("ilvl", &R::ilvl)};
};

template <>
struct RecordTraits<penlark::model::DocumentNoteReference> {
  using R = penlark::model::DocumentNoteReference;
  static constexpr std::string_view name = "DocumentNoteReference";
  static constexpr auto fields = Fields{
      field("note_kind", &R::note_kind),
      field("note_id", &R::note_id)};
};

template <>
struct RecordTraits<penlark::model::DocumentParagraphMarkFormat> {
  using R = penlark::model::DocumentParagraphMarkFormat;
  static constexpr std::string_view name = "DocumentParagraphMarkFormat";
  static constexpr auto fields = Fields{
      field("font_ascii", &R::font_ascii, Absent::Omit),
      field("font_hansi", &R::font_hansi, Absent::Omit),
      field("font_ascii_theme", &R::font_ascii_theme, Absent::Omit),
      field("font_hansi_theme", &R::font_hansi_theme, Absent::Omit),
      field("font_size_half_points", &R::font_size_half_points, Absent::Omit),
      field("font_size_complex_half_points", &R::font_size_complex_half_points, Absent::Omit),
      field("bold", &R::bold, Absent::Omit),
      field("bold_complex", &R::bold_complex, Absent::Omit),
      field("italic", &R::italic, Absent::Omit),
      field("italic_complex", &R::italic_complex, Absent::Omit),
      field("character_style_id", &R::character_style_id, Absent::Omit),
      field("hidden", &R::hidden, Absent::Omit)};
};

template <>
struct RecordTraits<penlark::model::TabStop> {
  using R = penlark::model::TabStop;
  static constexpr std::string_view name = "TabStop";
  static constexpr auto fields = Fields{
      field("position_twips", &R::position_twips),
      field("alignment", &R::alignment),
      field("leader", &R::leader, Absent::Omit)};
};

template <>
struct RecordTraits<penlark::model::DocumentTableRow> {
  using R = penlark::model::DocumentTableRow;
  static constexpr std::string_view name = "DocumentTableRow";
  static constexpr auto fields = Fields{
      field("row_index", &R::row_index),
      field("occupied_grid_column_count", &R::occupied_grid_column_count),
      field("grid_before_columns", &R::grid_before_columns, Absent::Omit),
      field("grid_after_columns", &R::grid_after_columns, Absent::Omit),
      field("repeat_header", &R::repeat_header, Absent::Omit),
      field("cant_split", &R::cant_split, Absent::Omit),
      field("cell_spacing_twips", &R::cell_spacing_twips, Absent::Omit),
      field("height_twips", &R::height_twips, Absent::Omit),
      field("height_rule", &R::height_rule, Absent::Omit),
      field("conditional_formatting", &R::conditional_formatting, Absent::Omit),
      field("cell_margin_exceptions", &R::cell_margin_exceptions, Absent::Omit),
      field("cells", &R::cells),
      field("support_markers", &R::support_markers)};
};

template <>
struct RecordTraits<penlark::model::DocumentTableCell> {
  using R = penlark::model::DocumentTableCell;
  static constexpr std::string_view name = "DocumentTableCell";
  static constexpr auto fields = Fields{
      field("cell_index", &R::cell_index),
      field("width_twips", &R::width_twips, Absent::Omit),
      field("fill_color_rgb", &R::fill_color_rgb, Absent::Omit),
      field("shading_pattern", &R::shading_pattern, Absent::Omit),
      field("shading_foreground_color_rgb", &R::shading_foreground_color_rgb, Absent::Omit),
      field("borders", &R::borders, Absent::OmitEmpty),
      field("margins", &R::margins, Absent::Omit),
      field("vertical_alignment", &R::vertical_alignment, Absent::Omit),
      field("vertical_merge", &R::vertical_merge, Absent::Omit),
      field("text_wrapping", &R::text_wrapping, Absent::Omit),
      field("hide_mark", &R::hide_mark, Absent::Omit),
      field("text_direction", &R::text_direction, Absent::Omit),
      field("grid_column_start", &R::grid_column_start, Absent::Omit),
      field("grid_column_span", &R::grid_column_span, Absent::Omit),
      field("grid_column_end", &R::grid_column_end, Absent::Omit),
      field("conditional_formatting", &R::conditional_formatting, Absent::Omit),
      field("blocks", &R::blocks),
      field("support_markers", &R::support_markers)};
};

template <>
struct RecordTraits<penlark::model::DocumentTableCellBorder> {
  using R = penlark::model::DocumentTableCellBorder;
  static constexpr std::string_view name = "DocumentTableCellBorder";
  static constexpr auto fields = Fields{
      field("edge", &R::edge),
      field("style", &R::style),
      field("size_eighths", &R::size_eighths, Absent::Omit),
      field("space_points", &R::space_points, Absent::Omit).defaulted(),
      field("color_rgb", &R::color_rgb, Absent::Omit)};
};

template <>
struct RecordTraits<penlark::model::DocumentTableCellMargins> {
  using R = penlark::model::DocumentTableCellMargins;
  static constexpr std::string_view name = "DocumentTableCellMargins";
  static constexpr auto fields = Fields{
      field("top_twips", &R::top_twips, Absent::Omit),
      field("right_twips", &R::right_twips, Absent::Omit),
      field("bottom_twips", &R::bottom_twips, Absent::Omit),
      field("left_twips", &R::left_twips, Absent::Omit)};
};

template <>
struct RecordTraits<penlark::model::DocumentTableFloatingPlacement> {
  using R = penlark::model::DocumentTableFloatingPlacement;
  static constexpr std::string_view name = "DocumentTableFloatingPlacement";
  static constexpr auto fields = Fields{
      field("left_from_text_twips", &R::left_from_text_twips, Absent::Omit),
      field("right_from_text_twips", &R::right_from_text_twips, Absent::Omit),
      field("top_from_text_twips", &R::top_from_text_twips, Absent::Omit),
      field("bottom_from_text_twips", &R::bottom_from_text_twips, Absent::Omit),
      field("position_x_twips", &R::position_x_twips, Absent::Omit),
      field("position_y_twips", &R::position_y_twips, Absent::Omit),
      field("position_x_spec", &R::position_x_spec, Absent::Omit),
      field("position_y_spec", &R::position_y_spec, Absent::Omit),
      field("horizontal_anchor", &R::horizontal_anchor, Absent::Omit),
      field("vertical_anchor", &R::vertical_anchor, Absent::Omit),
      field("overlap", &R::overlap, Absent::Omit)};
};

template <>
struct RecordTraits<penlark::model::DocumentTableConditionalFormatting> {
  using R = penlark::model::DocumentTableConditionalFormatting;
  static constexpr std::string_view name = "DocumentTableConditionalFormatting";
  static constexpr auto fields = Fields{
      field("first_row", &R::first_row),
      field("last_row", &R::last_row),
      field("first_column", &R::first_column),
      field("last_column", &R::last_column),
      field("first_row_first_column", &R::first_row_first_column),
      field("first_row_last_column", &R::first_row_last_column),
      field("last_row_first_column", &R::last_row_first_column),
      field("last_row_last_column", &R::last_row_last_column)};
};

template <>
struct RecordTraits<penlark::model::DocumentTableStyleLook> {
  using R = penlark::model::DocumentTableStyleLook;
  static constexpr std::string_view name = "DocumentTableStyleLook";
  static constexpr auto fields = Fields{
      field("first_row", &R::first_row),
      field("last_row", &R::last_row),
      field("first_column", &R::first_column),
      field("last_column", &R::last_column),
      field("horizontal_banding", &R::horizontal_banding),
      field("vertical_banding", &R::vertical_banding)};
};

template <>
struct RecordTraits<penlark::model::DocumentTableGridModel> {
  using R = penlark::model::DocumentTableGridModel;
  static constexpr std::string_view name = "DocumentTableGridModel";
  static constexpr auto fields = Fields{
      field("has_tbl_grid", &R::has_tbl_grid),
      field("declared_column_count", &R::declared_column_count),
      field("inferred_column_count", &R::inferred_column_count),
      field("max_occupied_column_count", &R::max_occupied_column_count),
      field("columns", &R::columns, Absent::OmitEmpty)};
};

template <>
struct RecordTraits<penlark::model::DocumentTableGridColumn> {
  using R = penlark::model::DocumentTableGridColumn;
  static constexpr std::string_view name = "DocumentTableGridColumn";
  static constexpr auto fields = Fields{
      field("column_index", &R::column_index),
      field("width_twips", &R::width_twips, Absent::Null),
      field("raw_width", &R::raw_width, Absent::Null)};
};

template <>
struct RecordTraits<penlark::model::DocumentSection> {
  using R = penlark::model::DocumentSection;
  static constexpr std::string_view name = "DocumentSection";
  static constexpr auto fields = Fields{
      field("section_index", &R::section_index),
      field("block_range_start", &R::block_range_start),
      field("block_range_end", &R::block_range_end),
      field("source_section_style_name", &R::source_section_style_name, Absent::Omit),
      field("source_master_page_name", &R::source_master_page_name, Absent::Omit),
      field("source_page_layout_name", &R::source_page_layout_name, Absent::Omit),
      field("section_type", &R::section_type, Absent::Omit),
      field("section_break_type", &R::section_break_type, Absent::Omit),
      field("page_width_twips", &R::page_width_twips, Absent::Omit),
      field("page_height_twips", &R::page_height_twips, Absent::Omit),
      field("page_orientation", &R::page_orientation, Absent::Omit),
      field("paper_source_first", &R::paper_source_first, Absent::Omit),
      field("paper_source_other", &R::paper_source_other, Absent::Omit),
      field("vertical_alignment", &R::vertical_alignment, Absent::Omit),
      field("title_page", &R::title_page, Absent::OmitFalse),
      field("suppress_endnotes", &R::suppress_endnotes),
      field("margin_top_twips", &R::margin_top_twips, Absent::Omit),
      field("margin_right_twips", &R::margin_right_twips, Absent::Omit),
      field("margin_bottom_twips", &R::margin_bottom_twips, Absent::Omit),
      field("margin_left_twips", &R::margin_left_twips, Absent::Omit),
      field("header_distance_twips", &R::header_distance_twips, Absent::Omit),
      field("footer_distance_twips", &R::footer_distance_twips, Absent::Omit),
      field("gutter_twips", &R::gutter_twips, Absent::Omit),
      field("column_count", &R::column_count, Absent::Omit),
      field("column_space_twips", &R::column_space_twips, Absent::Omit),
      field("page_number_start", &R::page_number_start, Absent::Omit),
      field("page_number_format", &R::page_number_format, Absent::Omit),
      field("line_numbering_restart_mode", &R::line_numbering_restart_mode, Absent::Omit),
      field("line_numbering_count_by", &R::line_numbering_count_by, Absent::Omit),
      field("line_numbering_start", &R::line_numbering_start, Absent::Omit),
      field("line_numbering_distance_twips", &R::line_numbering_distance_twips, Absent::Omit),
      field("footnote_restart_policy", &R::footnote_restart_policy, Absent::Omit),
      field("endnote_restart_policy", &R::endnote_restart_policy, Absent::Omit),
      field("page_border", &R::page_border, Absent::Omit),
      field("header_references", &R::header_references),
      field("footer_references", &R::footer_references),
      field("footnote_properties", &R::footnote_properties, Absent::Omit),
      field("endnote_properties", &R::endnote_properties, Absent::Omit),
      field("support_markers", &R::support_markers)};
};

template <>
struct RecordTraits<penlark::model::SectionReference> {
  using R = penlark::model::SectionReference;
  static constexpr std::string_view name = "SectionReference";
  static constexpr auto fields = Fields{
      field("relationship_id", &R::relationship_id),
      field("reference_kind", &R::reference_kind),
      field("target_part_name", &R::target_part_name, Absent::Null)};
};

template <>
struct RecordTraits<penlark::model::DocumentPageBorder> {
  using R = penlark::model::DocumentPageBorder;
  static constexpr std::string_view name = "DocumentPageBorder";
  static constexpr auto fields = Fields{
      field("style", &R::style),
      field("color_rgb", &R::color_rgb),
      field("size_eighth_points", &R::size_eighth_points),
      field("space_points", &R::space_points),
      field("shadow", &R::shadow),
      field("offset_from", &R::offset_from)};
};

template <>
struct RecordTraits<penlark::model::DocumentNoteProperties> {
  using R = penlark::model::DocumentNoteProperties;
  static constexpr std::string_view name = "DocumentNoteProperties";
  static constexpr auto fields = Fields{
      field("note_kind", &R::note_kind),
      field("num_format", &R::num_format, Absent::Omit),
      field("num_start", &R::num_start, Absent::Omit),
      field("num_restart", &R::num_restart, Absent::Omit),
      field("position", &R::position, Absent::Omit),
      field("source_location", &R::source_location),
      field("support_markers", &R::support_markers)};
};

template <>
struct RecordTraits<penlark::model::DocumentHeader> {
  using R = penlark::model::DocumentHeader;
  static constexpr std::string_view name = "DocumentHeader";
  static constexpr auto fields = Fields{
      field("part_name", &R::part_name),
      field("blocks", &R::blocks),
      field("support_markers", &R::support_markers)};
};

template <>
struct RecordTraits<penlark::model::DocumentFooter> {
  using R = penlark::model::DocumentFooter;
  static constexpr std::string_view name = "DocumentFooter";
  static constexpr auto fields = Fields{
      field("part_name", &R::part_name),
      field("blocks", &R::blocks),
      field("support_markers", &R::support_markers)};
};

template <>
struct RecordTraits<penlark::model::DocumentNote> {
  using R = penlark::model::DocumentNote;
  static constexpr std::string_view name = "DocumentNote";
  static constexpr auto fields = Fields{
      field("note_id", &R::note_id),
      field("note_type", &R::note_type),
      field("blocks", &R::blocks),
      field("support_markers", &R::support_markers)};
};

template <>
struct RecordTraits<penlark::model::DocumentComment> {
  using R = penlark::model::DocumentComment;
  static constexpr std::string_view name = "DocumentComment";
  static constexpr auto fields = Fields{
      field("comment_id", &R::comment_id),
      field("parent_comment_id", &R::parent_comment_id, Absent::Omit),
      field("author", &R::author, Absent::Null),
      field("initials", &R::initials, Absent::Null),
      field("date", &R::date, Absent::Null),
      field("is_resolved", &R::is_resolved),
      field("anchor_locations", &R::anchor_locations),
      field("range_start", &R::range_start, Absent::Omit),
      field("range_end", &R::range_end, Absent::Omit),
      field("blocks", &R::blocks),
      field("support_markers", &R::support_markers)};
};

template <>
struct RecordTraits<penlark::model::DocumentTrackedChange> {
  using R = penlark::model::DocumentTrackedChange;
  static constexpr std::string_view name = "DocumentTrackedChange";
  static constexpr auto fields = Fields{
      field("change_id", &R::change_id, Absent::Null),
      field("change_kind", &R::change_kind),
      field("author", &R::author, Absent::Null),
      field("date", &R::date, Absent::Null),
      field("location", &R::location),
      field("text", &R::text),
      field("prior_run_properties", &R::prior_run_properties, Absent::Omit),
      field("prior_run_property_names", &R::prior_run_property_names, Absent::OmitEmpty),
      field("support_markers", &R::support_markers)};
};

template <>
struct RecordTraits<penlark::model::DocumentObject> {
  using R = penlark::model::DocumentObject;
  static constexpr std::string_view name = "DocumentObject";
  static constexpr auto fields = Fields{
      field("object_kind", &R::object_kind),
      field("location", &R::location),
      field("source_location", &R::source_location, Absent::Omit),
      field("relationship_part_name", &R::relationship_part_name, Absent::Omit),
      field("relationship_id", &R::relationship_id),
      field("relationship_type", &R::relationship_type),
      field("relationship_target_mode", &R::relationship_target_mode, Absent::Omit),
      field("relationship_target_status", &R::relationship_target_status, Absent::Omit),
      field("target_part_name", &R::target_part_name, Absent::Null),
      field("target_part_byte_len", &R::target_part_byte_len, Absent::Omit),
      field("target_part_fingerprint", &R::target_part_fingerprint, Absent::Omit),
      field("run_text_offset", &R::run_text_offset, Absent::Omit),
      field("drawing_extent_cx_emu", &R::drawing_extent_cx_emu, Absent::Omit),
      field("drawing_extent_cy_emu", &R::drawing_extent_cy_emu, Absent::Omit),
      field("drawing_relative_width_from", &R::drawing_relative_width_from, Absent::Omit),
      field("drawing_relative_width_percent", &R::drawing_relative_width_percent, Absent::Omit),
      field("drawing_relative_height_from", &R::drawing_relative_height_from, Absent::Omit),
      field("drawing_relative_height_percent", &R::drawing_relative_height_percent, Absent::Omit),
      field("drawing_rotation_degrees", &R::drawing_rotation_degrees, Absent::Omit),
      field("drawing_flip_h", &R::drawing_flip_h, Absent::Omit),
      field("drawing_flip_v", &R::drawing_flip_v, Absent::Omit),
      field("drawing_anchor_position_h_relative_from", &R::drawing_anchor_position_h_relative_from, Absent::Omit),
      field("drawing_anchor_position_h_offset_emu", &R::drawing_anchor_position_h_offset_emu, Absent::Omit),
      field("drawing_anchor_position_h_offset_percent", &R::drawing_anchor_position_h_offset_percent, Absent::Omit),
      field("drawing_anchor_position_h_align", &R::drawing_anchor_position_h_align, Absent::Omit),
      field("drawing_anchor_position_v_relative_from", &R::drawing_anchor_position_v_relative_from, Absent::Omit),
      field("drawing_anchor_position_v_offset_emu", &R::drawing_anchor_position_v_offset_emu, Absent::Omit),
      field("drawing_anchor_position_v_offset_percent", &R::drawing_anchor_position_v_offset_percent, Absent::Omit),
      field("drawing_anchor_position_v_align", &R::drawing_anchor_position_v_align, Absent::Omit),
      field("drawing_anchor_behind_doc", &R::drawing_anchor_behind_doc, Absent::Omit),
      field("drawing_anchor_layout_in_cell", &R::drawing_anchor_layout_in_cell, Absent::Omit),
      field("drawing_anchor_locked", &R::drawing_anchor_locked, Absent::Omit),
      field("drawing_anchor_allow_overlap", &R::drawing_anchor_allow_overlap, Absent::Omit),
      field("drawing_relative_height", &R::drawing_relative_height, Absent::Omit),
      field("drawing_wrap_kind", &R::drawing_wrap_kind, Absent::Omit),
      field("drawing_wrap_text", &R::drawing_wrap_text, Absent::Omit),
      field("drawing_wrap_dist_left_emu", &R::drawing_wrap_dist_left_emu, Absent::Omit),
      field("drawing_wrap_dist_right_emu", &R::drawing_wrap_dist_right_emu, Absent::Omit),
      field("drawing_wrap_dist_top_emu", &R::drawing_wrap_dist_top_emu, Absent::Omit),
      field("drawing_wrap_dist_bottom_emu", &R::drawing_wrap_dist_bottom_emu, Absent::Omit),
      field("drawing_wrap_polygon_max_y", &R::drawing_wrap_polygon_max_y, Absent::Omit),
      field("drawing_fill_mode", &R::drawing_fill_mode, Absent::Omit),
      field("drawing_src_rect_present", &R::drawing_src_rect_present, Absent::Omit),
      field("drawing_fill_rect_present", &R::drawing_fill_rect_present, Absent::Omit),
      field("drawing_tile_present", &R::drawing_tile_present, Absent::Omit),
      field("drawing_crop_left", &R::drawing_crop_left, Absent::Omit),
      field("drawing_crop_top", &R::drawing_crop_top, Absent::Omit),
      field("drawing_crop_right", &R::drawing_crop_right, Absent::Omit),
      field("drawing_crop_bottom", &R::drawing_crop_bottom, Absent::Omit),
      field("drawing_crop_l", &R::drawing_crop_l, Absent::Omit),
      field("drawing_crop_t", &R::drawing_crop_t, Absent::Omit),
      field("drawing_crop_r", &R::drawing_crop_r, Absent::Omit),
      field("drawing_crop_b", &R::drawing_crop_b, Absent::Omit),
      field("drawing_no_change_aspect", &R::drawing_no_change_aspect, Absent::Omit),
      field("drawing_hidden", &R::drawing_hidden, Absent::Omit),
      field("drawing_shape_preset_geometry", &R::drawing_shape_preset_geometry, Absent::Omit),
      field("drawing_shape_preset_adjust_1", &R::drawing_shape_preset_adjust_1, Absent::Omit),
      field("drawing_shape_preset_adjust_2", &R::drawing_shape_preset_adjust_2, Absent::Omit),
      field("drawing_fill_rgb", &R::drawing_fill_rgb, Absent::Omit),
      field("drawing_fill_opacity_percent", &R::drawing_fill_opacity_percent, Absent::Omit),
      field("drawing_lum_bright", &R::drawing_lum_bright, Absent::Omit),
      field("drawing_lum_contrast", &R::drawing_lum_contrast, Absent::Omit),
      field("drawing_grayscale", &R::drawing_grayscale, Absent::Omit),
      field("drawing_duotone", &R::drawing_duotone, Absent::Omit),
      field("drawing_blur_rad", &R::drawing_blur_rad, Absent::Omit),
      field("drawing_bilevel_thresh", &R::drawing_bilevel_thresh, Absent::Omit),
      field("drawing_hsl_hue", &R::drawing_hsl_hue, Absent::Omit),
      field("drawing_hsl_sat", &R::drawing_hsl_sat, Absent::Omit),
      field("drawing_hsl_lum", &R::drawing_hsl_lum, Absent::Omit),
      field("drawing_tint_hue", &R::drawing_tint_hue, Absent::Omit),
      field("drawing_tint_amt", &R::drawing_tint_amt, Absent::Omit),
      field("drawing_alpha_mod_fix_amt", &R::drawing_alpha_mod_fix_amt, Absent::Omit),
      field("drawing_border_rgb", &R::drawing_border_rgb, Absent::Omit),
      field("drawing_border_width_emu", &R::drawing_border_width_emu, Absent::Omit),
      field("drawing_border_opacity_percent", &R::drawing_border_opacity_percent, Absent::Omit),
      field("drawing_line_tail_end", &R::drawing_line_tail_end, Absent::Omit),
      field("drawing_border_no_fill", &R::drawing_border_no_fill, Absent::Omit),
      field("drawing_border_dash", &R::drawing_border_dash, Absent::Omit),
      field("drawing_outer_shadow", &R::drawing_outer_shadow, Absent::Omit),
      field("drawing_reflection", &R::drawing_reflection, Absent::Omit),
      field("drawing_glow_rgb", &R::drawing_glow_rgb, Absent::Omit),
      field("drawing_soft_edge_radius_emu", &R::drawing_soft_edge_radius_emu, Absent::Omit),
      field("drawing_textbox_text", &R::drawing_textbox_text, Absent::Omit),
      field("drawing_textbox_text_color_rgb", &R::drawing_textbox_text_color_rgb, Absent::Omit),
      field("drawing_textbox_text_size_half_points", &R::drawing_textbox_text_size_half_points, Absent::Omit),
      field("drawing_textbox_text_bold", &R::drawing_textbox_text_bold, Absent::Omit),
      field("drawing_textbox_paragraphs", &R::drawing_textbox_paragraphs, Absent::OmitEmpty),
      field("drawing_textbox_tables", &R::drawing_textbox_tables, Absent::OmitEmpty),
      field("drawing_textbox_inset_left_emu", &R::drawing_textbox_inset_left_emu, Absent::Omit),
      field("drawing_textbox_inset_top_emu", &R::drawing_textbox_inset_top_emu, Absent::Omit),
      field("drawing_textbox_inset_right_emu", &R::drawing_textbox_inset_right_emu, Absent::Omit),
      field("drawing_textbox_inset_bottom_emu", &R::drawing_textbox_inset_bottom_emu, Absent::Omit),
      field("drawing_text_direction", &R::drawing_text_direction, Absent::Omit),
      field("drawing_text_autofit", &R::drawing_text_autofit, Absent::Omit),
      field("drawing_group_child_count", &R::drawing_group_child_count, Absent::Omit),
      field("drawing_group_child_shape_presets", &R::drawing_group_child_shape_presets, Absent::Omit),
      field("drawing_group_child_textbox_count", &R::drawing_group_child_textbox_count, Absent::Omit),
      field("drawing_group_child_offset_x_emu", &R::drawing_group_child_offset_x_emu, Absent::Omit),
      field("drawing_group_child_offset_y_emu", &R::drawing_group_child_offset_y_emu, Absent::Omit),
      field("drawing_group_frame_extent_cx_emu", &R::drawing_group_frame_extent_cx_emu, Absent::Omit),
      field("drawing_group_frame_extent_cy_emu", &R::drawing_group_frame_extent_cy_emu, Absent::Omit),
      field("chart_type", &R::chart_type, Absent::Omit),
      field("chart_title", &R::chart_title, Absent::Omit),
      field("chart_legend_position", &R::chart_legend_position, Absent::Omit),
      field("chart_data_labels", &R::chart_data_labels, Absent::Omit),
      field("chart_categories", &R::chart_categories, Absent::Omit),
      field("chart_series_names", &R::chart_series_names, Absent::Omit),
      field("chart_series_values", &R::chart_series_values, Absent::Omit),
      field("chart_scene_series_names", &R::chart_scene_series_names, Absent::Omit),
      field("chart_scene_series_values", &R::chart_scene_series_values, Absent::Omit),
      field("chart_scene_series_colors", &R::chart_scene_series_colors, Absent::Omit),
      field("chart_scene_series_kinds", &R::chart_scene_series_kinds, Absent::Omit),
      field("chart_scene_title", &R::chart_scene_title, Absent::Omit),
      field("chart_scene_value_axis_title", &R::chart_scene_value_axis_title, Absent::Null),
      field("chart_scene_value_axis_title_rotated", &R::chart_scene_value_axis_title_rotated),
      field("chart_scene_category_axis_title", &R::chart_scene_category_axis_title, Absent::Null),
      field("chart_scene_plot_area_x", &R::chart_scene_plot_area_x, Absent::Null),
      field("chart_scene_plot_area_y", &R::chart_scene_plot_area_y, Absent::Null),
      field("chart_scene_plot_area_width", &R::chart_scene_plot_area_width, Absent::Null),
      field("chart_scene_plot_area_height", &R::chart_scene_plot_area_height, Absent::Null),
      field("chart_scene_legend_layout_x", &R::chart_scene_legend_layout_x, Absent::Null),
      field("chart_scene_legend_layout_y", &R::chart_scene_legend_layout_y, Absent::Null),
      field("chart_scene_legend_layout_width", &R::chart_scene_legend_layout_width, Absent::Null),
      field("chart_scene_legend_layout_height", &R::chart_scene_legend_layout_height, Absent::Null),
      field("chart_scene_bar_gap_width", &R::chart_scene_bar_gap_width, Absent::Null),
      field("chart_scene_bar_overlap", &R::chart_scene_bar_overlap, Absent::Null),
      field("chart_scene_categories", &R::chart_scene_categories, Absent::Omit),
      field("chart_scene_data_label_format", &R::chart_scene_data_label_format, Absent::Omit),
      field("chart_scene_value_axis_min", &R::chart_scene_value_axis_min, Absent::Omit),
      field("chart_scene_value_axis_max", &R::chart_scene_value_axis_max, Absent::Omit),
      field("chart_scene_value_axis_major_unit", &R::chart_scene_value_axis_major_unit, Absent::Omit),
      field("chart_scene_value_axis_gridlines", &R::chart_scene_value_axis_gridlines, Absent::Omit),
      field("chart_scene_value_axis_number_format", &R::chart_scene_value_axis_number_format, Absent::Omit),
      field("chart_scene_legend_position", &R::chart_scene_legend_position, Absent::Omit),
      field("chart_scene_legend_overlay", &R::chart_scene_legend_overlay, Absent::Omit),
      field("chart_series_colors", &R::chart_series_colors, Absent::Omit),
      field("chart_editable", &R::chart_editable, Absent::Omit),
      field("chart_embedded_data_part_name", &R::chart_embedded_data_part_name, Absent::Omit),
      field("chart_preserved_extension_count", &R::chart_preserved_extension_count, Absent::Omit),
      field("chart_status", &R::chart_status, Absent::Omit),
      field("title", &R::title, Absent::Omit),
      field("display_name", &R::display_name, Absent::Null),
      field("description", &R::description, Absent::Null),
      field("support_markers", &R::support_markers)};
};

template <>
struct RecordTraits<penlark::model::DocumentDrawingTextboxParagraph> {
  using R = penlark::model::DocumentDrawingTextboxParagraph;
  static constexpr std::string_view name = "DocumentDrawingTextboxParagraph";
  static constexpr auto fields = Fields{
      field("font_family", &R::font_family, Absent::Omit),
      field("text", &R::text),
      field("page_field_cached_result", &R::page_field_cached_result, Absent::Omit),
      field("color_rgb", &R::color_rgb, Absent::Omit),
      field("size_half_points", &R::size_half_points, Absent::Omit),
      field("bold", &R::bold, Absent::Omit),
      field("italic", &R::italic, Absent::Omit),
      field("text_spans", &R::text_spans, Absent::OmitEmpty),
      field("list_marker_text", &R::list_marker_text, Absent::Omit),
      field("list_indent_twips", &R::list_indent_twips, Absent::Omit),
      field("list_hanging_twips", &R::list_hanging_twips, Absent::Omit),
      field("spacing_before_twips", &R::spacing_before_twips, Absent::Omit),
      field("spacing_after_twips", &R::spacing_after_twips, Absent::Omit),
      field("alignment", &R::alignment, Absent::Omit),
      field("outline_color_rgb", &R::outline_color_rgb, Absent::Omit),
      field("outline_width_emu", &R::outline_width_emu, Absent::Omit)};
};

template <>
struct RecordTraits<penlark::model::DocumentDrawingTextboxTextSpan> {
  using R = penlark::model::DocumentDrawingTextboxTextSpan;
  static constexpr std::string_view name = "DocumentDrawingTextboxTextSpan";
  static constexpr auto fields = Fields{
      field("start_utf8", &R::start_utf8),
      field("end_utf8", &R::end_utf8),
      field("font_family", &R::font_family, Absent::Omit),
      field("color_rgb", &R::color_rgb, Absent::Omit),
      field("size_half_points", &R::size_half_points, Absent::Omit),
      field("bold", &R::bold, Absent::Omit),
      field("italic", &R::italic, Absent::Omit)};
};

template <>
struct RecordTraits<penlark::model::DocumentDrawingTextboxTable> {
  using R = penlark::model::DocumentDrawingTextboxTable;
  static constexpr std::string_view name = "DocumentDrawingTextboxTable";
  static constexpr auto fields = Fields{
      field("grid_column_widths_twips", &R::grid_column_widths_twips, Absent::OmitEmpty),
      field("rows", &R::rows, Absent::OmitEmpty)};
};

template <>
struct RecordTraits<penlark::model::DocumentDrawingTextboxTableRow> {
  using R = penlark::model::DocumentDrawingTextboxTableRow;
  static constexpr std::string_view name = "DocumentDrawingTextboxTableRow";
  static constexpr auto fields = Fields{
      field("height_twips", &R::height_twips, Absent::Omit),
      field("cells", &R::cells, Absent::OmitEmpty)};
};

template <>
struct RecordTraits<penlark::model::DocumentDrawingTextboxTableCell> {
  using R = penlark::model::DocumentDrawingTextboxTableCell;
  static constexpr std::string_view name = "DocumentDrawingTextboxTableCell";
  static constexpr auto fields = Fields{
      field("paragraph_start_index", &R::paragraph_start_index),
      field("paragraph_count", &R::paragraph_count),
      field("grid_column_span", &R::grid_column_span, Absent::Omit),
      field("borders", &R::borders, Absent::OmitEmpty)};
};

template <>
struct RecordTraits<penlark::model::DocumentField> {
  using R = penlark::model::DocumentField;
  static constexpr std::string_view name = "DocumentField";
  static constexpr auto fields = Fields{
      field("field_index", &R::field_index),
      field("field_kind", &R::field_kind),
      field("instruction_text", &R::instruction_text),
      field("result_text", &R::result_text),
      field("instruction_switches", &R::instruction_switches, Absent::OmitEmpty),
      field("paragraph_index", &R::paragraph_index),
      field("paragraph_location", &R::paragraph_location),
      field("field_argument", &R::field_argument, Absent::Omit),
      field("target_bookmark", &R::target_bookmark, Absent::Omit),
      field("target_note_kind", &R::target_note_kind, Absent::Omit),
      field("target_note_id", &R::target_note_id, Absent::Omit),
      field("result_language", &R::result_language, Absent::Omit),
      field("is_terminal_paragraph_field", &R::is_terminal_paragraph_field, Absent::OmitFalse),
      field("support_markers", &R::support_markers)};
};

template <>
struct RecordTraits<penlark::model::DocumentStyleDefinition> {
  using R = penlark::model::DocumentStyleDefinition;
  static constexpr std::string_view name = "DocumentStyleDefinition";
  static constexpr auto fields = Fields{
      field("style_id", &R::style_id),
      field("style_type", &R::style_type),
      field("name", &R::name, Absent::Null),
      field("based_on", &R::based_on, Absent::Null),
      field("linked", &R::linked, Absent::Null),
      field("is_default", &R::is_default),
      field("next", &R::next, Absent::Omit),
      field("style_paragraph_directionality", &R::style_paragraph_directionality, Absent::Omit),
      field("style_numbering_ref", &R::style_numbering_ref, Absent::Omit),
      field("aliases", &R::aliases, Absent::Omit),
      field("custom_style", &R::custom_style, Absent::OmitFalse)};
  static constexpr auto memory_fields = Fields{
      field("style_run_format", &R::style_run_format),
      field("style_paragraph_format", &R::style_paragraph_format)};
};

// Kept only in memory: no JSON form; its members are for the debug form.
template <>
struct RecordTraits<penlark::model::DocumentStyleParagraphFormat> {
  using R = penlark::model::DocumentStyleParagraphFormat;
  static constexpr std::string_view name = "DocumentStyleParagraphFormat";
  static constexpr auto memory_fields = Fields{
      field("left_indent_twips", &R::left_indent_twips),
      field("right_indent_twips", &R::right_indent_twips),
      field("first_line_indent_twips", &R::first_line_indent_twips),
      field("space_before_twips", &R::space_before_twips),
      field("space_after_twips", &R::space_after_twips)};
};

template <>
struct RecordTraits<penlark::model::NumberingDefinition> {
  using R = penlark::model::NumberingDefinition;
  static constexpr std::string_view name = "NumberingDefinition";
  static constexpr auto fields = Fields{
      field("num_id", &R::num_id),
      field("abstract_num_id", &R::abstract_num_id),
      field("levels", &R::levels)};
};

template <>
struct RecordTraits<penlark::model::NumberingLevelDefinition> {
  using R = penlark::model::NumberingLevelDefinition;
  static constexpr std::string_view name = "NumberingLevelDefinition";
  static constexpr auto fields = Fields{
      field("ilvl", &R::ilvl),
      field("start", &R::start, Absent::Null),
      field("num_format", &R::num_format, Absent::Null),
      field("level_text", &R::level_text, Absent::Null),
      field("indent_twips", &R::indent_twips, Absent::Omit),
      field("hanging_twips", &R::hanging_twips, Absent::Omit)};
};

template <>
struct RecordTraits<penlark::model::DocumentProtection> {
  using R = penlark::model::DocumentProtection;
  static constexpr std::string_view name = "DocumentProtection";
  static constexpr auto fields = Fields{
      field("edit", &R::edit, Absent::Null),
      field("enforcement", &R::enforcement),
      field("formatting", &R::formatting, Absent::Null),
      field("password_metadata", &R::password_metadata),
      field("permission_ranges", &R::permission_ranges),
      field("permission_ranges_balanced", &R::permission_ranges_balanced),
      field("signature_parts_present", &R::signature_parts_present),
      field("signature_state", &R::signature_state)};
};

template <>
struct RecordTraits<penlark::model::DocumentProtectionPasswordMetadata> {
  using R = penlark::model::DocumentProtectionPasswordMetadata;
  static constexpr std::string_view name = "DocumentProtectionPasswordMetadata";
  static constexpr auto fields = Fields{
      field("crypt_provider_type", &R::crypt_provider_type, Absent::Null),
      field("crypt_algorithm_class", &R::crypt_algorithm_class, Absent::Null),
      field("crypt_algorithm_type", &R::crypt_algorithm_type, Absent::Null),
      field("crypt_algorithm_sid", &R::crypt_algorithm_sid, Absent::Null),
      field("crypt_spin_count", &R::crypt_spin_count, Absent::Null),
      field("hash", &R::hash, Absent::Null),
      field("salt", &R::salt, Absent::Null),
      field("legacy_password_hash", &R::legacy_password_hash, Absent::Null),
      field("algorithm_name", &R::algorithm_name, Absent::Null),
      field("hash_value", &R::hash_value, Absent::Null),
      field("salt_value", &R::salt_value, Absent::Null)};
};

template <>
struct RecordTraits<penlark::model::DocumentPermissionRange> {
  using R = penlark::model::DocumentPermissionRange;
  static constexpr std::string_view name = "DocumentPermissionRange";
  static constexpr auto fields = Fields{
      field("part_name", &R::part_name),
      field("id", &R::id),
      field("editor_group", &R::editor_group, Absent::Null),
      field("user", &R::user, Absent::Null),
      field("column_first", &R::column_first, Absent::Null),
      field("column_last", &R::column_last, Absent::Null),
      field("start_ordinal", &R::start_ordinal),
      field("end_ordinal", &R::end_ordinal),
      field("start_location", &R::start_location),
      field("end_location", &R::end_location)};
};

template <>
struct RecordTraits<penlark::model::DocumentBibliography> {
  using R = penlark::model::DocumentBibliography;
  static constexpr std::string_view name = "DocumentBibliography";
  static constexpr auto fields = Fields{
      field("selected_style", &R::selected_style, Absent::Omit).defaulted(),
      field("source_count", &R::source_count),
      field("source_part_names", &R::source_part_names, Absent::OmitEmpty),
      field("sources", &R::sources, Absent::OmitEmpty)};
};

template <>
struct RecordTraits<penlark::model::DocumentBibliographySource> {
  using R = penlark::model::DocumentBibliographySource;
  static constexpr std::string_view name = "DocumentBibliographySource";
  static constexpr auto fields = Fields{
      field("source_index", &R::source_index),
      field("part_name", &R::part_name),
      field("tag", &R::tag, Absent::Omit),
      field("source_type", &R::source_type, Absent::Omit),
      field("title", &R::title, Absent::Omit),
      field("year", &R::year, Absent::Omit),
      field("author_text", &R::author_text, Absent::Omit)};
};

template <>
struct RecordTraits<penlark::model::DocumentSupportMarker> {
  using R = penlark::model::DocumentSupportMarker;
  static constexpr std::string_view name = "DocumentSupportMarker";
  static constexpr auto fields = Fields{
      field("kind", &R::kind),
      field("location", &R::location),
      field("detail", &R::detail)};
};

template <>
struct RecordTraits<penlark::model::DocumentDesign> {
  using R = penlark::model::DocumentDesign;
  static constexpr std::string_view name = "DocumentDesign";
  static constexpr auto fields = Fields{
      field("style_set_name", &R::style_set_name, Absent::Omit),
      field("theme_name", &R::theme_name, Absent::Omit),
      field("color_scheme_name", &R::color_scheme_name, Absent::Omit),
      field("font_scheme_name", &R::font_scheme_name, Absent::Omit),
      field("effect_scheme_name", &R::effect_scheme_name, Absent::Omit),
      field("paragraph_spacing_kind", &R::paragraph_spacing_kind, Absent::Omit),
      field("page_background_color_rgb", &R::page_background_color_rgb, Absent::Omit),
      field("compatibility_mode", &R::compatibility_mode, Absent::Omit),
      field("default_run_font_family", &R::default_run_font_family, Absent::Omit),
      field("default_run_size_half_points", &R::default_run_size_half_points, Absent::Omit),
      field("automatic_color_rgb", &R::automatic_color_rgb, Absent::Omit),
      field("watermarks", &R::watermarks)};
};

template <>
struct RecordTraits<penlark::model::DocumentWatermark> {
  using R = penlark::model::DocumentWatermark;
  static constexpr std::string_view name = "DocumentWatermark";
  static constexpr auto fields = Fields{
      field("watermark_kind", &R::watermark_kind),
      field("header_part_name", &R::header_part_name),
      field("text", &R::text, Absent::Omit),
      field("font_family", &R::font_family, Absent::Omit),
      field("font_size_points", &R::font_size_points, Absent::Omit),
      field("color_rgb", &R::color_rgb, Absent::Omit),
      field("transparency_percent", &R::transparency_percent, Absent::Omit),
      field("orientation", &R::orientation, Absent::Omit),
      field("relationship_id", &R::relationship_id, Absent::Omit),
      field("media_part_name", &R::media_part_name, Absent::Omit),
      field("scale_percent", &R::scale_percent, Absent::Omit),
      field("washout", &R::washout, Absent::Omit)};
};

}  // namespace platform::json

// Every record with a key table, X(T) for each, in five groups of about
// equal weight: for the units that compile the forms of each record.

// Paragraphs, runs and their formats.
#define PENLARK_MODEL_PARAGRAPH_RECORDS(X) \
  X(penlark::model::DocumentParagraph) \
  X(penlark::model::DocumentRun) \
  X(penlark::model::DocumentRunDirectFormat) \
  X(penlark::model::DocumentRunTextBorder) \
  X(penlark::model::DocumentPositionalTab) \
  X(penlark::model::DocumentStyleRef) \
  X(penlark::model::DocumentNumberingRef) \
  X(penlark::model::DocumentNoteReference) \
  X(penlark::model::DocumentParagraphMarkFormat) \
  X(penlark::model::TabStop)

// Tables and unsupported blocks.
#define PENLARK_MODEL_TABLE_RECORDS(X) \
  X(penlark::model::DocumentTable) \
  X(penlark::model::DocumentTableRow) \
  X(penlark::model::DocumentTableCell) \
  X(penlark::model::DocumentTableCellBorder) \
  X(penlark::model::DocumentTableCellMargins) \
  X(penlark::model::DocumentTableFloatingPlacement) \
  X(penlark::model::DocumentTableConditionalFormatting) \
  X(penlark::model::DocumentTableStyleLook) \
  X(penlark::model::DocumentTableGridModel) \
  X(penlark::model::DocumentTableGridColumn) \
  X(penlark::model::DocumentUnsupportedBlock)

// Stories, sections and the records beside them.
#define PENLARK_MODEL_STORY_RECORDS(X) \
  X(penlark::model::DocumentBody) \
  X(penlark::model::DocumentHeader) \
  X(penlark::model::DocumentFooter) \
  X(penlark::model::DocumentNote) \
  X(penlark::model::DocumentComment) \
  X(penlark::model::DocumentTrackedChange) \
  X(penlark::model::DocumentField) \
  X(penlark::model::DocumentSection) \
  X(penlark::model::SectionReference) \
  X(penlark::model::DocumentPageBorder) \
  X(penlark::model::DocumentNoteProperties)

// Objects.
#define PENLARK_MODEL_OBJECT_RECORDS(X) \
  X(penlark::model::DocumentObject) \
  X(penlark::model::DocumentDrawingTextboxParagraph) \
  X(penlark::model::DocumentDrawingTextboxTextSpan) \
  X(penlark::model::DocumentDrawingTextboxTable) \
  X(penlark::model::DocumentDrawingTextboxTableRow) \
  X(penlark::model::DocumentDrawingTextboxTableCell)

// The document and its definitions.
#define PENLARK_MODEL_DOCUMENT_RECORDS(X) \
  X(penlark::model::CanonicalDocument) \
  X(penlark::model::DocumentStyleDefinition) \
  X(penlark::model::NumberingDefinition) \
  X(penlark::model::NumberingLevelDefinition) \
  X(penlark::model::DocumentProtection) \
  X(penlark::model::DocumentProtectionPasswordMetadata) \
  X(penlark::model::DocumentPermissionRange) \
  X(penlark::model::DocumentBibliography) \
  X(penlark::model::DocumentBibliographySource) \
  X(penlark::model::DocumentSupportMarker) \
  X(penlark::model::DocumentDesign) \
  X(penlark::model::DocumentWatermark)

#define PENLARK_MODEL_RECORDS(X) \
  PENLARK_MODEL_PARAGRAPH_RECORDS(X) \
  PENLARK_MODEL_TABLE_RECORDS(X) \
  PENLARK_MODEL_STORY_RECORDS(X) \
  PENLARK_MODEL_OBJECT_RECORDS(X) \
  PENLARK_MODEL_DOCUMENT_RECORDS(X)

namespace penlark::model::block_json {

// Tables, rows and cells each hold the list through which blocks nest.
template <class R>
struct NestedList;
template <>
struct NestedList<DocumentTable> {
  static constexpr std::string_view key = "rows";
};
template <>
struct NestedList<DocumentTableRow> {
  static constexpr std::string_view key = "cells";
};
template <>
struct NestedList<DocumentTableCell> {
  static constexpr std::string_view key = "blocks";
};

template <class W>
inline constexpr bool kSortedKeys = platform::json::detail::sorts_keys<W>;

// Key-table index of the member at position `p` in the order W takes them.
template <class W, class R>
constexpr std::size_t field_at(std::size_t p) {
  if constexpr (kSortedKeys<W>)
    return platform::json::detail::SortedKeys<R>::order[p];
  else
    return p;
}

// Position of R's nested list in the order W takes the members.
template <class W, class R>
constexpr std::size_t list_position() {
  constexpr auto& names = platform::json::detail::Shape<R>::names;
  std::size_t p = 0;
  while (p < names.size() && names[field_at<W, R>(p)] != NestedList<R>::key) ++p;
  return p;
}

// Position before which a table block's "kind" goes.
template <class W, class R>
constexpr std::size_t tag_position() {
  if constexpr (kSortedKeys<W>)
    return platform::json::detail::SortedKeys<R>::rank(platform::json::VariantTraits<DocumentBlock>::tag);
  else
    return 0;
}

// The members at positions [from, to), each by its absence rule.
template <class W, class R, std::size_t... P>
void write_positions(W& w, const R& record, std::size_t from, std::size_t to, std::index_sequence<P...>) {
  using platform::json::detail::write_field;
  constexpr const auto& fields = platform::json::RecordTraits<R>::fields;
  ((P >= from && P < to ? write_field(w, record, platform::json::get_field<field_at<W, R>(P)>(fields)) : void()), ...);
}
template <class W, class R>
void write_positions(W& w, const R& record, std::size_t from, std::size_t to) {
  write_positions(w, record, from, to,
                  std::make_index_sequence<platform::json::detail::field_count<R>()>{});
}

template <class W>
void write_table_tag(W& w) {
  using Traits = platform::json::VariantTraits<DocumentBlock>;
  w.key(Traits::tag);
  w.string(Traits::names[1]);
}

// Opens a table (as a block), row or cell: `{`, the members before its
// nested list, the list's key and `[`.
template <class W, class R>
void open_nested(W& w, const R& record) {
  constexpr std::size_t list = list_position<W, R>();
  w.begin_object();
  if constexpr (std::is_same_v<R, DocumentTable>) {
    constexpr std::size_t tag = tag_position<W, R>();
    if constexpr (tag <= list) {
      write_positions(w, record, 0, tag);
      write_table_tag(w);
      write_positions(w, record, tag, list);
    } else {
      write_positions(w, record, 0, list);
    }
  } else {
    write_positions(w, record, 0, list);
  }
  w.key(NestedList<R>::key);
  w.begin_array();
}

// Closes what open_nested opened: `]`, the members after the list, `}`.
template <class W, class R>
void close_nested(W& w, const R& record) {
  constexpr std::size_t list = list_position<W, R>();
  constexpr std::size_t end = platform::json::detail::field_count<R>();
  w.end_array();
  if constexpr (std::is_same_v<R, DocumentTable>) {
    constexpr std::size_t tag = tag_position<W, R>();
    if constexpr (tag > list) {
      write_positions(w, record, list + 1, tag);
      write_table_tag(w);
      write_positions(w, record, tag, end);
    } else {
      write_positions(w, record, list + 1, end);
    }
  } else {
    write_positions(w, record, list + 1, end);
  }
  w.end_object();
}

// A list of blocks, with tables nested to any depth walked from an explicit
// stack: the bytes are those of the key tables, the call depth stays flat.
template <class W>
void write_blocks(W& w, const std::vector<DocumentBlock>& blocks) {
  enum class Level : std::uint8_t { Root, Table, Row, Cell };
  struct Open {
    Level level;
    const void* record;
    std::size_t next;
  };
  std::vector<Open> stack{{Level::Root, &blocks, 0}};
  w.begin_array();
  while (!stack.empty()) {
    Open& top = stack.back();
    switch (top.level) {
      case Level::Root:
      case Level::Cell: {
        const bool root = top.level == Level::Root;
        const std::vector<DocumentBlock>& list =
            root ? *static_cast<const std::vector<DocumentBlock>*>(top.record)
                 : static_cast<const DocumentTableCell*>(top.record)->blocks;
        if (top.next == list.size()) {
          const void* record = top.record;
          stack.pop_back();
          if (root)
            w.end_array();
          else
            close_nested(w, *static_cast<const DocumentTableCell*>(record));
          break;
        }
        const DocumentBlock& block = list[top.next++];
        if (const auto* table = std::get_if<DocumentTable>(&block)) {
          open_nested(w, *table);
          stack.push_back({Level::Table, table, 0});
        } else {
          platform::json::write_json(w, block);
        }
        break;
      }
      case Level::Table: {
        const auto* table = static_cast<const DocumentTable*>(top.record);
        if (top.next == table->rows.size()) {
          stack.pop_back();
          close_nested(w, *table);
          break;
        }
        const DocumentTableRow& row = table->rows[top.next++];
        open_nested(w, row);
        stack.push_back({Level::Row, &row, 0});
        break;
      }
      case Level::Row: {
        const auto* row = static_cast<const DocumentTableRow*>(top.record);
        if (top.next == row->cells.size()) {
          stack.pop_back();
          close_nested(w, *row);
          break;
        }
        const DocumentTableCell& cell = row->cells[top.next++];
        open_nested(w, cell);
        stack.push_back({Level::Cell, &cell, 0});
        break;
      }
    }
  }
}

}  // namespace penlark::model::block_json

namespace platform::json {

// Every list of blocks is written from an explicit stack, so writing and
// hashing a model need no stack in proportion to how deep tables nest.
template <>
struct WriteOverride<std::vector<penlark::model::DocumentBlock>> {
  template <class W>
  static void write(W& w, const std::vector<penlark::model::DocumentBlock>& blocks) {
    penlark::model::block_json::write_blocks(w, blocks);
  }
};

}  // namespace platform::json

// ---------------------------------------------------------------- compiled once

// The writers and readers of each record are compiled once, in the
// record_json_*.cpp units of this library (one group of records and one
// road each), and only called from every other unit: compiling a record's
// writer or reader then stops at the records it nests.
#define PENLARK_MODEL_JSON_WRITER(KEYWORD, W, T) \
  KEYWORD template void platform::json::detail::write_members<W, T>(W&, const T&, std::string_view, std::string_view);
#define PENLARK_MODEL_JSON_WRITERS(KEYWORD, T)                                  \
  PENLARK_MODEL_JSON_WRITER(KEYWORD, platform::json::PrettyWriter, T)          \
  PENLARK_MODEL_JSON_WRITER(KEYWORD, platform::json::CompactWriter, T)         \
  PENLARK_MODEL_JSON_WRITER(KEYWORD, platform::json::CanonicalWriter, T)       \
  PENLARK_MODEL_JSON_WRITER(KEYWORD, platform::json::CanonicalHashWriter, T)   \
  PENLARK_MODEL_JSON_WRITER(KEYWORD, platform::json::ValueBuilder, T)
#define PENLARK_MODEL_JSON_TEXT_READER(KEYWORD, T)                                                       \
  KEYWORD template platform::json::Decoded<T> platform::json::detail::decode_record<T, platform::json::TextReader&>( \
      platform::json::TextReader&, std::string_view, bool);
#define PENLARK_MODEL_JSON_CONTENT_READER(KEYWORD, T)                                                   \
  KEYWORD template platform::json::Decoded<T> platform::json::detail::decode_record<T, platform::json::Content>( \
      platform::json::Content&&, std::string_view, bool);

// Lists of blocks and blocks (their variant and explicit stack).
#define PENLARK_MODEL_JSON_BLOCK_WRITER(KEYWORD, W)                                          \
  KEYWORD template void platform::json::write_json<W, std::vector<penlark::model::DocumentBlock>>( \
      W&, const std::vector<penlark::model::DocumentBlock>&);                                  \
  KEYWORD template void platform::json::write_json<W, penlark::model::DocumentBlock>(W&, const penlark::model::DocumentBlock&);
#define PENLARK_MODEL_JSON_BLOCK_WRITERS(KEYWORD)                                 \
  PENLARK_MODEL_JSON_BLOCK_WRITER(KEYWORD, platform::json::PrettyWriter)          \
  PENLARK_MODEL_JSON_BLOCK_WRITER(KEYWORD, platform::json::CompactWriter)         \
  PENLARK_MODEL_JSON_BLOCK_WRITER(KEYWORD, platform::json::CanonicalWriter)       \
  PENLARK_MODEL_JSON_BLOCK_WRITER(KEYWORD, platform::json::CanonicalHashWriter)   \
  PENLARK_MODEL_JSON_BLOCK_WRITER(KEYWORD, platform::json::ValueBuilder)
#define PENLARK_MODEL_JSON_BLOCK_TEXT_READER(KEYWORD)                                       \
  KEYWORD template platform::json::Decoded<penlark::model::DocumentBlock>                    \
  platform::json::detail::decode<penlark::model::DocumentBlock, platform::json::TextReader&>( \
      platform::json::TextReader&, platform::json::detail::Hints);
#define PENLARK_MODEL_JSON_BLOCK_CONTENT_READER(KEYWORD)                                   \
  KEYWORD template platform::json::Decoded<penlark::model::DocumentBlock>                   \
  platform::json::detail::decode<penlark::model::DocumentBlock, platform::json::Content>(   \
      platform::json::Content&&, platform::json::detail::Hints);

#define PENLARK_MODEL_EXTERN_JSON(T)          \
  PENLARK_MODEL_JSON_WRITERS(extern, T)       \
  PENLARK_MODEL_JSON_TEXT_READER(extern, T)   \
  PENLARK_MODEL_JSON_CONTENT_READER(extern, T)
PENLARK_MODEL_RECORDS(PENLARK_MODEL_EXTERN_JSON)
#undef PENLARK_MODEL_EXTERN_JSON
PENLARK_MODEL_JSON_BLOCK_WRITERS(extern)
PENLARK_MODEL_JSON_BLOCK_TEXT_READER(extern)
PENLARK_MODEL_JSON_BLOCK_CONTENT_READER(extern)

// What a record_json_*.cpp unit compiles, X(T) for each record of its group.
#define PENLARK_MODEL_COMPILE_JSON_WRITERS(T) PENLARK_MODEL_JSON_WRITERS(, T)
#define PENLARK_MODEL_COMPILE_JSON_TEXT_READER(T) PENLARK_MODEL_JSON_TEXT_READER(, T)
#define PENLARK_MODEL_COMPILE_JSON_CONTENT_READER(T) PENLARK_MODEL_JSON_CONTENT_READER(, T)
