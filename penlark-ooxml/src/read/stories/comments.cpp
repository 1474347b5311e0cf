// Comments: the comments part named by the main document's relationships,
// threading and resolved state from the comment extensions, and the anchors
// the body readers recorded.

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

#include "package/package_part_text.hpp"
#include "package/part_lookups.hpp"
#include "platform/text/utf8.hpp"
#include "read/stories/stories.hpp"
#include "read/stories/story_parts.hpp"
#include "xml/xml_lookups.hpp"

namespace penlark::ooxml {
namespace {

constexpr std::string_view kCommentsRelationshipType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
constexpr std::string_view kCommentsExtendedPart = "word/commentsExtended.xml";

struct CommentExtension {
  std::optional<std::int32_t> parent;
  bool done = false;
};

// Restores the context's comment-content flag when the comments are read.
class CommentContentScope {
 public:
  explicit CommentContentScope(ModelBuildContext& context)
      : context_(context), previous_(std::exchange(context.comment_content, true)) {}
  ~CommentContentScope() { context_.comment_content = previous_; }
  CommentContentScope(const CommentContentScope&) = delete;
  CommentContentScope& operator=(const CommentContentScope&) = delete;

 private:
  ModelBuildContext& context_;
  bool previous_;
};

DocumentModelError parse_error(std::string_view part, std::string message) {
  return DocumentModelError::part_unparsable(std::string(part), std::move(message));
}

// The locations recorded for `id`, sorted as bytes without repeats.
std::vector<std::string> distinct_locations(const std::map<std::int32_t, std::vector<std::string>>& map,
                                            std::int32_t id) {
  const auto found = map.find(id);
  if (found == map.end()) return {};
  std::vector<std::string> locations = found->second;
  std::ranges::sort(locations);
  locations.erase(std::unique(locations.begin(), locations.end()), locations.end());
  return locations;
}

std::optional<std::string> only_location(std::vector<std::string> locations) {
  if (locations.size() != 1) return std::nullopt;
  return std::move(locations.front());
}

using ParagraphOwners = std::unordered_map<std::string, std::int32_t>;

// Paragraph identities (paraId of every p below each comment) to the
// comment that holds them.
std::expected<ParagraphOwners, DocumentModelError> map_paragraph_identities(const XmlDocument& doc, NodeId root,
                                                                            std::string_view part_name) {
  ParagraphOwners owners;
  for (NodeId comment = doc.first_child(root); comment != platform::xml::kNoNode; comment = doc.next_sibling(comment)) {
    if (!doc.is_element(comment) || doc.local_name(comment) != "comment") continue;
    const std::optional<std::int32_t> id = parse_attr_i32(doc, comment, "id");
    if (!id) continue;
    const NodeId end = doc.subtree_end(comment);
    for (NodeId node = comment + 1; node < end; ++node) {
      if (!doc.is_element(node) || doc.local_name(node) != "p") continue;
      const std::optional<std::string_view> identity = get_attr_by_local_name(doc, node, "paraId");
      if (!identity) continue;
      const auto [slot, added] = owners.try_emplace(std::string(*identity), *id);
      if (!added && slot->second != *id)
        return std::unexpected(parse_error(part_name, fmt::format("duplicate comment paragraph identity {}", *identity)));
    }
  }
  return owners;
}

std::expected<std::map<std::int32_t, CommentExtension>, DocumentModelError> read_comment_extensions(
    const DocxPackage& package, const ParagraphOwners& owners) {
  std::map<std::int32_t, CommentExtension> extensions;
  const opc::PackagePartEntry* part = find_package_part_by_name(package, kCommentsExtendedPart);
  if (part == nullptr) return extensions;
  auto text = platform::text::validate_utf8(part->bytes);
  if (!text) return std::unexpected(DocumentModelError::part_not_utf8(part->name, text.error().describe()));
  auto tree = platform::xml::parse_xml_tree(*text);
  if (!tree) return std::unexpected(parse_error(part->name, tree.error().describe()));
  const XmlDocument& doc = *tree;
  const auto owner_of = [&](NodeId node, std::string_view attribute) -> std::optional<std::int32_t> {
    const std::optional<std::string_view> identity = get_attr_by_local_name(doc, node, attribute);
    if (!identity) return std::nullopt;
    const auto found = owners.find(std::string(*identity));
    if (found == owners.end()) return std::nullopt;
    return found->second;
  };
  const NodeId end = doc.subtree_end(doc.document());
  for (NodeId node = 0; node < end; ++node) {
    if (!doc.is_element(node) || doc.local_name(node) != "commentEx") continue;
    const std::optional<std::int32_t> comment = owner_of(node, "paraId");
    if (!comment) continue;
    CommentExtension extension{.parent = owner_of(node, "paraIdParent")};
    if (const std::optional<std::string_view> done = get_attr_by_local_name(doc, node, "done")) {
      const std::optional<bool> value = parse_ooxml_bool(*done);
      if (!value)
        return std::unexpected(
            parse_error(part->name, fmt::format("commentEx {} has unknown resolved state {}", *comment, *done)));
      extension.done = *value;
    }
    if (!extensions.emplace(*comment, extension).second)
      return std::unexpected(
          parse_error(part->name, fmt::format("duplicate commentEx identity for comment {}", *comment)));
  }
  return extensions;
}

std::optional<std::string> attribute_copy(const XmlDocument& doc, NodeId node, std::string_view name) {
  return owned_text(get_attr_by_local_name(doc, node, name));
}

}  // namespace

std::expected<std::vector<model::DocumentComment>, DocumentModelError> read_comments(const DocxPackage& package,
                                                                                 ModelBuildContext& context) {
  std::vector<model::DocumentComment> comments;
  const opc::PackageRelationship* relationship = nullptr;
  for (const opc::PackageRelationship& candidate : package.relationships()) {
    if (candidate.relationship_part_name == kMainDocumentRelationshipsPart &&
        candidate.relationship_type == kCommentsRelationshipType) {
      relationship = &candidate;
      break;
    }
  }
  if (relationship == nullptr || !relationship->resolved_target) return comments;
  const std::string& part_name = *relationship->resolved_target;
  auto parsed = parse_required_story_part(package, part_name);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  const XmlDocument& doc = parsed->tree;
  const NodeId root = find_first_element_named(doc, doc.document(), "comments");
  if (root == platform::xml::kNoNode) return std::unexpected(parse_error(part_name, "missing <w:comments> root"));

  auto owners = map_paragraph_identities(doc, root, part_name);
  if (!owners) return std::unexpected(std::move(owners.error()));
  auto extensions = read_comment_extensions(package, *owners);
  if (!extensions) return std::unexpected(std::move(extensions.error()));

  StoryBlockReader reader(package, part_name, parsed->text, context);
  CommentContentScope comment_content(context);
  for (NodeId element = doc.first_child(root); element != platform::xml::kNoNode; element = doc.next_sibling(element)) {
    if (!doc.is_element(element) || doc.local_name(element) != "comment") continue;
    const std::optional<std::int32_t> id = parse_attr_i32(doc, element, "id");
    if (!id) return std::unexpected(parse_error(part_name, "comment is missing a numeric @w:id"));
    model::DocumentComment comment;
    comment.comment_id = *id;
    const std::string location = fmt::format("comment[{}]", *id);
    for (NodeId child = doc.first_child(element); child != platform::xml::kNoNode; child = doc.next_sibling(child)) {
      if (!doc.is_element(child)) continue;
      const std::string_view name = doc.local_name(child);
      if (name == "p" || name == "tbl") comment.blocks.push_back(reader.read(doc, child, comment.blocks.size(), location));
    }

    std::optional<bool> legacy_done;
    if (const std::optional<std::string_view> done = get_attr_by_local_name(doc, element, "done")) {
      legacy_done = parse_ooxml_bool(*done);
      if (!legacy_done)
        return std::unexpected(
            parse_error(part_name, fmt::format("comment {} has unknown legacy resolved state {}", *id, *done)));
    }
    const auto extension = extensions->find(*id);
    if (extension != extensions->end()) {
      comment.is_resolved = extension->second.done;
      comment.parent_comment_id = extension->second.parent;
    } else {
      comment.is_resolved = legacy_done.value_or(false);
    }
    if (extension != extensions->end() || legacy_done) {
      comment.support_markers.push_back(make_support_marker(
          "comment-resolved-state-present", location,
          "D8 captures the authoritative commentsExtended done/resolved flag as comment truth, with a legacy "
          "comments.xml fallback, without claiming cloud collaboration parity"));
    }
    comment.author = attribute_copy(doc, element, "author");
    comment.initials = attribute_copy(doc, element, "initials");
    comment.date = attribute_copy(doc, element, "date");
    comment.anchor_locations = distinct_locations(context.element_id_locations, *id);
    comment.range_start = only_location(distinct_locations(context.comment_range_start_locations, *id));
    comment.range_end = only_location(distinct_locations(context.comment_range_end_locations, *id));
    comments.push_back(std::move(comment));
  }
  std::ranges::stable_sort(comments, {}, &model::DocumentComment::comment_id);
  return comments;
}

}  // namespace penlark::ooxml
