#include "styles/snapshot/style_intake.hpp"

#include <algorithm>
#include <map>

#include "penlark-ooxml/analysis/analysis.hpp"
#include "platform/text/utf8.hpp"
#include "styles/snapshot/font_slots.hpp"
#include "xml/value_rules.hpp"
#include "xml/xml_lookups.hpp"

namespace penlark::ooxml {
namespace {

constexpr std::string_view kHeaderType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
constexpr std::string_view kFooterType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";

StyleSnapshotReadError parse_error(std::string_view part, std::string detail) {
  return {StyleSnapshotReadErrorKind::Parse, std::string(part), std::move(detail)};
}

// A story part: absent gives none; its text must be UTF-8 and parse, and
// hold an element named `root`.
std::expected<std::optional<std::pair<XmlDocument, NodeId>>, StyleSnapshotReadError> read_story_part(
    const DocxPackage& package, std::string_view part_name, std::string_view root) {
  const opc::PackagePartEntry* part = find_package_part_by_name(package, part_name);
  if (part == nullptr) return std::nullopt;
  const auto text = platform::text::validate_utf8(part->bytes);
  if (!text)
    return std::unexpected(
        StyleSnapshotReadError{StyleSnapshotReadErrorKind::Decode, std::string(part_name), text.error().describe()});
  auto doc = platform::xml::parse_xml_tree(*text, platform::xml::XmlParseOptions{});
  if (!doc) return std::unexpected(parse_error(part_name, doc.error().describe()));
  const NodeId element = find_first_element_named(*doc, doc->document(), root);
  if (element == kNoNode) return std::unexpected(parse_error(part_name, "missing <" + std::string(root) + "> root"));
  return std::optional<std::pair<XmlDocument, NodeId>>(std::pair{std::move(*doc), element});
}

std::vector<StyleSupportMarker> package_support_markers(const DocxPackage& package) {
  std::vector<StyleSupportMarker> markers;
  for (const SourceFinding& finding : package_analysis(package).analysis.package_diagnostics)
    markers.push_back({finding.code, finding.part, finding.message});
  return markers;
}

}  // namespace

void sort_runs_by_location(std::vector<StyleRunSnapshot>& runs) {
  std::stable_sort(runs.begin(), runs.end(), [](const StyleRunSnapshot& a, const StyleRunSnapshot& b) {
    return compare_natural_order(a.location, b.location) < 0;
  });
}

std::expected<PackageStyleContext, StyleSnapshotReadError> read_package_style_context(const DocxPackage& package) {
  auto theme = read_theme_font_scheme(package.parts());
  if (!theme) return std::unexpected(std::move(theme.error()));
  auto styles = read_styles_part(package.parts(), theme->theme_colors);
  if (!styles) return std::unexpected(std::move(styles.error()));
  auto font_table = read_font_table(package.parts());
  if (!font_table) return std::unexpected(std::move(font_table.error()));
  return PackageStyleContext{std::move(*theme), std::move(*styles), std::move(*font_table)};
}

std::vector<StyleDefinitionSnapshot> snapshot_style_definitions(const PackageStyleContext& context,
                                                                StyleChainCache& cache) {
  std::vector<StyleDefinitionSnapshot> records;
  for (const auto& [id, definition] : context.styles.styles_by_id) {
    StyleChainResolution chain = resolve_style_chain(id, context.styles, cache);
    const RunPropertySet effective = merge_run_properties(chain.run_properties, context.styles.doc_defaults);
    StyleDefinitionSnapshot record;
    record.style_id = id;
    record.style_type = definition.style_type;
    record.name = definition.name;
    record.based_on = definition.based_on;
    record.linked = definition.link;
    record.support_markers = std::move(chain.support_markers);
    record.font_candidates = resolve_run_font_candidates(effective, context.theme.theme_font_map, context.font_table,
                                                         "style[" + id + "]", "", record.support_markers);
    record.font_status = font_resolution_status(record.font_candidates, record.support_markers);
    record.fallback_chain = group_font_candidates(record.font_candidates);
    MeasurementPlan& plan = record.measurement_plan;
    plan.status = "not-measured";
    plan.shaping_status = "unshaped-latin-safe";
    plan.reason = record.fallback_chain.empty() ? "style-definition-no-resolved-font-chain" : "style-definition-no-text";
    for (const FontFallbackEntry& entry : record.fallback_chain) plan.family_chain.push_back(entry.family_name);
    plan.font_size_half_points = effective.size_half_points;
    sort_style_markers(record.support_markers);
    fill_colour_fields(record, effective);
    record.bold = effective.bold == kToggleOn;
    record.italic = effective.italic == kToggleOn;
    records.push_back(std::move(record));
  }
  return records;
}

std::expected<StyleSnapshot, StyleSnapshotReadError> read_style_snapshot_intake(const DocxPackage& package,
                                                                              const BlockFilter* window,
                                                                              bool walk_stories,
                                                                              bool include_package_markers) {
  auto context = read_package_style_context(package);
  if (!context) return std::unexpected(std::move(context.error()));
  StyleChainCache cache;
  std::vector<StyleDefinitionSnapshot> styles = snapshot_style_definitions(*context, cache);

  std::vector<StyleRunSnapshot> runs;
  if (walk_stories) {
    StyleWalkContext walk{context->styles, context->font_table, context->theme, cache, runs};
    auto main = read_story_part(package, "word/document.xml", "document");
    if (!main) return std::unexpected(std::move(main.error()));
    if (*main) {
      const auto& [doc, root] = **main;
      if (const NodeId body = find_child_element(doc, root, "body"); body != kNoNode)
        visit_child_elements(doc, body, "word/document.xml", "body", walk, window);
    }

    // Headers and footers of the main document, in part-name order.
    std::map<std::string, std::pair<std::string_view, std::string_view>> stories;
    for (const opc::PackageRelationship& relationship : package.relationships()) {
      if (relationship.relationship_part_name != "word/_rels/document.xml.rels" ||
          relationship.target_status != opc::RelationshipTargetStatus::InternalPresent ||
          !relationship.resolved_target)
        continue;
      if (relationship.relationship_type == kHeaderType)
        stories[*relationship.resolved_target] = {"header", "hdr"};
      else if (relationship.relationship_type == kFooterType)
        stories[*relationship.resolved_target] = {"footer", "ftr"};
    }
    for (const auto& [part_name, kinds] : stories) {
      auto story = read_story_part(package, part_name, kinds.second);
      if (!story) return std::unexpected(std::move(story.error()));
      if (!*story) continue;
      const auto& [doc, root] = **story;
      visit_child_elements(doc, root, part_name, kinds.first, walk, nullptr);
    }

    for (const auto& [part_name, root_name, item] :
         {std::tuple{"word/footnotes.xml", "footnotes", "footnote"}, std::tuple{"word/endnotes.xml", "endnotes", "endnote"},
          std::tuple{"word/comments.xml", "comments", "comment"}}) {
      auto notes = read_story_part(package, part_name, root_name);
      if (!notes) return std::unexpected(std::move(notes.error()));
      if (!*notes) continue;
      const auto& [doc, root] = **notes;
      walk_note_blocks_for_styles(doc, root, part_name, item, walk);
    }
  }
  sort_runs_by_location(runs);

  std::vector<FontTableFamilyEntry> families;
  for (const std::string& family : context->font_table.declared_families) families.push_back({family});
  std::vector<ThemeFontEntry> theme_fonts;
  for (const auto& [key, family] : context->theme.theme_font_map) theme_fonts.push_back({key, family});
  std::vector<ThemeColorEntry> theme_colors;
  for (const auto& [key, rgb] : context->theme.theme_colors) theme_colors.push_back({key, rgb});

  std::vector<StyleSupportMarker> markers;
  if (include_package_markers) {
    markers = package_support_markers(package);
    sort_style_markers(markers);
  }
  for (const auto* list : {&context->styles.support_markers, &context->font_table.support_markers,
                           &context->theme.support_markers})
    markers.insert(markers.end(), list->begin(), list->end());
  sort_style_markers(markers);

  return style::new_style_snapshot(std::move(styles), std::move(runs), std::move(families), std::move(theme_fonts),
                                   std::move(theme_colors), {}, std::move(markers));
}

}  // namespace penlark::ooxml
