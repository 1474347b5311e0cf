#include "styles/snapshot/run_property_set.hpp"

#include "platform/text/ascii.hpp"
#include "styles/font_table.hpp"
#include "styles/theme_colors.hpp"
#include "xml/run_text_rules.hpp"
#include "xml/value_rules.hpp"
#include "xml/xml_lookups.hpp"

namespace penlark::ooxml {
namespace {

using detail::parse_plain_integer;

std::optional<std::string_view> attr(const XmlDocument& doc, NodeId node, std::string_view name) {
  return attribute_ignoring_case(doc, node, name);
}

FontSlotSpec read_font_slot(const XmlDocument& doc, NodeId fonts, std::string_view font_attribute,
                            std::initializer_list<std::string_view> theme_attributes, std::string_view source) {
  FontSlotSpec slot;
  if (const auto font = attr(doc, fonts, font_attribute)) slot.font_name = std::string(*font);
  for (const std::string_view name : theme_attributes) {
    if (const auto theme = attr(doc, fonts, name)) {
      slot.theme_font = std::string(*theme);
      break;
    }
  }
  if (slot.has_font()) slot.source = std::string(source);
  return slot;
}

std::optional<std::string> theme_colour(const XmlDocument& doc, NodeId element, const ThemeColorMap& colors,
                                        std::string_view color_name, std::string_view tint_name,
                                        std::string_view shade_name) {
  const auto name = attr(doc, element, color_name);
  if (!name) return std::nullopt;
  return resolve_theme_color(colors, *name, attr(doc, element, tint_name), attr(doc, element, shade_name));
}

// A colour attribute, else the element's theme colour; cleared without either.
TriState<std::string> colour_or_theme(const XmlDocument& doc, NodeId element, std::optional<std::string_view> value,
                                      const ThemeColorMap& colors, std::string_view color_name,
                                      std::string_view tint_name, std::string_view shade_name) {
  if (value)
    if (auto rgb = normalize_rgb_hex_color(*value)) return TriState<std::string>::set(std::move(*rgb));
  if (!attr(doc, element, color_name)) return TriState<std::string>::cleared();
  if (auto rgb = theme_colour(doc, element, colors, color_name, tint_name, shade_name))
    return TriState<std::string>::set(std::move(*rgb));
  return TriState<std::string>::cleared();
}

// u and highlight: the val (or a default), trimmed, ASCII-lower-cased; the
// "off" words clear.
TriState<std::string> keyword(const XmlDocument& doc, NodeId element, std::string_view default_value) {
  if (element == kNoNode) return {};
  const std::string value =
      platform::text::ascii_lowercase(trim_unicode_white_space(attr(doc, element, "val").value_or(default_value)));
  if (value.empty() || value == "0" || value == "off" || value == "none" || value == "false")
    return TriState<std::string>::cleared();
  return TriState<std::string>::set(value);
}

template <class T>
std::optional<T> number(const XmlDocument& doc, NodeId element, bool trim) {
  if (element == kNoNode) return std::nullopt;
  const auto value = attr(doc, element, "val");
  if (!value) return std::nullopt;
  return parse_plain_integer<T>(trim ? trim_unicode_white_space(*value) : *value);
}

std::uint8_t toggle(const XmlDocument& doc, NodeId element) {
  if (element == kNoNode) return kToggleUnspecified;
  return on_off_value(doc, element) ? kToggleOn : kToggleOff;
}

template <class T>
void take(TriState<T>& out, const TriState<T>& overlay, const TriState<T>& base) {
  out = overlay.specified() ? overlay : base;
}

}  // namespace

std::uint8_t read_script_toggle(const XmlDocument& doc, NodeId r_pr, std::string_view plain, std::string_view complex) {
  NodeId script = find_child_element(doc, r_pr, "cs");
  if (script == kNoNode) script = find_child_element(doc, r_pr, "rtl");
  const bool complex_run = script != kNoNode && on_off_value(doc, script);
  return toggle(doc, find_child_element(doc, r_pr, complex_run ? complex : plain));
}

RunPropertySet read_run_properties(const XmlDocument& doc, NodeId r_pr, std::string_view source,
                                   const ThemeColorMap& theme_colors) {
  RunPropertySet set;
  if (r_pr == kNoNode) return set;
  auto child = [&](std::string_view name) { return find_child_element(doc, r_pr, name); };

  if (const NodeId fonts = child("rFonts"); fonts != kNoNode) {
    set.ascii_slot = read_font_slot(doc, fonts, "ascii", {"asciiTheme"}, source);
    set.h_ansi_slot = read_font_slot(doc, fonts, "hAnsi", {"hAnsiTheme"}, source);
    set.east_asia_slot = read_font_slot(doc, fonts, "eastAsia", {"eastAsiaTheme"}, source);
    set.complex_script_slot = read_font_slot(doc, fonts, "cs", {"csTheme", "cstheme"}, source);
    if (const auto hint = attr(doc, fonts, "hint")) set.font_hint = std::string(*hint);
  }

  if (const NodeId sz = child("sz"); sz != kNoNode) {
    if (const auto value = attr(doc, sz, "val")) {
      if (const auto plain = parse_plain_integer<std::uint16_t>(*value); plain && !value->starts_with('-'))
        set.size_half_points = plain;
      else
        set.size_half_points = parse_length_to_half_points(*value);
    }
  }

  set.bold = read_script_toggle(doc, r_pr, "b", "bCs");
  set.italic = read_script_toggle(doc, r_pr, "i", "iCs");

  if (const NodeId color = child("color"); color != kNoNode) {
    set.color_rgb = colour_or_theme(doc, color, attr(doc, color, "val"), theme_colors, "themeColor", "themeTint",
                                    "themeShade");
    if (const auto theme = attr(doc, color, "themeColor")) {
      set.color_theme = TriState<ThemeColorAttributes>::set(
          {std::string(*theme), owned_text(attr(doc, color, "themeShade")), owned_text(attr(doc, color, "themeTint"))});
    } else {
      set.color_theme = TriState<ThemeColorAttributes>::cleared();
    }
  }

  if (const NodeId u = child("u"); u != kNoNode) {
    set.underline = keyword(doc, u, "single");
    std::optional<std::string_view> color = attr(doc, u, "color");
    if (color && platform::text::equals_ascii_case_insensitive(*color, "auto")) color.reset();
    set.underline_color_rgb = colour_or_theme(doc, u, color, theme_colors, "themeColor", "themeTint", "themeShade");
  }

  set.highlight = keyword(doc, child("highlight"), "yellow");

  if (const NodeId shd = child("shd"); shd != kNoNode) {
    const auto val = attr(doc, shd, "val");
    if (val && platform::text::equals_ascii_case_insensitive(*val, "nil"))
      set.shading_fill_rgb = TriState<std::string>::cleared();
    else
      set.shading_fill_rgb =
          colour_or_theme(doc, shd, attr(doc, shd, "fill"), theme_colors, "themeFill", "themeFillTint", "themeFillShade");
  }

  if (const NodeId bdr = child("bdr"); bdr != kNoNode) {
    if (const auto style = attr(doc, bdr, "val")) {
      if (*style == "nil" || *style == "none") {
        set.border = TriState<RunBorderSpec>::cleared();
      } else {
        RunBorderSpec border;
        border.style = std::string(*style);
        border.color = owned_text(attr(doc, bdr, "color"));
        if (const auto size = attr(doc, bdr, "sz")) border.size_eighth_points = parse_plain_integer<std::uint16_t>(*size);
        if (const auto space = attr(doc, bdr, "space")) border.space_points = parse_plain_integer<std::uint16_t>(*space);
        set.border = TriState<RunBorderSpec>::set(std::move(border));
      }
    }
  }

  if (const NodeId dstrike = child("dstrike"); dstrike != kNoNode) {
    set.strike = on_off_value(doc, dstrike) ? TriState<std::string>::set("double") : TriState<std::string>::cleared();
  } else if (const NodeId strike = child("strike"); strike != kNoNode) {
    set.strike = on_off_value(doc, strike) ? TriState<std::string>::set("single") : TriState<std::string>::cleared();
  }

  if (const NodeId align = child("vertAlign"); align != kNoNode) {
    const auto val = attr(doc, align, "val");
    if (val && (*val == "superscript" || *val == "subscript"))
      set.vertical_align = TriState<std::string>::set(std::string(*val));
    else
      set.vertical_align = TriState<std::string>::cleared();
  }

  set.scale_percent = number<std::uint16_t>(doc, child("w"), false);
  set.spacing_twips = number<std::int16_t>(doc, child("spacing"), true);
  set.position_half_points = number<std::int16_t>(doc, child("position"), false);
  set.kern_half_points = number<std::uint16_t>(doc, child("kern"), true);
  set.all_caps = toggle(doc, child("caps"));
  set.small_caps = toggle(doc, child("smallCaps"));
  set.hidden = toggle(doc, child("vanish"));
  return set;
}

RunPropertySet merge_run_properties(const RunPropertySet& overlay, const RunPropertySet& base) {
  RunPropertySet out;
  auto slot = [](const FontSlotSpec& o, const FontSlotSpec& b) { return o.has_font() ? o : b; };
  out.ascii_slot = slot(overlay.ascii_slot, base.ascii_slot);
  out.h_ansi_slot = slot(overlay.h_ansi_slot, base.h_ansi_slot);
  out.east_asia_slot = slot(overlay.east_asia_slot, base.east_asia_slot);
  out.complex_script_slot = slot(overlay.complex_script_slot, base.complex_script_slot);
  out.font_hint = overlay.font_hint ? overlay.font_hint : base.font_hint;
  out.size_half_points = overlay.size_half_points ? overlay.size_half_points : base.size_half_points;
  out.scale_percent = overlay.scale_percent ? overlay.scale_percent : base.scale_percent;
  out.spacing_twips = overlay.spacing_twips ? overlay.spacing_twips : base.spacing_twips;
  out.position_half_points = overlay.position_half_points ? overlay.position_half_points : base.position_half_points;
  out.kern_half_points = overlay.kern_half_points ? overlay.kern_half_points : base.kern_half_points;
  take(out.color_rgb, overlay.color_rgb, base.color_rgb);
  take(out.color_theme, overlay.color_theme, base.color_theme);
  take(out.underline, overlay.underline, base.underline);
  take(out.underline_color_rgb, overlay.underline_color_rgb, base.underline_color_rgb);
  take(out.highlight, overlay.highlight, base.highlight);
  take(out.shading_fill_rgb, overlay.shading_fill_rgb, base.shading_fill_rgb);
  take(out.border, overlay.border, base.border);
  take(out.strike, overlay.strike, base.strike);
  take(out.vertical_align, overlay.vertical_align, base.vertical_align);
  auto pick = [](std::uint8_t o, std::uint8_t b) { return o == kToggleUnspecified ? b : o; };
  out.bold = pick(overlay.bold, base.bold);
  out.italic = pick(overlay.italic, base.italic);
  out.all_caps = pick(overlay.all_caps, base.all_caps);
  out.small_caps = pick(overlay.small_caps, base.small_caps);
  out.hidden = pick(overlay.hidden, base.hidden);
  return out;
}

RunPropertySet implicit_doc_defaults_run_properties(std::uint16_t size_half_points) {
  RunPropertySet set;
  const FontSlotSpec latin{std::nullopt, "minorHAnsi", "word-implicit-docDefaults.rPrDefault"};
  set.ascii_slot = latin;
  set.h_ansi_slot = latin;
  set.size_half_points = size_half_points;
  return set;
}

bool has_page_or_column_break(const XmlDocument& doc, NodeId run) {
  if (run == kNoNode) return false;
  const NodeId end = doc.subtree_end(run);
  for (NodeId node = run; node < end; ++node) {
    if (!doc.is_element(node) || doc.local_name(node) != "br") continue;
    const auto type = attribute_ignoring_case(doc, node, "type");
    if (type && (*type == "page" || *type == "column")) return true;
  }
  return false;
}

}  // namespace penlark::ooxml
