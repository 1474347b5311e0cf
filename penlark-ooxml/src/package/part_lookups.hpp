#pragma once
// Finding the parts of a DOCX package: by name without ASCII case, and
// through the relationships of the main document with a fixed default name.

#include <span>
#include <string>
#include <string_view>

#include "opc/package_error.hpp"
#include "opc/relationships.hpp"

namespace penlark::ooxml {

inline constexpr std::string_view kMainDocumentRelationshipsPart = "word/_rels/document.xml.rels";
inline constexpr std::string_view kThemeRelationshipType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
inline constexpr std::string_view kSettingsRelationshipType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";

// The first part whose name equals `name` ASCII case-insensitively, or null.
const opc::PackagePartEntry* find_package_part_by_name(std::span<const opc::PackagePartEntry> parts,
                                                       std::string_view name);

// The target of the first relationship of word/document.xml with that type
// whose resolved target is a part of the package (ASCII case-insensitive);
// else `default_name`.
std::string resolve_document_related_part(std::span<const opc::PackagePartEntry> parts,
                                          std::span<const opc::PackageRelationship> relationships,
                                          std::string_view relationship_type, std::string_view default_name);

}  // namespace penlark::ooxml
