// Parses arbitrary bytes as an XML tree and walks the result checking the
// structural promises: ids in document order, every range inside its parent's
// content, tags at the ends of elements, attributes inside start tags.

#include "platform/text/utf8.hpp"
#include "platform/xml/tree.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using platform::xml::ByteRange;
using platform::xml::kNoNode;
using platform::xml::NodeId;
using platform::xml::NodeKind;
using platform::xml::XmlDocument;

void require(bool condition) {
  if (!condition) std::abort();
}

bool inside(ByteRange inner, ByteRange outer) {
  return outer.start <= inner.start && inner.start <= inner.end && inner.end <= outer.end;
}

void check_element(const XmlDocument& doc, NodeId id) {
  std::string_view text = doc.source_text();
  ByteRange range = doc.range(id);
  ByteRange start_tag = doc.start_tag_range(id);
  ByteRange end_tag = doc.end_tag_range(id);
  ByteRange content = doc.content_range(id);
  require(start_tag.start == range.start && end_tag.end == range.end);
  require(inside(start_tag, range) && inside(end_tag, range) && inside(content, range));
  require(start_tag.end == content.start);
  require(text[range.start] == '<' && text[range.end - 1] == '>');
  require(end_tag == start_tag ? content.start == content.end : content.end == end_tag.start);
  require(!doc.local_name(id).empty());
  if (!doc.prefix(id).empty()) require(doc.lookup_namespace(id, doc.prefix(id)) == doc.namespace_uri(id));

  std::size_t previous_end = start_tag.start;
  for (const auto& attribute : doc.attributes(id)) {
    require(inside(attribute.range, start_tag) && inside(attribute.value_range, attribute.range));
    require(attribute.range.start >= previous_end);
    previous_end = attribute.range.end;
    require(attribute.value.size() <= attribute.value_range.end - attribute.value_range.start);
    std::string_view written = text.substr(attribute.range.start);
    if (!attribute.prefix.empty()) {
      require(written.starts_with(attribute.prefix) && written[attribute.prefix.size()] == ':');
      written.remove_prefix(attribute.prefix.size() + 1);
    }
    require(written.starts_with(attribute.local));
    require(attribute.prefix.empty() == attribute.namespace_uri.empty());
    auto found = doc.attribute(id, attribute.namespace_uri, attribute.local);
    require(found && *found == attribute.value);
  }
}

void check_tree(const XmlDocument& doc) {
  std::string_view text = doc.source_text();
  require(doc.node_count() >= 2);
  require(doc.range(0) == (ByteRange{0, text.size()}));
  require(doc.subtree_end(0) == doc.node_count());
  require(doc.is_element(doc.root_element()));
  for (NodeId id = 1; id < doc.node_count(); ++id) {
    NodeId parent = doc.parent(id);
    require(parent < id);
    require(id < doc.subtree_end(id) && doc.subtree_end(id) <= doc.subtree_end(parent));
    require(parent == 0 || doc.is_element(parent));
    ByteRange range = doc.range(id);
    require(range.start < range.end && inside(range, doc.content_range(parent)));
    require(inside(doc.content_range(id), range));
    NodeId first = doc.first_child(id);
    require(first == kNoNode ? doc.subtree_end(id) == id + 1 : first == id + 1);
    NodeId next = doc.next_sibling(id);
    if (next != kNoNode) {
      require(next == doc.subtree_end(id) && doc.parent(next) == parent);
      require(doc.range(next).start >= range.end);
    }
    switch (doc.kind(id)) {
      case NodeKind::Element: check_element(doc, id); break;
      case NodeKind::Text:
        require(parent != 0);
        require(doc.text(id).size() <= range.end - range.start);
        if (!doc.is_cdata(id) && doc.source(id).find_first_of("&\r") == std::string_view::npos)
          require(doc.text(id) == doc.source(id));
        break;
      case NodeKind::Comment:
      case NodeKind::ProcessingInstruction: require(doc.text(id).size() <= range.end - range.start); break;
      case NodeKind::Document: require(false); break;
    }
  }
  // Scope listing walks ancestors; a few elements are enough.
  for (NodeId id = 1, seen = 0; id < doc.node_count() && seen < 64; ++id) {
    if (!doc.is_element(id)) continue;
    ++seen;
    for (const auto& binding : doc.namespaces_in_scope(id)) {
      auto uri = doc.lookup_namespace(id, binding.prefix);
      require(binding.uri.empty() ? !uri : uri && *uri == binding.uri);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  bool valid_utf8 = platform::text::validate_utf8(text).has_value();
  auto result = platform::xml::parse_xml_tree(text);
  if (!valid_utf8) {
    require(!result);
    return 0;
  }
  auto with_dtd = platform::xml::parse_xml_tree(text, {.allow_dtd = true});
  if (!result) {
    require(!result.error().describe().empty());
    require(result.error().offset <= size && result.error().line >= 1 && result.error().column >= 1);
    return 0;
  }
  // Allowing a DTD only ever accepts more.
  require(with_dtd && with_dtd->node_count() == result->node_count());
  check_tree(*result);
  XmlDocument copy = *result;
  require(copy.node_count() == result->node_count());
  for (NodeId id = 1; id < copy.node_count(); ++id) require(copy.text(id) == result->text(id));
  return 0;
}
