// Revision wrappers recorded as tracked changes. The text walk keeps its own
// stack, so revision content nested to any depth is read without recursion.

#include "read/revisions/text_revisions.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace penlark::ooxml {
namespace {

bool is_visible_content_name(std::string_view name) {
  return name == "t" || name == "br" || name == "cr" || name == "tab" || name == "pict" || name == "object" ||
         name == "delText" || name == "drawing";
}

// True when the revision holds a main-namespace instruction and no visible
// content.
bool holds_only_field_instructions(const XmlDocument& doc, NodeId element) {
  bool instruction = false;
  const NodeId end = doc.subtree_end(element);
  for (NodeId id = element + 1; id < end; ++id) {
    if (!doc.is_element(id)) continue;
    const std::string_view name = doc.local_name(id);
    if (is_visible_content_name(name)) return false;
    if ((name == "instrText" || name == "delInstrText") && doc.namespace_uri(id) == kWordprocessingMainNamespace)
      instruction = true;
  }
  return instruction;
}

}  // namespace

std::optional<std::uint32_t> revision_element_id(const XmlDocument& doc, NodeId element, std::string_view change_kind,
                                                 const ModelBuildContext& context) {
  if (change_kind == "move-to" || change_kind == "move-from") {
    const auto found = context.move_revision_ids.find(doc.range(element).start);
    if (found != context.move_revision_ids.end()) return found->second;
  }
  const auto value = get_attr_by_local_name(doc, element, "id");
  if (!value) return std::nullopt;
  return parse_plain_u32_text(*value);
}

void collect_tracked_change_text(const XmlDocument& doc, NodeId element, std::string& out) {
  // Children still to visit, last child on top.
  std::vector<NodeId> pending;
  const auto push_children = [&](NodeId parent) {
    const std::size_t mark = pending.size();
    for (NodeId child = doc.first_child(parent); child != platform::xml::kNoNode; child = doc.next_sibling(child)) {
      if (doc.is_element(child)) pending.push_back(child);
    }
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
  };
  push_children(element);
  while (!pending.empty()) {
    const NodeId node = pending.back();
    pending.pop_back();
    const std::string_view name = doc.local_name(node);
    if (name == "t" || name == "delText" || name == "instrText" || name == "delInstrText") {
      const NodeId first = doc.first_child(node);
      if (first != platform::xml::kNoNode && doc.kind(first) == platform::xml::NodeKind::Text) out.append(doc.text(first));
    } else if (name == "br") {
      const auto type = get_attr_by_local_name(doc, node, "type");
      if (!type || (*type != "column" && *type != "page")) out.push_back('\n');
    } else if (name == "cr") {
      out.push_back('\n');
    } else if (name == "AlternateContent") {
      NodeId branch = find_child_element_by_local_name(doc, node, "Choice");
      if (branch == platform::xml::kNoNode) branch = find_child_element_by_local_name(doc, node, "Fallback");
      if (branch != platform::xml::kNoNode) push_children(branch);
    } else {
      push_children(node);
    }
  }
}

void read_text_revision(const XmlDocument& doc, NodeId element, std::string_view change_kind, std::string location,
                        ModelBuildContext& context) {
  model::DocumentTrackedChange change;
  change.change_kind = std::string(change_kind);
  change.change_id = revision_element_id(doc, element, change_kind, context);
  if (holds_only_field_instructions(doc, element)) {
    change.support_markers.push_back(make_support_marker(
        "tracked-change-field-instruction-only", location,
        "Revision preserves field instruction metadata, not visible result text; inline review paint must not print "
        "the instruction"));
  }
  if (const auto author = get_attr_by_local_name(doc, element, "author")) change.author = std::string(*author);
  if (const auto date = get_attr_by_local_name(doc, element, "date")) change.date = std::string(*date);
  collect_tracked_change_text(doc, element, change.text);
  change.location = std::move(location);
  context.tracked_changes.push_back(std::move(change));
}

}  // namespace penlark::ooxml
