#pragma once
// The embedded fallback font set: the four DejaVu Sans 2.37 files stored in
// the library image, so that some font is always available. Built once, on
// first use; every database that loads an entry shares its static bytes.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "font_search/face_keys.hpp"
#include "sfnt/font_bytes.hpp"

namespace penlark::style {

struct EmbeddedFontFile {
  std::string_view file_name;
  std::span<const std::uint8_t> bytes;
};

// The four files in set order: regular, bold, oblique, bold oblique.
std::span<const EmbeddedFontFile> embedded_font_files();

struct EmbeddedFallbackFont {
  std::vector<FaceKey> keys;          // per face, per family name
  std::vector<std::string> families;  // lower-cased, sorted, unique
  FontBytes data;
};

// The entry of one font file; none when it holds no face with a family name.
std::optional<EmbeddedFallbackFont> build_embedded_fallback_font(const FontBytes& bytes);

const std::vector<EmbeddedFallbackFont>& embedded_fallback_font_set();

}  // namespace penlark::style
