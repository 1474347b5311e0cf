// Cuts the input font down to a few glyphs and extracts its faces as
// standalone files: a subset keeps .notdef first and numbers its glyphs
// densely with a valid whole-file checksum; an extraction stays in bounds.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "sfnt/sfnt_face.hpp"
#include "sfnt/sfnt_writer.hpp"

namespace {

void check_at(bool condition, int line) {
  if (!condition) {
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
  }
}

#define check(c) check_at((c), __LINE__)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace penlark::style;
  const Bytes font(data, size);
  const std::set<std::uint16_t> used = {1, 2, 3, 17, 300, 65535};
  if (const auto subset = subset_truetype_font(font, used)) {
    // Empty only for a font without glyphs.
    check(subset->glyph_map.empty() || (subset->glyph_map.contains(0) && subset->glyph_map.at(0) == 0));
    check(sfnt_checksum(subset->data) == 0xB1B0AFBAu || subset->data.size() < 12);
    std::uint16_t next = 0;
    for (const auto& [old_id, new_id] : subset->glyph_map) check(new_id == next++);
  }
  for (std::uint32_t index = 0; index < 3; ++index) {
    if (const auto extracted = extract_face_as_sfnt(font, index)) {
      check(extracted->size() <= kMaxStandaloneFaceBytes);
      (void)SfntFace::parse(*extracted, 0);
    }
  }
  for (const bool long_format : {true, false}) (void)read_loca_offsets(font, long_format, 300);
  (void)composite_glyph_components(font);
  return 0;
}
