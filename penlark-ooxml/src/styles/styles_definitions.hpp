#pragma once
// The style definitions the canonical model carries: every style of
// word/styles.xml with its identity (id, type, name, basedOn, next, link,
// default, aliases, custom), its numbering reference, an explicit paragraph
// direction from bidi, and bounded subsets of its run and paragraph
// formatting, with the markers for what is modelled only in part. A missing
// styles part gives two empty lists; only undecodable text, XML that does not
// parse and a missing <w:styles> element are errors.

#include <expected>
#include <span>
#include <string>
#include <vector>

#include "penlark-model/records/definitions.hpp"
#include "penlark-model/records/shared.hpp"
#include "penlark-ooxml/xml/document_model_error.hpp"
#include "opc/package_error.hpp"
#include "styles/styles_part.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

struct StyleDefinitionsReading {
  // Sorted by style id, then style type, as bytes; stable.
  std::vector<model::DocumentStyleDefinition> style_definitions;
  // Sorted by kind, location, detail, as bytes; stable.
  std::vector<model::DocumentSupportMarker> support_markers;

  bool operator==(const StyleDefinitionsReading&) const = default;
};

// Reads word/styles.xml (name ignoring ASCII case). `cached` is used only
// when its part name is exactly "word/styles.xml"; otherwise the part is
// decoded and parsed here.
std::expected<StyleDefinitionsReading, DocumentModelError> read_styles_part_definitions(
    std::span<const opc::PackagePartEntry> parts, const StylesPartTree* cached);

// One style element with its style id; may add "style-definition-bidi-present"
// markers to `markers`. Never fails.
model::DocumentStyleDefinition parse_style_definition_element(const XmlDocument& doc, NodeId style,
                                                              std::string style_id,
                                                              std::vector<model::DocumentSupportMarker>& markers);

}  // namespace penlark::ooxml
