// The RelationshipTransform of package signatures.

#include "relationship_transform.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "opc/relationships.hpp"
#include "platform/xml/escape.hpp"

namespace opc {
namespace {

using platform::xml::NodeId;
using platform::xml::NodeKind;
using platform::xml::XmlDocument;

constexpr std::string_view kMarkupCompatibilityNamespace = "http://schemas.openxmlformats.org/markup-compatibility/2006";

bool contains(const std::vector<std::string>& values, std::string_view value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

std::string written_name(const XmlDocument& document, NodeId element) {
  const auto prefix = document.prefix(element);
  return prefix.empty() ? std::string(document.local_name(element))
                        : fmt::format("{}:{}", prefix, document.local_name(element));
}

}  // namespace

RelationshipSelectors relationship_transform_selectors(const XmlDocument& document, NodeId transform) {
  RelationshipSelectors selectors;
  for (const NodeId child : document.children(transform)) {
    if (!document.is_element(child)) continue;
    const auto ns = document.namespace_uri(child);
    if (!ns.empty() && ns != kDigitalSignatureNamespace) continue;
    const auto local = document.local_name(child);
    if (local == "RelationshipReference") {
      if (auto id = document.attribute(child, "SourceId")) selectors.source_ids.emplace_back(*id);
    } else if (local == "RelationshipsGroupReference") {
      if (auto type = document.attribute(child, "SourceType")) selectors.source_types.emplace_back(*type);
    }
  }
  return selectors;
}

std::expected<std::string, std::string> apply_relationship_transform(std::string_view relationships_text,
                                                                     const RelationshipSelectors& selectors) {
  auto document = platform::xml::parse_xml_tree(relationships_text);
  if (!document) return std::unexpected(fmt::format("часть связей не разбирается как XML: {}", document.error().describe()));
  const NodeId root = document->root_element();
  if (!document->has_name(root, kOpcRelationshipsNamespace, "Relationships")) {
    return std::unexpected("корень части связей не Relationships из пространства OPC");
  }
  for (NodeId node = root; node < document->subtree_end(root); ++node) {
    if (!document->is_element(node)) continue;
    if (document->namespace_uri(node) == kMarkupCompatibilityNamespace) {
      return std::unexpected("в части связей разметка совместимости (markup compatibility) — разбирать не умею");
    }
    for (const auto attribute : document->attributes(node)) {
      if (attribute.namespace_uri == kMarkupCompatibilityNamespace) {
        return std::unexpected("в части связей разметка совместимости (markup compatibility) — разбирать не умею");
      }
    }
  }

  struct Selected {
    std::string_view id;
    NodeId element;
  };
  std::vector<Selected> selected;
  for (const NodeId child : document->children(root)) {
    if (!document->is_element(child)) continue;
    if (!document->has_name(child, kOpcRelationshipsNamespace, "Relationship")) {
      return std::unexpected(fmt::format("внутри Relationships встречен неизвестный элемент {} — разбирать не умею",
                                         written_name(*document, child)));
    }
    for (const auto attribute : document->attributes(child)) {
      if (!attribute.namespace_uri.empty()) {
        return std::unexpected(fmt::format("у связи атрибут с пространством имён ({}) — разбирать не умею",
                                           attribute.namespace_uri));
      }
    }
    for (const NodeId inner : document->children(child)) {
      if (document->is_element(inner)) return std::unexpected("у связи вложенные элементы — разбирать не умею");
    }
    const std::string_view id = document->attribute(child, "Id").value_or("");
    const std::string_view type = document->attribute(child, "Type").value_or("");
    if (contains(selectors.source_ids, id) || contains(selectors.source_types, type)) selected.push_back({id, child});
  }
  // The transform orders the selected relationships by Id.
  std::stable_sort(selected.begin(), selected.end(), [](const Selected& a, const Selected& b) { return a.id < b.id; });

  std::string out = fmt::format("<Relationships xmlns=\"{}\">", kOpcRelationshipsNamespace);
  for (const Selected& relationship : selected) {
    out += "<Relationship";
    bool has_mode = false;
    for (const auto attribute : document->attributes(relationship.element)) {
      has_mode = has_mode || attribute.local == "TargetMode";
      out += ' ';
      out += attribute.local;
      out += "=\"";
      platform::xml::append_escaped_attribute(out, attribute.value);
      out += '"';
    }
    if (!has_mode) out += " TargetMode=\"Internal\"";
    out += "></Relationship>";
  }
  out += "</Relationships>";
  return out;
}

}  // namespace opc
