#pragma once
// The inside of a TextMeasurementContext: its copy of the font database and
// legacy index, the script-fallback state and the three caches.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fallback_fonts/script_fallback.hpp"
#include "font_search/face_keys.hpp"
#include "font_search/font_database.hpp"
#include "native_measurement/face_metrics.hpp"
#include "penlark-style/native_measurement/text_measurement.hpp"

namespace penlark::style {

struct MeasurementCacheKey {
  std::string face_key;
  std::string text;
  std::uint16_t size = 0;
  bool kerning = false;
  bool operator==(const MeasurementCacheKey&) const = default;
};

// The same key over borrowed texts, so a cache hit allocates nothing.
struct MeasurementCacheKeyView {
  std::string_view face_key;
  std::string_view text;
  std::uint16_t size = 0;
  bool kerning = false;
};

struct MeasurementCacheKeyHash {
  using is_transparent = void;
  std::size_t operator()(const MeasurementCacheKeyView& key) const {
    const std::size_t a = std::hash<std::string_view>{}(key.face_key);
    const std::size_t b = std::hash<std::string_view>{}(key.text);
    return a ^ (b * 0x9E3779B97F4A7C15ull) ^ (std::size_t{key.size} << 1) ^ std::size_t{key.kerning};
  }
  std::size_t operator()(const MeasurementCacheKey& key) const {
    return (*this)(MeasurementCacheKeyView{key.face_key, key.text, key.size, key.kerning});
  }
};

struct MeasurementCacheKeyEqual {
  using is_transparent = void;
  static MeasurementCacheKeyView view(const MeasurementCacheKey& key) {
    return {key.face_key, key.text, key.size, key.kerning};
  }
  static MeasurementCacheKeyView view(const MeasurementCacheKeyView& key) { return key; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    const MeasurementCacheKeyView x = view(a), y = view(b);
    return x.size == y.size && x.kerning == y.kerning && x.text == y.text && x.face_key == y.face_key;
  }
};

struct TextMeasurementContext::Impl {
  FontDatabase database;
  std::shared_ptr<const LegacyFamilyIndex> family_index;
  ScriptFallbackState fallback;
  std::vector<std::optional<FaceMetrics>> fallback_metrics;
  std::unordered_map<std::string, std::optional<ResolvedFontFace>> lookup_cache;
  std::unordered_map<std::string, FaceMetrics> face_metrics;
  std::unordered_map<MeasurementCacheKey, MeasurementResult, MeasurementCacheKeyHash, MeasurementCacheKeyEqual>
      measurement_cache;
  std::uint64_t family_searches = 0;  // lookups that missed the cache
};

// A context over the given database and index (tests and callers that
// assembled a database of their own).
TextMeasurementContext make_text_measurement_context(FontDatabase database,
                                                     std::shared_ptr<const LegacyFamilyIndex> family_index);

// U+001F-joined chain, then "bold"/"normal", then "upright"/"italic".
std::string font_lookup_key(std::span<const std::string> families, bool bold, bool italic);

FontSubstitution build_font_substitution(std::string_view requested, std::string_view used);

// The face's metrics, its bytes read from its data or (with pread) its file.
std::optional<FaceMetrics> load_face_metrics(const FontDatabase& database, FaceId id, std::string_view family_name,
                                             bool file_backed);

}  // namespace penlark::style
