// The theme font scheme: major and minor font collections into the theme
// font map, per-script stand-ins for empty East Asian and complex-script
// typefaces, tolerant key lookups, and the theme reader that also carries the
// theme colour table.

#include "styles/theme_fonts.hpp"

#include <array>

#include "styles/font_table.hpp"
#include "styles/theme_colors.hpp"
#include "xml/xml_lookups.hpp"
#include "platform/text/ascii.hpp"

namespace penlark::ooxml {
namespace {

using platform::text::equals_ascii_case_insensitive;
using platform::xml::kNoNode;

constexpr std::string_view kThemePart = "word/theme/theme1.xml";
constexpr std::array<std::string_view, 5> kEastAsianScripts{"Hans", "Hant", "Jpan", "Hang", "Kore"};
constexpr std::array<std::string_view, 8> kComplexScripts{"Arab", "Hebr", "Thai", "Deva", "Beng", "Gujr", "Guru", "Khmr"};

std::optional<std::string_view> non_empty_typeface(const XmlDocument& doc, NodeId element) {
  const auto typeface = attribute_ignoring_case(doc, element, "typeface");
  if (!typeface || typeface->empty()) return std::nullopt;
  return typeface;
}

// The typeface of the named child, else the first script font in `scripts`.
template <std::size_t N>
std::optional<std::string_view> typeface_or_script_font(const XmlDocument& doc, NodeId collection,
                                                        std::string_view child,
                                                        const std::array<std::string_view, N>& scripts) {
  if (auto typeface = non_empty_typeface(doc, find_child_element(doc, collection, child))) return typeface;
  for (std::string_view script : scripts)
    if (auto font = find_script_font_typeface(doc, collection, script)) return font;
  return std::nullopt;
}

// The short key of a long high-ANSI form, else none.
std::optional<std::string_view> short_high_ansi_key(std::string_view key) {
  if (equals_ascii_case_insensitive(key, "majorhighansi")) return "majorHAnsi";
  if (equals_ascii_case_insensitive(key, "minorhighansi")) return "minorHAnsi";
  return std::nullopt;
}

StyleSnapshotReadError theme_parse_error(std::string detail) {
  return {StyleSnapshotReadErrorKind::Parse, std::string(kThemePart), std::move(detail)};
}

}  // namespace

std::optional<std::string_view> find_script_font_typeface(const XmlDocument& doc, NodeId collection,
                                                          std::string_view script) {
  for (NodeId font : element_children(doc, collection)) {
    if (doc.local_name(font) != "font" || attribute_ignoring_case(doc, font, "script") != script) continue;
    return non_empty_typeface(doc, font);
  }
  return std::nullopt;
}

void insert_theme_script_fonts(const XmlDocument& doc, NodeId collection, std::string_view prefix,
                               ThemeFontMap& map) {
  if (!doc.is_element(collection)) return;
  const std::string p(prefix);
  if (auto latin = non_empty_typeface(doc, find_child_element(doc, collection, "latin"))) {
    map.insert_or_assign(p + "HAnsi", std::string(*latin));
    map.insert_or_assign(p + "Ascii", std::string(*latin));
  }
  if (auto east_asian = typeface_or_script_font(doc, collection, "ea", kEastAsianScripts))
    map.insert_or_assign(p + "EastAsia", std::string(*east_asian));
  for (std::string_view script : kEastAsianScripts) {
    if (auto font = find_script_font_typeface(doc, collection, script))
      map.insert_or_assign(p + "EastAsia:" + std::string(script), std::string(*font));
  }
  if (auto complex = typeface_or_script_font(doc, collection, "cs", kComplexScripts))
    map.insert_or_assign(p + "Bidi", std::string(*complex));
}

bool theme_font_key_matches(std::string_view text, std::string_view key) {
  if (text.size() == 10 && equals_ascii_case_insensitive(text, key)) return true;
  const auto short_key = short_high_ansi_key(text);
  return short_key && equals_ascii_case_insensitive(*short_key, key);
}

std::optional<std::string_view> lookup_theme_font(const ThemeFontMap& map, std::string_view key) {
  const std::string_view trimmed = trim_unicode_white_space(key);
  if (trimmed.empty()) return std::nullopt;
  if (auto it = map.find(trimmed); it != map.end()) return it->second;
  const auto short_key = short_high_ansi_key(trimmed);
  if (short_key) {
    if (auto it = map.find(*short_key); it != map.end()) return it->second;
  }
  for (const auto& [name, typeface] : map)
    if (equals_ascii_case_insensitive(name, trimmed)) return typeface;
  if (short_key) {
    for (const auto& [name, typeface] : map)
      if (name.size() == 10 && equals_ascii_case_insensitive(name, *short_key)) return typeface;
  }
  return std::nullopt;
}

std::expected<ThemeFontScheme, StyleSnapshotReadError> read_theme_font_scheme(
    std::span<const opc::PackagePartEntry> parts) {
  auto text = lookup_package_part_text(parts, kThemePart);
  if (!text) return std::unexpected(std::move(text.error()));
  ThemeFontScheme scheme;
  auto marker = [&](std::string_view kind, std::string_view detail) {
    scheme.support_markers.push_back({std::string(kind), std::string(kThemePart), std::string(detail)});
  };
  if (!*text) {
    marker("theme-part-missing", "theme1.xml is missing; theme-resolved font candidates may stay unresolved");
    return scheme;
  }
  const auto doc = platform::xml::parse_xml_tree(**text);
  if (!doc) return std::unexpected(theme_parse_error(doc.error().describe()));
  const NodeId theme = find_first_element_named(*doc, doc->document(), "theme");
  if (theme == kNoNode) return std::unexpected(theme_parse_error("missing <a:theme> root"));
  const NodeId elements = find_child_element(*doc, theme, "themeElements");
  if (elements == kNoNode) {
    marker("theme-font-scheme-missing", "theme1.xml is missing <a:themeElements>");
    return scheme;
  }
  scheme.theme_colors = read_theme_color_scheme(*doc, elements);
  apply_color_scheme_mapping(scheme.theme_colors, read_color_scheme_mapping(parts));
  const NodeId font_scheme = find_child_element(*doc, elements, "fontScheme");
  if (font_scheme == kNoNode) {
    marker("theme-font-scheme-missing", "theme1.xml is missing <a:fontScheme>");
    return scheme;
  }
  insert_theme_script_fonts(*doc, find_child_element(*doc, font_scheme, "majorFont"), "major", scheme.theme_font_map);
  insert_theme_script_fonts(*doc, find_child_element(*doc, font_scheme, "minorFont"), "minor", scheme.theme_font_map);
  return scheme;
}

}  // namespace penlark::ooxml
