#pragma once
// The key tables of the D2 snapshot records: field order and absent-value
// rules, from which every JSON form is written.

#include "penlark-style/lib/style_snapshot.hpp"
#include "platform/json/record.hpp"

namespace platform::json {

template <>
struct RecordTraits<penlark::style::StyleStatusCounts> {
  using S = penlark::style::StyleStatusCounts;
  static constexpr std::string_view name = "StyleStatusCounts";
  static constexpr auto fields = Fields{
      field("declared", &S::declared), field("theme_resolved", &S::theme_resolved),
      field("fallback_pending", &S::fallback_pending),
      field("missing_reference", &S::missing_reference)};
};

template <>
struct RecordTraits<penlark::style::FontLookupStatusCounts> {
  using S = penlark::style::FontLookupStatusCounts;
  static constexpr std::string_view name = "FontLookupStatusCounts";
  static constexpr auto fields = Fields{field("found", &S::found),
                                            field("fallback_selected", &S::fallback_selected),
                                            field("missing", &S::missing)};
};

template <>
struct RecordTraits<penlark::style::MeasurementStatusCounts> {
  using S = penlark::style::MeasurementStatusCounts;
  static constexpr std::string_view name = "MeasurementStatusCounts";
  static constexpr auto fields =
      Fields{field("measured", &S::measured),
                 field("pending_native_metrics", &S::pending_native_metrics),
                 field("not_measured", &S::not_measured)};
};

template <>
struct RecordTraits<penlark::style::ShapingStatusCounts> {
  using S = penlark::style::ShapingStatusCounts;
  static constexpr std::string_view name = "ShapingStatusCounts";
  static constexpr auto fields = Fields{field("unshaped_latin_safe", &S::unshaped_latin_safe),
                                            field("shaping_required", &S::shaping_required)};
};

template <>
struct RecordTraits<penlark::style::FontCandidate> {
  using S = penlark::style::FontCandidate;
  static constexpr std::string_view name = "FontCandidate";
  static constexpr auto fields =
      Fields{field("slot", &S::slot), field("family_name", &S::family_name),
                 field("source_kind", &S::source_kind), field("source_ref", &S::source_ref)};
};

template <>
struct RecordTraits<penlark::style::FontFallbackEntry> {
  using S = penlark::style::FontFallbackEntry;
  static constexpr std::string_view name = "FontFallbackEntry";
  static constexpr auto fields =
      Fields{field("family_name", &S::family_name),
                 field("source_kind", &S::source_kind),
                 field("source_ref", &S::source_ref), field("slots", &S::slots)};
};

template <>
struct RecordTraits<penlark::style::FontLookupResult> {
  using S = penlark::style::FontLookupResult;
  static constexpr std::string_view name = "FontLookupResult";
  static constexpr auto fields = Fields{
      field("status", &S::status),
      field("requested_family_chain", &S::requested_family_chain),
      field("resolved_family_name", &S::resolved_family_name, Absent::Null),
      field("resolved_post_script_name", &S::resolved_post_script_name, Absent::Null),
      field("source_ref", &S::source_ref),
      field("measurement_fallback_family", &S::measurement_fallback_family, Absent::Omit)};
};

template <>
struct RecordTraits<penlark::style::MeasurementPlan> {
  using S = penlark::style::MeasurementPlan;
  static constexpr std::string_view name = "MeasurementPlan";
  static constexpr auto fields =
      Fields{field("status", &S::status), field("shaping_status", &S::shaping_status),
                 field("request_id", &S::request_id, Absent::Null),
                 field("reason", &S::reason), field("family_chain", &S::family_chain),
                 field("font_size_half_points", &S::font_size_half_points, Absent::Null)};
};

// font_units_per_em, descender_font_units and line_gap_font_units are held
// in memory only.
template <>
struct RecordTraits<penlark::style::MeasurementResult> {
  using S = penlark::style::MeasurementResult;
  static constexpr std::string_view name = "MeasurementResult";
  static constexpr auto fields = Fields{
      field("status", &S::status),
      field("shaping_status", &S::shaping_status),
      field("engine", &S::engine),
      field("resolved_family_name", &S::resolved_family_name, Absent::Null),
      field("font_size_half_points", &S::font_size_half_points, Absent::Null),
      field("width_milli_px", &S::width_milli_px, Absent::Null),
      field("ascent_milli_px", &S::ascent_milli_px, Absent::Null),
      field("descent_milli_px", &S::descent_milli_px, Absent::Null),
      field("line_gap_milli_px", &S::line_gap_milli_px, Absent::Null),
      field("line_height_milli_px", &S::line_height_milli_px, Absent::Null),
      field("typographic_line_height_milli_px", &S::typographic_line_height_milli_px, Absent::Omit),
      field("superscript_size_per_mille", &S::superscript_size_per_mille, Absent::Omit),
      field("superscript_offset_per_mille", &S::superscript_offset_per_mille, Absent::Omit),
      field("cap_height_per_mille", &S::cap_height_per_mille, Absent::Omit),
      field("subscript_size_per_mille", &S::subscript_size_per_mille, Absent::Omit),
      field("subscript_offset_per_mille", &S::subscript_offset_per_mille, Absent::Omit),
      field("measurement_fallback_family", &S::measurement_fallback_family, Absent::Omit)};
};

template <>
struct RecordTraits<penlark::style::StyleSupportMarker> {
  using S = penlark::style::StyleSupportMarker;
  static constexpr std::string_view name = "StyleSupportMarker";
  static constexpr auto fields =
      Fields{field("kind", &S::kind), field("location", &S::location),
                 field("detail", &S::detail)};
};

template <>
struct RecordTraits<penlark::style::StyleDefinitionSnapshot> {
  using S = penlark::style::StyleDefinitionSnapshot;
  static constexpr std::string_view name = "StyleDefinitionSnapshot";
  static constexpr auto fields = Fields{
      field("style_id", &S::style_id),
      field("style_type", &S::style_type),
      field("name", &S::name, Absent::Null),
      field("based_on", &S::based_on, Absent::Null),
      field("linked", &S::linked, Absent::Null),
      field("bold", &S::bold),
      field("italic", &S::italic),
      field("font_color_rgb", &S::font_color_rgb, Absent::Omit),
      field("font_color_theme", &S::font_color_theme, Absent::Omit),
      field("font_color_theme_shade", &S::font_color_theme_shade, Absent::Omit),
      field("font_color_theme_tint", &S::font_color_theme_tint, Absent::Omit),
      field("font_underline", &S::font_underline, Absent::Omit),
      field("font_status", &S::font_status),
      field("font_candidates", &S::font_candidates),
      field("fallback_chain", &S::fallback_chain),
      field("measurement_plan", &S::measurement_plan),
      field("support_markers", &S::support_markers)};
};

template <>
struct RecordTraits<penlark::style::StyleRunSnapshot> {
  using S = penlark::style::StyleRunSnapshot;
  static constexpr std::string_view name = "StyleRunSnapshot";
  static constexpr auto fields = Fields{
      field("location", &S::location),
      field("text", &S::text),
      field("paragraph_style_id", &S::paragraph_style_id, Absent::Null),
      field("character_style_id", &S::character_style_id, Absent::Null),
      field("run_direction", &S::run_direction, Absent::Omit),
      field("bold", &S::bold),
      field("italic", &S::italic),
      field("font_color_rgb", &S::font_color_rgb, Absent::Null),
      field("font_color_theme", &S::font_color_theme, Absent::Omit),
      field("font_color_theme_shade", &S::font_color_theme_shade, Absent::Omit),
      field("font_color_theme_tint", &S::font_color_theme_tint, Absent::Omit),
      field("font_underline", &S::font_underline, Absent::Null),
      field("font_underline_color_rgb", &S::font_underline_color_rgb, Absent::Null),
      field("text_highlight_color", &S::text_highlight_color, Absent::Null),
      field("text_shading_color_rgb", &S::text_shading_color_rgb, Absent::Null),
      field("text_border_color_rgb", &S::text_border_color_rgb, Absent::Omit),
      field("text_border_size_eighth_points", &S::text_border_size_eighth_points, Absent::Omit),
      field("text_border_space_points", &S::text_border_space_points, Absent::Omit),
      field("font_strikethrough", &S::font_strikethrough, Absent::Null),
      field("text_effect", &S::text_effect, Absent::Null),
      field("font_vertical_align", &S::font_vertical_align, Absent::Null),
      field("character_scale_percent", &S::character_scale_percent, Absent::Null),
      field("character_spacing_twips", &S::character_spacing_twips, Absent::Null),
      field("character_position_half_points", &S::character_position_half_points, Absent::Null),
      field("character_kerning_half_points", &S::character_kerning_half_points, Absent::Null),
      field("font_all_caps", &S::font_all_caps),
      field("font_small_caps", &S::font_small_caps),
      field("font_hidden", &S::font_hidden),
      field("font_status", &S::font_status),
      field("font_candidates", &S::font_candidates),
      field("fallback_chain", &S::fallback_chain),
      field("font_lookup_result", &S::font_lookup_result, Absent::Null),
      field("measurement_plan", &S::measurement_plan),
      field("measurement_result", &S::measurement_result, Absent::Null),
      field("support_markers", &S::support_markers)};
};

template <>
struct RecordTraits<penlark::style::MeasurementRequest> {
  using S = penlark::style::MeasurementRequest;
  static constexpr std::string_view name = "MeasurementRequest";
  static constexpr auto fields =
      Fields{field("request_id", &S::request_id),
                 field("location", &S::location),
                 field("text", &S::text),
                 field("font_status", &S::font_status),
                 field("shaping_status", &S::shaping_status),
                 field("family_chain", &S::family_chain),
                 field("font_size_half_points", &S::font_size_half_points, Absent::Null),
                 field("status", &S::status),
                 field("font_lookup_result", &S::font_lookup_result, Absent::Null),
                 field("measurement_result", &S::measurement_result, Absent::Null)};
};

template <>
struct RecordTraits<penlark::style::ThemeFontEntry> {
  using S = penlark::style::ThemeFontEntry;
  static constexpr std::string_view name = "ThemeFontEntry";
  static constexpr auto fields =
      Fields{field("theme_key", &S::theme_key), field("family_name", &S::family_name)};
};

template <>
struct RecordTraits<penlark::style::ThemeColorEntry> {
  using S = penlark::style::ThemeColorEntry;
  static constexpr std::string_view name = "ThemeColorEntry";
  static constexpr auto fields =
      Fields{field("theme_key", &S::theme_key), field("rgb", &S::rgb)};
};

template <>
struct RecordTraits<penlark::style::FontTableFamilyEntry> {
  using S = penlark::style::FontTableFamilyEntry;
  static constexpr std::string_view name = "FontTableFamilyEntry";
  static constexpr auto fields = Fields{field("family_name", &S::family_name)};
};

template <>
struct RecordTraits<penlark::style::StyleSnapshot> {
  using S = penlark::style::StyleSnapshot;
  static constexpr std::string_view name = "StyleSnapshot";
  static constexpr auto fields = Fields{field("model_version", &S::model_version),
                                            field("stage_id", &S::stage_id),
                                            field("stage_name", &S::stage_name),
                                            field("measurement_status", &S::measurement_status),
                                            field("measurement_contract_version", &S::measurement_contract_version),
                                            field("style_count", &S::style_count),
                                            field("run_snapshot_count", &S::run_snapshot_count),
                                            field("font_table_family_count", &S::font_table_family_count),
                                            field("theme_font_count", &S::theme_font_count),
                                            field("theme_color_count", &S::theme_color_count),
                                            field("measurement_request_count", &S::measurement_request_count),
                                            field("style_status_counts", &S::style_status_counts),
                                            field("run_status_counts", &S::run_status_counts),
                                            field("font_lookup_status_counts", &S::font_lookup_status_counts),
                                            field("measurement_status_counts", &S::measurement_status_counts),
                                            field("shaping_status_counts", &S::shaping_status_counts),
                                            field("support_marker_count", &S::support_marker_count),
                                            field("styles", &S::styles),
                                            field("run_snapshots", &S::run_snapshots),
                                            field("font_table_families", &S::font_table_families),
                                            field("theme_fonts", &S::theme_fonts),
                                            field("theme_colors", &S::theme_colors),
                                            field("measurement_requests", &S::measurement_requests),
                                            field("support_markers", &S::support_markers)};
};

}  // namespace platform::json
