// The theme colour map of a document and the settings part's note
// properties. The theme map is built once per document: the colour scheme's
// slots under their names and aliases, then the settings' colour-scheme
// mapping applied in byte order of the mapping names, each seeing the map as
// the earlier mappings left it.

#include "styles/theme_colour_map.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "xml/borders_shading.hpp"
#include "package/part_lookups.hpp"
#include "xml/xml_lookups.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"
#include "xml/model_part_tree.hpp"

namespace penlark::ooxml {
namespace {

// The slot name and its aliases, sorted with duplicates removed.
std::vector<std::string_view> slot_alias_list(std::string_view slot) {
  std::vector<std::string_view> names{slot};
  if (slot == "dk1") {
    names.insert(names.end(), {"dark1", "text1"});
  } else if (slot == "lt1") {
    names.insert(names.end(), {"light1", "background1", "bg1"});
  } else if (slot == "dk2") {
    names.insert(names.end(), {"dark2", "text2"});
  } else if (slot == "lt2") {
    names.insert(names.end(), {"light2", "background2", "bg2"});
  } else if (slot == "hlink") {
    names.insert(names.end(), {"hyperlink"});
  } else if (slot == "folHlink") {
    names.insert(names.end(), {"followedHyperlink", "followedhyperlink", "folhlink"});
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void store_under_aliases(ThemeColorMap& map, std::string_view slot, const std::string& color) {
  for (const std::string_view name : slot_alias_list(slot)) map.insert_or_assign(std::string(name), color);
}

struct MappingRow {
  std::string_view mapping;
  std::array<std::string_view, 3> attributes;  // empty entries unused
  std::string_view slot;
};

constexpr std::array<MappingRow, 12> kMappingRows{{
    {"bg1", {"bg1"}, "lt1"},
    {"t1", {"t1", "tx1"}, "dk1"},
    {"bg2", {"bg2"}, "lt2"},
    {"t2", {"t2", "tx2"}, "dk2"},
    {"accent1", {"accent1"}, "accent1"},
    {"accent2", {"accent2"}, "accent2"},
    {"accent3", {"accent3"}, "accent3"},
    {"accent4", {"accent4"}, "accent4"},
    {"accent5", {"accent5"}, "accent5"},
    {"accent6", {"accent6"}, "accent6"},
    {"hyperlink", {"hyperlink", "hlink"}, "hlink"},
    {"followedHyperlink", {"followedHyperlink", "folHlink", "folhlink"}, "folHlink"},
}};

// The part's text when it exists and is UTF-8.
std::optional<std::string_view> part_text(std::span<const opc::PackagePartEntry> parts, std::string_view name) {
  const opc::PackagePartEntry* entry = find_package_part_by_name(parts, name);
  if (entry == nullptr) return std::nullopt;
  auto text = platform::text::validate_utf8(std::span<const std::uint8_t>(entry->bytes));
  if (!text) return std::nullopt;
  return *text;
}

// The colour a scheme slot offers: the first srgbClr val or sysClr
// lastClr/val that normalises.
std::optional<std::string> slot_color(const XmlDocument& doc, NodeId slot) {
  for (NodeId child = doc.first_child(slot); child != platform::xml::kNoNode; child = doc.next_sibling(child)) {
    if (!doc.is_element(child)) continue;
    std::optional<std::string_view> offered;
    const std::string_view name = doc.local_name(child);
    if (name == "srgbClr") {
      offered = get_attr_by_local_name(doc, child, "val");
    } else if (name == "sysClr") {
      offered = get_attr_by_local_name(doc, child, "lastClr");
      if (!offered) offered = get_attr_by_local_name(doc, child, "val");
    }
    if (!offered) continue;
    if (auto color = normalize_hex_color_rgb(*offered)) return color;
  }
  return std::nullopt;
}

void apply_color_scheme_mapping(std::span<const opc::PackagePartEntry> parts,
                                std::span<const opc::PackageRelationship> relationships, ThemeColorMap& map) {
  const std::string settings_name =
      resolve_document_related_part(parts, relationships, kSettingsRelationshipType, "word/settings.xml");
  const auto text = part_text(parts, settings_name);
  if (!text) return;
  const auto doc = platform::xml::parse_xml_tree(*text);
  if (!doc) return;
  const NodeId settings = find_first_element_named(*doc, doc->document(), "settings");
  const NodeId mapping = find_child_element_by_local_name(*doc, settings, "clrSchemeMapping");
  if (settings == platform::xml::kNoNode || mapping == platform::xml::kNoNode) return;

  // Mapping name (byte order) to (recorded value, slot written).
  std::map<std::string_view, std::pair<std::string_view, std::string_view>> recorded;
  for (const MappingRow& row : kMappingRows) {
    for (const std::string_view attribute : row.attributes) {
      if (attribute.empty()) break;
      const auto value = get_attr_by_local_name(*doc, mapping, attribute);
      if (!value) continue;
      const std::string_view trimmed = trim_unicode_white_space(*value);
      if (!trimmed.empty()) recorded.emplace(row.mapping, std::pair{trimmed, row.slot});
      break;
    }
  }
  for (const auto& [mapping_name, entry] : recorded) {
    if (auto color = resolve_theme_color_rgb(map, entry.first)) store_under_aliases(map, entry.second, *color);
  }
}

}  // namespace

ThemeColorMap read_theme_color_map(std::span<const opc::PackagePartEntry> parts,
                                   std::span<const opc::PackageRelationship> relationships) {
  ThemeColorMap map;
  const std::string theme_name =
      resolve_document_related_part(parts, relationships, kThemeRelationshipType, "word/theme/theme1.xml");
  const auto text = part_text(parts, theme_name);
  if (!text) return map;
  const auto doc = platform::xml::parse_xml_tree(*text);
  if (!doc) return map;
  const NodeId scheme = find_first_element_named(*doc, doc->document(), "clrScheme");
  if (scheme == platform::xml::kNoNode) return map;
  for (NodeId slot = doc->first_child(scheme); slot != platform::xml::kNoNode; slot = doc->next_sibling(slot)) {
    if (!doc->is_element(slot)) continue;
    if (auto color = slot_color(*doc, slot)) store_under_aliases(map, doc->local_name(slot), *color);
  }
  apply_color_scheme_mapping(parts, relationships, map);
  return map;
}

}  // namespace penlark::ooxml
