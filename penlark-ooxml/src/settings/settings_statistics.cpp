// Word statistics settings as support markers. The element is looked for in
// the settings part that the main document names, so that the marker's
// location always names the part the element was read from.

#include "settings/settings_statistics.hpp"

#include "styles/theme_colour_map.hpp"
#include "xml/xml_lookups.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"
#include "platform/text/utf8.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::ooxml {
namespace {

constexpr std::string_view kDefaultSettingsPart = "word/settings.xml";
constexpr std::string_view kExcludeElement = "doNotIncludeSubdocsInStats";

bool excludes_subdocuments(std::span<const opc::PackagePartEntry> parts, std::string_view settings_part) {
  const opc::PackagePartEntry* part = find_package_part_by_name(parts, settings_part);
  if (part == nullptr) return false;
  const auto text = platform::text::validate_utf8(part->bytes);
  if (!text) return false;
  const auto doc = platform::xml::parse_xml_tree(*text);
  if (!doc) return false;
  const NodeId element = find_first_element_named(*doc, doc->document(), kExcludeElement);
  return element != platform::xml::kNoNode && is_on_off_element_enabled(*doc, element);
}

}  // namespace

std::string settings_part_name(std::span<const opc::PackagePartEntry> parts,
                               std::span<const opc::PackageRelationship> relationships) {
  return resolve_document_related_part(parts, relationships, kSettingsRelationshipType, kDefaultSettingsPart);
}

bool statistics_include_subdocuments(std::span<const opc::PackagePartEntry> parts,
                                     std::span<const opc::PackageRelationship> relationships) {
  return !excludes_subdocuments(parts, settings_part_name(parts, relationships));
}

std::vector<model::DocumentSupportMarker> read_settings_statistics_markers(
    std::span<const opc::PackagePartEntry> parts, std::span<const opc::PackageRelationship> relationships) {
  const std::string settings_part = settings_part_name(parts, relationships);
  std::vector<model::DocumentSupportMarker> markers;
  if (!excludes_subdocuments(parts, settings_part)) return markers;
  markers.push_back(make_support_marker(kStatisticsExcludeSubdocsKind,
                                        settings_part + ":" + std::string(kExcludeElement),
                                        "Word statistics excludes text-box, footnote, and endnote body text"));
  return markers;
}

}  // namespace penlark::ooxml
