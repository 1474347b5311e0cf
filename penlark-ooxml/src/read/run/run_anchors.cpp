// Comment anchors and note references: the places in the main document that
// the comment and note stories point at, recorded by w:id.

#include "read/run/run_anchors.hpp"

#include <fmt/format.h>

#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

void record_element_id_location(const XmlDocument& doc, NodeId element, std::string location,
                                ModelBuildContext& context) {
  const auto id = parse_attr_i32(doc, element, "id");
  if (!id) return;
  context.element_id_locations[*id].push_back(std::move(location));
}

void record_comment_range_location(const XmlDocument& doc, NodeId element, std::string location,
                                   ModelBuildContext& context) {
  const auto id = parse_attr_i32(doc, element, "id");
  if (!id) return;
  const std::string_view name = doc.local_name(element);
  if (name == "commentRangeStart") {
    context.comment_range_start_locations[*id].push_back(std::move(location));
  } else if (name == "commentRangeEnd") {
    context.comment_range_end_locations[*id].push_back(std::move(location));
  }
}

void read_note_reference(const XmlDocument& doc, NodeId reference, std::string_view note_kind,
                         std::string_view run_location, std::vector<model::DocumentNoteReference>& note_references,
                         std::vector<model::DocumentSupportMarker>& markers) {
  if (const auto id = parse_attr_i32(doc, reference, "id")) {
    note_references.push_back({std::string(note_kind), *id});
    return;
  }
  markers.push_back(make_support_marker("note-reference-malformed", std::string(run_location),
                                        fmt::format("{} reference is missing numeric @w:id", note_kind)));
}

void record_run_comment_anchors(const XmlDocument& doc, NodeId run, std::string_view paragraph_location,
                                std::uint64_t run_index, ModelBuildContext& context) {
  const std::string run_location = fmt::format("{}.run[{}]", paragraph_location, run_index);
  for (NodeId node = run + 1; node < doc.subtree_end(run); ++node) {
    if (!doc.is_element(node)) continue;
    const std::string_view name = doc.local_name(node);
    if (name == "commentReference") {
      record_element_id_location(doc, node, run_location, context);
    } else if (name == "commentRangeStart" || name == "commentRangeEnd") {
      record_element_id_location(doc, node, std::string(paragraph_location), context);
      record_comment_range_location(doc, node, run_location, context);
    }
  }
}

}  // namespace penlark::ooxml
