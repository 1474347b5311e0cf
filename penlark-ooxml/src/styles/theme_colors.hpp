#pragma once
// The theme colour table of the style snapshot and of the chart workflow:
// the colours of the theme's a:clrScheme, each stored under every alias key
// of its slot ("dk1" also as "dark1" and "text1"), with the settings part's
// w:clrSchemeMapping applied, and the lookups that resolve a theme colour
// reference (with tint or shade) to "RRGGBB". Nothing here fails: missing or
// malformed parts give an empty table or leave the mapping out.
//
// (The model builder's own theme colour map, which applies the mappings one
// after another, is read_theme_color_map; this table applies every mapping
// to the colours as the scheme gave them.)

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "opc/package_error.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

// Slot name ("bg1", "t1", "accent1", "hyperlink" ...) to the theme colour
// name it is mapped to.
using ColorSchemeMapping = std::map<std::string, std::string, std::less<>>;

// The colours of the first clrScheme child of `theme_elements`: per child
// slot, the first srgbClr val or sysClr lastClr/val (at or below the slot)
// that normalises, under every key of theme_colour_alias_names(slot).
ThemeColorMap read_theme_color_scheme(const XmlDocument& doc, NodeId theme_elements);

// The clrSchemeMapping of word/settings.xml (part list only); empty when the
// part or element is missing, not UTF-8 or not well-formed.
ColorSchemeMapping read_color_scheme_mapping(std::span<const opc::PackagePartEntry> parts);

// Every slot takes the colour of the scheme entry it names, looked up in the
// table as it was before any mapping, under all keys of
// theme_color_slot_keys(slot).
void apply_color_scheme_mapping(ThemeColorMap& table, const ColorSchemeMapping& mapping);

// The keys one mapping slot is stored under: "t1"/"tx1" -> dk1's keys,
// "t2"/"tx2" -> dk2's, "bg1" -> lt1's, "bg2" -> lt2's, "hyperlink" -> hlink's,
// "followedHyperlink" -> folHlink's (all matched trimmed, any ASCII case);
// any other name its own aliases, unchanged.
std::vector<std::string> theme_color_slot_keys(std::string_view name);

// The key and its aliases, sorted bytewise without duplicates; only the
// exact keys dk1, lt1, dk2, lt2, hlink and folHlink have aliases.
std::vector<std::string> theme_colour_alias_names(std::string_view key);

// The colour under `key` (with the lower-case retry), else under each key of
// theme_color_slot_keys(key) in order.
std::optional<std::string> lookup_theme_colour_with_aliases(const ThemeColorMap& colors, std::string_view key);

// word/theme/theme1.xml's colour scheme with the settings mapping applied;
// needs the part list only. Empty when the theme part is missing, not UTF-8,
// not well-formed or lacks a:theme / a:themeElements.
ThemeColorMap read_chart_theme_colors(std::span<const opc::PackagePartEntry> parts);

// The theme colour `name` (lower-case retry) with the tint, else the shade,
// applied; none when the name is unknown.
std::optional<std::string> resolve_theme_color(const ThemeColorMap& colors, std::string_view name,
                                               std::optional<std::string_view> tint,
                                               std::optional<std::string_view> shade);

}  // namespace penlark::ooxml
