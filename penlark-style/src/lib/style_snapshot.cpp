#include "penlark-style/lib/style_snapshot.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "lib/style_snapshot_json.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::style {
namespace {

void count_style_status(StyleStatusCounts& counts, std::string_view status) {
  if (status == "declared") ++counts.declared;
  if (status == "theme-resolved") ++counts.theme_resolved;
  if (status == "fallback-pending") ++counts.fallback_pending;
  if (status == "missing-reference") ++counts.missing_reference;
}

void count_measurement_status(MeasurementStatusCounts& counts, std::string_view status) {
  if (status == "measured") ++counts.measured;
  if (status == "pending-native-metrics") ++counts.pending_native_metrics;
  if (status == "not-measured") ++counts.not_measured;
}

void count_shaping_status(ShapingStatusCounts& counts, std::string_view status) {
  if (status == "unshaped-latin-safe") ++counts.unshaped_latin_safe;
  if (status == "shaping-required") ++counts.shaping_required;
}

std::string or_dash(const std::optional<std::string>& text) { return text ? *text : "-"; }
std::string or_dash(const std::optional<std::uint16_t>& value) { return value ? fmt::format("{}", *value) : "-"; }
std::string or_dash(const std::optional<std::uint32_t>& value) { return value ? fmt::format("{}", *value) : "-"; }

std::string join(const std::vector<std::string>& items, std::string_view separator) {
  if (items.empty()) return "-";
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

std::string candidates_text(const std::vector<FontCandidate>& candidates) {
  std::vector<std::string> items;
  for (const FontCandidate& c : candidates) items.push_back(fmt::format("{}:{}({})", c.slot, c.family_name, c.source_kind));
  return join(items, ", ");
}

std::string fallback_text(const std::vector<FontFallbackEntry>& chain) {
  std::vector<std::string> items;
  for (const FontFallbackEntry& e : chain) {
    std::string slots;
    for (std::size_t i = 0; i < e.slots.size(); ++i) slots += (i > 0 ? "|" : "") + e.slots[i];
    items.push_back(fmt::format("{}({})[{}]", e.family_name, e.source_kind, slots));
  }
  return join(items, " -> ");
}

std::string lookup_text(const std::optional<FontLookupResult>& lookup) {
  if (!lookup) return "-";
  return fmt::format("{}({} -> {})", lookup->status, join(lookup->requested_family_chain, " -> "),
                     lookup->resolved_family_name ? *lookup->resolved_family_name : "unresolved");
}

std::string plan_text(const MeasurementPlan& plan) {
  if (plan.request_id)
    return fmt::format("{}({}; shape={}; sizeHalfPt={}; families={})", plan.status, *plan.request_id,
                       plan.shaping_status, or_dash(plan.font_size_half_points), join(plan.family_chain, " -> "));
  return fmt::format("{}({}; shape={}; sizeHalfPt={})", plan.status, plan.reason, plan.shaping_status,
                     or_dash(plan.font_size_half_points));
}

std::string result_text(const std::optional<MeasurementResult>& result) {
  if (!result) return "-";
  if (result->status == "measured")
    return fmt::format("measured({}; shape={}; family={}; sizeHalfPt={}; widthMilliPx={})", result->engine,
                       result->shaping_status,
                       result->resolved_family_name ? *result->resolved_family_name : "unresolved",
                       or_dash(result->font_size_half_points), or_dash(result->width_milli_px));
  return fmt::format("{}({}; shape={})", result->status, result->engine, result->shaping_status);
}

template <class T, class Line>
void section(std::string& out, std::string_view heading, const std::vector<T>& items, Line line) {
  out += "\n";
  out += heading;
  out += "\n";
  if (items.empty()) {
    out += "- none\n";
    return;
  }
  for (const T& item : items) {
    out += line(item);
    out += "\n";
  }
}

}  // namespace

StyleSnapshot new_style_snapshot(std::vector<StyleDefinitionSnapshot> styles,
                                 std::vector<StyleRunSnapshot> run_snapshots,
                                 std::vector<FontTableFamilyEntry> font_table_families,
                                 std::vector<ThemeFontEntry> theme_fonts, std::vector<ThemeColorEntry> theme_colors,
                                 std::vector<MeasurementRequest> measurement_requests,
                                 std::vector<StyleSupportMarker> support_markers) {
  StyleSnapshot snapshot;
  snapshot.model_version = "penlark-d2-style-snapshot-v1";
  snapshot.stage_id = "D2";
  snapshot.stage_name = "Style / Font / Fallback / Measurement Substrate";
  snapshot.measurement_status = "native-metrics-attached-when-available";
  snapshot.measurement_contract_version = "penlark-d2-native-measurement-contract-v3";
  snapshot.styles = std::move(styles);
  snapshot.run_snapshots = std::move(run_snapshots);
  snapshot.font_table_families = std::move(font_table_families);
  snapshot.theme_fonts = std::move(theme_fonts);
  snapshot.theme_colors = std::move(theme_colors);
  snapshot.measurement_requests = std::move(measurement_requests);
  snapshot.support_markers = std::move(support_markers);
  snapshot.style_count = snapshot.styles.size();
  snapshot.run_snapshot_count = snapshot.run_snapshots.size();
  snapshot.font_table_family_count = snapshot.font_table_families.size();
  snapshot.theme_font_count = snapshot.theme_fonts.size();
  snapshot.theme_color_count = snapshot.theme_colors.size();
  for (const StyleDefinitionSnapshot& style : snapshot.styles)
    count_style_status(snapshot.style_status_counts, style.font_status);
  for (const StyleRunSnapshot& run : snapshot.run_snapshots)
    count_style_status(snapshot.run_status_counts, run.font_status);
  refresh_style_snapshot_counts(snapshot);
  return snapshot;
}

void refresh_style_snapshot_counts(StyleSnapshot& snapshot) {
  snapshot.measurement_request_count = snapshot.measurement_requests.size();
  snapshot.font_lookup_status_counts = {};
  for (const MeasurementRequest& request : snapshot.measurement_requests) {
    if (!request.font_lookup_result) continue;
    const std::string& status = request.font_lookup_result->status;
    if (status == "found") ++snapshot.font_lookup_status_counts.found;
    if (status == "fallback-selected") ++snapshot.font_lookup_status_counts.fallback_selected;
    if (status == "missing") ++snapshot.font_lookup_status_counts.missing;
  }
  snapshot.measurement_status_counts = {};
  snapshot.shaping_status_counts = {};
  for (const StyleDefinitionSnapshot& style : snapshot.styles)
    count_measurement_status(snapshot.measurement_status_counts, style.measurement_plan.status);
  for (const StyleRunSnapshot& run : snapshot.run_snapshots) {
    count_measurement_status(snapshot.measurement_status_counts,
                             run.measurement_result ? run.measurement_result->status : run.measurement_plan.status);
    count_shaping_status(snapshot.shaping_status_counts, run.measurement_result
                                                             ? run.measurement_result->shaping_status
                                                             : run.measurement_plan.shaping_status);
  }
  std::uint64_t markers = snapshot.support_markers.size();
  for (const StyleDefinitionSnapshot& style : snapshot.styles) markers += style.support_markers.size();
  for (const StyleRunSnapshot& run : snapshot.run_snapshots) markers += run.support_markers.size();
  snapshot.support_marker_count = markers;
}

std::vector<StyleSupportMarker> collect_style_support_markers(const StyleSnapshot& snapshot) {
  std::vector<StyleSupportMarker> out = snapshot.support_markers;
  for (const StyleDefinitionSnapshot& style : snapshot.styles)
    out.insert(out.end(), style.support_markers.begin(), style.support_markers.end());
  for (const StyleRunSnapshot& run : snapshot.run_snapshots)
    out.insert(out.end(), run.support_markers.begin(), run.support_markers.end());
  std::stable_sort(out.begin(), out.end(), [](const StyleSupportMarker& a, const StyleSupportMarker& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.location != b.location) return a.location < b.location;
    return a.detail < b.detail;
  });
  return out;
}

void write_style_snapshot_json(const StyleSnapshot& snapshot, const std::function<void(std::string_view)>& sink) {
  constexpr std::size_t kPiece = 1 << 20;
  std::string out;
  platform::json::PrettyWriter writer(out);
  auto drain = [&] {
    sink(out);
    out.clear();
  };
  writer.begin_object();
  platform::json::RecordTraits<StyleSnapshot>::fields.apply(
      [&](const auto&... field) {
        (
            [&] {
              const auto& value = snapshot.*(field.member);
              using Member = std::remove_cvref_t<decltype(value)>;
              if constexpr (platform::json::detail::is_vector<Member>::value) {
                // The writer only appends, so what it wrote can be handed
                // on between elements.
                writer.key(field.key);
                writer.begin_array();
                for (const auto& element : value) {
                  platform::json::write_json(writer, element);
                  if (out.size() >= kPiece) drain();
                }
                writer.end_array();
              } else {
                platform::json::detail::write_field(writer, snapshot, field);
              }
            }(),
            ...);
      });
  writer.end_object();
  drain();
}

std::expected<std::string, StyleSnapshotJsonError> serialize_style_snapshot_json(const StyleSnapshot& snapshot) {
  // Writing into memory cannot fail.
  std::string text;
  write_style_snapshot_json(snapshot, [&](std::string_view piece) { text.append(piece); });
  return text;
}

std::string serialize_style_snapshot_compact_json(const StyleSnapshot& snapshot) {
  return platform::json::write_compact(snapshot);
}

std::string render_style_snapshot_text(const StyleSnapshot& s) {
  std::string out;
  out += "Penlark D2 Style Snapshot\n";
  out += fmt::format("Stage: {} \u2014 {}\n", s.stage_id, s.stage_name);
  out += fmt::format("Measurement Lane: {}\n", s.measurement_status);
  out += fmt::format("Measurement Contract: {}\n", s.measurement_contract_version);
  out += fmt::format("Styles: {}\n", s.style_count);
  out += fmt::format("Run Snapshots: {}\n", s.run_snapshot_count);
  out += fmt::format("Font Table Families: {}\n", s.font_table_family_count);
  out += fmt::format("Theme Fonts: {}\n", s.theme_font_count);
  out += fmt::format("Theme Colors: {}\n", s.theme_color_count);
  out += fmt::format("Measurement Requests: {}\n", s.measurement_request_count);
  for (const auto& [label, counts] : {std::pair{"Style", &s.style_status_counts}, std::pair{"Run", &s.run_status_counts}})
    out += fmt::format("{} Status Counts: declared={} theme-resolved={} fallback-pending={} missing-reference={}\n",
                       label, counts->declared, counts->theme_resolved, counts->fallback_pending,
                       counts->missing_reference);
  out += fmt::format("Font Lookup Status Counts: found={} fallback-selected={} missing={}\n",
                     s.font_lookup_status_counts.found, s.font_lookup_status_counts.fallback_selected,
                     s.font_lookup_status_counts.missing);
  out += fmt::format("Measurement Status Counts: measured={} pending-native-metrics={} not-measured={}\n",
                     s.measurement_status_counts.measured, s.measurement_status_counts.pending_native_metrics,
                     s.measurement_status_counts.not_measured);
  out += fmt::format("Shaping Status Counts: unshaped-latin-safe={} shaping-required={}\n",
                     s.shaping_status_counts.unshaped_latin_safe, s.shaping_status_counts.shaping_required);
  out += fmt::format("Support Markers: {}\n", s.support_marker_count);

  section(out, "Theme Fonts", s.theme_fonts,
          [](const ThemeFontEntry& e) { return fmt::format("- {} => {}", e.theme_key, e.family_name); });
  section(out, "Theme Colors", s.theme_colors,
          [](const ThemeColorEntry& e) { return fmt::format("- {} => #{}", e.theme_key, e.rgb); });
  section(out, "Font Table Families", s.font_table_families,
          [](const FontTableFamilyEntry& e) { return fmt::format("- {}", e.family_name); });
  section(out, "Styles", s.styles, [](const StyleDefinitionSnapshot& e) {
    return fmt::format("- style id={} type={} status={} basedOn={} linked={} fonts={} fallback={} measurePlan={}",
                       e.style_id, e.style_type, e.font_status, or_dash(e.based_on), or_dash(e.linked),
                       candidates_text(e.font_candidates), fallback_text(e.fallback_chain),
                       plan_text(e.measurement_plan));
  });
  section(out, "Run Snapshots", s.run_snapshots, [](const StyleRunSnapshot& e) {
    return fmt::format(
        "- run location={} pStyle={} rStyle={} status={} fonts={} fallback={} lookup={} measurePlan={} "
        "measureResult={} text={}",
        e.location, or_dash(e.paragraph_style_id), or_dash(e.character_style_id), e.font_status,
        candidates_text(e.font_candidates), fallback_text(e.fallback_chain), lookup_text(e.font_lookup_result),
        plan_text(e.measurement_plan), result_text(e.measurement_result), platform::text::debug_quoted(e.text));
  });
  section(out, "Measurement Requests", s.measurement_requests, [](const MeasurementRequest& e) {
    return fmt::format("- request id={} status={} shape={} location={} families={} sizeHalfPt={} lookup={} result={} "
                       "text={}",
                       e.request_id, e.status, e.shaping_status, e.location, join(e.family_chain, " -> "),
                       or_dash(e.font_size_half_points), lookup_text(e.font_lookup_result),
                       result_text(e.measurement_result), platform::text::debug_quoted(e.text));
  });
  section(out, "Support Markers", collect_style_support_markers(s), [](const StyleSupportMarker& e) {
    return fmt::format("- {} | {} | {}", e.kind, e.location, e.detail);
  });
  return out;
}

}  // namespace penlark::style
