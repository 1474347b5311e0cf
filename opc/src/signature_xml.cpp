// Element lookups and value readers of signature parts.

#include "signature_xml.hpp"

#include "platform/text/base64.hpp"
#include "platform/text/utf8.hpp"

namespace opc {

using platform::xml::kNoNode;
using platform::xml::NodeId;
using platform::xml::XmlDocument;

namespace {

// The pieces of the text between runs of Unicode white space.
std::vector<std::string> split_at_white_space(std::string_view text) {
  std::vector<std::string> pieces;
  std::string current;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t c = platform::text::next_scalar(text, pos);
    if (platform::text::is_unicode_white_space(c)) {
      if (!current.empty()) pieces.push_back(std::move(current));
      current.clear();
    } else {
      current.append(text.substr(start, pos - start));
    }
  }
  if (!current.empty()) pieces.push_back(std::move(current));
  return pieces;
}

}  // namespace

bool is_dsig_element(const XmlDocument& document, NodeId node, std::string_view local) {
  if (!document.is_element(node) || document.local_name(node) != local) return false;
  const auto ns = document.namespace_uri(node);
  return ns.empty() || ns == kXmlDsigNamespace;
}

NodeId find_first_dsig_element(const XmlDocument& document, std::string_view local) {
  for (NodeId node = 0; node < document.node_count(); ++node) {
    if (is_dsig_element(document, node, local)) return node;
  }
  return kNoNode;
}

NodeId find_dsig_child(const XmlDocument& document, NodeId parent, std::string_view local) {
  if (parent == kNoNode) return kNoNode;
  for (NodeId child = document.first_child(parent); child != kNoNode; child = document.next_sibling(child)) {
    if (is_dsig_element(document, child, local)) return child;
  }
  return kNoNode;
}

std::vector<NodeId> collect_dsig_reference_children(const XmlDocument& document, NodeId parent) {
  std::vector<NodeId> references;
  for (NodeId child = document.first_child(parent); child != kNoNode; child = document.next_sibling(child)) {
    if (is_dsig_element(document, child, "Reference")) references.push_back(child);
  }
  return references;
}

std::vector<NodeId> reference_transforms(const XmlDocument& document, NodeId reference) {
  std::vector<NodeId> transforms;
  const NodeId list = find_dsig_child(document, reference, "Transforms");
  if (list == kNoNode) return transforms;
  for (NodeId child = document.first_child(list); child != kNoNode; child = document.next_sibling(child)) {
    if (is_dsig_element(document, child, "Transform")) transforms.push_back(child);
  }
  return transforms;
}

std::vector<std::string> inclusive_namespace_prefixes(const XmlDocument& document, NodeId element) {
  for (NodeId child = document.first_child(element); child != kNoNode; child = document.next_sibling(child)) {
    if (!document.is_element(child) || document.local_name(child) != "InclusiveNamespaces") continue;
    auto list = document.attribute(child, "PrefixList");
    if (!list) return {};
    return split_at_white_space(*list);
  }
  return {};
}

std::optional<std::vector<std::uint8_t>> decode_base64_text(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (const std::string& piece : split_at_white_space(text)) compact += piece;
  auto decoded = platform::text::decode_base64_canonical(compact);
  if (!decoded) return std::nullopt;
  return std::move(*decoded);
}

std::vector<std::vector<std::uint8_t>> collect_embedded_certificates(const XmlDocument& document) {
  std::vector<std::vector<std::uint8_t>> certificates;
  for (NodeId node = 0; node < document.node_count(); ++node) {
    if (!is_dsig_element(document, node, "X509Certificate")) continue;
    const auto text = document.element_text(node);
    if (!text) continue;
    if (auto bytes = decode_base64_text(*text)) certificates.push_back(std::move(*bytes));
  }
  return certificates;
}

}  // namespace opc
