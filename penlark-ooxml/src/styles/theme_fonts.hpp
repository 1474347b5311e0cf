#pragma once
// The theme's font scheme for the style snapshot: the major and minor font
// collections of word/theme/theme1.xml in a theme font map (majorHAnsi,
// minorEastAsia, minorEastAsia:Jpan ...), with per-script fonts standing in
// for an empty East Asian or complex-script typeface, the lookups that
// tolerate case, blanks and the long high-ANSI key forms, and the theme
// colour table beside them. read_theme_font_scheme is pure; the package keeps
// its result once per package.

#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "opc/package_error.hpp"
#include "styles/styles_common.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

// Theme font key to typeface; keys in byte order.
using ThemeFontMap = std::map<std::string, std::string, std::less<>>;

struct ThemeFontScheme {
  std::vector<StyleSupportMarker> support_markers;
  ThemeFontMap theme_font_map;
  ThemeColorMap theme_colors;

  bool operator==(const ThemeFontScheme&) const = default;
};

// Fills `map` from a majorFont / minorFont element (kNoNode: nothing) under
// `prefix` ("major" / "minor"): HAnsi and Ascii from latin; EastAsia from ea,
// else the first of the Hans, Hant, Jpan, Hang, Kore script fonts; one
// EastAsia:<code> key per present East Asian script font; Bidi from cs, else
// the first of Arab, Hebr, Thai, Deva, Beng, Gujr, Guru, Khmr.
void insert_theme_script_fonts(const XmlDocument& doc, NodeId collection, std::string_view prefix,
                               ThemeFontMap& map);

// `text` names the ten-byte `key` ignoring ASCII case, or is the long form
// majorHighAnsi / minorHighAnsi of it.
bool theme_font_key_matches(std::string_view text, std::string_view key);

// The typeface for a key: exact (after trimming), the short form of a long
// high-ANSI key, then the first key equal ignoring ASCII case, then the
// first ten-byte key equal to the short form ignoring case.
std::optional<std::string_view> lookup_theme_font(const ThemeFontMap& map, std::string_view key);

// The non-empty typeface of the first `font` child whose script is exactly
// `script`; none when that child has none or no child matches.
std::optional<std::string_view> find_script_font_typeface(const XmlDocument& doc, NodeId collection,
                                                          std::string_view script);

// Reads word/theme/theme1.xml (fixed name) and the clrSchemeMapping of
// word/settings.xml from the part list. A missing part, a missing
// themeElements or fontScheme give markers ("theme-part-missing",
// "theme-font-scheme-missing"); undecodable text, XML that does not parse and
// a missing a:theme element are errors.
std::expected<ThemeFontScheme, StyleSnapshotReadError> read_theme_font_scheme(
    std::span<const opc::PackagePartEntry> parts);

}  // namespace penlark::ooxml
