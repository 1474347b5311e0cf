#include "fallback_fonts/embedded_fonts.hpp"

#include <algorithm>
#include <array>

#include "font_search/font_database.hpp"
#include "platform/text/case_mapping.hpp"

extern "C" {
extern const std::uint8_t penlark_dejavu_sans[], penlark_dejavu_sans_end[];
extern const std::uint8_t penlark_dejavu_sans_bold[], penlark_dejavu_sans_bold_end[];
extern const std::uint8_t penlark_dejavu_sans_oblique[], penlark_dejavu_sans_oblique_end[];
extern const std::uint8_t penlark_dejavu_sans_bold_oblique[], penlark_dejavu_sans_bold_oblique_end[];
}

namespace penlark::style {
namespace {

std::span<const std::uint8_t> between(const std::uint8_t* begin, const std::uint8_t* end) {
  return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace

std::span<const EmbeddedFontFile> embedded_font_files() {
  static const std::array<EmbeddedFontFile, 4> files = {{
      {"DejaVuSans.ttf", between(penlark_dejavu_sans, penlark_dejavu_sans_end)},
      {"DejaVuSans-Bold.ttf", between(penlark_dejavu_sans_bold, penlark_dejavu_sans_bold_end)},
      {"DejaVuSans-Oblique.ttf", between(penlark_dejavu_sans_oblique, penlark_dejavu_sans_oblique_end)},
      {"DejaVuSans-BoldOblique.ttf", between(penlark_dejavu_sans_bold_oblique, penlark_dejavu_sans_bold_oblique_end)},
  }};
  return files;
}

std::optional<EmbeddedFallbackFont> build_embedded_fallback_font(const FontBytes& bytes) {
  FontDatabase database;
  database.load_font_data(bytes);
  EmbeddedFallbackFont font;
  database.for_each_face([&](FaceId, const FaceRecord& face) {
    for (FaceKey& key : face_keys(face)) {
      font.families.push_back(key.family);
      font.keys.push_back(std::move(key));
    }
  });
  if (font.keys.empty()) return std::nullopt;
  std::sort(font.families.begin(), font.families.end());
  font.families.erase(std::unique(font.families.begin(), font.families.end()), font.families.end());
  font.data = bytes;
  return font;
}

const std::vector<EmbeddedFallbackFont>& embedded_fallback_font_set() {
  static const std::vector<EmbeddedFallbackFont> set = [] {
    std::vector<EmbeddedFallbackFont> out;
    for (const EmbeddedFontFile& file : embedded_font_files())
      if (auto font = build_embedded_fallback_font(FontBytes::borrow_static(file.bytes))) out.push_back(std::move(*font));
    return out;
  }();
  return set;
}

}  // namespace penlark::style
