// Style definitions of the styles part. Lookups go by local name only; when a
// style has several children of one name the first counts (bidi children
// excepted). Values that do not read leave their field absent and never fail
// the read.

#include "styles/styles_definitions.hpp"

#include <algorithm>
#include <limits>
#include <tuple>

#include "styles/theme_colour_map.hpp"
#include "xml/xml_lookups.hpp"
#include "platform/text/ascii.hpp"
#include "xml/model_part_tree.hpp"
#include "xml/style_values.hpp"

namespace penlark::ooxml {
namespace {

using detail::signed_attribute;
using detail::unsigned_attribute;
using model::DocumentRunDirectFormat;
using model::DocumentStyleDefinition;
using model::DocumentSupportMarker;
using platform::xml::kNoNode;

constexpr std::string_view kStylesPart = "word/styles.xml";

bool is_strictly_true(std::optional<std::string_view> value) {
  return value == "1" || value == "on" || value == "ON" || value == "true" || value == "True";
}

// On without val; off for "false", "off" or "0" in any ASCII case (not
// trimmed); on for anything else, the empty value included.
bool on_off(const XmlDocument& doc, NodeId element) {
  const auto value = get_attr_by_local_name(doc, element, "val");
  if (!value) return true;
  const std::string lowered = platform::text::ascii_lowercase(*value);
  return lowered != "false" && lowered != "off" && lowered != "0";
}

bool is_six_hex_digits(std::string_view text) {
  return text.size() == 6 && std::ranges::all_of(text, platform::text::is_ascii_hex_digit);
}

// The attribute when it is six hexadecimal digits, as written.
std::optional<std::string> hex_attribute(const XmlDocument& doc, NodeId element, std::string_view name) {
  const auto value = get_attr_by_local_name(doc, element, name);
  if (!value || !is_six_hex_digits(*value)) return std::nullopt;
  return std::string(*value);
}

// Sets `field` and reports whether a value was taken; clears it otherwise.
template <class T>
bool take(std::optional<T>& field, std::optional<T> value) {
  field = std::move(value);
  return field.has_value();
}

std::optional<model::DocumentNumberingRef> read_style_numbering(const XmlDocument& doc, NodeId p_pr) {
  const NodeId num_pr = find_child_element_by_local_name(doc, p_pr, "numPr");
  const NodeId num_id = find_child_element_by_local_name(doc, num_pr, "numId");
  if (num_id == kNoNode) return std::nullopt;
  const auto id = unsigned_attribute(doc, num_id, "val");
  if (!id) return std::nullopt;
  const NodeId ilvl = find_child_element_by_local_name(doc, num_pr, "ilvl");
  const auto level = ilvl == kNoNode ? std::nullopt : unsigned_attribute(doc, ilvl, "val");
  return model::DocumentNumberingRef{*id, level.value_or(0)};
}

// The bounded run format subset of a style; absent unless a child counted.
std::optional<DocumentRunDirectFormat> read_style_run_format(const XmlDocument& doc, NodeId r_pr) {
  if (r_pr == kNoNode) return std::nullopt;
  DocumentRunDirectFormat format;
  bool counted = false;
  for (const NodeId child : element_children(doc, r_pr)) {
    const std::string_view name = doc.local_name(child);
    bool counts = false;
    if (name == "b") {
      counts = take(format.bold, std::optional(on_off(doc, child)));
    } else if (name == "bCs") {
      counts = take(format.bold_complex, std::optional(on_off(doc, child)));
    } else if (name == "i") {
      counts = take(format.italic, std::optional(on_off(doc, child)));
    } else if (name == "iCs") {
      counts = take(format.italic_complex, std::optional(on_off(doc, child)));
    } else if (name == "caps") {
      counts = take(format.font_all_caps, std::optional(on_off(doc, child)));
    } else if (name == "smallCaps") {
      counts = take(format.font_small_caps, std::optional(on_off(doc, child)));
    } else if (name == "vanish") {
      counts = take(format.font_hidden, std::optional(on_off(doc, child)));
    } else if (name == "sz" || name == "szCs") {
      const auto size = unsigned_attribute(doc, child, "val");
      std::optional<std::uint16_t> value;
      if (size && *size <= std::numeric_limits<std::uint16_t>::max()) value = static_cast<std::uint16_t>(*size);
      counts = take(name == "sz" ? format.font_size_half_points : format.font_size_complex_half_points, value);
    } else if (name == "color") {
      counts = take(format.font_color_rgb, hex_attribute(doc, child, "val"));
    } else if (name == "u") {
      format.font_underline = std::string(get_attr_by_local_name(doc, child, "val").value_or("single"));
      format.font_underline_color_rgb = hex_attribute(doc, child, "color");
      counts = true;
    } else if (name == "shd") {
      counts = take(format.text_shading_color_rgb, hex_attribute(doc, child, "fill"));
    } else if (name == "highlight") {
      format.text_highlight_color = owned_text(get_attr_by_local_name(doc, child, "val"));
      counts = true;
    } else if (name == "rFonts") {
      auto family = get_attr_by_local_name(doc, child, "ascii");
      if (!family) family = get_attr_by_local_name(doc, child, "hAnsi");
      counts = take(format.font_family, owned_text(family));
    } else if (name == "strike") {
      format.font_strikethrough = on_off(doc, child) ? "single" : "none";
      counts = true;
    } else if (name == "dstrike") {
      if (on_off(doc, child)) format.font_strikethrough = "double";
      counts = true;
    } else if (name == "spacing") {
      const auto spacing = signed_attribute(doc, child, "val");
      std::optional<std::int16_t> value;
      if (spacing && *spacing >= std::numeric_limits<std::int16_t>::min() &&
          *spacing <= std::numeric_limits<std::int16_t>::max())
        value = static_cast<std::int16_t>(*spacing);
      counts = take(format.character_spacing_twips, value);
    } else if (name == "emboss" || name == "shadow" || name == "imprint" || name == "outline") {
      if (on_off(doc, child)) {
        format.text_effect = std::string(name);
        counts = true;
      }
    } else if (name == "vertAlign") {
      const auto value = get_attr_by_local_name(doc, child, "val");
      const bool known = value == "superscript" || value == "subscript" || value == "baseline";
      counts = take(format.vertical_alignment, known ? owned_text(value) : std::nullopt);
    }
    counted = counted || counts;
  }
  if (!counted) return std::nullopt;
  return format;
}

// An unsigned twips value of a field that is signed: larger values do not fit.
std::optional<std::int32_t> unsigned_twips(const XmlDocument& doc, NodeId element, std::string_view name) {
  const auto value = unsigned_attribute(doc, element, name);
  if (!value || *value > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

std::optional<model::DocumentStyleParagraphFormat> read_style_paragraph_format(const XmlDocument& doc, NodeId p_pr) {
  if (p_pr == kNoNode) return std::nullopt;
  model::DocumentStyleParagraphFormat format;
  if (const NodeId spacing = find_child_element_by_local_name(doc, p_pr, "spacing"); spacing != kNoNode) {
    format.space_before_twips = unsigned_twips(doc, spacing, "before");
    format.space_after_twips = unsigned_twips(doc, spacing, "after");
  }
  if (const NodeId ind = find_child_element_by_local_name(doc, p_pr, "ind"); ind != kNoNode) {
    format.left_indent_twips = signed_attribute(doc, ind, "left");
    if (!format.left_indent_twips) format.left_indent_twips = signed_attribute(doc, ind, "start");
    format.right_indent_twips = signed_attribute(doc, ind, "right");
    if (!format.right_indent_twips) format.right_indent_twips = signed_attribute(doc, ind, "end");
    // A hanging indent is a negative first-line indent; the most negative
    // value has no positive counterpart and does not read.
    if (const auto hanging = signed_attribute(doc, ind, "hanging");
        hanging && *hanging != std::numeric_limits<std::int32_t>::min())
      format.first_line_indent_twips = -*hanging;
    else
      format.first_line_indent_twips = signed_attribute(doc, ind, "firstLine");
  }
  if (format == model::DocumentStyleParagraphFormat{}) return std::nullopt;
  return format;
}

}  // namespace

DocumentStyleDefinition parse_style_definition_element(const XmlDocument& doc, NodeId style, std::string style_id,
                                                       std::vector<DocumentSupportMarker>& markers) {
  DocumentStyleDefinition definition;
  definition.style_id = std::move(style_id);
  definition.style_type = std::string(get_attr_by_local_name(doc, style, "type").value_or("paragraph"));
  definition.name = owned_text(child_val(doc, style, "name"));
  definition.based_on = owned_text(child_val(doc, style, "basedOn"));
  definition.linked = owned_text(child_val(doc, style, "link"));
  definition.is_default = is_strictly_true(get_attr_by_local_name(doc, style, "default"));
  definition.next = owned_text(child_val(doc, style, "next"));
  definition.aliases = owned_text(child_val(doc, style, "aliases"));
  definition.custom_style = is_strictly_true(get_attr_by_local_name(doc, style, "customStyle"));

  const NodeId p_pr = find_child_element_by_local_name(doc, style, "pPr");
  for (const NodeId child : element_children(doc, p_pr)) {
    if (doc.local_name(child) != "bidi") continue;
    definition.style_paragraph_directionality = on_off(doc, child)
                                                    ? model::StyleParagraphDirectionality::RtlExplicitStyleDefinition
                                                    : model::StyleParagraphDirectionality::LtrExplicitStyleDefinition;
    markers.push_back({"style-definition-bidi-present", "word/styles.xml#style[" + definition.style_id + "]",
                       "style definition paragraph direction marker <bidi> is parsed as explicit RTL/LTR style "
                       "truth and participates in the D3 paragraph-layout style cascade; exact Microsoft Word "
                       "style-conflict and glyph-shaping parity remain unclaimed"});
  }
  definition.style_numbering_ref = read_style_numbering(doc, p_pr);
  definition.style_run_format = read_style_run_format(doc, find_child_element_by_local_name(doc, style, "rPr"));
  definition.style_paragraph_format = read_style_paragraph_format(doc, p_pr);
  return definition;
}

std::expected<StyleDefinitionsReading, DocumentModelError> read_styles_part_definitions(
    std::span<const opc::PackagePartEntry> parts, const StylesPartTree* cached) {
  StyleDefinitionsReading reading;
  const opc::PackagePartEntry* part = find_package_part_by_name(parts, kStylesPart);
  if (part == nullptr) return reading;

  std::optional<XmlDocument> parsed;
  const XmlDocument* doc = nullptr;
  if (cached != nullptr && cached->part_name == kStylesPart) {
    doc = &cached->document;
  } else {
    auto tree = detail::parse_model_part_tree(part->bytes, kStylesPart);
    if (!tree) return std::unexpected(std::move(tree.error()));
    parsed = std::move(*tree);
    doc = &*parsed;
  }

  const NodeId root = find_first_element_named(*doc, doc->document(), "styles");
  if (root == kNoNode)
    return std::unexpected(DocumentModelError::part_unparsable(std::string(kStylesPart), "missing <w:styles> root"));

  for (const NodeId style : element_children(*doc, root)) {
    if (doc->local_name(style) != "style") continue;
    const auto id = get_attr_by_local_name(*doc, style, "styleId");
    if (!id) {
      reading.support_markers.push_back(
          {"style-definition-malformed", std::string(kStylesPart), "style definition is missing @w:styleId"});
      continue;
    }
    reading.style_definitions.push_back(
        parse_style_definition_element(*doc, style, std::string(*id), reading.support_markers));
  }
  std::ranges::stable_sort(reading.style_definitions, [](const DocumentStyleDefinition& a,
                                                         const DocumentStyleDefinition& b) {
    return std::tie(a.style_id, a.style_type) < std::tie(b.style_id, b.style_type);
  });
  std::ranges::stable_sort(reading.support_markers, [](const DocumentSupportMarker& a, const DocumentSupportMarker& b) {
    return std::tie(a.kind, a.location, a.detail) < std::tie(b.kind, b.location, b.detail);
  });
  return reading;
}

}  // namespace penlark::ooxml
