#pragma once
// Tracked property changes (`rPrChange`, `pPrChange`, `sectPrChange`,
// `tblPrChange`, `trPrChange`, `tcPrChange`) become one `DocumentTrackedChange`
// each in the build context's tracked-change list. The properties are not
// interpreted: the current and prior containers travel as base64 XML in
// support markers, and every shape the readers cannot vouch for gets a
// fail-closed marker. Nothing here fails; every change is recorded.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/shared.hpp"
#include "penlark-ooxml/read/read_context.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::ooxml {

// Larger current or prior contents are reported by size only.
inline constexpr std::size_t kPropertyRevisionPayloadLimit = 65536;

// A change element nested inside another one's prior properties is recorded
// without payload markers (the enclosing prior payload holds its bytes).

// Records `change` (a pPrChange, sectPrChange, tblPrChange, trPrChange,
// tcPrChange or a paragraph mark's rPrChange) with `change_kind` (for example
// "paragraph-properties-change") and the name of its container ("pPr").
void read_property_change_revision(const platform::xml::XmlDocument& document, platform::xml::NodeId change,
                                   std::string_view change_kind, std::string_view container,
                                   std::string_view location, ModelBuildContext& context);

// Records the `w:rPrChange` of a run, with its prior run properties read as
// a direct format and the run's (or paragraph mark's paragraph's) text.
void read_run_property_change(const platform::xml::XmlDocument& document, platform::xml::NodeId change,
                              std::string_view run_location, ModelBuildContext& context);

// The current and prior container contents as "revision-property-current-ooxml"
// and "revision-property-prior-ooxml" (base64), one size marker when either
// exceeds the limit, or nothing when the shape does not allow locating them.
std::vector<model::DocumentSupportMarker> property_revision_payload_markers(
    const platform::xml::XmlDocument& document, platform::xml::NodeId change, std::string_view container,
    std::string_view location);

// The content of the element spanning `range` of `source` (between its start
// tag and its last "</"); empty at the tag's end for "/>". None when the
// range is not on character boundaries or has no tags.
std::optional<platform::xml::ByteRange> element_inner_byte_range(std::string_view source,
                                                                 platform::xml::ByteRange range);

// Local name to the outer XML texts of the container's children of that
// name, in document order; property-change children are left out, and, when
// `leave_out_change`, the child spanning the same bytes as `change`.
std::map<std::string, std::vector<std::string>, std::less<>> collect_property_children_by_name(
    const platform::xml::XmlDocument& document, platform::xml::NodeId container, platform::xml::NodeId change,
    bool leave_out_change);

// rPrChange, pPrChange, tcPrChange, trPrChange, tblPrChange, sectPrChange,
// tblGridChange and numberingChange.
bool is_property_change_element_name(std::string_view local_name);

// True when an ancestor from the grandparent up is an ins, del, moveFrom or
// moveTo, or a property-change element.
bool has_structural_revision_ancestor(const platform::xml::XmlDocument& document, platform::xml::NodeId element);
inline bool has_revision_container_ancestor(const platform::xml::XmlDocument& document,
                                            platform::xml::NodeId element) {
  return has_structural_revision_ancestor(document, element);
}

// The one shape the readers accept: a single child named like the container,
// inside such a container owned by its expected owner (p for pPr; r or pPr
// for rPr; tc, tr, tbl for tcPr, trPr, tblPr; body or pPr for sectPr), the
// container holding no other change element and no change nested inside.
bool is_property_change_structurally_bounded(const platform::xml::XmlDocument& document,
                                             platform::xml::NodeId change, std::string_view container);
inline bool is_supported_property_change_shape(const platform::xml::XmlDocument& document,
                                               platform::xml::NodeId change, std::string_view container) {
  return is_property_change_structurally_bounded(document, change, container);
}

// The `t` texts below `element` in document order, a `br` or `cr` adding
// `separator` unless the text is empty or already ends in a line feed,
// carriage return or blank. Run-properties changes carry it with a blank.
std::string collect_revision_text(const platform::xml::XmlDocument& document, platform::xml::NodeId element,
                                  char separator = ' ');

// True when `name` (not excluded) is present in one map only, or with lists
// that differ in length or in any text.
bool is_changed_property(std::string_view name, const std::vector<std::string_view>& excluded,
                         const std::map<std::string, std::vector<std::string>, std::less<>>& current,
                         const std::map<std::string, std::vector<std::string>, std::less<>>& prior);

}  // namespace penlark::ooxml
