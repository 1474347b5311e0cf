// Part text lookup, on/off values and the declared font table. A missing
// font table is a marker, not an error; only undecodable text, XML that does
// not parse and a missing <w:fonts> element end the read.

#include "styles/font_table.hpp"

#include <algorithm>

#include "styles/theme_colour_map.hpp"
#include "xml/xml_lookups.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

constexpr std::string_view kFontTablePart = "word/fontTable.xml";

void sort_unique(std::vector<std::string>& list) {
  std::ranges::sort(list);
  list.erase(std::unique(list.begin(), list.end()), list.end());
}

}  // namespace

std::expected<std::optional<std::string>, StyleSnapshotReadError> lookup_package_part_text(
    std::span<const opc::PackagePartEntry> parts, std::string_view part_name) {
  const opc::PackagePartEntry* part = find_package_part_by_name(parts, part_name);
  if (part == nullptr) return std::optional<std::string>{};
  auto text = platform::text::validate_utf8(part->bytes);
  if (!text)
    return std::unexpected(
        StyleSnapshotReadError{StyleSnapshotReadErrorKind::Decode, std::string(part_name), text.error().describe()});
  return std::optional<std::string>(std::string(*text));
}

bool on_off_value(const XmlDocument& doc, NodeId node) {
  if (!doc.is_element(node)) return true;
  const auto value = attribute_ignoring_case(doc, node, "val");
  if (!value) return true;
  const std::string lowered = platform::text::ascii_lowercase(trim_unicode_white_space(*value));
  return lowered != "false" && lowered != "off" && lowered != "0";
}

std::expected<DeclaredFontTable, StyleSnapshotReadError> read_font_table(std::span<const opc::PackagePartEntry> parts) {
  auto text = lookup_package_part_text(parts, kFontTablePart);
  if (!text) return std::unexpected(std::move(text.error()));
  DeclaredFontTable table;
  if (!*text) {
    table.support_markers.push_back({"font-table-part-missing", std::string(kFontTablePart),
                                     "fontTable.xml is missing; declared font table stays empty"});
    return table;
  }
  auto doc = platform::xml::parse_xml_tree(**text);
  if (!doc)
    return std::unexpected(
        StyleSnapshotReadError{StyleSnapshotReadErrorKind::Parse, std::string(kFontTablePart), doc.error().describe()});
  const NodeId fonts = find_first_element_named(*doc, doc->document(), "fonts");
  if (fonts == platform::xml::kNoNode)
    return std::unexpected(
        StyleSnapshotReadError{StyleSnapshotReadErrorKind::Parse, std::string(kFontTablePart), "missing <w:fonts> root"});

  const NodeId end = doc->subtree_end(fonts);
  for (NodeId font = fonts + 1; font < end; ++font) {
    if (!doc->is_element(font) || doc->local_name(font) != "font") continue;
    const auto name = attribute_ignoring_case(*doc, font, "name");
    if (!name) continue;
    const std::string family(*name);
    table.declared_families.insert(family);

    const NodeId alternate = find_child_element(*doc, font, "altName");
    if (alternate != platform::xml::kNoNode) {
      if (const auto value = attribute_ignoring_case(*doc, alternate, "val")) {
        const std::string_view trimmed = trim_unicode_white_space(*value);
        if (!trimmed.empty()) table.alternate_names[family].emplace_back(trimmed);
      }
    }
    const NodeId not_true_type = find_child_element(*doc, font, "notTrueType");
    const bool legacy = not_true_type != platform::xml::kNoNode && on_off_value(*doc, not_true_type);
    const NodeId family_class = find_child_element(*doc, font, "family");
    if (legacy && family_class != platform::xml::kNoNode &&
        attribute_ignoring_case(*doc, family_class, "val") == "swiss")
      table.legacy_substitutes[family].emplace_back("Tahoma");
  }
  for (auto& [family, names] : table.alternate_names) sort_unique(names);
  for (auto& [family, names] : table.legacy_substitutes) sort_unique(names);
  return table;
}

}  // namespace penlark::ooxml
