// Footnote and endnote stories: every note of a notes part, its paragraphs
// and tables as blocks and every other child named in a marker.

#include <fmt/format.h>

#include <algorithm>

#include "read/stories/stories.hpp"
#include "read/stories/story_parts.hpp"
#include "xml/xml_lookups.hpp"

namespace penlark::ooxml {

std::expected<std::vector<model::DocumentNote>, DocumentModelError> read_note_stories(
    const DocxPackage& package, std::string_view part_name, std::string_view root_name, std::string_view note_name,
    std::string_view label, ModelBuildContext& context) {
  std::vector<model::DocumentNote> notes;
  if (find_package_part_by_name(package, part_name) == nullptr) return notes;
  auto parsed = parse_required_story_part(package, part_name);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  const XmlDocument& doc = parsed->tree;
  const NodeId root = find_first_element_named(doc, doc.document(), root_name);
  if (root == platform::xml::kNoNode)
    return std::unexpected(
        DocumentModelError::part_unparsable(std::string(part_name), fmt::format("missing <w:{}> root", root_name)));

  StoryBlockReader reader(package, part_name, parsed->text, context);
  for (NodeId child = doc.first_child(root); child != platform::xml::kNoNode; child = doc.next_sibling(child)) {
    if (!doc.is_element(child) || doc.local_name(child) != note_name) continue;
    const std::optional<std::int32_t> id = parse_attr_i32(doc, child, "id");
    if (!id)
      return std::unexpected(DocumentModelError::part_unparsable(
          std::string(part_name), fmt::format("{} is missing a numeric @w:id", note_name)));
    model::DocumentNote note;
    note.note_id = *id;
    note.note_type = std::string(get_attr_by_local_name(doc, child, "type").value_or("normal"));
    const std::string location = fmt::format("{}[{}]", label, *id);
    for (NodeId block = doc.first_child(child); block != platform::xml::kNoNode; block = doc.next_sibling(block)) {
      if (!doc.is_element(block)) continue;
      const std::string_view name = doc.local_name(block);
      if (name == "p" || name == "tbl") {
        note.blocks.push_back(reader.read(doc, block, note.blocks.size(), location));
      } else {
        note.support_markers.push_back(make_support_marker(
            "unmodeled-note-child", location,
            fmt::format("{} child <{}> is present but not modeled in D1.4", label, name)));
      }
    }
    sort_support_markers(note.support_markers);
    notes.push_back(std::move(note));
  }
  std::ranges::stable_sort(notes, [](const model::DocumentNote& a, const model::DocumentNote& b) {
    return std::tie(a.note_id, a.note_type) < std::tie(b.note_id, b.note_type);
  });
  return notes;
}

std::expected<std::vector<model::DocumentNote>, DocumentModelError> read_footnote_stories(const DocxPackage& package,
                                                                                      ModelBuildContext& context) {
  return read_note_stories(package, "word/footnotes.xml", "footnotes", "footnote", "footnote", context);
}

std::expected<std::vector<model::DocumentNote>, DocumentModelError> read_endnote_stories(const DocxPackage& package,
                                                                                     ModelBuildContext& context) {
  return read_note_stories(package, "word/endnotes.xml", "endnotes", "endnote", "endnote", context);
}

}  // namespace penlark::ooxml
