#pragma once
// The D2 style and font snapshot of one document ("Style / Font / Fallback /
// Measurement Substrate"): its styles with their declared fonts, the theme
// fonts and colours, the families of fontTable.xml, one snapshot per run
// with its direct formatting, font candidates, fallback chain, host lookup,
// measurement plan and result, and the markers of what failed to resolve.
// Records are plain values; their JSON form is the style command's output,
// in the field order and absent-value rules of each record's key table.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-style/native_measurement/text_measurement.hpp"

namespace penlark::style {

struct StyleStatusCounts {
  std::uint64_t declared = 0;
  std::uint64_t theme_resolved = 0;
  std::uint64_t fallback_pending = 0;
  std::uint64_t missing_reference = 0;
  bool operator==(const StyleStatusCounts&) const = default;
};

struct FontLookupStatusCounts {
  std::uint64_t found = 0;
  std::uint64_t fallback_selected = 0;
  std::uint64_t missing = 0;
  bool operator==(const FontLookupStatusCounts&) const = default;
};

struct MeasurementStatusCounts {
  std::uint64_t measured = 0;
  std::uint64_t pending_native_metrics = 0;
  std::uint64_t not_measured = 0;
  bool operator==(const MeasurementStatusCounts&) const = default;
};

struct ShapingStatusCounts {
  std::uint64_t unshaped_latin_safe = 0;
  std::uint64_t shaping_required = 0;
  bool operator==(const ShapingStatusCounts&) const = default;
};

struct FontCandidate {
  std::string slot;  // "ascii", "hAnsi", "eastAsia", "cs"
  std::string family_name;
  std::string source_kind;
  std::string source_ref;
  bool operator==(const FontCandidate&) const = default;
};

struct FontFallbackEntry {
  std::string family_name;
  std::string source_kind;
  std::string source_ref;
  std::vector<std::string> slots;
  bool operator==(const FontFallbackEntry&) const = default;
};

struct MeasurementPlan {
  std::string status;          // "measured", "pending-native-metrics", "not-measured"
  std::string shaping_status;  // "unshaped-latin-safe", "shaping-required"
  std::optional<std::string> request_id;
  std::string reason;
  std::vector<std::string> family_chain;
  std::optional<std::uint16_t> font_size_half_points;
  bool operator==(const MeasurementPlan&) const = default;
};

struct StyleSupportMarker {
  std::string kind;
  std::string location;
  std::string detail;
  bool operator==(const StyleSupportMarker&) const = default;
};

struct StyleDefinitionSnapshot {
  std::string style_id;
  std::string style_type;
  std::optional<std::string> name;
  std::optional<std::string> based_on;
  std::optional<std::string> linked;
  bool bold = false;
  bool italic = false;
  std::optional<std::string> font_color_rgb;
  std::optional<std::string> font_color_theme;
  std::optional<std::string> font_color_theme_shade;
  std::optional<std::string> font_color_theme_tint;
  std::optional<std::string> font_underline;
  std::string font_status;
  std::vector<FontCandidate> font_candidates;
  std::vector<FontFallbackEntry> fallback_chain;
  MeasurementPlan measurement_plan;
  std::vector<StyleSupportMarker> support_markers;
  bool operator==(const StyleDefinitionSnapshot&) const = default;
};

struct StyleRunSnapshot {
  std::string location;
  std::string text;
  std::optional<std::string> paragraph_style_id;
  std::optional<std::string> character_style_id;
  std::optional<std::string> run_direction;
  bool bold = false;
  bool italic = false;
  std::optional<std::string> font_color_rgb;
  std::optional<std::string> font_color_theme;
  std::optional<std::string> font_color_theme_shade;
  std::optional<std::string> font_color_theme_tint;
  std::optional<std::string> font_underline;
  std::optional<std::string> font_underline_color_rgb;
  std::optional<std::string> text_highlight_color;
  std::optional<std::string> text_shading_color_rgb;
  std::optional<std::string> text_border_color_rgb;
  std::optional<std::uint16_t> text_border_size_eighth_points;
  std::optional<std::uint16_t> text_border_space_points;
  std::optional<std::string> font_strikethrough;
  std::optional<std::string> text_effect;
  std::optional<std::string> font_vertical_align;
  std::optional<std::uint16_t> character_scale_percent;
  std::optional<std::int16_t> character_spacing_twips;
  std::optional<std::int16_t> character_position_half_points;
  std::optional<std::uint16_t> character_kerning_half_points;
  bool font_all_caps = false;
  bool font_small_caps = false;
  bool font_hidden = false;
  std::string font_status;
  std::vector<FontCandidate> font_candidates;
  std::vector<FontFallbackEntry> fallback_chain;
  std::optional<FontLookupResult> font_lookup_result;
  MeasurementPlan measurement_plan;
  std::optional<MeasurementResult> measurement_result;
  std::vector<StyleSupportMarker> support_markers;
  bool operator==(const StyleRunSnapshot&) const = default;
};

struct MeasurementRequest {
  std::string request_id;
  std::string location;
  std::string text;
  std::string font_status;
  std::string shaping_status;
  std::vector<std::string> family_chain;
  std::optional<std::uint16_t> font_size_half_points;
  std::string status;
  std::optional<FontLookupResult> font_lookup_result;
  std::optional<MeasurementResult> measurement_result;
  bool operator==(const MeasurementRequest&) const = default;
};

struct ThemeFontEntry {
  std::string theme_key;
  std::string family_name;
  bool operator==(const ThemeFontEntry&) const = default;
};

struct ThemeColorEntry {
  std::string theme_key;
  std::string rgb;  // hex digits, no number sign
  bool operator==(const ThemeColorEntry&) const = default;
};

struct FontTableFamilyEntry {
  std::string family_name;
  bool operator==(const FontTableFamilyEntry&) const = default;
};

struct StyleSnapshot {
  std::string model_version;
  std::string stage_id;
  std::string stage_name;
  std::string measurement_status;
  std::string measurement_contract_version;
  std::uint64_t style_count = 0;
  std::uint64_t run_snapshot_count = 0;
  std::uint64_t font_table_family_count = 0;
  std::uint64_t theme_font_count = 0;
  std::uint64_t theme_color_count = 0;
  std::uint64_t measurement_request_count = 0;
  StyleStatusCounts style_status_counts;
  StyleStatusCounts run_status_counts;
  FontLookupStatusCounts font_lookup_status_counts;
  MeasurementStatusCounts measurement_status_counts;
  ShapingStatusCounts shaping_status_counts;
  std::uint64_t support_marker_count = 0;
  std::vector<StyleDefinitionSnapshot> styles;
  std::vector<StyleRunSnapshot> run_snapshots;
  std::vector<FontTableFamilyEntry> font_table_families;
  std::vector<ThemeFontEntry> theme_fonts;
  std::vector<ThemeColorEntry> theme_colors;
  std::vector<MeasurementRequest> measurement_requests;
  std::vector<StyleSupportMarker> support_markers;
  bool operator==(const StyleSnapshot&) const = default;
};

// The snapshot of the seven lists, with its fixed texts and every count.
StyleSnapshot new_style_snapshot(std::vector<StyleDefinitionSnapshot> styles,
                                 std::vector<StyleRunSnapshot> run_snapshots,
                                 std::vector<FontTableFamilyEntry> font_table_families,
                                 std::vector<ThemeFontEntry> theme_fonts, std::vector<ThemeColorEntry> theme_colors,
                                 std::vector<MeasurementRequest> measurement_requests,
                                 std::vector<StyleSupportMarker> support_markers);

// Recounts the requests, lookup, measurement and shaping statuses and the
// markers after measurement; the style and run counts stay as they were.
void refresh_style_snapshot_counts(StyleSnapshot& snapshot);

// The snapshot's own markers, then those of styles, then of runs, sorted by
// kind, location and detail (bytes; stable).
std::vector<StyleSupportMarker> collect_style_support_markers(const StyleSnapshot& snapshot);

struct StyleSnapshotJsonError {
  std::string writer_message;
  // "unable to serialize D2 style/font snapshot: {writer message}".
  std::string message() const { return "unable to serialize D2 style/font snapshot: " + writer_message; }
};

// The pretty JSON form (two-space indentation, no final line feed).
std::expected<std::string, StyleSnapshotJsonError> serialize_style_snapshot_json(const StyleSnapshot& snapshot);
// The same pretty JSON handed to `sink` piece by piece (about a mebibyte at a
// time), so that a large snapshot is never held as one text.
void write_style_snapshot_json(const StyleSnapshot& snapshot, const std::function<void(std::string_view)>& sink);

// Compact JSON, the form the snapshot's fingerprint is taken over.
std::string serialize_style_snapshot_compact_json(const StyleSnapshot& snapshot);

// The readable report; every line ends with a line feed.
std::string render_style_snapshot_text(const StyleSnapshot& snapshot);

}  // namespace penlark::style
