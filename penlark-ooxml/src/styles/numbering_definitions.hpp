#pragma once
// The numbering definitions the canonical model carries: one per w:num of
// word/numbering.xml, with the levels of its abstract numbering (borrowed
// through a numbering-style link when the abstract numbering only links to a
// style) after the num's level overrides, and markers for what is malformed
// or unresolvable. A missing numbering part gives two empty lists; only
// undecodable text, XML that does not parse (of the numbering part or of the
// styles part) and a missing <w:numbering> element are errors.

#include <expected>
#include <span>
#include <vector>

#include "penlark-model/records/definitions.hpp"
#include "penlark-model/records/shared.hpp"
#include "penlark-ooxml/xml/document_model_error.hpp"
#include "opc/package_error.hpp"

namespace penlark::ooxml {

struct NumberingDefinitionsReading {
  // Sorted by num id, stably.
  std::vector<model::NumberingDefinition> numbering_definitions;
  // Sorted by kind, location, detail, as bytes; stable.
  std::vector<model::DocumentSupportMarker> support_markers;

  bool operator==(const NumberingDefinitionsReading&) const = default;
};

// Reads word/numbering.xml, and word/styles.xml for numbering-style links
// (both names ignoring ASCII case).
std::expected<NumberingDefinitionsReading, DocumentModelError> read_numbering_part_definitions(
    std::span<const opc::PackagePartEntry> parts);

}  // namespace penlark::ooxml
