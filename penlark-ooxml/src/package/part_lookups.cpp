// Part lookups of a DOCX package.

#include "package/part_lookups.hpp"

#include "platform/text/ascii.hpp"

namespace penlark::ooxml {

const opc::PackagePartEntry* find_package_part_by_name(std::span<const opc::PackagePartEntry> parts, std::string_view name) {
  for (const opc::PackagePartEntry& entry : parts) {
    if (platform::text::equals_ascii_case_insensitive(entry.name, name)) return &entry;
  }
  return nullptr;
}

std::string resolve_document_related_part(std::span<const opc::PackagePartEntry> parts,
                                          std::span<const opc::PackageRelationship> relationships,
                                          std::string_view relationship_type, std::string_view default_name) {
  for (const opc::PackageRelationship& relationship : relationships) {
    if (relationship.relationship_part_name != kMainDocumentRelationshipsPart) continue;
    if (relationship.relationship_type != relationship_type || !relationship.resolved_target) continue;
    if (find_package_part_by_name(parts, *relationship.resolved_target) != nullptr)
      return *relationship.resolved_target;
  }
  return std::string(default_name);
}

}  // namespace penlark::ooxml
