#include "native_measurement/face_metrics.hpp"

#include <cmath>
#include <limits>

#include "native_measurement/measurement_numbers.hpp"
#include "platform/text/ascii.hpp"

namespace penlark::style {
namespace {

std::optional<std::uint16_t> size_per_mille(std::int32_t value, std::uint16_t upem) {
  const double v = std::round(static_cast<double>(value) * 1000 / upem);
  if (v < 1 || v > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(v);
}

std::optional<std::int16_t> offset_per_mille(std::int32_t value, std::uint16_t upem) {
  const double v = std::round(static_cast<double>(value) * 1000 / upem);
  if (v < -32768 || v > 32767) return std::nullopt;
  return static_cast<std::int16_t>(v);
}

std::int32_t floor_at(std::uint16_t size, double factor) {
  return saturating_i32(std::round(size * 0.5 * factor * kPointsToPixels * 1000));
}

bool is_never_missing(char32_t c) {
  return c <= 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || (c >= 0xE000 && c <= 0xF8FF);
}

std::uint16_t advance_of(FaceMetrics& metrics, char32_t c) {
  if (c < 128 && metrics.ascii_advances[c] >= 0) return static_cast<std::uint16_t>(metrics.ascii_advances[c]);
  if (c >= 128)
    if (auto it = metrics.advance_cache.find(c); it != metrics.advance_cache.end()) return it->second;
  const SfntFace& face = metrics.face.sfnt();
  std::uint16_t advance = metrics.default_advance;
  if (const auto glyph = face.glyph_for(c))
    if (const auto a = face.advance(*glyph)) advance = *a;
  if (c < 128)
    metrics.ascii_advances[c] = advance;
  else
    metrics.advance_cache.emplace(c, advance);
  return advance;
}

}  // namespace

std::optional<FaceMetrics> build_face_metrics(const FontBytes& bytes, std::uint32_t face_index,
                                              std::string_view family_name, bool file_backed) {
  auto portable = PortableFace::parse(bytes, face_index);
  if (!portable) return std::nullopt;
  FaceMetrics m{.face = std::move(*portable)};
  m.face_index = face_index;
  m.family_name = std::string(family_name);
  m.file_backed = file_backed;
  m.ascii_advances.fill(-1);

  const SfntFace& sfnt = m.face.sfnt();
  if (const auto space = sfnt.glyph_for(0x20))
    m.default_advance = sfnt.advance(*space).value_or(0);
  else if (const auto question = sfnt.glyph_for(0x3F))
    m.default_advance = sfnt.advance(*question).value_or(0);

  m.units_per_em = sfnt.units_per_em();
  if (m.units_per_em != 0) {
    const auto os2 = sfnt.os2();
    if (os2) {
      m.superscript_size_per_mille = size_per_mille(i16_at(*os2, 20), m.units_per_em);
      m.superscript_offset_per_mille = offset_per_mille(i16_at(*os2, 24), m.units_per_em);
      m.subscript_size_per_mille = size_per_mille(i16_at(*os2, 12), m.units_per_em);
      m.subscript_offset_per_mille = offset_per_mille(i16_at(*os2, 16), m.units_per_em);
    }
    std::optional<std::int32_t> cap_height;
    if (os2 && u16_at(*os2, 0) >= 2 && os2->size() >= 90) {
      cap_height = i16_at(*os2, 88);
    } else if (const auto zero = sfnt.glyph_for(0x30)) {
      if (const auto box = sfnt.glyph_box(*zero)) cap_height = box->y_max;
    }
    if (cap_height) m.cap_height_per_mille = size_per_mille(*cap_height, m.units_per_em);
  }
  const VerticalMetrics& vertical = m.face.vertical_metrics();
  m.ascender = vertical.ascender;
  m.descender = vertical.descender;
  m.line_gap = vertical.line_gap;
  return m;
}

std::set<char32_t> collect_missing_glyph_chars(const FaceMetrics& metrics, std::string_view text) {
  std::set<char32_t> missing;
  const SfntFace& face = metrics.face.sfnt();
  for_each_scalar(text, [&](char32_t c) {
    if (!is_never_missing(c) && !face.glyph_for(c)) missing.insert(c);
  });
  return missing;
}

std::int32_t apply_cjk_line_height_floor(const FaceMetrics& m, std::uint16_t size, std::int32_t line_height) {
  const std::int32_t sum = std::int32_t{m.ascender} - m.descender + m.line_gap;
  if (sum != m.units_per_em) return line_height;
  const SfntFace& face = m.face.sfnt();
  bool cjk = false;
  for (const char32_t c : {U'\u4E00', U'\u3042', U'\u30A2', U'\uAC00'}) cjk = cjk || face.glyph_for(c).has_value();
  if (!cjk) return line_height;
  return std::max(line_height, floor_at(size, 1.3));
}

std::int32_t apply_wide_unicode_line_height_floor(const FaceMetrics& m, std::string_view text, std::uint16_t size,
                                                  std::int32_t line_height) {
  if (m.family_name != "Arial Unicode MS" || !m.file_backed) return line_height;
  bool latin = false;
  for (const char c : text)
    latin = latin || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  return std::max(line_height, floor_at(size, latin ? 1.78 : 1.355));
}

std::int32_t apply_named_family_line_height_floor(const FaceMetrics& m, std::uint16_t size, std::int32_t line_height) {
  if (!m.file_backed) return line_height;
  if (platform::text::equals_ascii_case_insensitive(m.family_name, "times"))
    return std::max(line_height, floor_at(size, 1.14990234375));
  if (platform::text::equals_ascii_case_insensitive(m.family_name, "helvetica"))
    return std::max(line_height, floor_at(size, 1.2));
  return line_height;
}

std::optional<MeasurementResult> measure_with_face_metrics(FaceMetrics& m, std::string_view text, std::uint16_t size,
                                                           std::string_view label, bool /*kerning*/) {
  std::optional<PortableMeasurement> measured = measure_portable_canvas_contract(m.face, text, size, m.family_name);
  if (!measured) measured = measure_portable_hhea_contract(m.face, text, size, m.family_name);
  if (!measured) {
    const double pt = size * 0.5;
    const double twips_per_unit = 20 * pt / m.units_per_em;
    std::uint64_t sum = 0;
    for_each_scalar(text, [&](char32_t c) {
      sum = add_saturating(sum, saturating_u64(std::floor(advance_of(m, c) * twips_per_unit)));
    });
    PortableMeasurement unshaped;
    unshaped.engine = kUnshapedEngine;
    unshaped.family_name = m.family_name;
    unshaped.width_milli_px = clamp_u32(std::round(static_cast<double>(sum) * 1000 / 15));
    const double scale = pt * kPointsToPixels / m.units_per_em;
    unshaped.ascent_milli_px = saturating_i32(std::round(m.ascender * scale * 1000));
    unshaped.descent_milli_px = saturating_i32(std::round(m.descender * scale * 1000));
    unshaped.line_gap_milli_px = saturating_i32(std::round(m.line_gap * scale * 1000));
    unshaped.line_height_milli_px = static_cast<std::int32_t>(static_cast<std::uint32_t>(unshaped.ascent_milli_px) -
                                                              static_cast<std::uint32_t>(unshaped.descent_milli_px) +
                                                              static_cast<std::uint32_t>(unshaped.line_gap_milli_px));
    unshaped.typographic_line_height_milli_px = unshaped.line_height_milli_px;
    measured = std::move(unshaped);
  }
  auto raise = [&](std::int32_t height) {
    height = apply_cjk_line_height_floor(m, size, height);
    height = apply_wide_unicode_line_height_floor(m, text, size, height);
    return apply_named_family_line_height_floor(m, size, height);
  };
  MeasurementResult result;
  result.status = "measured";
  result.shaping_status = std::string(label);
  result.engine = std::string(measured->engine);
  result.resolved_family_name = std::move(measured->family_name);
  result.font_size_half_points = size;
  result.width_milli_px = measured->width_milli_px;
  result.ascent_milli_px = measured->ascent_milli_px;
  result.descent_milli_px = measured->descent_milli_px;
  result.line_gap_milli_px = measured->line_gap_milli_px;
  result.line_height_milli_px = raise(measured->line_height_milli_px);
  result.typographic_line_height_milli_px = raise(measured->typographic_line_height_milli_px);
  result.font_units_per_em = m.units_per_em;
  result.descender_font_units = m.descender;
  result.line_gap_font_units = m.line_gap;
  result.superscript_size_per_mille = m.superscript_size_per_mille;
  result.superscript_offset_per_mille = m.superscript_offset_per_mille;
  result.cap_height_per_mille = m.cap_height_per_mille;
  result.subscript_size_per_mille = m.subscript_size_per_mille;
  result.subscript_offset_per_mille = m.subscript_offset_per_mille;
  return result;
}

}  // namespace penlark::style
