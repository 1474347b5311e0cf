// The run direct formatting reader. One pass over the rPr children in
// document order; each recognised child overwrites the fields it governs, so
// the last occurrence wins. Tracked changes met on the way are recorded after
// the pass (nested prior properties first), without recursing on input depth.

#include "read/run/run_properties.hpp"

#include <limits>

#include "xml/borders_shading.hpp"
#include "read/revisions/property_revisions.hpp"
#include "xml/value_rules.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"
#include "platform/text/ascii.hpp"
#include "read/run/run_properties_internal.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentRunDirectFormat;
using model::DocumentRunTextBorder;

constexpr std::string_view kRunRtlPresentDetail =
    "run direction marker <rtl> is parsed as explicit RTL or LTR run-direction truth, including w:val=0 overrides; "
    "D2/D3 retain it for complex-script font and visual-run planning, with browser-canvas shaping active and exact "
    "Microsoft Word glyph fallback or kashida parity unclaimed";

std::optional<std::string> attribute_copy(const XmlDocument& doc, NodeId node, std::string_view name) {
  if (auto value = get_attr_by_local_name(doc, node, name)) return std::string(*value);
  return std::nullopt;
}

// A font size: a plain unsigned value below 65536, else a length with a unit.
std::optional<std::uint16_t> read_size_half_points(const XmlDocument& doc, NodeId node) {
  const auto value = get_attr_by_local_name(doc, node, "val");
  if (!value) return std::nullopt;
  if (const auto plain = parse_plain_u32_text(*value); plain && *plain < 65536) {
    return static_cast<std::uint16_t>(*plain);
  }
  return parse_length_to_half_points(*value);
}

std::optional<std::uint16_t> read_u16_attr(const XmlDocument& doc, NodeId node, std::string_view name) {
  const auto value = parse_attr_u32(doc, node, name);
  if (!value || *value >= 65536) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

std::optional<std::int16_t> read_i16_attr(const XmlDocument& doc, NodeId node, std::string_view name) {
  const auto value = parse_attr_i32(doc, node, name);
  if (!value || *value < std::numeric_limits<std::int16_t>::min() ||
      *value > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(*value);
}

std::optional<DocumentRunTextBorder> read_text_border(const XmlDocument& doc, NodeId bdr) {
  const auto style = get_attr_by_local_name(doc, bdr, "val");
  if (!style) return std::nullopt;
  DocumentRunTextBorder border;
  border.style = std::string(*style);
  border.size_eighth_points = read_u16_attr(doc, bdr, "sz");
  border.space_points = read_u16_attr(doc, bdr, "space");
  if (const auto color = get_attr_by_local_name(doc, bdr, "color")) {
    if (platform::text::equals_ascii_case_insensitive(*color, "auto")) {
      border.color_rgb = "auto";
    } else {
      border.color_rgb = normalize_hex_color_rgb(*color);
    }
  }
  return border;
}

std::optional<std::string> read_vertical_alignment(const XmlDocument& doc, NodeId node) {
  const auto value = get_attr_by_local_name(doc, node, "val");
  if (value && (*value == "baseline" || *value == "superscript" || *value == "subscript")) {
    return std::string(*value);
  }
  return std::nullopt;
}

}  // namespace

namespace detail {

RunPropertiesReading read_run_properties_pass(const XmlDocument& doc, NodeId rpr, std::string_view location,
                                              const ThemeColorMap& theme, std::vector<NodeId>& changes) {
  RunPropertiesReading reading;
  DocumentRunDirectFormat& format = reading.direct_format;
  std::optional<bool> b, b_cs, i, i_cs, strike, dstrike, rtl;
  bool complex_script = false;

  for (NodeId child = doc.first_child(rpr); child != platform::xml::kNoNode; child = doc.next_sibling(child)) {
    if (!doc.is_element(child)) continue;
    const std::string_view name = doc.local_name(child);
    const auto on = [&] { return is_on_off_element_enabled(doc, child); };
    if (name == "rStyle") {
      if (auto value = get_attr_by_local_name(doc, child, "val")) {
        reading.style_ref = std::string(*value);
      } else {
        reading.support_markers.push_back(make_support_marker("run-style-reference-malformed", std::string(location),
                                                              "run style reference is missing @w:val"));
      }
    } else if (name == "rFonts") {
      format.font_ascii = attribute_copy(doc, child, "ascii");
      format.font_hansi = attribute_copy(doc, child, "hAnsi");
      format.font_cs = attribute_copy(doc, child, "cs");
      format.font_eastasia = attribute_copy(doc, child, "eastAsia");
      format.font_ascii_theme = attribute_copy(doc, child, "asciiTheme");
      format.font_hansi_theme = attribute_copy(doc, child, "hAnsiTheme");
      format.font_cs_theme = attribute_copy(doc, child, "cstheme");
      if (!format.font_cs_theme) format.font_cs_theme = attribute_copy(doc, child, "csTheme");
      format.font_eastasia_theme = attribute_copy(doc, child, "eastAsiaTheme");
      format.font_family = format.font_ascii ? format.font_ascii : format.font_hansi;
    } else if (name == "sz") {
      format.font_size_half_points = read_size_half_points(doc, child);
    } else if (name == "szCs") {
      format.font_size_complex_half_points = read_size_half_points(doc, child);
    } else if (name == "b") {
      b = on();
    } else if (name == "bCs") {
      b_cs = on();
    } else if (name == "i") {
      i = on();
    } else if (name == "iCs") {
      i_cs = on();
    } else if (name == "cs") {
      complex_script = on();
    } else if (name == "caps") {
      format.font_all_caps = on();
    } else if (name == "smallCaps") {
      format.font_small_caps = on();
    } else if (name == "vanish") {
      format.font_hidden = on();
    } else if (name == "noProof") {
      format.no_proof = on();
    } else if (name == "strike") {
      strike = on();
    } else if (name == "dstrike") {
      dstrike = on();
    } else if (name == "emboss" || name == "shadow" || name == "imprint" || name == "outline") {
      if (on()) format.text_effect = std::string(name);
    } else if (name == "u") {
      format.font_underline = attribute_copy(doc, child, "val").value_or("single");
      format.font_underline_color_rgb = read_underline_color(doc, child);
    } else if (name == "color") {
      format.font_color_rgb = read_color_element_rgb(doc, child, theme);
      format.font_color_theme = attribute_copy(doc, child, "themeColor");
      format.font_color_theme_shade = attribute_copy(doc, child, "themeShade");
      format.font_color_theme_tint = attribute_copy(doc, child, "themeTint");
    } else if (name == "highlight") {
      format.text_highlight_color = attribute_copy(doc, child, "val");
    } else if (name == "shd") {
      // The first shd of the rPr decides, whichever occurrence this is.
      format.text_shading_color_rgb = read_cell_fill_color(doc, rpr, theme);
    } else if (name == "bdr") {
      format.text_border = read_text_border(doc, child);
    } else if (name == "vertAlign") {
      format.vertical_alignment = read_vertical_alignment(doc, child);
    } else if (name == "spacing") {
      format.character_spacing_twips = read_i16_attr(doc, child, "val");
    } else if (name == "position") {
      format.character_position_half_points = read_i16_attr(doc, child, "val");
    } else if (name == "w") {
      format.character_scale_percent = read_u16_attr(doc, child, "val");
    } else if (name == "kern") {
      format.character_kerning_half_points = read_u16_attr(doc, child, "val");
    } else if (name == "lang") {
      format.proofing_language = attribute_copy(doc, child, "val");
    } else if (name == "rtl") {
      rtl = on();
      reading.support_markers.push_back(
          make_support_marker("run-rtl-present", std::string(location), std::string(kRunRtlPresentDetail)));
    } else if (name == "rPrChange") {
      changes.push_back(child);
    }
  }

  format.bold_complex = b_cs;
  format.italic_complex = i_cs;
  if (complex_script || rtl.value_or(false)) {
    format.bold = b_cs;
    format.italic = i_cs;
  } else {
    format.bold = b;
    format.italic = i;
  }
  if (dstrike) {
    format.font_strikethrough = *dstrike ? "double" : "none";
  } else if (strike) {
    format.font_strikethrough = *strike ? "single" : "none";
  }
  if (rtl) {
    reading.direction =
        *rtl ? model::RunDirectionality::RtlExplicitRunProperties : model::RunDirectionality::LtrExplicitRunProperties;
  }
  sort_support_markers(reading.support_markers);
  return reading;
}

}  // namespace detail

RunPropertiesReading read_run_properties(const XmlDocument& doc, NodeId rpr, std::string_view location,
                                         ModelBuildContext& context) {
  std::vector<NodeId> changes;
  RunPropertiesReading reading = detail::read_run_properties_pass(doc, rpr, location, context.theme_colors, changes);
  for (NodeId change : changes) read_run_property_change(doc, change, location, context);
  return reading;
}

}  // namespace penlark::ooxml
