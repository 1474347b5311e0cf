#pragma once
// One face as measurement uses it: its parsed bytes (shared, never copied),
// vertical metrics, default advance, superscript, subscript and cap-height
// ratios, and a cache of advances filled as texts are measured. Also the
// characters a face cannot draw and the three line-height floors.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "native_measurement/portable_measurement.hpp"
#include "penlark-style/native_measurement/text_measurement.hpp"

namespace penlark::style {

struct FaceMetrics {
  PortableFace face;
  std::uint32_t face_index = 0;  // of the face in `face.bytes()`
  std::string family_name;
  std::uint16_t units_per_em = 0;
  std::int16_t ascender = 0;
  std::int16_t descender = 0;
  std::int16_t line_gap = 0;
  std::uint16_t default_advance = 0;
  std::optional<std::uint16_t> superscript_size_per_mille;
  std::optional<std::int16_t> superscript_offset_per_mille;
  std::optional<std::uint16_t> cap_height_per_mille;
  std::optional<std::uint16_t> subscript_size_per_mille;
  std::optional<std::int16_t> subscript_offset_per_mille;
  bool file_backed = false;
  // Advances in font units; ASCII in a table, the rest in a map.
  std::array<std::int32_t, 128> ascii_advances;  // -1 when not yet known
  std::unordered_map<char32_t, std::uint16_t> advance_cache;
};

std::optional<FaceMetrics> build_face_metrics(const FontBytes& bytes, std::uint32_t face_index,
                                              std::string_view family_name, bool file_backed);

// Characters of `text` the face maps to no glyph (controls, white space and
// private-use characters are never missing).
std::set<char32_t> collect_missing_glyph_chars(const FaceMetrics& metrics, std::string_view text);

std::int32_t apply_cjk_line_height_floor(const FaceMetrics& metrics, std::uint16_t size, std::int32_t line_height);
std::int32_t apply_wide_unicode_line_height_floor(const FaceMetrics& metrics, std::string_view text, std::uint16_t size,
                                                  std::int32_t line_height);
std::int32_t apply_named_family_line_height_floor(const FaceMetrics& metrics, std::uint16_t size,
                                                  std::int32_t line_height);

// The portable canvas contract, else the hhea contract, else the unshaped
// engine; line heights raised by the floors. May add to the advance cache.
std::optional<MeasurementResult> measure_with_face_metrics(FaceMetrics& metrics, std::string_view text,
                                                           std::uint16_t size, std::string_view label, bool kerning);

}  // namespace penlark::style
