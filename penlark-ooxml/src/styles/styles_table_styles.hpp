#pragma once
// Table style definitions as the styles part states them (before basedOn
// resolution): the table-level properties of tblPr, the paragraph spacing
// and justification of pPr, and the thirteen tblStylePr blocks, each read
// from its tcPr, rPr and pPr. The model builder then resolves them with
// resolve_all_table_styles (table_style.hpp) before any table is read.
// Never fails.

#include <optional>
#include <string>

#include "penlark-ooxml/styles/table_style.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

struct TableStyleDefinitions {
  // By style id (exact bytes); a later style of the same id replaces.
  TableStyleDefinitionMap definitions;
  // The first table style (document order) whose default is "true", "on" or "1".
  std::optional<std::string> default_table_style_id;

  bool operator==(const TableStyleDefinitions&) const = default;
};

// Every style element of type "table" at any depth of the styles tree; theme
// colours resolve through `theme_colors`.
TableStyleDefinitions read_table_style_definitions(const XmlDocument& styles, const ThemeColorMap& theme_colors);

// The definitions resolved along their basedOn chains (ascending id order),
// with the default table style id: what the builder context keeps.
struct ResolvedTableStyles {
  ResolvedTableStyleMap table_styles;
  std::optional<std::string> default_table_style_id;
};
ResolvedTableStyles read_resolved_table_styles(const XmlDocument& styles, const ThemeColorMap& theme_colors);

}  // namespace penlark::ooxml
