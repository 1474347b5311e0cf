#pragma once
// Tracked insertions, deletions and moves (ins, del, moveFrom, moveTo, and
// the ins/del of a table row or paragraph mark) become one
// `DocumentTrackedChange` each in the build context, with the revision's text
// and a marker when the revision holds nothing but field-instruction text.
// Nothing here fails; every revision is recorded.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "penlark-ooxml/read/read_context.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

// The move id the builder assigned to a moveFrom/moveTo element (kinds
// "move-from", "move-to"), else the element's w:id as unsigned 32-bit.
std::optional<std::uint32_t> revision_element_id(const XmlDocument& doc, NodeId element, std::string_view change_kind,
                                                 const ModelBuildContext& context);

// Appends the text of t, delText, instrText and delInstrText below `element`,
// a line feed per cr and per br that is not of type page or column; of an
// AlternateContent only the first Choice (else the first Fallback) is read.
void collect_tracked_change_text(const XmlDocument& doc, NodeId element, std::string& out);

// Records `element` as one tracked change of `change_kind` ("insertion",
// "deletion", "move-from", "move-to", "table-row-insertion",
// "table-row-deletion") at `location`.
void read_text_revision(const XmlDocument& doc, NodeId element, std::string_view change_kind, std::string location,
                        ModelBuildContext& context);
inline void mark_field_instruction_only_revision(const XmlDocument& doc, NodeId element, std::string_view change_kind,
                                                 std::string location, ModelBuildContext& context) {
  read_text_revision(doc, element, change_kind, std::move(location), context);
}

}  // namespace penlark::ooxml
