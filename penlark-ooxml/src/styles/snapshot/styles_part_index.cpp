#include "styles/snapshot/styles_part_index.hpp"

#include "styles/font_table.hpp"
#include "xml/xml_lookups.hpp"

namespace penlark::ooxml {
namespace {

constexpr std::string_view kStylesPart = "word/styles.xml";
constexpr std::string_view kImplicitDefaultsDetail =
    "D2 applies the Word implicit Latin minorHAnsi 12pt default so renderable Latin runs remain measurable";

StyleSupportMarker marker(std::string_view kind, std::string detail) {
  return {std::string(kind), std::string(kStylesPart), std::move(detail)};
}

}  // namespace

std::expected<StylesPartIndex, StyleSnapshotReadError> read_styles_part(std::span<const opc::PackagePartEntry> parts,
                                                                        const ThemeColorMap& theme_colors) {
  auto text = lookup_package_part_text(parts, kStylesPart);
  if (!text) return std::unexpected(std::move(text.error()));
  StylesPartIndex index;
  if (!*text) {
    index.doc_defaults = implicit_doc_defaults_run_properties(24);
    index.support_markers.push_back(
        marker("styles-part-missing", "styles.xml is missing; " + std::string(kImplicitDefaultsDetail)));
    index.support_markers.push_back(
        marker("word-implicit-latin-doc-defaults-active",
               "styles.xml is missing; " + std::string(kImplicitDefaultsDetail) + " instead of dropping D5 draw ops"));
    return index;
  }
  auto parsed = platform::xml::parse_xml_tree(**text);
  if (!parsed)
    return std::unexpected(
        StyleSnapshotReadError{StyleSnapshotReadErrorKind::Parse, std::string(kStylesPart), parsed.error().describe()});
  const XmlDocument& doc = *parsed;
  const NodeId root = find_first_element_named(doc, doc.document(), "styles");
  if (root == kNoNode)
    return std::unexpected(
        StyleSnapshotReadError{StyleSnapshotReadErrorKind::Parse, std::string(kStylesPart), "missing <w:styles> root"});

  const NodeId r_pr = find_child_element(doc, find_child_element(doc, find_child_element(doc, root, "docDefaults"),
                                                                 "rPrDefault"),
                                         "rPr");
  if (r_pr != kNoNode) {
    const RunPropertySet read = read_run_properties(doc, r_pr, "docDefaults.rPrDefault", theme_colors);
    const bool missing_size = !read.size_half_points;
    const bool missing_latin = !read.ascii_slot.has_font() && !read.h_ansi_slot.has_font();
    index.doc_defaults = merge_run_properties(read, implicit_doc_defaults_run_properties(20));
    if (missing_size || missing_latin)
      index.support_markers.push_back(marker(
          "word-implicit-latin-doc-defaults-gap-fill-active",
          std::string("styles.xml supplies a partial docDefaults.rPrDefault (missing_font_size=") +
              (missing_size ? "true" : "false") + ", missing_latin_font=" + (missing_latin ? "true" : "false") +
              "); D2 preserves authored values and fills only omitted Word implicit Latin minorHAnsi 12pt defaults "
              "so file-driven runs remain measurable"));
  } else {
    index.doc_defaults = implicit_doc_defaults_run_properties(24);
    index.support_markers.push_back(marker("word-implicit-latin-doc-defaults-active",
                                           "styles.xml omits docDefaults.rPrDefault; " +
                                               std::string(kImplicitDefaultsDetail) + " instead of dropping D5 draw ops"));
  }

  std::optional<std::string> declared_default;
  for (NodeId style = doc.first_child(root); style != kNoNode; style = doc.next_sibling(style)) {
    if (!doc.is_element(style) || doc.local_name(style) != "style") continue;
    const auto id = attribute_ignoring_case(doc, style, "styleId");
    if (!id) {
      index.support_markers.push_back(marker("style-definition-malformed", "style definition is missing @w:styleId"));
      continue;
    }
    StyleDefinitionEntry entry;
    entry.style_id = std::string(*id);
    entry.style_type = std::string(attribute_ignoring_case(doc, style, "type").value_or("paragraph"));
    if (entry.style_type == "paragraph" && attribute_ignoring_case(doc, style, "default") == "1")
      declared_default = entry.style_id;
    entry.name = owned_text(attribute_ignoring_case(doc, find_child_element(doc, style, "name"), "val"));
    if (entry.name) index.style_ids_by_name.try_emplace(*entry.name, entry.style_id);
    entry.run_properties =
        read_run_properties(doc, find_child_element(doc, style, "rPr"), "style:" + entry.style_id, theme_colors);
    if (entry.style_type == "table") {
      for (NodeId condition = doc.first_child(style); condition != kNoNode; condition = doc.next_sibling(condition)) {
        if (!doc.is_element(condition) || doc.local_name(condition) != "tblStylePr") continue;
        const auto type = attribute_ignoring_case(doc, condition, "type");
        const NodeId condition_r_pr = find_child_element(doc, condition, "rPr");
        if (!type || condition_r_pr == kNoNode) continue;
        RunPropertySet properties = read_run_properties(
            doc, condition_r_pr, "style:" + entry.style_id + ":" + std::string(*type), theme_colors);
        ByStyleId<RunPropertySet>* target = *type == "firstRow"    ? &index.first_row_run_properties
                                            : *type == "firstCol"  ? &index.first_column_run_properties
                                            : *type == "band1Horz" ? &index.band1_horizontal_run_properties
                                            : *type == "band2Horz" ? &index.band2_horizontal_run_properties
                                                                   : nullptr;
        if (target) (*target)[entry.style_id] = std::move(properties);
      }
    }
    entry.based_on = owned_text(attribute_ignoring_case(doc, find_child_element(doc, style, "basedOn"), "val"));
    entry.link = owned_text(attribute_ignoring_case(doc, find_child_element(doc, style, "link"), "val"));
    const std::string key = entry.style_id;
    index.styles_by_id.insert_or_assign(key, std::move(entry));
  }
  index.default_paragraph_style_id = declared_default;
  if (!declared_default) {
    for (const auto& [id, entry] : index.styles_by_id) {
      if (entry.style_type == "paragraph" && (id == "Normal" || entry.name == "Normal")) {
        index.default_paragraph_style_id = id;
        break;
      }
    }
  }
  return index;
}

}  // namespace penlark::ooxml
