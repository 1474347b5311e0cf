#pragma once
// The styles part and what paragraph and character styles contribute after
// their basedOn inheritance: the default paragraph style, and per style id
// the paragraph borders, the run format subset (character and paragraph
// styles), the paragraph justification and the paragraph shading. Also the
// lookup of a part through the main document's relationships. Nothing here
// fails: a missing, undecodable or malformed styles part gives no tree, and
// basedOn cycles end a walk at the first repeated id.

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/table.hpp"
#include "penlark-model/records/text.hpp"
#include "opc/package_error.hpp"
#include "opc/relationships.hpp"
#include "styles/theme_colour_map.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

inline constexpr std::string_view kStylesRelationshipType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";

// The parsed styles part with its name; owns the text the tree views.
struct StylesPartTree {
  std::string part_name;
  std::shared_ptr<const std::string> text;
  XmlDocument document;
};

// The resolved target of the first relationship of
// "word/_rels/document.xml.rels" of type `relationship_type` (exact) whose
// target part exists (ASCII case-insensitive); else `fallback`.
inline std::string resolve_document_relationship_target(std::span<const opc::PackageRelationship> relationships,
                                                        std::span<const opc::PackagePartEntry> parts,
                                                        std::string_view relationship_type,
                                                        std::string_view fallback) {
  return resolve_document_related_part(parts, relationships, relationship_type, fallback);
}

// The styles part named by the main document's styles relationship (else
// word/styles.xml), decoded and parsed; none when missing, not UTF-8 or not
// well-formed. Needs the part list and the relationships.
std::optional<StylesPartTree> read_styles_part_tree(std::span<const opc::PackagePartEntry> parts,
                                                    std::span<const opc::PackageRelationship> relationships);

template <class T>
using StyleIdMap = std::map<std::string, T, std::less<>>;

// What the builder keeps per style id (exact bytes) for the paragraph and run
// readers.
struct StyleInheritanceLookups {
  std::optional<std::string> default_paragraph_style_id;
  StyleIdMap<std::vector<model::DocumentTableCellBorder>> paragraph_style_borders;
  StyleIdMap<model::DocumentRunDirectFormat> character_style_run_formats;
  StyleIdMap<model::DocumentRunDirectFormat> paragraph_style_run_formats;
  StyleIdMap<std::string> paragraph_style_justification;
  StyleIdMap<std::string> paragraph_style_shading;

  bool operator==(const StyleInheritanceLookups&) const = default;
};

// The default paragraph style and the inherited paragraph borders (the
// builder runs this before the body, after the table styles).
void read_paragraph_style_borders(const XmlDocument& styles, const ThemeColorMap& theme_colors,
                                  StyleInheritanceLookups& lookups);

// The inherited run formats of character and paragraph styles, paragraph
// justification and paragraph shading.
void read_style_format_lookups(const XmlDocument& styles, const ThemeColorMap& theme_colors,
                               StyleInheritanceLookups& lookups);

// Both of the above.
StyleInheritanceLookups read_style_inheritance_lookups(const XmlDocument& styles, const ThemeColorMap& theme_colors);

}  // namespace penlark::ooxml
