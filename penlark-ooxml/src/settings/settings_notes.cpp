// Note properties of the settings part.

#include "settings/settings_notes.hpp"

#include "package/part_lookups.hpp"
#include "xml/model_part_tree.hpp"
#include "xml/note_properties.hpp"
#include "xml/xml_lookups.hpp"

namespace penlark::ooxml {

std::expected<std::optional<model::DocumentNoteProperties>, DocumentModelError> read_settings_note_properties(
    std::span<const opc::PackagePartEntry> parts, std::span<const opc::PackageRelationship> relationships,
    std::string_view element_name, std::string_view note_kind) {
  const std::string settings_name =
      resolve_document_related_part(parts, relationships, kSettingsRelationshipType, "word/settings.xml");
  const opc::PackagePartEntry* entry = find_package_part_by_name(parts, settings_name);
  if (entry == nullptr) return std::nullopt;
  const auto doc = detail::parse_model_part_tree(entry->bytes, settings_name);
  if (!doc) return std::unexpected(doc.error());
  const NodeId element = find_first_element_named(*doc, doc->document(), element_name);
  if (element == platform::xml::kNoNode) return std::nullopt;
  return read_note_properties(*doc, element, settings_name + ":" + std::string(element_name), element_name, note_kind,
                              "settings");
}

}  // namespace penlark::ooxml
