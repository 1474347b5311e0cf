// The styles part tree and the per-style lookups the paragraph and run readers
// take from it. Every lookup is one scan of the tree that picks the styles of
// one type, then one resolution along basedOn in linear time; cycles end at
// the first repeated id.

#include "styles/styles_part.hpp"

#include <utility>

#include "styles/based_on_chains.hpp"
#include "xml/borders_shading.hpp"
#include "penlark-ooxml/xml/attribute_values.hpp"
#include "styles/styles_run_format.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentRunDirectFormat;
using platform::xml::kNoNode;

bool is_default_marker(std::optional<std::string_view> value) {
  return value == "true" || value == "on" || value == "1";
}

// The styles of one type, in document order, by id; a later style with the
// same id replaces the earlier one.
struct StylesOfType {
  StyleIdMap<NodeId> nodes;
  // Style id to the val of its basedOn child.
  StyleIdMap<std::string> based_on;
  // The first style of the type marked default, in document order.
  std::optional<std::string> default_id;
};

StylesOfType collect_styles_of_type(const XmlDocument& styles, std::string_view type) {
  StylesOfType out;
  const NodeId end = styles.subtree_end(styles.document());
  for (NodeId node = styles.document(); node < end; ++node) {
    if (!styles.is_element(node) || styles.local_name(node) != "style") continue;
    if (get_attr_by_local_name(styles, node, "type") != type) continue;
    const auto id = get_attr_by_local_name(styles, node, "styleId");
    if (!id) continue;
    std::string style_id(*id);
    if (!out.default_id && is_default_marker(get_attr_by_local_name(styles, node, "default"))) out.default_id = style_id;
    const NodeId based_on = find_child_element_by_local_name(styles, node, "basedOn");
    const auto base = based_on == kNoNode ? std::nullopt : get_attr_by_local_name(styles, based_on, "val");
    if (base)
      out.based_on.insert_or_assign(style_id, std::string(*base));
    else
      out.based_on.erase(style_id);
    out.nodes.insert_or_assign(std::move(style_id), node);
  }
  return out;
}

NodeId style_properties(const XmlDocument& styles, NodeId style, std::string_view name) {
  return find_child_element_by_local_name(styles, style, name);
}

// Every style of the type with its run format laid over its ancestors'
// (nearer styles win field by field).
StyleIdMap<DocumentRunDirectFormat> resolve_run_formats(const XmlDocument& styles, const StylesOfType& of_type,
                                                        const ThemeColorMap& theme_colors) {
  StyleIdMap<DocumentRunDirectFormat> own;
  for (const auto& [id, node] : of_type.nodes) {
    const NodeId r_pr = style_properties(styles, node, "rPr");
    DocumentRunDirectFormat format =
        r_pr == kNoNode ? DocumentRunDirectFormat{} : read_run_format_subset(styles, r_pr, theme_colors);
    // The merged record carries the subset only.
    format.font_color_theme.reset();
    format.font_color_theme_shade.reset();
    format.font_color_theme_tint.reset();
    own.emplace(id, std::move(format));
  }
  return detail::resolve_along_based_on(own, of_type.based_on, inherit_run_format_subset);
}

// The first set value along the chain.
template <class T>
void fill_optional(std::optional<T>& nearer, const std::optional<T>& farther) {
  if (!nearer) nearer = farther;
}

// Resolved values that are set, by style id.
template <class T>
StyleIdMap<T> set_values(StyleIdMap<std::optional<T>> resolved) {
  StyleIdMap<T> out;
  for (auto& [id, value] : resolved)
    if (value) out.emplace_hint(out.end(), id, std::move(*value));
  return out;
}

StyleIdMap<std::string> resolve_justification(const XmlDocument& styles, const StylesOfType& paragraphs) {
  StyleIdMap<std::optional<std::string>> own;
  for (const auto& [id, node] : paragraphs.nodes) {
    const NodeId jc = find_child_element_by_local_name(styles, style_properties(styles, node, "pPr"), "jc");
    const auto value = jc == kNoNode ? std::nullopt : get_attr_by_local_name(styles, jc, "val");
    // Kept as written: "start" stays "start".
    own.emplace(id, value && normalize_paragraph_justification(*value) ? std::optional<std::string>(*value)
                                                                        : std::nullopt);
  }
  return set_values(detail::resolve_along_based_on(own, paragraphs.based_on, fill_optional<std::string>));
}

StyleIdMap<std::string> resolve_shading(const XmlDocument& styles, const StylesOfType& paragraphs,
                                        const ThemeColorMap& theme_colors) {
  StyleIdMap<std::optional<std::string>> own;
  for (const auto& [id, node] : paragraphs.nodes) {
    const NodeId p_pr = style_properties(styles, node, "pPr");
    own.emplace(id, p_pr == kNoNode ? std::nullopt : read_paragraph_shading_fill(styles, p_pr, theme_colors));
  }
  return set_values(detail::resolve_along_based_on(own, paragraphs.based_on, fill_optional<std::string>));
}

}  // namespace

std::optional<StylesPartTree> read_styles_part_tree(std::span<const opc::PackagePartEntry> parts,
                                                    std::span<const opc::PackageRelationship> relationships) {
  const std::string name = resolve_document_relationship_target(relationships, parts, kStylesRelationshipType,
                                                                "word/styles.xml");
  const opc::PackagePartEntry* part = find_package_part_by_name(parts, name);
  if (part == nullptr) return std::nullopt;
  const auto decoded = platform::text::validate_utf8(part->bytes);
  if (!decoded) return std::nullopt;
  auto text = std::make_shared<const std::string>(*decoded);
  auto document = platform::xml::parse_xml_tree(*text);
  if (!document) return std::nullopt;
  return StylesPartTree{name, std::move(text), std::move(*document)};
}

void read_paragraph_style_borders(const XmlDocument& styles, const ThemeColorMap& theme_colors,
                                  StyleInheritanceLookups& lookups) {
  const StylesOfType paragraphs = collect_styles_of_type(styles, "paragraph");
  lookups.default_paragraph_style_id = paragraphs.default_id;

  StyleIdMap<std::vector<model::DocumentTableCellBorder>> own;
  for (const auto& [id, node] : paragraphs.nodes)
    own.emplace(id, read_paragraph_borders(styles, style_properties(styles, node, "pPr"), theme_colors));

  // A style's own non-empty borders replace its base's; they never merge.
  using Borders = std::vector<model::DocumentTableCellBorder>;
  auto resolved = detail::resolve_along_based_on(own, paragraphs.based_on, [](Borders& nearer, const Borders& farther) {
    if (nearer.empty()) nearer = farther;
  });
  lookups.paragraph_style_borders.clear();
  for (auto& [id, borders] : resolved)
    if (!borders.empty()) lookups.paragraph_style_borders.emplace_hint(lookups.paragraph_style_borders.end(), id,
                                                                       std::move(borders));
}

void read_style_format_lookups(const XmlDocument& styles, const ThemeColorMap& theme_colors,
                               StyleInheritanceLookups& lookups) {
  const StylesOfType characters = collect_styles_of_type(styles, "character");
  const StylesOfType paragraphs = collect_styles_of_type(styles, "paragraph");
  lookups.character_style_run_formats = resolve_run_formats(styles, characters, theme_colors);
  lookups.paragraph_style_run_formats = resolve_run_formats(styles, paragraphs, theme_colors);
  lookups.paragraph_style_justification = resolve_justification(styles, paragraphs);
  lookups.paragraph_style_shading = resolve_shading(styles, paragraphs, theme_colors);
}

StyleInheritanceLookups read_style_inheritance_lookups(const XmlDocument& styles, const ThemeColorMap& theme_colors) {
  StyleInheritanceLookups lookups;
  read_paragraph_style_borders(styles, theme_colors, lookups);
  read_style_format_lookups(styles, theme_colors, lookups);
  return lookups;
}

}  // namespace penlark::ooxml
