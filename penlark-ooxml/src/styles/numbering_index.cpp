// The block numbering index: the numbering references of body paragraphs,
// found by parsing only the blocks that can carry one, each alone inside a
// wrapper that declares the namespaces in scope. Style numbering is resolved
// once per package along basedOn chains, in linear time; cycles end at the
// first repeated id.

#include "penlark-ooxml/styles/numbering_index.hpp"

#include <utility>

#include <fmt/format.h>

#include "styles/based_on_chains.hpp"
#include "platform/xml/lexical.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentNumberingRef;
using model::DocumentStyleDefinition;
using platform::xml::kNoNode;
using StyleNumberingMap = std::map<std::string, DocumentNumberingRef, std::less<>>;

// The numId and ilvl a style's own numPr states, each optional.
struct StatedNumbering {
  std::optional<std::uint32_t> num_id;
  std::optional<std::uint32_t> ilvl;
};

std::optional<std::uint32_t> child_val_u32(const XmlDocument& doc, NodeId parent, std::string_view name) {
  const auto value = child_val(doc, parent, name);
  return value ? parse_plain_u32_text(*value) : std::nullopt;
}

// Every style element (any depth) with a styleId and a numPr in its pPr; a
// later style of the same id replaces the earlier.
std::map<std::string, StatedNumbering, std::less<>> collect_stated_numbering(const XmlDocument& styles) {
  std::map<std::string, StatedNumbering, std::less<>> stated;
  const NodeId end = styles.subtree_end(styles.document());
  for (NodeId node = styles.document(); node < end; ++node) {
    if (!styles.is_element(node) || styles.local_name(node) != "style") continue;
    const auto id = get_attr_by_local_name(styles, node, "styleId");
    if (!id) continue;
    const NodeId p_pr = find_child_element_by_local_name(styles, node, "pPr");
    const NodeId num_pr = find_child_element_by_local_name(styles, p_pr, "numPr");
    if (num_pr == kNoNode) continue;
    stated.insert_or_assign(std::string(*id),
                            StatedNumbering{child_val_u32(styles, num_pr, "numId"), child_val_u32(styles, num_pr, "ilvl")});
  }
  return stated;
}

std::optional<std::string_view> paragraph_style_id(const XmlDocument& doc, NodeId p_pr) {
  const NodeId style = find_child_element_by_local_name(doc, p_pr, "pStyle");
  if (style == kNoNode) return std::nullopt;
  return get_attr_by_local_name(doc, style, "val");
}

// Calls `visit` for every p below `root` in document order, leaving out the
// content of text boxes.
template <class Visit>
void for_each_paragraph_outside_text_boxes(const XmlDocument& doc, NodeId root, Visit visit) {
  const NodeId end = doc.subtree_end(root);
  for (NodeId node = root + 1; node < end;) {
    if (!doc.is_element(node)) {
      ++node;
      continue;
    }
    const std::string_view name = doc.local_name(node);
    if (name == "txbxContent") {
      node = doc.subtree_end(node);
      continue;
    }
    if (name == "p") visit(node);
    ++node;
  }
}

NodeId first_element_child(const XmlDocument& doc, NodeId node) {
  for (NodeId child = doc.first_child(node); child != kNoNode; child = doc.next_sibling(child))
    if (doc.is_element(child)) return child;
  return kNoNode;
}

}  // namespace

std::string NumberingFragmentError::message() const {
  return fmt::format("unable to parse numbering index fragment at body.block[{}]: {}", block_ordinal, parser_message);
}

std::optional<DocumentNumberingRef> resolve_paragraph_numbering_ref(
    const XmlDocument& doc, NodeId paragraph, const StyleNumberingMap& style_numbering,
    const std::optional<std::string>& default_paragraph_style_id) {
  const NodeId p_pr = find_child_element_by_local_name(doc, paragraph, "pPr");
  const NodeId num_pr = find_child_element_by_local_name(doc, p_pr, "numPr");
  if (num_pr != kNoNode) {
    const auto own = read_paragraph_numbering_ref(doc, num_pr);
    // An unreadable numPr, or one without numId, leaves it to the style.
    if (own && *own) {
      if ((*own)->num_id == 0) return std::nullopt;
      return **own;
    }
  }
  std::optional<std::string_view> style_id = paragraph_style_id(doc, p_pr);
  if (!style_id && default_paragraph_style_id) style_id = *default_paragraph_style_id;
  if (!style_id) return std::nullopt;
  const auto found = style_numbering.find(*style_id);
  if (found == style_numbering.end()) return std::nullopt;
  return found->second;
}

StyleNumberingMap build_style_numbering_map(const XmlDocument* styles,
                                            std::span<const DocumentStyleDefinition> definitions) {
  const auto stated = styles != nullptr && styles->root_element() != kNoNode
                          ? collect_stated_numbering(*styles)
                          : std::map<std::string, StatedNumbering, std::less<>>{};
  // What each style states itself: its numPr in the styles tree, else the
  // definition's numbering reference (whose level then counts as stated).
  detail::StyleFamilyMap<StatedNumbering> own;
  detail::StyleFamilyMap<std::string> based_on;
  for (const DocumentStyleDefinition& definition : definitions) {
    StatedNumbering numbering;
    if (const auto tree = stated.find(definition.style_id); tree != stated.end())
      numbering = tree->second;
    else if (definition.style_numbering_ref)
      numbering = {definition.style_numbering_ref->num_id, definition.style_numbering_ref->ilvl};
    own.insert_or_assign(definition.style_id, numbering);
    if (definition.based_on)
      based_on.insert_or_assign(definition.style_id, *definition.based_on);
    else
      based_on.erase(definition.style_id);
  }
  // numId and level each come from the nearest style that states them; a
  // nearest numId of 0 switches numbering off.
  const auto resolved = detail::resolve_along_based_on(own, based_on, [](StatedNumbering& nearer,
                                                                         const StatedNumbering& farther) {
    if (!nearer.num_id) nearer.num_id = farther.num_id;
    if (!nearer.ilvl) nearer.ilvl = farther.ilvl;
  });
  StyleNumberingMap map;
  for (const auto& [id, numbering] : resolved)
    if (numbering.num_id && *numbering.num_id != 0)
      map.emplace_hint(map.end(), id, DocumentNumberingRef{*numbering.num_id, numbering.ilvl.value_or(0)});
  return map;
}

NumberingIndexContext build_numbering_index_context(const XmlDocument* styles,
                                                    std::span<const DocumentStyleDefinition> definitions) {
  NumberingIndexContext context;
  context.style_numbering = build_style_numbering_map(styles, definitions);
  for (const DocumentStyleDefinition& definition : definitions) {
    if (definition.style_type == "paragraph" && definition.is_default) {
      context.default_paragraph_style_id = definition.style_id;
      break;
    }
  }
  return context;
}

std::expected<std::optional<std::vector<BlockNumberingEntry>>, NumberingFragmentError> read_block_numbering_entries(
    const NumberingBlockSource& block, std::string_view main_text, const NumberingIndexContext& context) {
  using Entries = std::optional<std::vector<BlockNumberingEntry>>;
  if (block.paragraph_mark_moved_from) return Entries{};
  if (block.element_name != "p" && block.element_name != "tbl") return Entries{};
  if (block.source_start > block.source_end || block.source_end > main_text.size()) return Entries{};
  const std::string_view source = main_text.substr(block.source_start, block.source_end - block.source_start);

  const bool default_is_numbered = context.default_paragraph_style_id &&
                                   context.style_numbering.contains(*context.default_paragraph_style_id);
  if (source.find("numPr") == std::string_view::npos && source.find("pStyle") == std::string_view::npos &&
      !default_is_numbered)
    return Entries{};

  std::string fragment;
  fragment.reserve(source.size() + block.namespace_context.size() + 24);
  fragment.append("<j3-item").append(block.namespace_context).append(">").append(source).append("</j3-item>");
  const auto doc = platform::xml::parse_xml_tree(
      fragment, {.xml11 = platform::xml::xml_text_declares_version_1_1(main_text)});
  if (!doc) return std::unexpected(NumberingFragmentError{block.block_ordinal, doc.error().describe()});

  const NodeId element = first_element_child(*doc, doc->root_element());
  if (element == kNoNode) return Entries{};
  std::vector<BlockNumberingEntry> entries;
  const auto add = [&](NodeId paragraph, bool is_block_paragraph) {
    const auto reference = resolve_paragraph_numbering_ref(*doc, paragraph, context.style_numbering,
                                                           context.default_paragraph_style_id);
    if (reference) entries.push_back({reference->num_id, reference->ilvl, is_block_paragraph});
  };
  if (doc->local_name(element) == "p")
    add(element, true);
  else
    for_each_paragraph_outside_text_boxes(*doc, element, [&](NodeId paragraph) { add(paragraph, false); });
  if (entries.empty()) return Entries{};
  return Entries{std::move(entries)};
}

std::expected<BlockNumberingMap, NumberingFragmentError> build_block_numbering_map(
    std::span<const NumberingBlockSource> blocks, std::string_view main_text, const NumberingIndexContext& context) {
  BlockNumberingMap map;
  for (const NumberingBlockSource& block : blocks) {
    auto entries = read_block_numbering_entries(block, main_text, context);
    if (!entries) return std::unexpected(std::move(entries.error()));
    if (*entries) map.insert_or_assign(block.block_ordinal, std::move(**entries));
  }
  return map;
}

}  // namespace penlark::ooxml
