// Footnote and endnote numbering properties of a section or of the settings
// part, and a section's note restart policy. What is written is kept as raw
// text; odd values become markers, never failures.

#include <fmt/format.h>

#include "xml/note_properties.hpp"

namespace penlark::ooxml {
namespace {

// A child whose "val" is kept as written: a missing val leaves the earlier
// value and adds the malformed marker.
void read_val_child(const XmlDocument& doc, NodeId child, std::optional<std::string>& field, std::string_view kind_suffix,
                    std::string_view detail_suffix, const model::DocumentNoteProperties& record,
                    std::string_view element_name, std::vector<model::DocumentSupportMarker>& markers) {
  if (const auto value = get_attr_by_local_name(doc, child, "val")) {
    field = std::string(*value);
    return;
  }
  markers.push_back(make_support_marker(fmt::format("{}-{}", record.note_kind, kind_suffix), record.source_location,
                                        fmt::format("{}/{}", element_name, detail_suffix)));
}

}  // namespace

model::DocumentNoteProperties read_note_properties(const XmlDocument& doc, NodeId element, std::string location,
                                                   std::string_view element_name, std::string_view note_kind,
                                                   std::string_view scope) {
  model::DocumentNoteProperties record;
  record.note_kind = std::string(note_kind);
  record.source_location = std::move(location);
  std::vector<model::DocumentSupportMarker> markers;
  for (NodeId child = doc.first_child(element); child != platform::xml::kNoNode; child = doc.next_sibling(child)) {
    if (!doc.is_element(child)) continue;
    const std::string_view name = doc.local_name(child);
    if (name == "pos") {
      read_val_child(doc, child, record.position, "position-malformed", "pos is missing @w:val", record, element_name,
                     markers);
    } else if (name == "numFmt") {
      read_val_child(doc, child, record.num_format, "number-format-malformed", "numFmt is missing @w:val", record,
                     element_name, markers);
    } else if (name == "numStart") {
      record.num_start = parse_attr_u32(doc, child, "val");
      if (!record.num_start) {
        markers.push_back(make_support_marker(fmt::format("{}-number-start-malformed", note_kind),
                                              record.source_location,
                                              fmt::format("{}/numStart is missing numeric @w:val", element_name)));
      }
    } else if (name == "numRestart") {
      read_val_child(doc, child, record.num_restart, "number-restart-malformed", "numRestart is missing @w:val",
                     record, element_name, markers);
    } else {
      markers.push_back(make_support_marker(
          fmt::format("{}-property-child-unsupported", note_kind), record.source_location,
          fmt::format("{} child <{}> is detected but remains outside the bounded note-numbering subset",
                      element_name, name)));
    }
  }
  markers.push_back(make_support_marker(
      fmt::format("{}-numbering-properties-active", note_kind), record.source_location,
      fmt::format("D1 models {}-level {} bounded numbering properties numFmt={} numStart={} numRestart={} pos={}; "
                  "D5 may use supported numFmt/numStart for visible markers while exact Word footnote/endnote "
                  "placement, continuation, and unsupported override semantics remain unclaimed",
                  scope, element_name, record.num_format.value_or("decimal-default"),
                  record.num_start ? fmt::format("{}", *record.num_start) : std::string("1-default"),
                  record.num_restart.value_or("default"), record.position.value_or("default"))));
  sort_support_markers(markers);
  record.support_markers = std::move(markers);
  return record;
}

NoteRestartPolicy read_note_restart_policy(const XmlDocument& doc, NodeId element, const std::string& location,
                                           std::string_view note_kind) {
  NoteRestartPolicy result;
  const NodeId restart = find_child_element_by_local_name(doc, element, "numRestart");
  if (restart == platform::xml::kNoNode) return result;
  const std::string malformed_kind = fmt::format("section-{}-restart-malformed", note_kind);
  for (NodeId sibling = doc.next_sibling(restart); sibling != platform::xml::kNoNode;
       sibling = doc.next_sibling(sibling)) {
    if (doc.is_element(sibling) && doc.local_name(sibling) == "numRestart") {
      result.markers.push_back(make_support_marker(
          malformed_kind, location,
          fmt::format("section {} restart defines multiple <w:numRestart> entries", note_kind)));
      break;
    }
  }
  const auto value = get_attr_by_local_name(doc, restart, "val");
  const std::string_view trimmed = value ? trim_unicode_white_space(*value) : std::string_view{};
  if (trimmed.empty()) {
    result.markers.push_back(make_support_marker(
        malformed_kind, location,
        fmt::format("section {} restart is missing non-empty @w:val on <w:numRestart>", note_kind)));
    return result;
  }
  result.policy = std::string(trimmed);
  if (trimmed != "eachSect" && trimmed != "eachPage" && trimmed != "continuous") {
    result.markers.push_back(make_support_marker(
        malformed_kind, location, fmt::format("section {} restart has unsupported @w:val value {}", note_kind, trimmed)));
  }
  result.markers.push_back(make_support_marker(
      fmt::format("section-{}-restart-deferred", note_kind), location,
      fmt::format("section {} restart policy is captured as D1 fact; effective note numbering behavior remains "
                  "outside this bounded tile",
                  note_kind)));
  return result;
}

}  // namespace penlark::ooxml
