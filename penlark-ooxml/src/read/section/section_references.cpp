// Header and footer references of a section: each reference is kept as far
// as it could be read, and its target is set only when the relationship of
// word/document.xml that it names has the expected type and leads to a
// present XML part. One marker says why a reference stays unresolved.

#include <fmt/format.h>

#include "read/section/section_reader.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {

model::SectionReference read_section_story_reference(std::span<const opc::PackageRelationship> relationships,
                                                     const XmlDocument& doc, NodeId reference,
                                                     const std::string& location, std::string_view story_kind,
                                                     std::string_view expected_type,
                                                     std::vector<model::DocumentSupportMarker>& markers) {
  model::SectionReference result;
  result.reference_kind = std::string(get_attr_by_local_name(doc, reference, "type").value_or("default"));
  const auto id = get_attr_by_local_name(doc, reference, "id");
  if (!id) {
    markers.push_back(make_support_marker(fmt::format("{}-reference-malformed", story_kind), location,
                                          fmt::format("{} reference is missing @r:id", story_kind)));
    return result;
  }
  result.relationship_id = std::string(*id);
  const opc::PackageRelationship* record =
      opc::find_relationship_in_rels_part(relationships, kMainDocumentRelationshipsPart, *id);
  if (record == nullptr) {
    markers.push_back(make_support_marker(
        fmt::format("{}-reference-unresolved", story_kind), location,
        fmt::format("{} reference {} is missing from {}", story_kind, *id, kMainDocumentRelationshipsPart)));
    return result;
  }
  if (record->relationship_type != expected_type) {
    markers.push_back(make_support_marker(fmt::format("{}-reference-type-mismatch", story_kind), location,
                                          fmt::format("{} reference {} points to unexpected relationship type {}",
                                                      story_kind, *id, record->relationship_type)));
    return result;
  }
  const std::optional<std::string_view> target =
      record->resolved_target ? std::optional<std::string_view>(*record->resolved_target) : std::nullopt;
  if (record->target_status != opc::RelationshipTargetStatus::InternalPresent) {
    markers.push_back(make_support_marker(
        fmt::format("{}-reference-unresolved", story_kind), location,
        fmt::format("{} reference {} resolves to {} with status {}", story_kind, *id,
                    platform::text::debug_optional(target), to_string(record->target_status))));
    return result;
  }
  if (target && target->size() >= 4 && target->ends_with(".xml")) {
    result.target_part_name = std::string(*target);
    return result;
  }
  markers.push_back(make_support_marker(fmt::format("{}-reference-target-kind-mismatch", story_kind), location,
                                        fmt::format("{} reference {} resolves to unexpected package part {}",
                                                    story_kind, *id, platform::text::debug_optional(target))));
  return result;
}

void mark_implicit_header_footer_inheritance(std::vector<model::DocumentSection>& sections) {
  bool headers_seen = false;
  bool footers_seen = false;
  for (std::size_t index = 0; index < sections.size(); ++index) {
    model::DocumentSection& section = sections[index];
    const std::string location = fmt::format("section[{}]", index);
    if (index > 0 && section.header_references.empty() && headers_seen) {
      section.support_markers.push_back(make_support_marker(
          "header-reference-linked-previous-implicit", location,
          "section omits explicit <headerReference>; effective header story is implicitly inherited from previous "
          "section semantics while D1 keeps raw references only"));
    }
    if (index > 0 && section.footer_references.empty() && footers_seen) {
      section.support_markers.push_back(make_support_marker(
          "footer-reference-linked-previous-implicit", location,
          "section omits explicit <footerReference>; effective footer story is implicitly inherited from previous "
          "section semantics while D1 keeps raw references only"));
    }
    headers_seen = headers_seen || !section.header_references.empty();
    footers_seen = footers_seen || !section.footer_references.empty();
  }
  for (model::DocumentSection& section : sections) sort_support_markers(section.support_markers);
}

}  // namespace penlark::ooxml
