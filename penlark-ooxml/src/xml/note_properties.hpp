#pragma once
// Footnote and endnote numbering properties (`footnotePr`, `endnotePr`) as a
// section or the settings part states them, and a section's note restart
// policy. What is written is kept as raw text; odd values become markers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/sections.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

// Note numbering properties of a footnotePr or endnotePr (scope "section" or
// "settings"), markers sorted inside the record.
model::DocumentNoteProperties read_note_properties(const XmlDocument& doc, NodeId element, std::string location,
                                                   std::string_view element_name, std::string_view note_kind,
                                                   std::string_view scope);

// The trimmed value of the first numRestart child, with its markers in the
// order made.
struct NoteRestartPolicy {
  std::optional<std::string> policy;
  std::vector<model::DocumentSupportMarker> markers;
};
NoteRestartPolicy read_note_restart_policy(const XmlDocument& doc, NodeId element, const std::string& location,
                                           std::string_view note_kind);

}  // namespace penlark::ooxml
