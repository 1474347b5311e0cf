#pragma once
// Text measurement: a family chain, bold, italic, a text and a size in half
// points become metrics in milli-pixels at 96 dpi. A context holds its own
// copy of the process-wide font database, the state of script fallback and
// three caches (resolved faces by request, face metrics by face, results by
// request); it is used by one thread at a time. Lookups and measurements that
// find nothing answer with no result and no message.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "penlark-style/font_search/face_id.hpp"

namespace penlark::style {

// The outcome of one family lookup.
struct FontLookupResult {
  std::string status;  // "found" when the chain matched a face directly
  std::vector<std::string> requested_family_chain;
  std::optional<std::string> resolved_family_name;
  std::optional<std::string> resolved_post_script_name;
  std::string source_ref;
  std::optional<std::string> measurement_fallback_family;  // measured in preference to the resolved name
  bool operator==(const FontLookupResult&) const = default;
};

struct ResolvedFontFace {
  FontLookupResult lookup;
  std::optional<std::string> face_key;  // the face's PostScript name
  std::optional<FaceId> face_id;
  bool operator==(const ResolvedFontFace&) const = default;
};

enum class SubstitutionKind : std::uint8_t { MetricCompatibleSubstitute, PlainFallback };

struct FontSubstitution {
  SubstitutionKind kind = SubstitutionKind::PlainFallback;
  std::string requested_family;
  std::string used_family;
  bool operator==(const FontSubstitution&) const = default;
};

struct FontLookupResolved {
  ResolvedFontFace face;
};
struct FontLookupSubstituted {
  ResolvedFontFace face;
  FontSubstitution substitution;
};
struct FontLookupUnresolved {
  std::string family;  // the first requested family; empty for an empty chain
};
using FontLookupOutcome = std::variant<FontLookupResolved, FontLookupSubstituted, FontLookupUnresolved>;

// The metrics of one measured text.
struct MeasurementResult {
  std::string status;          // "measured"
  std::string shaping_status;  // the caller's label, copied
  std::string engine;
  std::optional<std::string> resolved_family_name;
  std::optional<std::uint16_t> font_size_half_points;
  std::optional<std::uint32_t> width_milli_px;
  std::optional<std::int32_t> ascent_milli_px;
  std::optional<std::int32_t> descent_milli_px;
  std::optional<std::int32_t> line_gap_milli_px;
  std::optional<std::int32_t> line_height_milli_px;
  std::optional<std::int32_t> typographic_line_height_milli_px;
  std::optional<std::uint16_t> font_units_per_em;
  std::optional<std::int16_t> descender_font_units;
  std::optional<std::int16_t> line_gap_font_units;
  std::optional<std::uint16_t> superscript_size_per_mille;
  std::optional<std::int16_t> superscript_offset_per_mille;
  std::optional<std::uint16_t> cap_height_per_mille;
  std::optional<std::uint16_t> subscript_size_per_mille;
  std::optional<std::int16_t> subscript_offset_per_mille;
  std::optional<std::string> measurement_fallback_family;
  bool operator==(const MeasurementResult&) const = default;
};

class TextMeasurementContext {
 public:
  struct Impl;
  explicit TextMeasurementContext(std::unique_ptr<Impl> impl);
  TextMeasurementContext(TextMeasurementContext&&) noexcept;
  TextMeasurementContext& operator=(TextMeasurementContext&&) noexcept;
  ~TextMeasurementContext();
  Impl& impl() { return *impl_; }
  const Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// A context over the current process-wide font database (built or reused).
TextMeasurementContext new_text_measurement_context();

// The face for a chain (names used exactly as given), cached per chain,
// bold and italic; an empty chain may still find a fallback face.
FontLookupOutcome resolve_font_face_cached(TextMeasurementContext& context, std::span<const std::string> families,
                                           bool bold, bool italic);
// The face of a resolved or substituted outcome.
std::optional<ResolvedFontFace> take_resolved_font_face(FontLookupOutcome outcome);

// `text` in `face` at `size` half points; none without a size or a face.
std::optional<MeasurementResult> measure_text_run(TextMeasurementContext& context, const ResolvedFontFace& face,
                                                  std::string_view text, std::optional<std::uint16_t> size,
                                                  std::string_view label);
std::optional<MeasurementResult> measure_text_with_face(TextMeasurementContext& context, const ResolvedFontFace& face,
                                                        std::string_view text, std::optional<std::uint16_t> size,
                                                        std::string_view label, bool kerning);

struct MeasuredWidth {
  bool present = false;
  std::uint32_t width_milli_px = 0;
  bool operator==(const MeasuredWidth&) const = default;
};
// The width alone; small caps are measured segment by segment. Kerning is on
// from `kerning_threshold` half points up.
MeasuredWidth measure_text_width_with_small_caps(TextMeasurementContext& context, const ResolvedFontFace& face,
                                                 std::string_view text, std::optional<std::uint16_t> size,
                                                 std::string_view label,
                                                 std::optional<std::uint16_t> kerning_threshold, bool small_caps);

// Empties the result cache when it holds more than `limit` entries.
void trim_measurement_cache(TextMeasurementContext& context, std::uint64_t limit);

// Advanced by every rebuild of the process-wide font database.
std::uint64_t get_font_database_generation();

}  // namespace penlark::style
