#pragma once
// Section properties: one <w:sectPr> becomes the section-level fields of a
// `DocumentSection` (page size and orientation, margins, paper source, equal
// columns, page numbering, line numbering, vertical alignment, title page,
// endnote suppression, note properties and restart policies, one page border,
// header and footer references checked against the main document's
// relationships) and its support markers, sorted. Every other child stays
// visible as a "section-property-present" marker. Never fails.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "penlark-model/records/sections.hpp"
#include "penlark-ooxml/read/read_context.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"
#include "package/part_lookups.hpp"
#include "xml/note_properties.hpp"

namespace penlark::ooxml {

inline constexpr std::string_view kHeaderRelationshipType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
inline constexpr std::string_view kFooterRelationshipType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";

// The section-level fields of `sect_pr`; markers at "section[{index}]".
model::DocumentSection read_section_properties(const PartReadContext& part, const XmlDocument& doc, NodeId sect_pr,
                                               std::uint64_t section_index);

// One headerReference or footerReference (story kind "header" or "footer"),
// checked against the relationships of word/document.xml; appends at most one
// marker at `location`.
model::SectionReference read_section_story_reference(std::span<const opc::PackageRelationship> relationships,
                                                     const XmlDocument& doc, NodeId reference,
                                                     const std::string& location, std::string_view story_kind,
                                                     std::string_view expected_type,
                                                     std::vector<model::DocumentSupportMarker>& markers);

// From the second section on, a section without header (footer) references
// after one that has some gets the implicit-inheritance marker; then every
// section's markers are sorted by kind, location and detail.
void mark_implicit_header_footer_inheritance(std::vector<model::DocumentSection>& sections);

// Appends "section-property-present" for the element name.
void push_section_property_present_marker(std::vector<model::DocumentSupportMarker>& markers,
                                          const std::string& location, std::string_view element_name);

// Column widths ("w") and spacings ("space", else `default_space`) of the
// col children of a section's cols, read in the WordprocessingML namespace.
std::vector<std::uint32_t> collect_column_widths(const XmlDocument& doc, std::span<const NodeId> cols);
std::vector<std::uint32_t> collect_column_spacings(const XmlDocument& doc, std::span<const NodeId> cols,
                                                   std::uint32_t default_space);

}  // namespace penlark::ooxml
