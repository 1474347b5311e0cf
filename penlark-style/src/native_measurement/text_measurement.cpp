#include "penlark-style/native_measurement/text_measurement.hpp"

#include <utility>

#include "font_search/metric_compatible.hpp"
#include "native_measurement/family_lookup.hpp"
#include "native_measurement/font_database_state.hpp"
#include "native_measurement/measurement_context.hpp"
#include "native_measurement/measurement_numbers.hpp"
#include "penlark-style/native_measurement/small_caps.hpp"
#include "sfnt/font_file.hpp"

namespace penlark::style {

TextMeasurementContext::TextMeasurementContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TextMeasurementContext::TextMeasurementContext(TextMeasurementContext&&) noexcept = default;
TextMeasurementContext& TextMeasurementContext::operator=(TextMeasurementContext&&) noexcept = default;
TextMeasurementContext::~TextMeasurementContext() = default;

TextMeasurementContext make_text_measurement_context(FontDatabase database,
                                                     std::shared_ptr<const LegacyFamilyIndex> family_index) {
  auto impl = std::make_unique<TextMeasurementContext::Impl>();
  impl->database = std::move(database);
  impl->family_index = family_index ? std::move(family_index) : std::make_shared<const LegacyFamilyIndex>();
  return TextMeasurementContext(std::move(impl));
}

TextMeasurementContext new_text_measurement_context() {
  FontDatabaseState state = acquire_font_database_state();
  return make_text_measurement_context(std::move(state.database), std::move(state.family_index));
}

std::string font_lookup_key(std::span<const std::string> families, bool bold, bool italic) {
  std::string key;
  for (std::size_t i = 0; i < families.size(); ++i) {
    if (i > 0) key.push_back('\x1F');
    key += families[i];
  }
  key.push_back('\x1F');
  key += bold ? "bold" : "normal";
  key.push_back('\x1F');
  key += italic ? "italic" : "upright";
  return key;
}

FontSubstitution build_font_substitution(std::string_view requested, std::string_view used) {
  return {is_metric_compatible_family(requested, used) ? SubstitutionKind::MetricCompatibleSubstitute
                                                       : SubstitutionKind::PlainFallback,
          std::string(requested), std::string(used)};
}

FontLookupOutcome resolve_font_face_cached(TextMeasurementContext& context, std::span<const std::string> families,
                                           bool bold, bool italic) {
  auto& impl = context.impl();
  std::string key = font_lookup_key(families, bold, italic);
  auto cached = impl.lookup_cache.find(key);
  if (cached == impl.lookup_cache.end()) {
    ++impl.family_searches;
    auto found = lookup_family_chain(impl.database, *impl.family_index, families, bold,
                                     italic ? FaceStyle::Italic : FaceStyle::Normal);
    cached = impl.lookup_cache.emplace(std::move(key), std::move(found)).first;
  }
  const std::string first = families.empty() ? std::string() : families.front();
  if (!cached->second) return FontLookupUnresolved{first};
  const ResolvedFontFace& face = *cached->second;
  if (face.lookup.status == "found") return FontLookupResolved{face};
  const std::string used = face.lookup.measurement_fallback_family ? *face.lookup.measurement_fallback_family
                           : face.lookup.resolved_family_name     ? *face.lookup.resolved_family_name
                                                                  : first;
  return FontLookupSubstituted{face, build_font_substitution(first, used)};
}

std::optional<ResolvedFontFace> take_resolved_font_face(FontLookupOutcome outcome) {
  if (auto* resolved = std::get_if<FontLookupResolved>(&outcome)) return std::move(resolved->face);
  if (auto* substituted = std::get_if<FontLookupSubstituted>(&outcome)) return std::move(substituted->face);
  return std::nullopt;
}

std::optional<FaceMetrics> load_face_metrics(const FontDatabase& database, FaceId id, std::string_view family_name,
                                             bool file_backed) {
  const FaceRecord* face = database.face(id);
  if (face == nullptr) return std::nullopt;
  if (!face->data.empty()) return build_face_metrics(face->data, face->index, family_name, file_backed);
  if (!face->path) return std::nullopt;
  // The face's own tables, read once into a shared buffer; nothing stays
  // open or mapped.
  const auto file = open_font_file(*face->path);
  if (!file) return std::nullopt;
  const auto bytes = read_face_from_file(*file, face->index, {});
  if (!bytes) return std::nullopt;
  return build_face_metrics(*bytes, 0, family_name, file_backed);
}

namespace {

MeasurementResult with_lookup_names(MeasurementResult result, const ResolvedFontFace& face) {
  if (face.lookup.resolved_family_name) result.resolved_family_name = face.lookup.resolved_family_name;
  result.measurement_fallback_family = face.lookup.measurement_fallback_family;
  return result;
}

// A run of equal plan entries: -1 for the primary face, else an index into
// the loaded fallback fonts.
struct Segment {
  std::ptrdiff_t plan;
  std::string text;
};

void measure_fallback_segment(TextMeasurementContext::Impl& impl, FaceMetrics& primary, const Segment& segment,
                              std::uint16_t size, std::string_view label, bool kerning, std::uint32_t& total) {
  if (segment.text.empty()) return;
  FaceMetrics* metrics = &primary;
  if (segment.plan >= 0) {
    const auto i = static_cast<std::size_t>(segment.plan);
    if (impl.fallback_metrics.size() < i + 1) impl.fallback_metrics.resize(i + 1);
    if (!impl.fallback_metrics[i] && i < impl.fallback.loaded.size()) {
      const LoadedFallbackFont& font = impl.fallback.loaded[i];
      impl.fallback_metrics[i] = build_face_metrics(font.data, 0, font.family, true);
    }
    if (!impl.fallback_metrics[i]) return;
    metrics = &*impl.fallback_metrics[i];
  }
  const auto result = measure_with_face_metrics(*metrics, segment.text, size, label, kerning);
  if (result && result->width_milli_px) total = add_saturating_u32(total, *result->width_milli_px);
}

}  // namespace

std::optional<MeasurementResult> measure_text_run(TextMeasurementContext& context, const ResolvedFontFace& face,
                                                  std::string_view text, std::optional<std::uint16_t> size,
                                                  std::string_view label) {
  return measure_text_with_face(context, face, text, size, label, false);
}

std::optional<MeasurementResult> measure_text_with_face(TextMeasurementContext& context, const ResolvedFontFace& face,
                                                        std::string_view text, std::optional<std::uint16_t> size,
                                                        std::string_view label, bool kerning) {
  auto& impl = context.impl();
  if (!size || !face.face_key) return std::nullopt;
  if (const auto cached = impl.measurement_cache.find(MeasurementCacheKeyView{*face.face_key, text, *size, kerning});
      cached != impl.measurement_cache.end())
    return with_lookup_names(cached->second, face);
  if (!face.face_id) return std::nullopt;

  auto metrics_it = impl.face_metrics.find(*face.face_key);
  if (metrics_it == impl.face_metrics.end()) {
    const FaceRecord* record = impl.database.face(*face.face_id);
    if (record == nullptr) return std::nullopt;
    std::string family = face.lookup.measurement_fallback_family ? *face.lookup.measurement_fallback_family
                         : face.lookup.resolved_family_name      ? *face.lookup.resolved_family_name
                                                                 : *face.face_key;
    if (family.empty())
      family = record->families.empty() ? record->post_script_name : record->families.front().name;
    const bool file_backed = record->path.has_value() && record->data.empty();
    auto metrics = load_face_metrics(impl.database, *face.face_id, family, file_backed);
    if (!metrics) return std::nullopt;
    metrics_it = impl.face_metrics.emplace(*face.face_key, std::move(*metrics)).first;
  }
  FaceMetrics& metrics = metrics_it->second;

  auto result = measure_with_face_metrics(metrics, text, *size, label, kerning);
  if (!result) return std::nullopt;

  const std::set<char32_t> missing = collect_missing_glyph_chars(metrics, text);
  if (!missing.empty()) {
    std::vector<Segment> segments;
    bool any_fallback = false;
    for_each_scalar(text, [&](char32_t c) {
      std::ptrdiff_t plan = -1;
      if (missing.contains(c)) {
        const FallbackAnswer answer = select_script_fallback_family(impl.fallback, impl.database, c);
        if (answer.found) {
          plan = static_cast<std::ptrdiff_t>(answer.index);
          any_fallback = true;
        }
      }
      if (segments.empty() || segments.back().plan != plan) segments.push_back({plan, {}});
      platform::text::append_utf8(segments.back().text, c);
    });
    if (any_fallback) {
      std::uint32_t total = 0;
      for (const Segment& segment : segments)
        measure_fallback_segment(impl, metrics, segment, *size, label, kerning, total);
      result->width_milli_px = total;
      result->engine += "+script-fallback";
    }
  }
  impl.measurement_cache.insert_or_assign(MeasurementCacheKey{*face.face_key, std::string(text), *size, kerning},
                                          *result);
  return with_lookup_names(std::move(*result), face);
}

MeasuredWidth measure_text_width_with_small_caps(TextMeasurementContext& context, const ResolvedFontFace& face,
                                                 std::string_view text, std::optional<std::uint16_t> size,
                                                 std::string_view label,
                                                 std::optional<std::uint16_t> kerning_threshold, bool small_caps) {
  auto kerning_at = [&](std::uint16_t s) { return kerning_threshold && s >= *kerning_threshold; };
  auto whole = [&]() -> MeasuredWidth {
    const auto result = measure_text_with_face(context, face, text, size, label, size && kerning_at(*size));
    if (!result || !result->width_milli_px) return {};
    return {true, *result->width_milli_px};
  };
  if (!small_caps) return whole();
  if (!size) return {};
  const auto segments = segment_small_caps_text(text, *size);
  if (segments.empty()) return {true, 0};
  std::uint32_t sum = 0;
  for (const SmallCapsSegment& segment : segments) {
    const auto result = measure_text_with_face(context, face, segment.text, segment.font_size_half_points, label,
                                               kerning_at(segment.font_size_half_points));
    if (!result || !result->width_milli_px) return whole();
    sum = add_saturating_u32(sum, *result->width_milli_px);
  }
  return {true, sum};
}

void trim_measurement_cache(TextMeasurementContext& context, std::uint64_t limit) {
  auto& cache = context.impl().measurement_cache;
  if (cache.size() > limit) cache.clear();
}

}  // namespace penlark::style
