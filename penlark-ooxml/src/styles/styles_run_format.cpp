// The run format subset of style run properties and its two merges. Only the
// subset fields are ever written; the merges leave every other field, the
// theme colour fields included, as they found them.

#include "styles/styles_run_format.hpp"

#include <array>
#include <limits>

#include "xml/borders_shading.hpp"
#include "xml/value_rules.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentRunDirectFormat;

// A plain decimal below 65536, else a length with a unit; an unreadable value
// keeps what an earlier element gave.
void read_font_size(const XmlDocument& doc, NodeId element, std::optional<std::uint16_t>& size) {
  const auto value = get_attr_by_local_name(doc, element, "val");
  if (!value) return;
  if (const auto number = parse_plain_u32_text(*value)) {
    if (*number <= std::numeric_limits<std::uint16_t>::max())
      size = static_cast<std::uint16_t>(*number);
    else
      size.reset();
    return;
  }
  if (const auto half_points = parse_length_to_half_points(*value)) size = half_points;
}

std::optional<std::string> vertical_alignment_of(std::optional<std::string_view> value) {
  if (value == "baseline" || value == "superscript" || value == "subscript") return std::string(*value);
  return std::nullopt;
}

// The subset fields in merge order, as member pointers of the record.
template <class T>
using Field = std::optional<T> DocumentRunDirectFormat::*;

constexpr std::array<Field<bool>, 6> kToggleFields{
    &DocumentRunDirectFormat::bold,           &DocumentRunDirectFormat::bold_complex,
    &DocumentRunDirectFormat::italic,         &DocumentRunDirectFormat::italic_complex,
    &DocumentRunDirectFormat::font_all_caps,  &DocumentRunDirectFormat::font_small_caps,
};
constexpr std::array<Field<std::string>, 4> kPlainTextFields{
    &DocumentRunDirectFormat::text_highlight_color,
    &DocumentRunDirectFormat::font_strikethrough,
    &DocumentRunDirectFormat::vertical_alignment,
    &DocumentRunDirectFormat::font_family,
};
constexpr std::array<Field<std::uint16_t>, 2> kSizeFields{
    &DocumentRunDirectFormat::font_size_half_points,
    &DocumentRunDirectFormat::font_size_complex_half_points,
};

// Copies every subset field for which `take(target_field, source_field)`
// holds; the underline brings its colour along.
template <class Take>
void merge_subset(DocumentRunDirectFormat& target, const DocumentRunDirectFormat& source, Take take) {
  for (const auto field : kToggleFields)
    if (take(target.*field, source.*field)) target.*field = source.*field;
  if (take(target.font_color_rgb, source.font_color_rgb)) target.font_color_rgb = source.font_color_rgb;
  if (take(target.font_underline, source.font_underline)) {
    target.font_underline = source.font_underline;
    target.font_underline_color_rgb = source.font_underline_color_rgb;
  }
  for (const auto field : kPlainTextFields)
    if (take(target.*field, source.*field)) target.*field = source.*field;
  for (const auto field : kSizeFields)
    if (take(target.*field, source.*field)) target.*field = source.*field;
}

}  // namespace

std::optional<std::string> read_color_value(const XmlDocument& doc, NodeId element, const ThemeColorMap& theme_colors) {
  // The shared colour reader keeps "auto"; here it means no colour.
  auto color = read_color_element_rgb(doc, element, theme_colors);
  if (color == "auto") return std::nullopt;
  return color;
}

DocumentRunDirectFormat read_run_format_subset(const XmlDocument& doc, NodeId r_pr, const ThemeColorMap& theme_colors) {
  DocumentRunDirectFormat format;
  for (const NodeId child : element_children(doc, r_pr)) {
    const std::string_view name = doc.local_name(child);
    if (name == "b") {
      format.bold = is_on_off_element_enabled(doc, child);
    } else if (name == "bCs") {
      format.bold_complex = is_on_off_element_enabled(doc, child);
    } else if (name == "i") {
      format.italic = is_on_off_element_enabled(doc, child);
    } else if (name == "iCs") {
      format.italic_complex = is_on_off_element_enabled(doc, child);
    } else if (name == "caps") {
      format.font_all_caps = is_on_off_element_enabled(doc, child);
    } else if (name == "smallCaps") {
      format.font_small_caps = is_on_off_element_enabled(doc, child);
    } else if (name == "sz") {
      read_font_size(doc, child, format.font_size_half_points);
    } else if (name == "szCs") {
      read_font_size(doc, child, format.font_size_complex_half_points);
    } else if (name == "u") {
      format.font_underline = std::string(get_attr_by_local_name(doc, child, "val").value_or("single"));
      format.font_underline_color_rgb = read_underline_color(doc, child);
    } else if (name == "color") {
      format.font_color_rgb = read_color_value(doc, child, theme_colors);
      format.font_color_theme = owned_text(get_attr_by_local_name(doc, child, "themeColor"));
      format.font_color_theme_shade = owned_text(get_attr_by_local_name(doc, child, "themeShade"));
      format.font_color_theme_tint = owned_text(get_attr_by_local_name(doc, child, "themeTint"));
    } else if (name == "strike") {
      if (is_on_off_element_enabled(doc, child)) format.font_strikethrough = "single";
    } else if (name == "dstrike") {
      if (is_on_off_element_enabled(doc, child)) format.font_strikethrough = "double";
    } else if (name == "rFonts") {
      // Only the first rFonts that names a font counts.
      if (!format.font_family) {
        auto family = get_attr_by_local_name(doc, child, "ascii");
        if (!family) family = get_attr_by_local_name(doc, child, "hAnsi");
        format.font_family = owned_text(family);
      }
    } else if (name == "highlight") {
      format.text_highlight_color = owned_text(get_attr_by_local_name(doc, child, "val"));
    } else if (name == "vertAlign") {
      format.vertical_alignment = vertical_alignment_of(get_attr_by_local_name(doc, child, "val"));
    }
  }
  return format;
}

void overlay_run_format_subset(DocumentRunDirectFormat& lower, const DocumentRunDirectFormat& upper) {
  merge_subset(lower, upper, [](const auto&, const auto& upper_field) { return upper_field.has_value(); });
}

void inherit_run_format_subset(DocumentRunDirectFormat& record, const DocumentRunDirectFormat& base) {
  merge_subset(record, base, [](const auto& own_field, const auto&) { return !own_field.has_value(); });
}

}  // namespace penlark::ooxml
