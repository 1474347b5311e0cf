#pragma once
// The block reader of every block container (body, table cell, header,
// footer, note, comment): one child element becomes one `DocumentBlock` - a
// paragraph, a table, or an "unsupported" block that keeps the element's name
// and says through support markers that it is present but not modelled.
// Nothing is dropped: every child keeps its block index and location. Tables
// nested in cells are read with an explicit stack, so nesting depth never
// grows the call stack. Also the step that turns one <w:sectPr> into a
// `DocumentSection`.

#include <cstdint>
#include <string>
#include <string_view>

#include "penlark-model/records/blocks.hpp"
#include "penlark-model/records/sections.hpp"
#include "penlark-ooxml/read/read_context.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

// Reads one child of a block container at "{prefix}.block[{block_index}]":
// "p" through the paragraph reader (story-context flag on), "tbl" through the
// table reader, anything else as an unsupported block with an
// "unmodeled-block" marker (and a "bookmark-body-boundary-preserved" marker
// for bookmarkStart and bookmarkEnd). Never fails.
model::DocumentBlock read_body_block_children(const PartReadContext& part, const XmlDocument& doc, NodeId child,
                                              std::uint64_t block_index, std::string_view location_prefix,
                                              ModelBuildContext& context);

// The unsupported block of a child that is neither "p" nor "tbl".
model::DocumentUnsupportedBlock read_unsupported_block(const XmlDocument& doc, NodeId child,
                                                       std::uint64_t block_index, std::string location);

// The section of one <w:sectPr> with its index and block range; a
// <w:sectPrChange> child is recorded as a "section-properties-change" tracked
// change at "section[{index}]". Never fails.
model::DocumentSection build_document_section(const PartReadContext& part, const XmlDocument& doc, NodeId sect_pr,
                                              std::uint64_t section_index, std::uint64_t block_range_start,
                                              std::uint64_t block_range_end, ModelBuildContext& context);

}  // namespace penlark::ooxml
