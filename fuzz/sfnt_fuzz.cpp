// Reads the input as a font through every accessor of the sfnt reader, the
// face description of the font database, the face metrics and both portable
// measurement contracts (shaped and per character), and checks that a face
// that parses answers consistently.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "font_search/font_database.hpp"
#include "native_measurement/face_metrics.hpp"
#include "native_measurement/portable_measurement.hpp"
#include "sfnt/sfnt_face.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace penlark::style;
  // The bytes are copied into a buffer the face objects can share.
  const FontBytes bytes = FontBytes::adopt(std::vector<std::uint8_t>(data, data + size));
  const std::uint32_t faces = count_faces(bytes.span());
  for (std::uint32_t index = 0; index < std::min<std::uint32_t>(faces, 3); ++index) {
    const auto face = SfntFace::parse(bytes.span(), index);
    if (!face) continue;
    for (const char32_t c : {U'\0', U' ', U'A', U'z', U'\u0416', U'\u0627', U'\u4E00', U'\U0001F600', U'\U0010FFFF'}) {
      if (const auto glyph = face->glyph_for(c)) {
        check(*glyph != 0);
        (void)face->advance(*glyph);
        (void)face->glyph_box(*glyph);
      }
    }
    for (std::uint32_t glyph = 0; glyph < std::min<std::uint32_t>(face->number_of_glyphs(), 64); ++glyph) {
      (void)face->advance(static_cast<std::uint16_t>(glyph));
      (void)face->glyph_box(static_cast<std::uint16_t>(glyph));
    }
    (void)face->vertical_metrics();
    for (const NameEntry& entry : face->name_entries()) (void)decode_name(entry);
    (void)describe_face(*face);

    if (auto metrics = build_face_metrics(bytes, index, "", false)) {
      (void)collect_missing_glyph_chars(*metrics, "Ab\u0416\u4E00");
      (void)measure_with_face_metrics(*metrics, "Hello \u043C\u0438\u0440", 22, "fuzz", false);
      (void)measure_with_face_metrics(*metrics, "\u0645\u0631\u062D\u0628\u0627 \u0928\u092E", 22, "fuzz", false);
      (void)apply_cjk_line_height_floor(*metrics, 22, 0);
    }
    if (const auto portable = PortableFace::parse(bytes, index)) {
      for (const bool canvas : {true, false}) {
        const auto latin = canvas ? measure_portable_canvas_contract(*portable, "Hello", 22, "")
                                  : measure_portable_hhea_contract(*portable, "Hello", 22, "");
        if (latin && !canvas) check(latin->line_gap_milli_px == 0 || latin->engine == kHheaEngine);
        (void)(canvas ? measure_portable_canvas_contract(*portable, "\u05E9\u05DC\u05D5\u05DD", 0, "x")
                      : measure_portable_hhea_contract(*portable, "\u05E9\u05DC\u05D5\u05DD", 65535, "x"));
      }
    }
  }
  return 0;
}
