// Prints what the engine's sfnt reader reads from a font file, one line per
// fact, for comparison with other readers: per face the head, maxp, hhea and
// OS/2 fields, every mapped character (U+0000 to U+3FFFF) with its glyph, and
// the advances of the characters listed on the command line.
//
//   sfnt-dump FILE [HEX ...]

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file/file.hpp"
#include "sfnt/sfnt_face.hpp"

using namespace penlark::style;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: sfnt-dump FILE [HEX ...]\n");
    return 2;
  }
  auto bytes = platform::file::read_file(argv[1], 256ull << 20);
  if (!bytes) {
    std::fprintf(stderr, "%s\n", bytes.error().message.c_str());
    return 1;
  }
  std::vector<char32_t> advances;
  for (int i = 2; i < argc; ++i) advances.push_back(static_cast<char32_t>(std::strtoul(argv[i], nullptr, 16)));
  const std::uint32_t faces = count_faces(*bytes);
  for (std::uint32_t index = 0; index < faces; ++index) {
    const auto face = SfntFace::parse(*bytes, index);
    std::printf("face %u %s\n", index, face ? "ok" : "unparsed");
    if (!face) continue;
    std::printf("head %u %u\n", face->units_per_em(), face->mac_style());
    std::printf("maxp %u\n", face->number_of_glyphs());
    std::printf("hhea %d %d %d %u\n", face->hhea_ascender(), face->hhea_descender(), face->hhea_line_gap(),
                face->number_of_h_metrics());
    if (const auto os2 = face->os2()) {
      std::printf("os2 %u %u %u %u %d %d %d %u %u\n", u16_at(*os2, 0), u16_at(*os2, 4), u16_at(*os2, 6),
                  u16_at(*os2, 62), i16_at(*os2, 68), i16_at(*os2, 70), i16_at(*os2, 72), u16_at(*os2, 74),
                  u16_at(*os2, 76));
    } else {
      std::printf("os2 -\n");
    }
    std::printf("cmap");
    for (char32_t c = 0; c < 0x40000; ++c)
      if (const auto glyph = face->glyph_for(c)) std::printf(" %x:%u", static_cast<unsigned>(c), *glyph);
    std::printf("\nadvances");
    for (const char32_t c : advances)
      if (const auto glyph = face->glyph_for(c))
        if (const auto advance = face->advance(*glyph)) std::printf(" %x:%u", static_cast<unsigned>(c), *advance);
    std::printf("\n");
  }
  return 0;
}
