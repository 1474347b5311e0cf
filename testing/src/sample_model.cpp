// The rich sample document of sample_model.hpp, compiled once for every
// test that uses it.

#include "penlark-testing/sample_model.hpp"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace penlark::model::sample {

DocumentSupportMarker marker(std::string kind, std::string location, std::string detail) {
  return {.kind = std::move(kind), .location = std::move(location), .detail = std::move(detail)};
}

static DocumentTableCellBorder full_border(std::string edge) {
  return {.edge = std::move(edge),
          .style = "single",
          .size_eighths = 4,
          .space_points = 0,
          .color_rgb = "FF0000"};
}

static DocumentTableCellBorder bare_border(std::string edge) {
  return {.edge = std::move(edge), .style = "nil"};
}

static DocumentTableConditionalFormatting some_conditional_formatting() {
  return {.first_row = true, .last_column = true, .last_row_last_column = true};
}

// Every property set; false and zero are set values too.
static DocumentRunDirectFormat full_run_format() {
  return {
      .font_family = "Calibri",
      .font_ascii = "Calibri",
      .font_hansi = "Calibri",
      .font_cs = "Arial",
      .font_eastasia = "MS Mincho",
      .font_ascii_theme = "minorHAnsi",
      .font_hansi_theme = "minorHAnsi",
      .font_cs_theme = "minorBidi",
      .font_eastasia_theme = "minorEastAsia",
      .font_size_half_points = 24,
      .font_size_complex_half_points = std::numeric_limits<std::uint16_t>::max(),
      .bold = true,
      .bold_complex = false,
      .italic = false,
      .italic_complex = true,
      .font_color_rgb = "1F3864",
      .font_color_theme = "accent1",
      .font_color_theme_shade = "BF",
      .font_color_theme_tint = "99",
      .font_underline = "double",
      .font_underline_color_rgb = "FF0000",
      .text_highlight_color = "yellow",
      .text_shading_color_rgb = "D9D9D9",
      .text_border =
          DocumentRunTextBorder{
              .style = "single", .size_eighth_points = 4, .space_points = 1, .color_rgb = "auto"},
      .font_strikethrough = "single",
      .vertical_alignment = "superscript",
      .character_spacing_twips = std::numeric_limits<std::int16_t>::min(),
      .character_scale_percent = 150,
      .character_position_half_points = -6,
      .character_kerning_half_points = 0,
      .text_effect = "blinkBackground",
      .font_all_caps = true,
      .font_small_caps = false,
      .font_hidden = false,
      .proofing_language = "fr-FR",
      .no_proof = true,
  };
}

static DocumentRun plain_run(std::uint64_t run_index, std::string text) {
  return {.run_index = run_index, .text = std::move(text)};
}

// Every field set, including the memory-only flag.
static DocumentRun rich_run(std::uint64_t run_index, const std::string& location) {
  DocumentRun run;
  run.run_index = run_index;
  run.text = "A\tquote \" back\\slash\nline\x1f caf\xc3\xa9 / \xf0\x9f\x98\x80\t";
  run.positional_tabs = {
      {.char_offset = 1,
       .alignment = TabAlignment::Left,
       .relative_to = PositionalTabRelativeTo::Margin,
       .leader = "dot"},
      {.char_offset = 33, .alignment = TabAlignment::Right, .relative_to = PositionalTabRelativeTo::Indent},
  };
  run.style_ref = DocumentStyleRef{.style_id = "Emphasis"};
  run.run_directionality = RunDirectionality::RtlExplicitRunProperties;
  run.direct_format = full_run_format();
  run.effective_table_style_bold = false;
  run.effective_table_style_italic = true;
  run.effective_table_style_font_color_rgb = "FFFFFF";
  run.effective_table_style_font_underline = "single";
  run.effective_table_style_font_strikethrough = "double";
  run.effective_table_style_vertical_alignment = "subscript";
  run.note_references = {{.note_kind = "footnote", .note_id = 1}, {.note_kind = "endnote", .note_id = -1}};
  run.support_markers = {marker("tab-present", location, "tab"),
                         marker("positional-tab-present", location, "")};
  run.simple_field_child_index = 0;
  run.authored_simple_field = true;
  return run;
}

static DocumentParagraphMarkFormat full_mark_format() {
  return {
      .font_ascii = "",
      .font_hansi = "Cambria",
      .font_ascii_theme = "majorHAnsi",
      .font_hansi_theme = "majorHAnsi",
      .font_size_half_points = 28,
      .font_size_complex_half_points = 0,
      .bold = false,
      .bold_complex = true,
      .italic = true,
      .italic_complex = false,
      .character_style_id = "Heading1Char",
      .hidden = false,
  };
}

// A paragraph with one plain run and nothing else set.
DocumentParagraph plain_paragraph(std::uint64_t block_index, std::string text) {
  DocumentParagraph paragraph;
  paragraph.block_index = block_index;
  paragraph.text = text;
  paragraph.runs.push_back(plain_run(0, std::move(text)));
  return paragraph;
}

// Every field set.
static DocumentParagraph rich_paragraph(std::uint64_t block_index, const std::string& location) {
  DocumentParagraph paragraph;
  paragraph.block_index = block_index;
  paragraph.text = "Heading \xc3\xa9\tone";
  paragraph.style_ref = DocumentStyleRef{.style_id = "Heading1"};
  paragraph.numbering_ref = DocumentNumberingRef{.num_id = 3, .ilvl = 0};
  paragraph.drop_cap_kind = "drop";
  paragraph.drop_cap_lines = 3;
  paragraph.alignment_mode = "center";
  paragraph.left_indent_twips = 720;
  paragraph.right_indent_twips = 0;
  paragraph.first_line_indent_twips = -360;
  paragraph.tab_stops = {
      {.position_twips = -720, .alignment = TabAlignment::Left},
      {.position_twips = 720, .alignment = TabAlignment::Center, .leader = "hyphen"},
      {.position_twips = 4320, .alignment = TabAlignment::Right},
      {.position_twips = std::numeric_limits<std::int32_t>::max(),
       .alignment = TabAlignment::Char,
       .leader = "dot"},
  };
  paragraph.line_spacing_twips = 360;
  paragraph.line_spacing_rule = "auto";
  paragraph.space_before_twips = 0;
  paragraph.space_after_twips = std::numeric_limits<std::uint32_t>::max();
  paragraph.outline_level = std::numeric_limits<std::uint8_t>::max();
  paragraph.fill_color_rgb = "FFFF00";
  paragraph.borders = {full_border("top"), bare_border("bottom")};
  paragraph.effective_table_style_alignment_mode = "right";
  paragraph.effective_table_style_spacing_before_twips = 120;
  paragraph.paragraph_directionality = ParagraphDirectionality::LtrExplicitDirect;
  paragraph.suppress_line_numbers = true;
  paragraph.widow_control = false;
  paragraph.keep_with_next = true;
  paragraph.keep_together = true;
  paragraph.page_break_before = true;
  paragraph.paragraph_mark_format = full_mark_format();
  paragraph.runs = {plain_run(0, "Heading "), rich_run(1, location + ".run[1]")};
  paragraph.support_markers = {marker("unmodeled-paragraph-child", location,
                                      "paragraph child <proofErr> is present but not modeled in D1")};
  return paragraph;
}

static DocumentUnsupportedBlock bookmark_block(std::uint64_t block_index, const std::string& location) {
  return {.block_index = block_index,
          .element_name = "bookmarkStart",
          .bookmark_id = "0",
          .bookmark_name = "_Toc1",
          .support_markers = {marker("unsupported-body-element", location, "bookmarkStart")}};
}

static DocumentUnsupportedBlock bare_unsupported_block(std::uint64_t block_index) {
  return {.block_index = block_index, .element_name = "customXml"};
}

static DocumentTableCell cell(std::uint64_t cell_index, std::vector<DocumentBlock> blocks) {
  DocumentTableCell result;
  result.cell_index = cell_index;
  result.blocks = std::move(blocks);
  return result;
}

// A table of one row and two cells. The second cell holds a paragraph, a
// table `depth - 1` deep and an unsupported block; at depth 1 it holds only a
// paragraph. Rows and cells of the outermost table have every field set.
static DocumentTable nested_table(std::uint64_t block_index, int depth, const std::string& location) {
  DocumentTable table;
  table.block_index = block_index;
  table.style_look = {.first_row = true, .horizontal_banding = true};

  DocumentParagraph right_to_left = plain_paragraph(0, "cell");
  right_to_left.paragraph_directionality = ParagraphDirectionality::RtlExplicitDirect;
  right_to_left.runs.front().run_directionality = RunDirectionality::LtrExplicitRunProperties;
  DocumentTableCell first = cell(0, {std::move(right_to_left)});
  std::vector<DocumentBlock> inner{plain_paragraph(0, "inner \xe2\x80\x94 text")};
  if (depth > 1) {
    inner.emplace_back(nested_table(1, depth - 1, location + ".row[0].cell[1].block[1]"));
    inner.emplace_back(bare_unsupported_block(2));
  }
  DocumentTableCell second = cell(1, std::move(inner));

  DocumentTableRow row;
  row.row_index = 0;
  row.occupied_grid_column_count = 2;
  row.cells = {std::move(first), std::move(second)};
  table.rows.push_back(std::move(row));
  return table;
}

// The outermost table: every table, row and cell field set on top of the
// nested structure.
static DocumentTable full_table(std::uint64_t block_index, const std::string& location) {
  DocumentTable table = nested_table(block_index, 3, location);
  table.alt_text_title = "Results";
  table.alt_text_description = "Quarterly \"results\"";
  table.grid_model = DocumentTableGridModel{
      .has_tbl_grid = true,
      .declared_column_count = 2,
      .inferred_column_count = 2,
      .max_occupied_column_count = 2,
      .columns = {{.column_index = 0, .width_twips = 4320, .raw_width = "4320"}, {.column_index = 1}},
  };
  table.bidi_visual = false;
  table.style_id = "TableGrid";
  table.style_look = {.first_row = true,
                      .last_row = false,
                      .first_column = true,
                      .last_column = false,
                      .horizontal_banding = true,
                      .vertical_banding = false};
  table.borders = {full_border("insideH"), bare_border("insideV")};
  table.indent_twips = -108;
  table.alignment_mode = "center";
  table.layout_type = "fixed";
  table.width_twips = 8640;
  table.width_percent_x50 = 5000;
  table.cell_spacing_twips = 0;
  table.default_cell_margins = DocumentTableCellMargins{.left_twips = 108};
  table.effective_table_paragraph_spacing_after_twips = 0;
  table.effective_table_paragraph_spacing_before_twips = 60;
  table.effective_table_paragraph_line_spacing_twips = 240;
  table.effective_table_paragraph_line_spacing_rule = "auto";
  table.wrapping_style = "around";
  table.floating_placement = DocumentTableFloatingPlacement{
      .left_from_text_twips = 180,
      .right_from_text_twips = 180,
      .top_from_text_twips = 0,
      .bottom_from_text_twips = 0,
      .position_x_twips = -1440,
      .position_y_twips = std::numeric_limits<std::int32_t>::min(),
      .position_x_spec = "center",
      .position_y_spec = "top",
      .horizontal_anchor = "margin",
      .vertical_anchor = "page",
      .overlap = "never",
  };
  table.support_markers = {marker("table-style-conditional", location, "tblLook")};

  DocumentTableRow& row = table.rows.front();
  row.grid_before_columns = 0;
  row.grid_after_columns = 1;
  row.repeat_header = true;
  row.cant_split = false;
  row.cell_spacing_twips = 15;
  row.height_twips = 400;
  row.height_rule = "atLeast";
  row.conditional_formatting = some_conditional_formatting();
  row.cell_margin_exceptions = DocumentTableCellMargins{};
  row.support_markers = {marker("table-row-exception", location + ".row[0]", "tblPrEx")};

  DocumentTableCell& first = row.cells.front();
  first.width_twips = 4320;
  first.fill_color_rgb = "D9E2F3";
  first.shading_pattern = "pct25";
  first.shading_foreground_color_rgb = "000000";
  first.borders = {full_border("top"), full_border("left"), bare_border("tl2br")};
  first.margins =
      DocumentTableCellMargins{.top_twips = 0, .right_twips = 115, .bottom_twips = 0, .left_twips = 115};
  first.vertical_alignment = "center";
  first.vertical_merge = "restart";
  first.text_wrapping = false;
  first.hide_mark = true;
  first.text_direction = "btLr";
  first.grid_column_start = 0;
  first.grid_column_span = 1;
  first.grid_column_end = 1;
  first.conditional_formatting = DocumentTableConditionalFormatting{};
  first.support_markers = {marker("table-cell-property", location + ".row[0].cell[0]", "tcPr")};
  return table;
}

static DocumentDrawingTextboxParagraph full_textbox_paragraph() {
  return {
      .font_family = "Arial",
      .text = "Box caf\xc3\xa9",
      .page_field_cached_result = "3",
      .color_rgb = "000000",
      .size_half_points = 22,
      .bold = true,
      .italic = false,
      .text_spans = {{.start_utf8 = 0, .end_utf8 = 3},
                     {.start_utf8 = 4,
                      .end_utf8 = 9,
                      .font_family = "Arial Black",
                      .color_rgb = "C00000",
                      .size_half_points = 24,
                      .bold = false,
                      .italic = true}},
      .list_marker_text = "1.",
      .list_indent_twips = -360,
      .list_hanging_twips = 360,
      .spacing_before_twips = 0,
      .spacing_after_twips = 120,
      .alignment = "left",
      .outline_color_rgb = "FF0000",
      .outline_width_emu = std::numeric_limits<std::int64_t>::min(),
  };
}

// A text box object with its structured content; the rest left absent.
static DocumentObject textbox_object(const std::string& location) {
  DocumentObject object;
  object.object_kind = "drawing-shape-textbox";
  object.location = location;
  object.relationship_id = "";
  object.relationship_type = "";
  object.drawing_textbox_text = "Box caf\xc3\xa9";
  object.drawing_textbox_paragraphs = {full_textbox_paragraph(), DocumentDrawingTextboxParagraph{}};
  object.drawing_textbox_tables = {
      DocumentDrawingTextboxTable{
          .grid_column_widths_twips = {1440, 0, std::numeric_limits<std::uint32_t>::max()},
          .rows = {{.height_twips = 300,
                    .cells = {{.paragraph_start_index = 0,
                               .paragraph_count = 1,
                               .grid_column_span = 2,
                               .borders = {full_border("top")}},
                              {.paragraph_start_index = 1, .paragraph_count = 0}}},
                   DocumentDrawingTextboxTableRow{}},
      },
      DocumentDrawingTextboxTable{},
  };
  object.support_markers = {marker("drawing-textbox", location, "wps:txbx")};
  return object;
}

// Every one of the object's fields set, the chart scene included.
static DocumentObject full_object() {
  DocumentObject object;
  object.object_kind = "chart";
  object.location = "body.block[0].run[1].drawing";
  object.source_location = "source-location";
  object.relationship_part_name = "relationship-part-name";
  object.relationship_id = "relationship-id";
  object.relationship_type = "relationship-type";
  object.relationship_target_mode = "relationship-target-mode";
  object.relationship_target_status = "relationship-target-status";
  object.target_part_name = "target-part-name";
  object.target_part_byte_len = 70;
  object.target_part_fingerprint = "target-part-fingerprint";
  object.run_text_offset = 84;
  object.drawing_extent_cx_emu = -13000;
  object.drawing_extent_cy_emu = -14000;
  object.drawing_relative_width_from = "drawing-relative-width-from";
  object.drawing_relative_width_percent = -16000;
  object.drawing_relative_height_from = "drawing-relative-height-from";
  object.drawing_relative_height_percent = -18000;
  object.drawing_rotation_degrees = -19;
  object.drawing_flip_h = false;
  object.drawing_flip_v = true;
  object.drawing_anchor_position_h_relative_from = "drawing-anchor-position-h-relative-from";
  object.drawing_anchor_position_h_offset_emu = -23000;
  object.drawing_anchor_position_h_offset_percent = -24000;
  object.drawing_anchor_position_h_align = "drawing-anchor-position-h-align";
  object.drawing_anchor_position_v_relative_from = "drawing-anchor-position-v-relative-from";
  object.drawing_anchor_position_v_offset_emu = -27000;
  object.drawing_anchor_position_v_offset_percent = -28000;
  object.drawing_anchor_position_v_align = "drawing-anchor-position-v-align";
  object.drawing_anchor_behind_doc = false;
  object.drawing_anchor_layout_in_cell = true;
  object.drawing_anchor_locked = false;
  object.drawing_anchor_allow_overlap = true;
  object.drawing_relative_height = -34000;
  object.drawing_wrap_kind = "drawing-wrap-kind";
  object.drawing_wrap_text = "drawing-wrap-text";
  object.drawing_wrap_dist_left_emu = -37000;
  object.drawing_wrap_dist_right_emu = -38000;
  object.drawing_wrap_dist_top_emu = -39000;
  object.drawing_wrap_dist_bottom_emu = -40000;
  object.drawing_wrap_polygon_max_y = 287;
  object.drawing_fill_mode = "drawing-fill-mode";
  object.drawing_src_rect_present = true;
  object.drawing_fill_rect_present = false;
  object.drawing_tile_present = true;
  object.drawing_crop_left = -46;
  object.drawing_crop_top = -47;
  object.drawing_crop_right = -48;
  object.drawing_crop_bottom = -49;
  object.drawing_crop_l = -50;
  object.drawing_crop_t = -51;
  object.drawing_crop_r = -52;
  object.drawing_crop_b = -53;
  object.drawing_no_change_aspect = false;
  object.drawing_hidden = true;
  object.drawing_shape_preset_geometry = "drawing-shape-preset-geometry";
  object.drawing_shape_preset_adjust_1 = -57;
  object.drawing_shape_preset_adjust_2 = -58;
  object.drawing_fill_rgb = "drawing-fill-rgb";
  object.drawing_fill_opacity_percent = 60;
  object.drawing_lum_bright = -61;
  object.drawing_lum_contrast = -62;
  object.drawing_grayscale = true;
  object.drawing_duotone = false;
  object.drawing_blur_rad = -65;
  object.drawing_bilevel_thresh = -66;
  object.drawing_hsl_hue = -67;
  object.drawing_hsl_sat = -68;
  object.drawing_hsl_lum = -69;
  object.drawing_tint_hue = -70;
  object.drawing_tint_amt = -71;
  object.drawing_alpha_mod_fix_amt = -72;
  object.drawing_border_rgb = "drawing-border-rgb";
  object.drawing_border_width_emu = -74000;
  object.drawing_border_opacity_percent = 75;
  object.drawing_line_tail_end = "drawing-line-tail-end";
  object.drawing_border_no_fill = true;
  object.drawing_border_dash = "drawing-border-dash";
  object.drawing_outer_shadow = true;
  object.drawing_reflection = false;
  object.drawing_glow_rgb = "drawing-glow-rgb";
  object.drawing_soft_edge_radius_emu = -82000;
  object.drawing_textbox_text = "drawing-textbox-text";
  object.drawing_textbox_text_color_rgb = "drawing-textbox-text-color-rgb";
  object.drawing_textbox_text_size_half_points = 595;
  object.drawing_textbox_text_bold = false;
  object.drawing_textbox_inset_left_emu = -87000;
  object.drawing_textbox_inset_top_emu = -88000;
  object.drawing_textbox_inset_right_emu = -89000;
  object.drawing_textbox_inset_bottom_emu = -90000;
  object.drawing_text_direction = "drawing-text-direction";
  object.drawing_text_autofit = "drawing-text-autofit";
  object.drawing_group_child_count = 651;
  object.drawing_group_child_shape_presets = std::vector<std::string>{"first", "second"};
  object.drawing_group_child_textbox_count = 665;
  object.drawing_group_child_offset_x_emu = -96000;
  object.drawing_group_child_offset_y_emu = -97000;
  object.drawing_group_frame_extent_cx_emu = -98000;
  object.drawing_group_frame_extent_cy_emu = -99000;
  object.chart_type = "chart-type";
  object.chart_title = "chart-title";
  object.chart_legend_position = "chart-legend-position";
  object.chart_data_labels = true;
  object.chart_categories = std::vector<std::string>{"first", "second"};
  object.chart_series_names = std::vector<std::string>{"first", "second"};
  object.chart_series_values = std::vector<std::vector<std::string>>{{"1", "2.5"}, {"-3"}};
  object.chart_scene_series_names = std::vector<std::string>{"first", "second"};
  object.chart_scene_series_values = std::vector<std::vector<std::string>>{{"1", "2.5"}, {"-3"}};
  object.chart_scene_series_colors = std::vector<std::string>{"first", "second"};
  object.chart_scene_series_kinds = std::vector<std::string>{"first", "second"};
  object.chart_scene_title = "chart-scene-title";
  object.chart_scene_value_axis_title = "chart-scene-value-axis-title";
  object.chart_scene_value_axis_title_rotated = true;
  object.chart_scene_category_axis_title = "chart-scene-category-axis-title";
  object.chart_scene_plot_area_x = "chart-scene-plot-area-x";
  object.chart_scene_plot_area_y = "chart-scene-plot-area-y";
  object.chart_scene_plot_area_width = "chart-scene-plot-area-width";
  object.chart_scene_plot_area_height = "chart-scene-plot-area-height";
  object.chart_scene_legend_layout_x = "chart-scene-legend-layout-x";
  object.chart_scene_legend_layout_y = "chart-scene-legend-layout-y";
  object.chart_scene_legend_layout_width = "chart-scene-legend-layout-width";
  object.chart_scene_legend_layout_height = "chart-scene-legend-layout-height";
  object.chart_scene_bar_gap_width = "chart-scene-bar-gap-width";
  object.chart_scene_bar_overlap = "chart-scene-bar-overlap";
  object.chart_scene_categories = std::vector<std::string>{};
  object.chart_scene_data_label_format = "chart-scene-data-label-format";
  object.chart_scene_value_axis_min = "chart-scene-value-axis-min";
  object.chart_scene_value_axis_max = "chart-scene-value-axis-max";
  object.chart_scene_value_axis_major_unit = "chart-scene-value-axis-major-unit";
  object.chart_scene_value_axis_gridlines = false;
  object.chart_scene_value_axis_number_format = "chart-scene-value-axis-number-format";
  object.chart_scene_legend_position = "chart-scene-legend-position";
  object.chart_scene_legend_overlay = true;
  object.chart_series_colors = std::vector<std::string>{"first", "second"};
  object.chart_editable = true;
  object.chart_embedded_data_part_name = "chart-embedded-data-part-name";
  object.chart_preserved_extension_count = 959;
  object.chart_status = "chart-status";
  object.title = "title";
  object.display_name = "display-name";
  object.description = "description";
  object.drawing_textbox_paragraphs = {full_textbox_paragraph()};
  object.drawing_textbox_tables = {DocumentDrawingTextboxTable{.grid_column_widths_twips = {720}}};
  object.support_markers = {marker("chart-preserved-extension", object.location, "c:extLst")};
  return object;
}

static DocumentSection full_section() {
  DocumentSection section;
  section.section_index = 0;
  section.block_range_start = 0;
  section.block_range_end = 4;
  section.source_section_style_name = "Sect1";
  section.source_master_page_name = "Standard";
  section.source_page_layout_name = "pm1";
  section.section_type = "nextPage";
  section.section_break_type = "page";
  section.page_width_twips = 12240;
  section.page_height_twips = 15840;
  section.page_orientation = "portrait";
  section.paper_source_first = 1;
  section.paper_source_other = 0;
  section.vertical_alignment = "top";
  section.title_page = true;
  section.suppress_endnotes = true;
  section.margin_top_twips = 1440;
  section.margin_right_twips = 1440;
  section.margin_bottom_twips = -1440;
  section.margin_left_twips = 0;
  section.header_distance_twips = 720;
  section.footer_distance_twips = 720;
  section.gutter_twips = 0;
  section.column_count = 2;
  section.column_space_twips = 720;
  section.page_number_start = 1;
  section.page_number_format = "lowerRoman";
  section.line_numbering_restart_mode = "newPage";
  section.line_numbering_count_by = 5;
  section.line_numbering_start = 0;
  section.line_numbering_distance_twips = 360;
  section.footnote_restart_policy = "eachSect";
  section.endnote_restart_policy = "continuous";
  section.page_border = DocumentPageBorder{.style = "double",
                                           .color_rgb = "auto",
                                           .size_eighth_points = 4,
                                           .space_points = 24,
                                           .shadow = true,
                                           .offset_from = "page"};
  section.header_references = {
      {.relationship_id = "rId8", .reference_kind = "default", .target_part_name = "word/header1.xml"},
      {.relationship_id = "rId99", .reference_kind = "first"},
  };
  section.footer_references = {
      {.relationship_id = "rId9", .reference_kind = "default", .target_part_name = "word/footer1.xml"}};
  section.footnote_properties = DocumentNoteProperties{.note_kind = "footnote",
                                                       .num_format = "lowerLetter",
                                                       .num_start = 1,
                                                       .num_restart = "eachPage",
                                                       .position = "beneathText",
                                                       .source_location = "body.section[0]",
                                                       .support_markers = {}};
  section.endnote_properties =
      DocumentNoteProperties{.note_kind = "endnote",
                             .source_location = "body.section[0]",
                             .support_markers = {marker("note-properties", "body.section[0]", "endnotePr")}};
  section.support_markers = {marker("section-property", "body.section[0]", "rtlGutter")};
  return section;
}

CanonicalDocument make_sample_document() {
  CanonicalDocument document;
  document.model_version = std::string(kModelVersion);
  document.stage_id = std::string(kStageId);
  document.stage_name = std::string(kStageName);
  document.word_count_source = std::string(kWordCountSource);

  document.body.blocks = {
      rich_paragraph(0, "body.block[0]"),
      full_table(1, "body.block[1]"),
      bookmark_block(2, "body.block[2]"),
      plain_paragraph(3, ""),
      bare_unsupported_block(std::numeric_limits<std::uint64_t>::max()),
  };

  // Stored counts, chosen freely: nothing here derives them.
  document.block_count = 5;
  document.paragraph_count = 9;
  document.run_count = 10;
  document.section_count = 2;
  document.table_count = 4;
  document.table_row_count = 4;
  document.table_cell_count = 8;
  document.body_word_count = 21;
  document.header_count = 1;
  document.footer_count = 1;
  document.footnote_count = 1;
  document.endnote_count = 0;
  document.field_count = 2;
  document.comment_count = 2;
  document.tracked_change_count = 2;
  document.object_count = 3;
  document.style_definition_count = 2;
  document.numbering_definition_count = 2;
  document.support_marker_count = std::numeric_limits<std::uint64_t>::max();

  document.document_protection = DocumentProtection{
      .edit = "readOnly",
      .enforcement = true,
      .formatting = false,
      .password_metadata = DocumentProtectionPasswordMetadata{.crypt_provider_type = "rsaAES",
                                                              .crypt_algorithm_class = "hash",
                                                              .crypt_algorithm_type = "typeAny",
                                                              .crypt_algorithm_sid = 14,
                                                              .crypt_spin_count = 0,
                                                              .hash = "aGFzaA==",
                                                              .salt = "c2FsdA==",
                                                              .legacy_password_hash = "CC1A",
                                                              .algorithm_name = "SHA-512",
                                                              .hash_value = "dmFsdWU=",
                                                              .salt_value = "c2FsdDI="},
      .permission_ranges = {{.part_name = "word/document.xml",
                             .id = "1",
                             .editor_group = "everyone",
                             .column_first = 0,
                             .column_last = 1,
                             .start_ordinal = 0,
                             .end_ordinal = 3,
                             .start_location = "body.block[1]",
                             .end_location = "body.block[2]"},
                            {.part_name = "word/document.xml",
                             .id = "2",
                             .user = "a@example.com",
                             .start_ordinal = 4,
                             .end_ordinal = std::numeric_limits<std::uint64_t>::max(),
                             .start_location = "body.block[3]",
                             .end_location = "body.block[3]"}},
      .permission_ranges_balanced = true,
      .signature_parts_present = false,
      .signature_state = "none",
  };
  document.document_language = "en-GB";
  document.document_default_language = "en-US";
  document.document_design = DocumentDesign{
      .style_set_name = "Lines (Distinctive)",
      .theme_name = "Office Theme",
      .color_scheme_name = "Office",
      .font_scheme_name = "Office",
      .effect_scheme_name = "Office",
      .paragraph_spacing_kind = "compact",
      .page_background_color_rgb = "FFFFF0",
      .compatibility_mode = 15,
      .default_run_font_family = "Calibri",
      .default_run_size_half_points = 24,
      .automatic_color_rgb = "000000",
      .watermarks = {{.watermark_kind = "text",
                      .header_part_name = "word/header1.xml",
                      .text = "DRAFT",
                      .font_family = "Calibri Light",
                      .font_size_points = 1,
                      .color_rgb = "C0C0C0",
                      .transparency_percent = 50,
                      .orientation = "diagonal"},
                     {.watermark_kind = "picture",
                      .header_part_name = "word/header1.xml",
                      .relationship_id = "rId1",
                      .media_part_name = "word/media/image1.png",
                      .scale_percent = 0,
                      .washout = false}},
  };

  document.sections = {full_section(),
                       DocumentSection{.section_index = 1, .block_range_start = 4, .block_range_end = 5}};
  document.headers = {DocumentHeader{
      .part_name = "word/header1.xml",
      .blocks = {plain_paragraph(0, "Header"), nested_table(1, 1, "word/header1.xml:block[1]")},
      .support_markers = {marker("header-watermark", "word/header1.xml", "v:shape")}}};
  document.footers = {DocumentFooter{
      .part_name = "word/footer1.xml", .blocks = {plain_paragraph(0, "Footer")}, .support_markers = {}}};
  document.footnotes = {
      DocumentNote{.note_id = -1, .note_type = "separator"},
      DocumentNote{.note_id = 1,
                   .note_type = "normal",
                   .blocks = {plain_paragraph(0, "A note.")},
                   .support_markers = {marker("footnote-custom-mark", "footnote[1]", "")}},
  };
  document.endnotes = {DocumentNote{.note_id = 0, .note_type = "continuationSeparator"}};
  document.footnote_properties =
      DocumentNoteProperties{.note_kind = "footnote", .num_start = 1, .source_location = "word/settings.xml"};
  document.endnote_properties = DocumentNoteProperties{
      .note_kind = "endnote", .position = "docEnd", .source_location = "word/settings.xml"};
  document.bibliography = DocumentBibliography{
      .selected_style = "/APA.XSL",
      .source_count = 3,
      .source_part_names = {"customXml/item1.xml"},
      .sources = {{.source_index = 0,
                   .part_name = "customXml/item1.xml",
                   .tag = "Smi20",
                   .source_type = "Book",
                   .title = "On \"Quotes\"",
                   .year = "2020",
                   .author_text = "Smith, J."},
                  {.source_index = 1, .part_name = "customXml/item1.xml"}},
  };
  document.fields = {
      DocumentField{.field_index = 0,
                    .field_kind = "noteref",
                    .instruction_text = " NOTEREF _Ref1 \\h \\f ",
                    .result_text = "1",
                    .instruction_switches = {"\\h", "\\f"},
                    .paragraph_index = 0,
                    .paragraph_location = "body.block[0]",
                    .field_argument = "_Ref1",
                    .target_bookmark = "_Ref1",
                    .target_note_kind = "footnote",
                    .target_note_id = std::numeric_limits<std::int32_t>::min(),
                    .result_language = "de-DE",
                    .is_terminal_paragraph_field = true,
                    .support_markers = {marker("field-switch", "body.block[0]", "\\f")}},
      DocumentField{.field_index = 1,
                    .field_kind = "page",
                    .instruction_text = "PAGE",
                    .result_text = "",
                    .paragraph_index = 3,
                    .paragraph_location = "body.block[3]"},
  };
  document.comments = {
      DocumentComment{.comment_id = std::numeric_limits<std::int32_t>::min(),
                      .parent_comment_id = 0,
                      .author = "Ana",
                      .initials = "A",
                      .date = "2024-01-02T03:04:05Z",
                      .is_resolved = true,
                      .anchor_locations = {"body.block[0].run[0]", "body.block[0].run[1]"},
                      .range_start = "body.block[0]",
                      .range_end = "body.block[3]",
                      .blocks = {plain_paragraph(0, "Looks good."), bare_unsupported_block(1)},
                      .support_markers = {marker("comment-extended", "comments[0]", "w15:done")}},
      DocumentComment{.comment_id = 7},
  };
  document.tracked_changes = {
      DocumentTrackedChange{.change_id = 12,
                            .change_kind = "run-property-change",
                            .author = "Ben",
                            .date = "2024-02-03T00:00:00Z",
                            .location = "body.block[0].run[1]",
                            .text = "Heading",
                            .prior_run_properties = DocumentRunDirectFormat{.bold = false},
                            .prior_run_property_names = {"b", "i"},
                            .support_markers = {marker("revision-group", "body.block[0]", "group=1")}},
      DocumentTrackedChange{.change_kind = "insertion", .location = "body.block[3]", .text = ""},
  };
  document.objects = {full_object(), textbox_object("body.block[0].run[1].drawing[2]"),
                      DocumentObject{.object_kind = "ole-object", .location = "body.block[3].run[0]"}};
  document.style_definitions = {
      DocumentStyleDefinition{
          .style_id = "Heading1",
          .style_type = "paragraph",
          .name = "heading 1",
          .based_on = "Normal",
          .linked = "Heading1Char",
          .is_default = false,
          .next = "Normal",
          .style_paragraph_directionality = StyleParagraphDirectionality::RtlExplicitStyleDefinition,
          .style_numbering_ref = DocumentNumberingRef{.num_id = 3, .ilvl = 0},
          .aliases = "H1,Title One",
          .custom_style = true,
          .style_run_format = full_run_format(),
          .style_paragraph_format = DocumentStyleParagraphFormat{.left_indent_twips = 0,
                                                                 .right_indent_twips = 10,
                                                                 .first_line_indent_twips = -360,
                                                                 .space_before_twips = 240,
                                                                 .space_after_twips = 60},
      },
      DocumentStyleDefinition{
          .style_id = "Normal",
          .style_type = "paragraph",
          .is_default = true,
          .style_paragraph_directionality = StyleParagraphDirectionality::LtrExplicitStyleDefinition,
          .style_run_format = DocumentRunDirectFormat{},
      },
  };
  document.numbering_definitions = {
      NumberingDefinition{.num_id = 3,
                          .abstract_num_id = 0,
                          .levels = {{.ilvl = 1,
                                      .start = 0,
                                      .num_format = "decimal",
                                      .level_text = "%2.",
                                      .indent_twips = 1440,
                                      .hanging_twips = -360},
                                     {.ilvl = 0}}},
      NumberingDefinition{.num_id = std::numeric_limits<std::uint32_t>::max(), .abstract_num_id = 9},
  };
  document.support_markers = {
      marker("track-revisions-enabled", "word/settings.xml", "DOCX w:trackRevisions state is enabled"),
      marker("unmodeled-part", "word/people.xml", "")};
  return document;
}

}  // namespace penlark::model::sample
