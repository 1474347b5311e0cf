#include "native_measurement/portable_measurement.hpp"

#include <hb.h>

#include <cmath>

#include "native_measurement/measurement_numbers.hpp"

namespace penlark::style {
namespace {

struct BufferDeleter {
  void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

hb_buffer_t* thread_buffer() {
  thread_local std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
  hb_buffer_clear_contents(buffer.get());
  return buffer.get();
}

// The first name ID 1 record, decoded as UTF-16BE when it is a Unicode or
// Windows (encoding 0 or 1) record; empty otherwise.
std::string first_family_record(const SfntFace& face) {
  for (const NameEntry& entry : face.name_entries()) {
    if (entry.name_id != 1) continue;
    const bool utf16 = entry.platform_id == 0 ||
                       (entry.platform_id == 3 && (entry.encoding_id == 0 || entry.encoding_id == 1));
    if (!utf16) return {};
    NameEntry as_unicode = entry;
    as_unicode.platform_id = 0;
    return decode_name(as_unicode).value_or(std::string{});
  }
  return {};
}

std::optional<std::uint64_t> per_character_twips(const PortableFace& portable, std::string_view text,
                                                 double twips_per_unit) {
  const SfntFace& face = portable.sfnt();
  std::uint64_t total = 0;
  bool ok = true;
  const std::uint16_t glyphs = face.number_of_glyphs();
  for_each_scalar(text, [&](char32_t c) {
    if (!ok) return;
    if (c < 128) {
      const auto ascii = portable.ascii_glyph(c);
      if (!ascii) {
        ok = false;
        return;
      }
      total = add_saturating(total, saturating_u64(std::floor(ascii->second * twips_per_unit)));
      return;
    }
    const auto glyph = face.glyph_for(c);
    if (!glyph || *glyph >= glyphs) {
      ok = false;
      return;
    }
    const auto advance = face.advance(*glyph);
    if (!advance) {
      ok = false;
      return;
    }
    total = add_saturating(total, saturating_u64(std::floor(*advance * twips_per_unit)));
  });
  if (!ok) return std::nullopt;
  return total;
}

std::optional<std::int64_t> shaped_twips(const PortableFace& face, std::string_view text, double twips_per_unit) {
  hb_font_t* font = face.shaper();
  if (font == nullptr) return std::nullopt;
  hb_buffer_t* buffer = thread_buffer();
  hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
  // The language is fixed so that the host's locale never changes a width.
  hb_buffer_set_language(buffer, hb_language_from_string("und", -1));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  std::int64_t total = 0;
  for (unsigned i = 0; i < count; ++i)
    total = add_saturating(total, saturating_i64(std::floor(positions[i].x_advance * twips_per_unit)));
  if (total < 0) return std::nullopt;
  return total;
}

}  // namespace

std::optional<PortableFace> PortableFace::parse(FontBytes bytes, std::uint32_t face_index) {
  PortableFace out;
  out.bytes_ = std::move(bytes);
  out.face_ = SfntFace::parse(out.bytes_.span(), face_index);
  if (!out.face_) return std::nullopt;
  out.vertical_ = out.face_->vertical_metrics();
  const std::uint16_t glyphs = out.face_->number_of_glyphs();
  for (char32_t c = 0; c < 128; ++c) {
    const auto glyph = out.face_->glyph_for(c);
    if (!glyph || *glyph >= glyphs) continue;
    const auto advance = out.face_->advance(*glyph);
    if (advance) out.ascii_[c] = {true, *glyph, *advance};
  }
  return out;
}

hb_font_t* PortableFace::shaper() const {
  if (!shaper_tried_) {
    shaper_tried_ = true;
    // The blob keeps its own reference to the bytes.
    auto* keep = new FontBytes(bytes_);
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(keep->data()), static_cast<unsigned>(keep->size()),
                                     HB_MEMORY_MODE_READONLY, keep,
                                     [](void* p) { delete static_cast<FontBytes*>(p); });
    hb_face_t* hb_face = hb_face_create(blob, face_->face_index());
    hb_blob_destroy(blob);
    if (hb_face_get_glyph_count(hb_face) == 0) {
      hb_face_destroy(hb_face);
      return nullptr;
    }
    hb_font_t* font = hb_font_create(hb_face);
    hb_face_destroy(hb_face);
    shaper_ = std::shared_ptr<hb_font_t>(font, hb_font_destroy);
  }
  return shaper_.get();
}

bool is_complex_script_character(char32_t c) {
  return (c >= 0x0590 && c <= 0x07FF) || (c >= 0x08A0 && c <= 0x08FF) || (c >= 0x0900 && c <= 0x109F) ||
         (c >= 0x1780 && c <= 0x17FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

std::optional<PortableMeasurement> measure_portable_truetype(const PortableFace& portable, std::string_view text,
                                                             std::uint16_t size, double pixel_size,
                                                             std::string_view family, bool canvas) {
  const SfntFace& face = portable.sfnt();
  const std::uint16_t upem = face.units_per_em();
  if (upem == 0) return std::nullopt;
  const double pixels_per_unit = pixel_size / upem;
  const double twips_per_unit = size * 0.5 * 20 / upem;

  bool complex = false;
  bool ascii = true;
  for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (!ascii) for_each_scalar(text, [&](char32_t c) { complex = complex || is_complex_script_character(c); });
  double total;
  if (complex) {
    const auto twips = shaped_twips(portable, text, twips_per_unit);
    if (!twips) return std::nullopt;
    total = static_cast<double>(*twips);
  } else {
    const auto twips = per_character_twips(portable, text, twips_per_unit);
    if (!twips) return std::nullopt;
    total = static_cast<double>(*twips);
  }

  PortableMeasurement out;
  out.family_name = family.empty() ? first_family_record(face) : std::string(family);
  if (!std::isfinite(total / 15)) return std::nullopt;
  out.width_milli_px = clamp_u32(std::round(total / 15 * 1000));

  const VerticalMetrics& metrics = portable.vertical_metrics();
  const double ascender = metrics.ascender * pixels_per_unit;
  const double descender = metrics.descender * pixels_per_unit;
  if (canvas) {
    if (!std::isfinite(ascender) || !std::isfinite(descender)) return std::nullopt;
    out.ascent_milli_px = saturating_i32(std::round(ascender) * 1000);
    out.descent_milli_px = saturating_i32(std::round(descender) * 1000);
    out.line_gap_milli_px = 0;
    out.engine = kCanvasEngine;
  } else {
    const double line_gap = metrics.line_gap * pixels_per_unit;
    if (!std::isfinite(ascender) || !std::isfinite(descender) || !std::isfinite(line_gap)) return std::nullopt;
    out.ascent_milli_px = saturating_i32(std::round(ascender * 1000));
    out.descent_milli_px = saturating_i32(std::round(descender * 1000));
    out.line_gap_milli_px = saturating_i32(std::round(line_gap * 1000));
    out.engine = kHheaEngine;
  }
  out.line_height_milli_px = static_cast<std::int32_t>(static_cast<std::uint32_t>(out.ascent_milli_px) -
                                                       static_cast<std::uint32_t>(out.descent_milli_px) +
                                                       static_cast<std::uint32_t>(out.line_gap_milli_px));
  out.typographic_line_height_milli_px = out.line_height_milli_px;
  return out;
}

std::optional<std::int32_t> compute_typographic_line_height(const PortableFace& face, std::uint16_t size) {
  const std::uint16_t upem = face.sfnt().units_per_em();
  if (upem == 0) return std::nullopt;
  const VerticalMetrics& m = face.vertical_metrics();
  const std::int32_t sum = std::int32_t{m.ascender} - m.descender + m.line_gap;
  const double v = size * 0.5 * kPointsToPixels * sum / upem;
  if (!std::isfinite(v)) return std::nullopt;
  return saturating_i32(std::round(v * 1000));
}

namespace {

// A contract: the measurement at `pixel_size` with the typographic line
// height of the unrounded size.
std::optional<PortableMeasurement> measure_contract(const PortableFace& face, std::string_view text, std::uint16_t size,
                                                    double pixel_size, std::string_view family, bool canvas) {
  auto out = measure_portable_truetype(face, text, size, pixel_size, family, canvas);
  if (!out) return std::nullopt;
  const auto typographic = compute_typographic_line_height(face, size);
  if (!typographic) return std::nullopt;
  out->typographic_line_height_milli_px = *typographic;
  return out;
}

}  // namespace

std::optional<PortableMeasurement> measure_portable_canvas_contract(const PortableFace& face, std::string_view text,
                                                                    std::uint16_t size, std::string_view family) {
  const double pixel_size = std::round(size * 0.5 * kPointsToPixels * 10) / 10;
  return measure_contract(face, text, size, pixel_size, family, true);
}

std::optional<PortableMeasurement> measure_portable_hhea_contract(const PortableFace& face, std::string_view text,
                                                                  std::uint16_t size, std::string_view family) {
  return measure_contract(face, text, size, size * 0.5 * kPointsToPixels, family, false);
}

std::optional<PortableMeasurement> measure_portable_canvas_contract(const FontBytes& bytes, std::string_view text,
                                                                    std::uint16_t size, std::string_view family) {
  const auto face = PortableFace::parse(bytes, 0);
  if (!face) return std::nullopt;
  return measure_portable_canvas_contract(*face, text, size, family);
}

std::optional<PortableMeasurement> measure_portable_hhea_contract(const FontBytes& bytes, std::string_view text,
                                                                  std::uint16_t size, std::string_view family) {
  const auto face = PortableFace::parse(bytes, 0);
  if (!face) return std::nullopt;
  return measure_portable_hhea_contract(*face, text, size, family);
}

}  // namespace penlark::style
