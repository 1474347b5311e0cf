#pragma once
// The small questions every document reader asks of a parsed XML tree: the
// first child element of a local name, an attribute's value, whether an
// on/off element is on, numbers held in attributes, a property of an inline
// style text, the colour behind a theme colour name, a paragraph's numbering
// reference, and the support-marker constructor. Names are matched by local
// name only (namespace and prefix ignored), byte for byte, first match in
// document order wins. None of these readers fails: absent and unreadable
// both give none; only `read_paragraph_numbering_ref` carries an error text.

#include <cstdint>
#include <expected>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/shared.hpp"
#include "penlark-ooxml/xml/attribute_values.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::ooxml {

using platform::xml::NodeId;
using platform::xml::XmlDocument;

// Theme colour names and their aliases to "RRGGBB" texts, in byte order of
// the names (the same type as in read_context.hpp). Built by
// read_theme_color_map (theme_colour_map.hpp).
using ThemeColorMap = std::map<std::string, std::string, std::less<>>;

// Unicode White_Space removed at both ends.
std::string_view trim_unicode_white_space(std::string_view text);

// The first child element of `node` with that local name; kNoNode when none.
// Grandchildren are not searched.
NodeId find_child_element_by_local_name(const XmlDocument& doc, NodeId node, std::string_view name);

// The element children of `node` in document order.
std::vector<NodeId> element_children(const XmlDocument& doc, NodeId node);

// The value of the first attribute with that local name, as the tree decoded
// it (an empty value is an empty view); none when `node` is not an element or
// has no such attribute.
std::optional<std::string_view> get_attr_by_local_name(const XmlDocument& doc, NodeId node, std::string_view name);

// The val of the first child element of `parent` with that local name; none
// without such a child or val.
std::optional<std::string_view> child_val(const XmlDocument& doc, NodeId parent, std::string_view child_name);

// An owned copy of a borrowed text that may be missing.
inline std::optional<std::string> owned_text(std::optional<std::string_view> text) {
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

// Exactly "1", "true", "True", "on", "ON" are true; exactly "0", "false",
// "False", "off", "OFF" are false; everything else is none.
std::optional<bool> parse_ooxml_bool(std::string_view text);

// On unless the first "val" attribute, trimmed and ASCII-lower-cased, is
// "false", "off" or "0". A node that is not an element counts as on.
bool is_on_off_element_enabled(const XmlDocument& doc, NodeId node);

// The exact on/off test: on without a val, off only for a val of exactly
// "0", "off" or "false"; no trimming, no case folding.
bool is_on_unless_exactly_off(const XmlDocument& doc, NodeId element);

// Plain decimals of the target width (optional sign, "+" only for unsigned,
// digits, nothing else, no trimming). The 32-bit readers fall back to
// parse_universal_measure_twips (the unsigned one only when not negative).
std::optional<std::int32_t> parse_attr_i32(const XmlDocument& doc, NodeId node, std::string_view name);
std::optional<std::uint32_t> parse_attr_u32(const XmlDocument& doc, NodeId node, std::string_view name);
std::optional<std::int64_t> parse_attr_i64(const XmlDocument& doc, NodeId node, std::string_view name);

// The plain unsigned reading alone: optional "+", ASCII digits, no trimming,
// at most 4294967295.
std::optional<std::uint32_t> parse_plain_u32_text(std::string_view text);

// The attribute of that local name in the transitional WordprocessingML
// namespace, else (only when there is none there) in the strict one, read as
// parse_attr_u32 reads a value. Attributes in no or another namespace are not
// read.
std::optional<std::uint32_t> parse_wml_attr_u32(const XmlDocument& doc, NodeId node, std::string_view name);

// The trimmed value of the first "name: value" declaration of a CSS-like
// style text whose trimmed name equals `property`; ";" inside quotes does not
// split. The result views `style`.
std::optional<std::string_view> get_inline_style_property(std::string_view style, std::string_view property);

// A copy of the colour stored under `name`, else under its trimmed,
// ASCII-lower-cased form.
std::optional<std::string> resolve_theme_color_rgb(const ThemeColorMap& map, std::string_view name);

// The numbering reference of a <w:numPr>: none without numId or its val;
// "paragraph numbering reference has non-numeric numId value: {}" or
// "... ilvl value: {}" when a value is not a plain unsigned decimal.
std::expected<std::optional<model::DocumentNumberingRef>, std::string> read_paragraph_numbering_ref(
    const XmlDocument& doc, NodeId num_pr);

// The local names of the element children not in `excluded`, in document
// order, duplicates kept, joined by ", "; none when none remains.
std::optional<std::string> list_unmodeled_child_names(const XmlDocument& doc, NodeId element,
                                                      std::span<const std::string_view> excluded);
std::optional<std::string> list_unmodeled_child_names(const XmlDocument& doc, NodeId element,
                                                      std::initializer_list<std::string_view> excluded);

inline model::DocumentSupportMarker make_support_marker(std::string_view kind, std::string location,
                                                        std::string detail) {
  return {std::string(kind), std::move(location), std::move(detail)};
}

// Sorts by kind, then location, then detail, as bytes; stable.
void sort_support_markers(std::vector<model::DocumentSupportMarker>& markers);

}  // namespace penlark::ooxml
