#pragma once
// Recorders of the places in runs and paragraphs that comments and notes
// point at: comment references and comment ranges into the build context's
// maps, footnote and endnote references into their run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/shared.hpp"
#include "penlark-model/records/text.hpp"
#include "penlark-ooxml/read/read_context.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::ooxml {

// Appends `location` under the element's w:id (signed 32-bit) in the
// element-id location map; an unreadable id drops it.
void record_element_id_location(const platform::xml::XmlDocument& document, platform::xml::NodeId element,
                                std::string location, ModelBuildContext& context);

// Appends `location` under the w:id of a commentRangeStart or commentRangeEnd
// in the range start or end map; other elements and unreadable ids drop it.
void record_comment_range_location(const platform::xml::XmlDocument& document, platform::xml::NodeId element,
                                   std::string location, ModelBuildContext& context);

// A footnoteReference or endnoteReference: a `DocumentNoteReference` when
// its w:id reads as signed 32-bit, else a "note-reference-malformed" marker.
void read_note_reference(const platform::xml::XmlDocument& document, platform::xml::NodeId reference,
                         std::string_view note_kind, std::string_view run_location,
                         std::vector<model::DocumentNoteReference>& note_references,
                         std::vector<model::DocumentSupportMarker>& markers);

// The comment anchors anywhere below a run whose content is read by another
// route: references at the run location, ranges at the paragraph location
// and in the range maps at the run location.
void record_run_comment_anchors(const platform::xml::XmlDocument& document, platform::xml::NodeId run,
                                std::string_view paragraph_location, std::uint64_t run_index,
                                ModelBuildContext& context);

}  // namespace penlark::ooxml
