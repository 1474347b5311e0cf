// Text-box text: the visible words of a drawing's or VML picture's text box,
// for runs that flatten it into their own text.

#include "xml/run_textbox_text.hpp"

#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {
namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

bool has_descendant_named(const XmlDocument& doc, NodeId element, std::string_view name) {
  for (NodeId node = element + 1; node < doc.subtree_end(element); ++node) {
    if (doc.is_element(node) && doc.local_name(node) == name) return true;
  }
  return false;
}

bool preserves_space(const XmlDocument& doc, NodeId element) {
  for (NodeId node = element + 1; node < doc.subtree_end(element); ++node) {
    if (doc.is_element(node) && doc.local_name(node) == "t" &&
        doc.attribute(node, kXmlNamespace, "space") == std::optional<std::string_view>("preserve")) {
      return true;
    }
  }
  return false;
}

}  // namespace

void append_descendant_text(std::string& out, const XmlDocument& doc, NodeId element, char separator) {
  for (NodeId node = element; node < doc.subtree_end(element); ++node) {
    if (!doc.is_element(node)) continue;
    const std::string_view name = doc.local_name(node);
    if (name == "t") {
      out += doc.text(node);
    } else if (name == "br" || name == "cr") {
      if (out.empty() || out.back() == '\n' || out.back() == '\r' || out.back() == ' ') continue;
      out += separator;
    }
  }
}

std::string normalize_textbox_text(std::string_view text, const XmlDocument& doc, NodeId element) {
  const std::string_view trimmed = trim_unicode_white_space(text);
  if (!text.empty() && trimmed.empty() && preserves_space(doc, element)) return std::string(text);
  return std::string(trimmed);
}

std::string extract_textbox_text(const XmlDocument& doc, NodeId element) {
  std::string joined;
  bool any_paragraph = false;
  // A paragraph inside another one (a text box nested in a text box) is
  // already part of the outer paragraph's text: reading it again would
  // repeat its words, and nesting would make the work quadratic.
  for (NodeId node = element + 1; node < doc.subtree_end(element); ++node) {
    if (!doc.is_element(node) || doc.local_name(node) != "p") continue;
    any_paragraph = true;
    const NodeId paragraph_end = doc.subtree_end(node);
    std::string collected;
    append_descendant_text(collected, doc, node, ' ');
    const std::string text = normalize_textbox_text(collected, doc, node);
    node = paragraph_end - 1;
    if (text.empty()) continue;
    if (!joined.empty()) joined += ' ';
    joined += text;
  }
  if (any_paragraph) return joined;
  std::string collected;
  append_descendant_text(collected, doc, element, ' ');
  return normalize_textbox_text(collected, doc, element);
}

bool is_visible_sized_drawing(const XmlDocument& doc, NodeId drawing) {
  if (has_descendant_named(doc, drawing, "wgp")) return false;
  bool sized = false;
  NodeId doc_pr = platform::xml::kNoNode;
  for (NodeId node = drawing + 1; node < doc.subtree_end(drawing); ++node) {
    if (!doc.is_element(node)) continue;
    const std::string_view name = doc.local_name(node);
    if (name == "extent" && !sized) {
      const auto cx = parse_attr_i64(doc, node, "cx");
      const auto cy = parse_attr_i64(doc, node, "cy");
      sized = cx && cy && *cx > 0 && *cy > 0;
    } else if (name == "docPr" && doc_pr == platform::xml::kNoNode) {
      doc_pr = node;
    }
  }
  if (!sized) return false;
  const auto hidden = get_attr_by_local_name(doc, doc_pr, "hidden");
  return !(hidden && parse_ooxml_bool(*hidden).value_or(false));
}

bool has_anchor_descendant(const XmlDocument& doc, NodeId element) {
  return has_descendant_named(doc, element, "anchor");
}

}  // namespace penlark::ooxml
