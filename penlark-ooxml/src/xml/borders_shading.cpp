// Border, shading, margin and colour readers shared by tables, paragraphs,
// runs and drawings. Theme colours are resolved through the document's theme
// colour map and arbitrated against the stored colour, so a document whose
// stored colour merely rounds the theme's keeps its own value.

#include "xml/borders_shading.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/text/ascii.hpp"

namespace penlark::ooxml {
namespace {

constexpr std::array<std::string_view, 8> kBorderSideNames{"top",    "left",    "bottom", "right",
                                                           "insideH", "insideV", "tl2br",  "tr2bl"};

bool is_auto(std::string_view text) { return platform::text::equals_ascii_case_insensitive(text, "auto"); }

// The theme colour named by `color_attr`, with the tint and shade attributes
// applied; none when the name is absent or not in the map.
std::optional<std::string> theme_color_of(const XmlDocument& doc, NodeId element, const ThemeColorMap& theme,
                                          std::string_view color_attr, std::string_view tint_attr,
                                          std::string_view shade_attr) {
  const auto name = get_attr_by_local_name(doc, element, color_attr);
  if (!name) return std::nullopt;
  const auto base = resolve_theme_color_rgb(theme, *name);
  if (!base) return std::nullopt;
  return apply_theme_tint_shade_to_hex(*base, get_attr_by_local_name(doc, element, tint_attr),
                                       get_attr_by_local_name(doc, element, shade_attr));
}

std::optional<std::string> stored_color_of(const XmlDocument& doc, NodeId element, std::string_view attr) {
  const auto value = get_attr_by_local_name(doc, element, attr);
  if (!value) return std::nullopt;
  return normalize_hex_color_rgb(*value);
}

std::vector<model::DocumentTableCellBorder> read_border_list(const XmlDocument& doc, NodeId properties,
                                                             std::string_view child_name, const ThemeColorMap& theme) {
  std::vector<model::DocumentTableCellBorder> borders;
  const NodeId container = find_child_element_by_local_name(doc, properties, child_name);
  if (container == platform::xml::kNoNode) return borders;
  for (NodeId side = doc.first_child(container); side != platform::xml::kNoNode; side = doc.next_sibling(side)) {
    if (!doc.is_element(side)) continue;
    if (auto border = read_border_side(doc, side, theme)) borders.push_back(std::move(*border));
  }
  return borders;
}

struct Rgb {
  std::uint32_t r = 0, g = 0, b = 0;
};

std::optional<Rgb> read_rgb(std::string_view color) {
  const auto normalized = normalize_hex_color_rgb(color);
  if (!normalized) return std::nullopt;
  const auto triplet = parse_rgb_hex_triplet(*normalized);
  if (!triplet) return std::nullopt;
  return Rgb{(*triplet)[0], (*triplet)[1], (*triplet)[2]};
}

std::string write_rgb(std::uint64_t r, std::uint64_t g, std::uint64_t b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(6);
  for (const std::uint64_t channel : {r, g, b}) {
    const auto c = static_cast<unsigned>(std::min<std::uint64_t>(channel, 255));
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

template <class Formula>
std::optional<std::string> map_channels(std::string_view color, Formula formula) {
  const auto rgb = read_rgb(color);
  if (!rgb) return std::nullopt;
  return write_rgb(formula(rgb->r), formula(rgb->g), formula(rgb->b));
}

}  // namespace

std::optional<std::string> read_color_element_rgb(const XmlDocument& doc, NodeId element, const ThemeColorMap& theme) {
  const auto value = get_attr_by_local_name(doc, element, "val");
  if (value && !is_auto(*value)) {
    if (auto normalized = normalize_hex_color_rgb(*value)) return normalized;
  }
  if (auto themed = theme_color_of(doc, element, theme, "themeColor", "themeTint", "themeShade")) return themed;
  if (!value) return std::nullopt;
  if (is_auto(*value)) return std::string("auto");
  return normalize_hex_color_rgb(*value);
}

std::optional<model::DocumentTableCellBorder> read_border_side(const XmlDocument& doc, NodeId side,
                                                               const ThemeColorMap& theme) {
  if (!doc.is_element(side)) return std::nullopt;
  const std::string_view name = doc.local_name(side);
  if (std::find(kBorderSideNames.begin(), kBorderSideNames.end(), name) == kBorderSideNames.end()) return std::nullopt;
  model::DocumentTableCellBorder border;
  border.edge = std::string(name);
  border.style = std::string(get_attr_by_local_name(doc, side, "val").value_or("single"));
  border.size_eighths = parse_attr_u32(doc, side, "sz");
  border.space_points = parse_attr_u32(doc, side, "space");
  border.color_rgb = prefer_stored_color_within_one(
      theme_color_of(doc, side, theme, "themeColor", "themeTint", "themeShade"), stored_color_of(doc, side, "color"));
  return border;
}

std::vector<model::DocumentTableCellBorder> read_table_borders(const XmlDocument& doc, NodeId tbl_pr,
                                                               const ThemeColorMap& theme) {
  return read_border_list(doc, tbl_pr, "tblBorders", theme);
}

std::vector<model::DocumentTableCellBorder> read_cell_borders(const XmlDocument& doc, NodeId tc_pr,
                                                              const ThemeColorMap& theme) {
  return read_border_list(doc, tc_pr, "tcBorders", theme);
}

std::vector<model::DocumentTableCellBorder> read_paragraph_borders(const XmlDocument& doc, NodeId p_pr,
                                                                   const ThemeColorMap& theme) {
  return read_border_list(doc, p_pr, "pBdr", theme);
}

std::optional<model::DocumentTableCellMargins> read_cell_margins(const XmlDocument& doc, NodeId element,
                                                                 std::string_view child_name) {
  const NodeId container = find_child_element_by_local_name(doc, element, child_name);
  if (container == platform::xml::kNoNode) return std::nullopt;
  model::DocumentTableCellMargins margins;
  bool any = false;
  for (NodeId side = doc.first_child(container); side != platform::xml::kNoNode; side = doc.next_sibling(side)) {
    if (!doc.is_element(side)) continue;
    // Fail-closed: one side in another unit or without a readable width
    // discards the whole set, whatever the side's name.
    if (const auto type = get_attr_by_local_name(doc, side, "type"); type && *type != "dxa") return std::nullopt;
    const auto width = parse_attr_u32(doc, side, "w");
    if (!width) return std::nullopt;
    const std::string_view name = doc.local_name(side);
    if (name == "top") {
      margins.top_twips = width;
    } else if (name == "left" || name == "start") {
      margins.left_twips = width;
    } else if (name == "bottom") {
      margins.bottom_twips = width;
    } else if (name == "right" || name == "end") {
      margins.right_twips = width;
    } else {
      continue;
    }
    any = true;
  }
  if (!any) return std::nullopt;
  return margins;
}

std::optional<std::string> read_cell_fill_color(const XmlDocument& doc, NodeId element, const ThemeColorMap& theme) {
  const NodeId shd = find_child_element_by_local_name(doc, element, "shd");
  if (shd == platform::xml::kNoNode) return std::nullopt;
  if (auto fill = stored_color_of(doc, shd, "fill")) return fill;
  if (auto themed = theme_color_of(doc, shd, theme, "themeFill", "themeFillTint", "themeFillShade")) return themed;
  return theme_color_of(doc, shd, theme, "themeColor", "themeTint", "themeShade");
}

std::optional<std::string> read_cell_shading_pattern(const XmlDocument& doc, NodeId element) {
  const NodeId shd = find_child_element_by_local_name(doc, element, "shd");
  const auto value = get_attr_by_local_name(doc, shd, "val");
  if (!value || *value == "nil" || *value == "clear") return std::nullopt;
  return std::string(*value);
}

std::optional<std::string> read_cell_shading_color(const XmlDocument& doc, NodeId element, const ThemeColorMap& theme) {
  const NodeId shd = find_child_element_by_local_name(doc, element, "shd");
  if (shd == platform::xml::kNoNode) return std::nullopt;
  return prefer_stored_color_within_one(theme_color_of(doc, shd, theme, "themeColor", "themeTint", "themeShade"),
                                        stored_color_of(doc, shd, "color"));
}

std::optional<std::string> read_paragraph_shading_fill(const XmlDocument& doc, NodeId element,
                                                       const ThemeColorMap& theme) {
  const NodeId shd = find_child_element_by_local_name(doc, element, "shd");
  if (shd == platform::xml::kNoNode) return std::nullopt;
  auto fill = read_cell_fill_color(doc, element, theme);
  if (!fill) return std::nullopt;
  const std::string_view pattern = get_attr_by_local_name(doc, shd, "val").value_or("clear");
  if (pattern.size() < 3 || !pattern.starts_with("pct")) return fill;
  const auto percent = parse_plain_u32_text(pattern.substr(3));
  const auto fill_rgb = read_rgb(*fill);
  if (!percent || *percent > 100 || !fill_rgb) return fill;
  const Rgb pattern_rgb = read_rgb(stored_color_of(doc, shd, "color").value_or("000000")).value_or(Rgb{});
  const std::uint32_t n = *percent;
  const auto blend = [n](std::uint32_t base, std::uint32_t over) { return (base * (100 - n) + over * n + 50) / 100; };
  return write_rgb(blend(fill_rgb->r, pattern_rgb.r), blend(fill_rgb->g, pattern_rgb.g),
                   blend(fill_rgb->b, pattern_rgb.b));
}

std::optional<std::string> apply_tint_to_hex(std::string_view color, std::uint32_t value) {
  return map_channels(color, [value](std::uint64_t c) { return c + std::uint64_t{value} * (255 - c) / 100000; });
}

std::optional<std::string> apply_lum_mod_to_hex(std::string_view color, std::uint32_t value) {
  return map_channels(color, [value](std::uint64_t c) { return c * value / 100000; });
}

std::optional<std::string> apply_lum_off_to_hex(std::string_view color, std::uint32_t value) {
  return map_channels(color, [value](std::uint64_t c) { return c + std::uint64_t{value} * 255 / 100000; });
}

std::optional<std::string> lighten_hex_color(std::string_view color, std::uint8_t amount) {
  return map_channels(color, [amount](std::uint64_t c) { return c + (255 - c) * amount / 255; });
}

std::optional<std::string> darken_hex_color(std::string_view color, std::uint8_t amount) {
  return map_channels(color, [amount](std::uint64_t c) { return c * amount / 255; });
}

}  // namespace penlark::ooxml
