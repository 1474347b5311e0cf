#pragma once
// Read-only questions the style readers ask of a parsed XML tree and of
// texts: a child element by exact local name, the visible text of a run (with
// or without the text of text boxes inside it), how many Unicode scalars two
// texts share at their start and end, and a few node queries of the equation,
// content-control and shape readers. Nothing here holds state or fails; every
// walk goes over node ids in document order, never recursing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "penlark-ooxml/xml/xml_readers.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::ooxml {

// The Office Math namespace.
inline constexpr std::string_view kOfficeMathNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/math";

// The first child element whose local name equals `name` exactly (any
// namespace); kNoNode when there is none.
inline NodeId find_child_element(const XmlDocument& doc, NodeId node, std::string_view name) {
  return find_child_element_by_local_name(doc, node, name);
}

// The first element at or below `node`, in document order, whose local name
// equals `name` exactly; kNoNode when there is none.
NodeId find_first_element_named(const XmlDocument& doc, NodeId node, std::string_view name);

// The value of the first attribute whose local name equals `name` ignoring
// ASCII case (any namespace); none when `node` is not an element or has none.
std::optional<std::string_view> attribute_ignoring_case(const XmlDocument& doc, NodeId node, std::string_view name);

// The text of a run and everything below it: t, delText, instrText and
// delInstrText give their text; tab and ptab a TAB; br a LF unless its type is
// exactly "column" or "page"; cr a LF; sym its mapped symbol character;
// softHyphen U+00AD; noBreakHyphen U+2011. Field instructions and deleted
// text are included.
std::string collect_run_visible_text(const XmlDocument& doc, NodeId run);

// As collect_run_visible_text, but nothing inside (or at or above `element`
// being inside) a txbxContent or textbox element counts.
std::string collect_run_own_text(const XmlDocument& doc, NodeId element);

// Leading / trailing Unicode scalars both texts share; 0 when either is
// empty. Texts are taken as UTF-8; a malformed sequence counts as one byte.
std::size_t common_prefix_char_count(std::string_view a, std::string_view b);
std::size_t common_suffix_char_count(std::string_view a, std::string_view b);

// An element named oMath in the Office Math namespace.
bool is_math_element(const XmlDocument& doc, NodeId node);

// For a content control showing its placeholder (sdtPr has showingPlcHdr):
// its first sdtContent child; kNoNode otherwise.
NodeId showing_placeholder_content(const XmlDocument& doc, NodeId sdt);

// The prst of the first prstGeom at or below `node`; none without one or
// when it has no prst.
std::optional<std::string_view> preset_geometry_name(const XmlDocument& doc, NodeId node);

}  // namespace penlark::ooxml
