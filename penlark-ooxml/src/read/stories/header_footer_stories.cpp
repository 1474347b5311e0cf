// Header and footer stories: each part the sections reference, read once.

#include <set>
#include <string>

#include "read/stories/stories.hpp"
#include "read/stories/story_parts.hpp"

namespace penlark::ooxml {
namespace {

template <class Story>
std::expected<std::vector<Story>, DocumentModelError> read_referenced_stories(
    std::span<const model::DocumentSection> sections, const DocxPackage& package, ModelBuildContext& context,
    std::vector<model::DocumentSupportMarker>& document_markers, std::vector<model::SectionReference>
    model::DocumentSection::*references, std::string_view root_name, std::string_view label) {
  std::vector<std::string> part_names;
  std::set<std::string, std::less<>> seen;
  for (const model::DocumentSection& section : sections) {
    for (const model::SectionReference& reference : section.*references) {
      if (reference.target_part_name && seen.insert(*reference.target_part_name).second)
        part_names.push_back(*reference.target_part_name);
    }
  }
  std::vector<Story> stories;
  stories.reserve(part_names.size());
  for (std::string& part_name : part_names) {
    auto story = read_header_footer_story_part(package, part_name, root_name, label, context);
    if (!story) return std::unexpected(std::move(story.error()));
    document_markers.insert(document_markers.end(), story->support_markers.begin(), story->support_markers.end());
    stories.push_back(Story{.part_name = std::move(part_name),
                            .blocks = std::move(story->blocks),
                            .support_markers = std::move(story->support_markers)});
  }
  return stories;
}

}  // namespace

std::expected<std::vector<model::DocumentHeader>, DocumentModelError> read_header_stories(
    std::span<const model::DocumentSection> sections, const DocxPackage& package, ModelBuildContext& context,
    std::vector<model::DocumentSupportMarker>& document_markers) {
  return read_referenced_stories<model::DocumentHeader>(sections, package, context, document_markers,
                                                        &model::DocumentSection::header_references, "hdr", "header");
}

std::expected<std::vector<model::DocumentFooter>, DocumentModelError> read_footer_stories(
    std::span<const model::DocumentSection> sections, const DocxPackage& package, ModelBuildContext& context,
    std::vector<model::DocumentSupportMarker>& document_markers) {
  return read_referenced_stories<model::DocumentFooter>(sections, package, context, document_markers,
                                                        &model::DocumentSection::footer_references, "ftr", "footer");
}

}  // namespace penlark::ooxml
