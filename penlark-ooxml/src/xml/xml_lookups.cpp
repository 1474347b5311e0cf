// Tree lookups and run text of the style readers. Walks go over node ids,
// which the tree assigns in document order, so no walk recurses.

#include "xml/xml_lookups.hpp"

#include <algorithm>

#include "xml/run_symbols.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

bool is_text_box_container(const XmlDocument& doc, NodeId node) {
  if (!doc.is_element(node)) return false;
  const std::string_view name = doc.local_name(node);
  return name == "txbxContent" || name == "textbox";
}

// Appends what one element of a run contributes to its text.
void append_run_element_text(const XmlDocument& doc, NodeId element, std::string& out) {
  const std::string_view name = doc.local_name(element);
  if (name == "t" || name == "delText" || name == "instrText" || name == "delInstrText") {
    out += doc.text(element);
  } else if (name == "tab" || name == "ptab") {
    out += '\t';
  } else if (name == "br") {
    const auto type = attribute_ignoring_case(doc, element, "type");
    if (!type || (*type != "column" && *type != "page")) out += '\n';
  } else if (name == "cr") {
    out += '\n';
  } else if (name == "sym") {
    const auto code = attribute_ignoring_case(doc, element, "char");
    if (!code) return;
    if (const auto mapped = map_symbol_font_char(attribute_ignoring_case(doc, element, "font"), *code))
      platform::text::append_utf8(out, *mapped);
  } else if (name == "softHyphen") {
    out += "\u00AD";
  } else if (name == "noBreakHyphen") {
    out += "\u2011";
  }
}

std::string collect_text(const XmlDocument& doc, NodeId root, bool skip_text_boxes) {
  std::string out;
  if (skip_text_boxes) {
    for (NodeId up = root; up != platform::xml::kNoNode; up = doc.parent(up))
      if (is_text_box_container(doc, up)) return out;
  }
  const NodeId end = doc.subtree_end(root);
  for (NodeId node = root; node < end;) {
    if (!doc.is_element(node)) {
      ++node;
      continue;
    }
    if (skip_text_boxes && is_text_box_container(doc, node)) {
      node = doc.subtree_end(node);
      continue;
    }
    append_run_element_text(doc, node, out);
    ++node;
  }
  return out;
}

// Byte length of the scalar starting at `pos`, kept inside the text.
std::size_t scalar_bytes_at(std::string_view text, std::size_t pos) {
  return std::min(platform::text::scalar_length(static_cast<unsigned char>(text[pos])), text.size() - pos);
}

// Byte length of the scalar ending at `end` (exclusive).
std::size_t scalar_bytes_before(std::string_view text, std::size_t end) {
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return end - start;
}

}  // namespace

NodeId find_first_element_named(const XmlDocument& doc, NodeId node, std::string_view name) {
  const NodeId end = doc.subtree_end(node);
  for (NodeId id = node; id < end; ++id)
    if (doc.is_element(id) && doc.local_name(id) == name) return id;
  return platform::xml::kNoNode;
}

std::optional<std::string_view> attribute_ignoring_case(const XmlDocument& doc, NodeId node, std::string_view name) {
  if (!doc.is_element(node)) return std::nullopt;
  for (const platform::xml::XmlAttribute attribute : doc.attributes(node))
    if (platform::text::equals_ascii_case_insensitive(attribute.local, name)) return attribute.value;
  return std::nullopt;
}

std::string collect_run_visible_text(const XmlDocument& doc, NodeId run) { return collect_text(doc, run, false); }

std::string collect_run_own_text(const XmlDocument& doc, NodeId element) { return collect_text(doc, element, true); }

std::size_t common_prefix_char_count(std::string_view a, std::string_view b) {
  std::size_t count = 0, pos = 0;
  while (pos < a.size() && pos < b.size()) {
    const std::size_t length = scalar_bytes_at(a, pos);
    if (scalar_bytes_at(b, pos) != length || a.substr(pos, length) != b.substr(pos, length)) break;
    pos += length;
    ++count;
  }
  return count;
}

std::size_t common_suffix_char_count(std::string_view a, std::string_view b) {
  std::size_t count = 0, a_end = a.size(), b_end = b.size();
  while (a_end > 0 && b_end > 0) {
    const std::size_t length = scalar_bytes_before(a, a_end);
    if (scalar_bytes_before(b, b_end) != length || a.substr(a_end - length, length) != b.substr(b_end - length, length))
      break;
    a_end -= length;
    b_end -= length;
    ++count;
  }
  return count;
}

bool is_math_element(const XmlDocument& doc, NodeId node) {
  return doc.is_element(node) && doc.local_name(node) == "oMath" && doc.namespace_uri(node) == kOfficeMathNamespace;
}

NodeId showing_placeholder_content(const XmlDocument& doc, NodeId sdt) {
  const NodeId properties = find_child_element(doc, sdt, "sdtPr");
  if (properties == platform::xml::kNoNode) return platform::xml::kNoNode;
  if (find_child_element(doc, properties, "showingPlcHdr") == platform::xml::kNoNode) return platform::xml::kNoNode;
  return find_child_element(doc, sdt, "sdtContent");
}

std::optional<std::string_view> preset_geometry_name(const XmlDocument& doc, NodeId node) {
  const NodeId geometry = find_first_element_named(doc, node, "prstGeom");
  if (geometry == platform::xml::kNoNode) return std::nullopt;
  return get_attr_by_local_name(doc, geometry, "prst");
}

}  // namespace penlark::ooxml
