#pragma once
// Measurement straight from a font's bytes: advance widths from its character
// map and horizontal metrics, or from HarfBuzz when the text holds a complex
// script, and line metrics from head, hhea and OS/2, at 96 dpi. Two
// contracts differ in rounding: the canvas contract rounds the pixel size to
// a tenth and ascent and descent to whole pixels and has no line gap; the
// hhea contract keeps milli-pixels.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/text/utf8.hpp"
#include "sfnt/font_bytes.hpp"
#include "sfnt/sfnt_face.hpp"

struct hb_font_t;

namespace penlark::style {

inline constexpr std::string_view kCanvasEngine = "canvas-skia-compatible-portable-ttf-fontdata-96dpi-v1";
inline constexpr std::string_view kHheaEngine = "portable-ttf-hhea-fontdata-96dpi-v1";
inline constexpr std::string_view kUnshapedEngine = "sfnt-table-unshaped-96dpi";

// A parsed face over shared bytes, with the shaper face made on first use.
class PortableFace {
 public:
  static std::optional<PortableFace> parse(FontBytes bytes, std::uint32_t face_index);
  const SfntFace& sfnt() const { return *face_; }
  const FontBytes& bytes() const { return bytes_; }
  // Read once when the face is parsed.
  const VerticalMetrics& vertical_metrics() const { return vertical_; }
  // The glyph and advance of an ASCII character, as the character map and
  // hmtx give them; none when either is missing.
  std::optional<std::pair<std::uint16_t, std::uint16_t>> ascii_glyph(char32_t c) const {
    const AsciiGlyph& g = ascii_[c];
    if (!g.mapped) return std::nullopt;
    return std::pair{g.glyph, g.advance};
  }
  // HarfBuzz's font at the face's em; null when HarfBuzz cannot load it.
  hb_font_t* shaper() const;

 private:
  struct AsciiGlyph {
    bool mapped = false;
    std::uint16_t glyph = 0;
    std::uint16_t advance = 0;
  };
  FontBytes bytes_;
  std::optional<SfntFace> face_;
  VerticalMetrics vertical_;
  std::array<AsciiGlyph, 128> ascii_{};
  mutable std::shared_ptr<hb_font_t> shaper_;
  mutable bool shaper_tried_ = false;
};

struct PortableMeasurement {
  std::string_view engine;
  std::string family_name;
  std::uint32_t width_milli_px = 0;
  std::int32_t ascent_milli_px = 0;
  std::int32_t descent_milli_px = 0;
  std::int32_t line_gap_milli_px = 0;
  std::int32_t line_height_milli_px = 0;
  std::int32_t typographic_line_height_milli_px = 0;
};

// Hebrew, Arabic, Syriac, Thaana, N'Ko, the Indic scripts through Sinhala,
// Thai, Lao, Tibetan, Myanmar, Khmer and the presentation forms.
bool is_complex_script_character(char32_t c);

std::optional<PortableMeasurement> measure_portable_canvas_contract(const PortableFace& face, std::string_view text,
                                                                    std::uint16_t size, std::string_view family);
std::optional<PortableMeasurement> measure_portable_hhea_contract(const PortableFace& face, std::string_view text,
                                                                  std::uint16_t size, std::string_view family);
std::optional<PortableMeasurement> measure_portable_truetype(const PortableFace& face, std::string_view text,
                                                             std::uint16_t size, double pixel_size,
                                                             std::string_view family, bool canvas);
std::optional<std::int32_t> compute_typographic_line_height(const PortableFace& face, std::uint16_t size);

// The same over raw bytes (first face), for callers without a parsed face.
std::optional<PortableMeasurement> measure_portable_canvas_contract(const FontBytes& bytes, std::string_view text,
                                                                    std::uint16_t size, std::string_view family);
std::optional<PortableMeasurement> measure_portable_hhea_contract(const FontBytes& bytes, std::string_view text,
                                                                  std::uint16_t size, std::string_view family);

// Calls `f` with each scalar of `text`; bytes that are not UTF-8 come as
// U+FFFD.
template <class F>
void for_each_scalar(std::string_view text, F&& f) {
  std::string valid;
  if (!platform::text::validate_utf8(text)) {
    valid = platform::text::decode_utf8_lossy(platform::text::as_bytes(text));
    text = valid;
  }
  for (std::size_t pos = 0; pos < text.size();) f(platform::text::next_scalar(text, pos));
}

}  // namespace penlark::style
