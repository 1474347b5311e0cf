// The theme colour table of the style snapshot: scheme colours under every
// alias of their slot, then the settings colour mapping applied against the
// scheme as read. Nothing here fails.

#include "styles/theme_colors.hpp"

#include <algorithm>
#include <array>

#include "styles/font_table.hpp"
#include "styles/theme_colour_map.hpp"
#include "xml/value_rules.hpp"
#include "xml/xml_lookups.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

using platform::xml::kNoNode;

struct AliasRow {
  std::string_view key;
  std::array<std::string_view, 3> aliases;
};
constexpr AliasRow kAliasRows[] = {
    {"folHlink", {"followedHyperlink", "followedhyperlink", "folhlink"}},
    {"hlink", {"hyperlink", {}, {}}},
    {"dk1", {"dark1", "text1", {}}},
    {"lt1", {"bg1", "light1", "background1"}},
    {"dk2", {"dark2", "text2", {}}},
    {"lt2", {"bg2", "light2", "background2"}},
};

struct MappingSlot {
  std::string_view slot;
  std::array<std::string_view, 3> attribute_names;
};
constexpr MappingSlot kMappingSlots[] = {
    {"bg1", {"bg1", {}, {}}},
    {"t1", {"t1", "tx1", {}}},
    {"bg2", {"bg2", {}, {}}},
    {"t2", {"t2", "tx2", {}}},
    {"accent1", {"accent1", {}, {}}},
    {"accent2", {"accent2", {}, {}}},
    {"accent3", {"accent3", {}, {}}},
    {"accent4", {"accent4", {}, {}}},
    {"accent5", {"accent5", {}, {}}},
    {"accent6", {"accent6", {}, {}}},
    {"hyperlink", {"hyperlink", "hlink", {}}},
    {"followedHyperlink", {"followedHyperlink", "folHlink", "folhlink"}},
};

// The colour a slot states: the first srgbClr val, or sysClr lastClr (else
// val), at or below the slot that normalises.
std::optional<std::string> slot_colour(const XmlDocument& doc, NodeId slot) {
  const NodeId end = doc.subtree_end(slot);
  for (NodeId node = slot; node < end; ++node) {
    if (!doc.is_element(node)) continue;
    const std::string_view name = doc.local_name(node);
    std::optional<std::string_view> value;
    if (name == "sysClr") {
      value = attribute_ignoring_case(doc, node, "lastClr");
      if (!value) value = attribute_ignoring_case(doc, node, "val");
    } else if (name == "srgbClr") {
      value = attribute_ignoring_case(doc, node, "val");
    } else {
      continue;
    }
    if (!value) continue;
    if (auto colour = normalize_rgb_hex_color(*value)) return colour;
  }
  return std::nullopt;
}

void store_under(ThemeColorMap& table, const std::vector<std::string>& keys, const std::string& colour) {
  for (const std::string& key : keys) table.insert_or_assign(key, colour);
}

}  // namespace

std::vector<std::string> theme_colour_alias_names(std::string_view key) {
  std::vector<std::string> names{std::string(key)};
  for (const AliasRow& row : kAliasRows) {
    if (row.key != key) continue;
    for (std::string_view alias : row.aliases)
      if (!alias.empty()) names.emplace_back(alias);
  }
  std::ranges::sort(names);
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::string> theme_color_slot_keys(std::string_view name) {
  const std::string folded = platform::text::ascii_lowercase(trim_unicode_white_space(name));
  std::string_view slot = name;
  if (folded == "t1" || folded == "tx1")
    slot = "dk1";
  else if (folded == "t2" || folded == "tx2")
    slot = "dk2";
  else if (folded == "bg1")
    slot = "lt1";
  else if (folded == "bg2")
    slot = "lt2";
  else if (folded == "hyperlink")
    slot = "hlink";
  else if (folded == "followedhyperlink")
    slot = "folHlink";
  return theme_colour_alias_names(slot);
}

ThemeColorMap read_theme_color_scheme(const XmlDocument& doc, NodeId theme_elements) {
  ThemeColorMap table;
  const NodeId scheme = find_child_element(doc, theme_elements, "clrScheme");
  if (scheme == kNoNode) return table;
  for (NodeId slot : element_children(doc, scheme)) {
    if (auto colour = slot_colour(doc, slot)) store_under(table, theme_colour_alias_names(doc.local_name(slot)), *colour);
  }
  return table;
}

ColorSchemeMapping read_color_scheme_mapping(std::span<const opc::PackagePartEntry> parts) {
  ColorSchemeMapping mapping;
  const opc::PackagePartEntry* part = find_package_part_by_name(parts, "word/settings.xml");
  if (part == nullptr) return mapping;
  const auto text = platform::text::validate_utf8(part->bytes);
  if (!text) return mapping;
  const auto doc = platform::xml::parse_xml_tree(*text);
  if (!doc) return mapping;
  const NodeId settings = find_first_element_named(*doc, doc->document(), "settings");
  if (settings == kNoNode) return mapping;
  const NodeId element = find_child_element(*doc, settings, "clrSchemeMapping");
  if (element == kNoNode) return mapping;
  for (const MappingSlot& slot : kMappingSlots) {
    for (std::string_view attribute : slot.attribute_names) {
      if (attribute.empty()) break;
      const auto value = attribute_ignoring_case(*doc, element, attribute);
      if (!value) continue;
      const std::string_view trimmed = trim_unicode_white_space(*value);
      if (!trimmed.empty()) mapping.emplace(std::string(slot.slot), std::string(trimmed));
      break;
    }
  }
  return mapping;
}

void apply_color_scheme_mapping(ThemeColorMap& table, const ColorSchemeMapping& mapping) {
  const ThemeColorMap scheme = table;
  for (const auto& [slot, target] : mapping) {
    if (auto colour = lookup_text_with_lowercase_fallback(scheme, target))
      store_under(table, theme_color_slot_keys(slot), *colour);
  }
}

std::optional<std::string> lookup_theme_colour_with_aliases(const ThemeColorMap& colors, std::string_view key) {
  if (auto colour = lookup_text_with_lowercase_fallback(colors, key)) return colour;
  for (const std::string& alias : theme_color_slot_keys(key))
    if (auto colour = lookup_text_with_lowercase_fallback(colors, alias)) return colour;
  return std::nullopt;
}

ThemeColorMap read_chart_theme_colors(std::span<const opc::PackagePartEntry> parts) {
  const auto text = lookup_package_part_text(parts, "word/theme/theme1.xml");
  if (!text || !*text) return {};
  const auto doc = platform::xml::parse_xml_tree(**text);
  if (!doc) return {};
  const NodeId theme = find_first_element_named(*doc, doc->document(), "theme");
  if (theme == kNoNode) return {};
  const NodeId elements = find_child_element(*doc, theme, "themeElements");
  if (elements == kNoNode) return {};
  ThemeColorMap table = read_theme_color_scheme(*doc, elements);
  apply_color_scheme_mapping(table, read_color_scheme_mapping(parts));
  return table;
}

std::optional<std::string> resolve_theme_color(const ThemeColorMap& colors, std::string_view name,
                                               std::optional<std::string_view> tint,
                                               std::optional<std::string_view> shade) {
  const auto rgb = lookup_text_with_lowercase_fallback(colors, name);
  if (!rgb) return std::nullopt;
  return apply_theme_tint_shade_to_hex(*rgb, tint, shade);
}

}  // namespace penlark::ooxml
