#pragma once
// The document-wide footnote and endnote properties of the settings part,
// found through the main document's relationships.

#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "opc/package_error.hpp"
#include "opc/relationships.hpp"
#include "penlark-model/records/sections.hpp"
#include "penlark-ooxml/xml/document_model_error.hpp"

namespace penlark::ooxml {

// `element_name` "footnotePr" or "endnotePr", `note_kind` "footnote" or
// "endnote"; none without a settings part or without the element.
std::expected<std::optional<model::DocumentNoteProperties>, DocumentModelError> read_settings_note_properties(
    std::span<const opc::PackagePartEntry> parts, std::span<const opc::PackageRelationship> relationships,
    std::string_view element_name, std::string_view note_kind);

}  // namespace penlark::ooxml
