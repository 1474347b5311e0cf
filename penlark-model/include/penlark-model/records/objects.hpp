#pragma once
// Embedded objects of the canonical document model: one `DocumentObject` per
// picture, shape, text box, group, chart or embedded object, in inventory
// order, with the structured content of text boxes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "penlark-model/records/shared.hpp"
#include "penlark-model/records/table.hpp"

namespace penlark::model {

// A formatted span of a text box paragraph, as a byte range of its text.
struct DocumentDrawingTextboxTextSpan {
  std::uint64_t start_utf8 = 0;
  std::uint64_t end_utf8 = 0;
  std::optional<std::string> font_family;
  std::optional<std::string> color_rgb;
  std::optional<std::uint32_t> size_half_points;
  std::optional<bool> bold;
  std::optional<bool> italic;

  bool operator==(const DocumentDrawingTextboxTextSpan&) const = default;
};

// One paragraph of a text box.
struct DocumentDrawingTextboxParagraph {
  std::optional<std::string> font_family;
  std::string text;
  std::optional<std::string> page_field_cached_result;
  std::optional<std::string> color_rgb;
  std::optional<std::uint32_t> size_half_points;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::vector<DocumentDrawingTextboxTextSpan> text_spans;
  std::optional<std::string> list_marker_text;
  std::optional<std::int32_t> list_indent_twips;
  std::optional<std::int32_t> list_hanging_twips;
  std::optional<std::uint32_t> spacing_before_twips;
  std::optional<std::uint32_t> spacing_after_twips;
  std::optional<std::string> alignment;
  std::optional<std::string> outline_color_rgb;
  std::optional<std::int64_t> outline_width_emu;

  bool operator==(const DocumentDrawingTextboxParagraph&) const = default;
};

// A cell of a text box table; it names its paragraphs instead of holding them.
struct DocumentDrawingTextboxTableCell {
  // Range of the text box paragraphs that the cell holds.
  std::uint64_t paragraph_start_index = 0;
  std::uint64_t paragraph_count = 0;
  std::optional<std::uint32_t> grid_column_span;
  std::vector<DocumentTableCellBorder> borders;

  bool operator==(const DocumentDrawingTextboxTableCell&) const = default;
};

// A row of a text box table.
struct DocumentDrawingTextboxTableRow {
  std::optional<std::uint32_t> height_twips;
  std::vector<DocumentDrawingTextboxTableCell> cells;

  bool operator==(const DocumentDrawingTextboxTableRow&) const = default;
};

// A table inside a text box.
struct DocumentDrawingTextboxTable {
  std::vector<std::uint32_t> grid_column_widths_twips;
  std::vector<DocumentDrawingTextboxTableRow> rows;

  bool operator==(const DocumentDrawingTextboxTable&) const = default;
};

// An embedded object, drawing, text box, group or chart. Every field a reader
// does not fill keeps its default: absent, empty or false.
struct DocumentObject {
  // Identity and the relationship that reaches the content.
  std::string object_kind;
  std::string location;
  std::optional<std::string> source_location;
  std::optional<std::string> relationship_part_name;
  std::string relationship_id;
  std::string relationship_type;
  std::optional<std::string> relationship_target_mode;
  std::optional<std::string> relationship_target_status;

  // Target part.
  std::optional<std::string> target_part_name;
  std::optional<std::uint64_t> target_part_byte_len;
  std::optional<std::string> target_part_fingerprint;
  // Unicode scalar values of the run text before the object.
  std::optional<std::uint64_t> run_text_offset;

  // Size and transform.
  std::optional<std::int64_t> drawing_extent_cx_emu;
  std::optional<std::int64_t> drawing_extent_cy_emu;
  std::optional<std::string> drawing_relative_width_from;
  std::optional<std::int64_t> drawing_relative_width_percent;
  std::optional<std::string> drawing_relative_height_from;
  std::optional<std::int64_t> drawing_relative_height_percent;
  std::optional<std::int32_t> drawing_rotation_degrees;
  std::optional<bool> drawing_flip_h;
  std::optional<bool> drawing_flip_v;

  // Anchoring of floating objects.
  std::optional<std::string> drawing_anchor_position_h_relative_from;
  std::optional<std::int64_t> drawing_anchor_position_h_offset_emu;
  std::optional<std::int64_t> drawing_anchor_position_h_offset_percent;
  std::optional<std::string> drawing_anchor_position_h_align;
  std::optional<std::string> drawing_anchor_position_v_relative_from;
  std::optional<std::int64_t> drawing_anchor_position_v_offset_emu;
  std::optional<std::int64_t> drawing_anchor_position_v_offset_percent;
  std::optional<std::string> drawing_anchor_position_v_align;
  std::optional<bool> drawing_anchor_behind_doc;
  std::optional<bool> drawing_anchor_layout_in_cell;
  std::optional<bool> drawing_anchor_locked;
  std::optional<bool> drawing_anchor_allow_overlap;
  std::optional<std::int64_t> drawing_relative_height;

  // Wrapping.
  std::optional<std::string> drawing_wrap_kind;
  std::optional<std::string> drawing_wrap_text;
  std::optional<std::int64_t> drawing_wrap_dist_left_emu;
  std::optional<std::int64_t> drawing_wrap_dist_right_emu;
  std::optional<std::int64_t> drawing_wrap_dist_top_emu;
  std::optional<std::int64_t> drawing_wrap_dist_bottom_emu;
  std::optional<std::uint32_t> drawing_wrap_polygon_max_y;

  // Picture fill and crop: the long and the short crop names are two independent sets.
  std::optional<std::string> drawing_fill_mode;
  std::optional<bool> drawing_src_rect_present;
  std::optional<bool> drawing_fill_rect_present;
  std::optional<bool> drawing_tile_present;
  std::optional<std::int32_t> drawing_crop_left;
  std::optional<std::int32_t> drawing_crop_top;
  std::optional<std::int32_t> drawing_crop_right;
  std::optional<std::int32_t> drawing_crop_bottom;
  std::optional<std::int32_t> drawing_crop_l;
  std::optional<std::int32_t> drawing_crop_t;
  std::optional<std::int32_t> drawing_crop_r;
  std::optional<std::int32_t> drawing_crop_b;

  // Shape.
  std::optional<bool> drawing_no_change_aspect;
  std::optional<bool> drawing_hidden;
  std::optional<std::string> drawing_shape_preset_geometry;
  std::optional<std::int32_t> drawing_shape_preset_adjust_1;
  std::optional<std::int32_t> drawing_shape_preset_adjust_2;
  std::optional<std::string> drawing_fill_rgb;
  std::optional<std::uint8_t> drawing_fill_opacity_percent;

  // Picture colour effects.
  std::optional<std::int32_t> drawing_lum_bright;
  std::optional<std::int32_t> drawing_lum_contrast;
  std::optional<bool> drawing_grayscale;
  std::optional<bool> drawing_duotone;
  std::optional<std::int32_t> drawing_blur_rad;
  std::optional<std::int32_t> drawing_bilevel_thresh;
  std::optional<std::int32_t> drawing_hsl_hue;
  std::optional<std::int32_t> drawing_hsl_sat;
  std::optional<std::int32_t> drawing_hsl_lum;
  std::optional<std::int32_t> drawing_tint_hue;
  std::optional<std::int32_t> drawing_tint_amt;
  std::optional<std::int32_t> drawing_alpha_mod_fix_amt;

  // Line and effects.
  std::optional<std::string> drawing_border_rgb;
  std::optional<std::int64_t> drawing_border_width_emu;
  std::optional<std::uint8_t> drawing_border_opacity_percent;
  std::optional<std::string> drawing_line_tail_end;
  std::optional<bool> drawing_border_no_fill;
  std::optional<std::string> drawing_border_dash;
  std::optional<bool> drawing_outer_shadow;
  std::optional<bool> drawing_reflection;
  std::optional<std::string> drawing_glow_rgb;
  std::optional<std::int64_t> drawing_soft_edge_radius_emu;

  // Text box: flattened text, then the structured content.
  std::optional<std::string> drawing_textbox_text;
  std::optional<std::string> drawing_textbox_text_color_rgb;
  std::optional<std::uint32_t> drawing_textbox_text_size_half_points;
  std::optional<bool> drawing_textbox_text_bold;
  std::vector<DocumentDrawingTextboxParagraph> drawing_textbox_paragraphs;
  std::vector<DocumentDrawingTextboxTable> drawing_textbox_tables;
  std::optional<std::int64_t> drawing_textbox_inset_left_emu;
  std::optional<std::int64_t> drawing_textbox_inset_top_emu;
  std::optional<std::int64_t> drawing_textbox_inset_right_emu;
  std::optional<std::int64_t> drawing_textbox_inset_bottom_emu;
  std::optional<std::string> drawing_text_direction;
  std::optional<std::string> drawing_text_autofit;

  // Group summary.
  std::optional<std::uint64_t> drawing_group_child_count;
  std::optional<std::vector<std::string>> drawing_group_child_shape_presets;
  std::optional<std::uint64_t> drawing_group_child_textbox_count;
  std::optional<std::int64_t> drawing_group_child_offset_x_emu;
  std::optional<std::int64_t> drawing_group_child_offset_y_emu;
  std::optional<std::int64_t> drawing_group_frame_extent_cx_emu;
  std::optional<std::int64_t> drawing_group_frame_extent_cy_emu;

  // Chart data. Values, layout numbers and axis bounds stay texts; an absent list differs from an empty one.
  std::optional<std::string> chart_type;
  std::optional<std::string> chart_title;
  std::optional<std::string> chart_legend_position;
  std::optional<bool> chart_data_labels;
  std::optional<std::vector<std::string>> chart_categories;
  std::optional<std::vector<std::string>> chart_series_names;
  std::optional<std::vector<std::vector<std::string>>> chart_series_values;

  // Chart scene: what is drawn for the chart.
  std::optional<std::vector<std::string>> chart_scene_series_names;
  std::optional<std::vector<std::vector<std::string>>> chart_scene_series_values;
  std::optional<std::vector<std::string>> chart_scene_series_colors;
  std::optional<std::vector<std::string>> chart_scene_series_kinds;
  std::optional<std::string> chart_scene_title;
  std::optional<std::string> chart_scene_value_axis_title;
  bool chart_scene_value_axis_title_rotated = false;
  std::optional<std::string> chart_scene_category_axis_title;
  std::optional<std::string> chart_scene_plot_area_x;
  std::optional<std::string> chart_scene_plot_area_y;
  std::optional<std::string> chart_scene_plot_area_width;
  std::optional<std::string> chart_scene_plot_area_height;
  std::optional<std::string> chart_scene_legend_layout_x;
  std::optional<std::string> chart_scene_legend_layout_y;
  std::optional<std::string> chart_scene_legend_layout_width;
  std::optional<std::string> chart_scene_legend_layout_height;
  std::optional<std::string> chart_scene_bar_gap_width;
  std::optional<std::string> chart_scene_bar_overlap;
  std::optional<std::vector<std::string>> chart_scene_categories;
  std::optional<std::string> chart_scene_data_label_format;
  std::optional<std::string> chart_scene_value_axis_min;
  std::optional<std::string> chart_scene_value_axis_max;
  std::optional<std::string> chart_scene_value_axis_major_unit;
  std::optional<bool> chart_scene_value_axis_gridlines;
  std::optional<std::string> chart_scene_value_axis_number_format;
  std::optional<std::string> chart_scene_legend_position;
  std::optional<bool> chart_scene_legend_overlay;

  // Chart bookkeeping.
  std::optional<std::vector<std::string>> chart_series_colors;
  std::optional<bool> chart_editable;
  std::optional<std::string> chart_embedded_data_part_name;
  std::optional<std::uint64_t> chart_preserved_extension_count;
  std::optional<std::string> chart_status;

  // Alternative text.
  std::optional<std::string> title;
  std::optional<std::string> display_name;
  std::optional<std::string> description;

  std::vector<DocumentSupportMarker> support_markers;

  bool operator==(const DocumentObject&) const = default;
};

}  // namespace penlark::model
