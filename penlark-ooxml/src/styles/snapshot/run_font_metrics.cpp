#include "styles/snapshot/run_font_metrics.hpp"

#include <algorithm>
#include <cmath>

#include "penlark-style/native_measurement/small_caps.hpp"
#include "platform/text/ascii.hpp"

namespace penlark::ooxml {
namespace {

constexpr std::string_view kSystemFontStore = "native-system-fontstore";

void add_marker(StyleRunSnapshot& run, std::string kind, std::string detail) {
  run.support_markers.push_back({std::move(kind), run.location, std::move(detail)});
  sort_style_markers(run.support_markers);
}

MeasurementResult not_measured(const MeasurementPlan& plan, std::string engine) {
  MeasurementResult result;
  result.status = "not-measured";
  result.shaping_status = plan.shaping_status;
  result.engine = std::move(engine);
  result.font_size_half_points = plan.font_size_half_points;
  return result;
}

}  // namespace

std::int32_t whole_twip_line_height(std::int32_t v) {
  const std::int64_t twips = (3 * std::int64_t{v} + 199) / 200;
  if (twips > 32'212'254) return 2'147'483'647;
  return static_cast<std::int32_t>((200 * twips + 1) / 3);
}

void resolve_run_fonts_and_metrics(std::vector<StyleRunSnapshot>& runs, style::TextMeasurementContext& context) {
  for (StyleRunSnapshot& run : runs) {
    const MeasurementPlan& plan = run.measurement_plan;
    if (!plan.request_id) continue;
    const auto face =
        style::take_resolved_font_face(style::resolve_font_face_cached(context, plan.family_chain, run.bold, run.italic));
    if (!face) {
      FontLookupResult missing;
      missing.status = "missing";
      missing.requested_family_chain = plan.family_chain;
      missing.source_ref = std::string(kSystemFontStore);
      run.font_lookup_result = std::move(missing);
      run.measurement_result = not_measured(plan, "native-font-missing");
      std::string chain;
      for (std::size_t i = 0; i < plan.family_chain.size(); ++i) chain += (i ? " -> " : "") + plan.family_chain[i];
      add_marker(run, "native-font-missing", "no installed font matched family chain " + chain);
      continue;
    }
    const auto size = plan.font_size_half_points;
    const auto threshold = run.character_kerning_half_points;
    auto kerning_at = [&](std::uint16_t s) { return threshold && s >= *threshold; };
    std::optional<MeasurementResult> result =
        style::measure_text_with_face(context, *face, run.text, size, plan.shaping_status, size && kerning_at(*size));
    if (result && size && run.font_small_caps) {
      std::uint32_t sum = 0;
      bool complete = true;
      for (const style::SmallCapsSegment& segment : style::segment_small_caps_text(run.text, *size)) {
        const auto part = style::measure_text_with_face(context, *face, segment.text, segment.font_size_half_points,
                                                        plan.shaping_status, kerning_at(segment.font_size_half_points));
        if (!part || !part->width_milli_px) {
          complete = false;
          break;
        }
        sum = *part->width_milli_px > 4294967295u - sum ? 4294967295u : sum + *part->width_milli_px;
      }
      if (complete) result->width_milli_px = sum;
    }
    if (!result) {
      MeasurementResult failed = not_measured(plan, "native-measurement-failed");
      failed.resolved_family_name = face->lookup.resolved_family_name;
      failed.measurement_fallback_family = face->lookup.measurement_fallback_family;
      run.font_lookup_result = face->lookup;
      run.measurement_result = std::move(failed);
      continue;
    }
    if (result->typographic_line_height_milli_px && face->lookup.resolved_family_name) {
      const std::int32_t v = *result->typographic_line_height_milli_px;
      const std::string& family = *face->lookup.resolved_family_name;
      const bool substitute = std::any_of(run.font_candidates.begin(), run.font_candidates.end(), [&](const FontCandidate& c) {
        return c.source_kind == "font-table-legacy-substitute" &&
               platform::text::equals_ascii_case_insensitive(c.family_name, family);
      });
      if (substitute && v >= 1) {
        const std::int32_t whole = whole_twip_line_height(v);
        result->typographic_line_height_milli_px = whole;
        if (whole != v)
          add_marker(run, "font-table-legacy-substitute-whole-twip-register-active",
                     "legacy font-table substitute " + family + " uses Word's whole-twip line register: " +
                         std::to_string(v) + " -> " + std::to_string(whole) + " milli-px");
      }
    }
    run.font_lookup_result = face->lookup;
    run.measurement_result = std::move(result);
  }
}

std::optional<MeasurementRequest> measurement_request_from_run(const StyleRunSnapshot& run) {
  if (!run.measurement_plan.request_id) return std::nullopt;
  MeasurementRequest request;
  request.request_id = *run.measurement_plan.request_id;
  request.location = run.location;
  request.text = run.text;
  request.font_status = run.font_status;
  request.shaping_status = run.measurement_plan.shaping_status;
  request.family_chain = run.measurement_plan.family_chain;
  request.font_size_half_points = run.measurement_plan.font_size_half_points;
  request.status = run.measurement_result ? run.measurement_result->status : run.measurement_plan.status;
  request.font_lookup_result = run.font_lookup_result;
  request.measurement_result = run.measurement_result;
  return request;
}

std::vector<MeasurementRequest> measurement_requests_of(const std::vector<StyleRunSnapshot>& runs) {
  std::vector<MeasurementRequest> requests;
  for (const StyleRunSnapshot& run : runs)
    if (auto request = measurement_request_from_run(run)) requests.push_back(std::move(*request));
  std::stable_sort(requests.begin(), requests.end(),
                   [](const MeasurementRequest& a, const MeasurementRequest& b) { return a.request_id < b.request_id; });
  return requests;
}

}  // namespace penlark::ooxml
