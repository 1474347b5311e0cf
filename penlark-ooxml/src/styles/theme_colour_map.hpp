#pragma once
// The document's theme colour map (the theme part's colour scheme with every
// slot's aliases, then the settings part's colour-scheme mapping) and the
// settings part's document-wide footnote and endnote properties. Both find
// their part through the main document's relationships, with a fixed default
// name. The theme reader never fails; the note reader fails only when the
// settings part exists but cannot be decoded or parsed.

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "penlark-model/records/sections.hpp"
#include "penlark-ooxml/package/document_model_error.hpp"
#include "penlark-ooxml/read/read_context.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

inline constexpr std::string_view kThemeRelationshipType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
inline constexpr std::string_view kSettingsRelationshipType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";

// The target of the first relationship of word/document.xml with that type
// whose resolved target is a part of the package (ASCII case-insensitive);
// else `default_name`.
std::string resolve_document_related_part(std::span<const opc::PackagePartEntry> parts,
                                          std::span<const opc::PackageRelationship> relationships,
                                          std::string_view relationship_type, std::string_view default_name);

// The first part whose name equals `name` ASCII case-insensitively.
const opc::PackagePartEntry* find_package_part_by_name(std::span<const opc::PackagePartEntry> parts, std::string_view name);

ThemeColorMap read_theme_color_map(std::span<const opc::PackagePartEntry> parts,
                                   std::span<const opc::PackageRelationship> relationships);

// `element_name` "footnotePr" or "endnotePr", `note_kind` "footnote" or
// "endnote"; none without a settings part or without the element.
std::expected<std::optional<model::DocumentNoteProperties>, DocumentModelError> read_settings_note_properties(
    std::span<const opc::PackagePartEntry> parts, std::span<const opc::PackageRelationship> relationships,
    std::string_view element_name, std::string_view note_kind);

}  // namespace penlark::ooxml
