// Header and footer story parts read through the body's block reader, and
// the helpers every story reader shares.

#include "read/stories/story_parts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "package/package_part_text.hpp"
#include "read/body/body_blocks.hpp"
#include "platform/xml/lexical.hpp"
#include "xml/xml_lookups.hpp"

namespace penlark::ooxml {

std::string relationships_part_name_of(std::string_view part_name) {
  if (part_name == "/") return "_rels/.rels";
  while (part_name.starts_with('/')) part_name.remove_prefix(1);
  const std::size_t slash = part_name.rfind('/');
  if (slash == std::string_view::npos) return fmt::format("_rels/{}.rels", part_name);
  return fmt::format("{}/_rels/{}.rels", part_name.substr(0, slash), part_name.substr(slash + 1));
}

std::vector<NodeId> collect_story_block_elements(const XmlDocument& doc, NodeId container) {
  // Content controls nest; a stack of containers still to walk keeps the
  // order of their blocks without recursion.
  std::vector<NodeId> blocks;
  std::vector<NodeId> pending{doc.first_child(container)};
  while (!pending.empty()) {
    const NodeId node = pending.back();
    pending.pop_back();
    if (node == platform::xml::kNoNode) continue;
    pending.push_back(doc.next_sibling(node));
    if (!doc.is_element(node)) continue;
    const std::string_view name = doc.local_name(node);
    if (name == "p" || name == "tbl") {
      blocks.push_back(node);
    } else if (name == "sdt") {
      // The sdtContent children, first one walked first.
      const std::size_t mark = pending.size();
      for (NodeId child = doc.first_child(node); child != platform::xml::kNoNode; child = doc.next_sibling(child)) {
        if (doc.is_element(child) && doc.local_name(child) == "sdtContent") pending.push_back(doc.first_child(child));
      }
      std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
    }
  }
  return blocks;
}

StoryBlockReader::StoryBlockReader(const DocxPackage& package, std::string_view part_name, std::string_view text,
                                   ModelBuildContext& context)
    : part_{.part_name = part_name,
            .parts = package.parts(),
            .relationships = package.relationships(),
            .xml11 = platform::xml::xml_text_declares_version_1_1(text)},
      context_(context),
      previous_relationships_part_(
          std::exchange(context.current_relationships_part_name, relationships_part_name_of(part_name))) {}

StoryBlockReader::~StoryBlockReader() {
  context_.current_relationships_part_name = std::move(previous_relationships_part_);
}

model::DocumentBlock StoryBlockReader::read(const XmlDocument& doc, NodeId element, std::uint64_t block_index,
                                            std::string_view location_prefix) {
  return read_body_block_children(part_, doc, element, block_index, location_prefix, context_);
}

std::expected<ParsedStoryPart, DocumentModelError> parse_required_story_part(const DocxPackage& package,
                                                                             std::string_view part_name) {
  auto text = require_package_part_text(package, part_name);
  if (!text) return std::unexpected(std::move(text.error()));
  auto tree = platform::xml::parse_xml_tree(*text);
  if (!tree) return std::unexpected(DocumentModelError::part_unparsable(std::string(part_name), tree.error().describe()));
  return ParsedStoryPart{*text, std::move(*tree)};
}

std::expected<StoryReading, DocumentModelError> read_header_footer_story_part(const DocxPackage& package,
                                                                              std::string_view part_name,
                                                                              std::string_view root_name,
                                                                              std::string_view label,
                                                                              ModelBuildContext& context) {
  StoryReading story;
  const std::string location = fmt::format("{}[{}]", label, part_name);
  if (find_package_part_by_name(package, part_name) == nullptr) {
    story.support_markers.push_back(make_support_marker(
        fmt::format("{}-reference-unresolved", label), location,
        fmt::format("{} reference targets missing part {}; the story is skipped as a visible diagnostic without "
                    "failing the D1 model",
                    label, part_name)));
    return story;
  }
  auto text = require_package_part_text(package, part_name);
  if (!text) return std::unexpected(std::move(text.error()));
  auto tree = platform::xml::parse_xml_tree(*text);
  const NodeId root =
      tree ? find_first_element_named(*tree, tree->document(), root_name) : platform::xml::kNoNode;
  if (root == platform::xml::kNoNode) {
    story.support_markers.push_back(make_support_marker(
        fmt::format("{}-reference-target-kind-mismatch", label), location,
        fmt::format("{} reference targets {}, which is not a <w:{}> story part; the story is skipped as a visible "
                    "diagnostic without failing the D1 model",
                    label, part_name, root_name)));
    return story;
  }
  StoryBlockReader reader(package, part_name, *text, context);
  for (NodeId element : collect_story_block_elements(*tree, root))
    story.blocks.push_back(reader.read(*tree, element, story.blocks.size(), location));
  return story;
}

}  // namespace penlark::ooxml
