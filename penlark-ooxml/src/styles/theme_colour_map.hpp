#pragma once
// The document's theme colour map: the theme part's colour scheme with every
// slot's aliases, then the settings part's colour-scheme mapping. Both parts
// are found through the main document's relationships, with a fixed default
// name. Never fails: an unreadable part contributes nothing.

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "penlark-model/records/sections.hpp"
#include "penlark-ooxml/xml/document_model_error.hpp"
#include "opc/package_error.hpp"
#include "package/part_lookups.hpp"
#include "opc/relationships.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

ThemeColorMap read_theme_color_map(std::span<const opc::PackagePartEntry> parts,
                                   std::span<const opc::PackageRelationship> relationships);

}  // namespace penlark::ooxml
