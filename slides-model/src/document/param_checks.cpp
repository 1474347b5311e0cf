// Shared parameter checks, predicates and colour routines.

#include "slides-model/document/param_checks.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "platform/text/ascii.hpp"
#include "platform/text/decimal.hpp"
#include "platform/text/utf8.hpp"
#include "slides-model/records/record_tables.hpp"
#include "slides-model/document/op_result.hpp"
#include "theme/catalogue/builtin_themes.hpp"

namespace q7::model {

namespace json = platform::json;

namespace {

constexpr double kLowestEmu = -27273042329600.0;   // -2147483648 * 12700
constexpr double kHighestEmu = 27273042316900.0;   // 2147483647 * 12700
constexpr double kGreatestLineWidth = 20116800.0;  // 1584 points
constexpr std::array<std::string_view, 8> kLineDashes{"solid", "sysDot", "sysDash", "dash",
                                                      "dashDot", "lgDash", "lgDashDot", "lgDashDotDot"};

bool whole(double v) { return std::isfinite(v) && std::trunc(v) == v; }

}  // namespace

bool is_valid_color_value(const json::Value* value) {
  if (!value) return false;
  if (value->is_null()) return true;
  const std::string* text = value->if_string();
  if (!text) return false;
  if (text->starts_with('#')) return normalize_hex_color(*text).has_value();
  return theme::color_slot_index(*text).has_value();
}

std::optional<std::string> normalize_hex_color(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  const std::string_view digits = text.substr(1);
  if (!std::all_of(digits.begin(), digits.end(), platform::text::is_ascii_hex_digit)) return std::nullopt;
  std::string out = "#";
  if (text.size() == 4) {
    for (char c : digits) out.append(2, platform::text::ascii_upper(c));
  } else if (text.size() == 7) {
    for (char c : digits) out.push_back(platform::text::ascii_upper(c));
  } else {
    return std::nullopt;
  }
  return out;
}

ShapeLine default_shape_line() { return ShapeLine{"dk1", 9525, "solid"}; }

std::optional<std::string> first_stop_color(const ShapeGradient& gradient) {
  if (gradient.stops.empty()) return std::nullopt;
  return gradient.stops.front().color;
}

std::optional<std::string> check_transform_emu_bounds(const json::Value& transform) {
  for (std::string_view key : {"x", "y", "width", "height"}) {
    const auto v = as_number(member(transform, key));
    if (!v) continue;
    if (!whole(*v)) return fmt::format("transform.{} must be a whole number of EMU", key);
    if (*v < kLowestEmu || *v > kHighestEmu) return fmt::format("transform.{} is outside the EMU range", key);
  }
  return std::nullopt;
}

std::optional<std::string> check_ink_params(const json::Value& params) {
  const json::Value* path = member(params, "path");
  const auto w = as_number(member(path ? *path : json::Value(), "width"));
  const auto h = as_number(member(path ? *path : json::Value(), "height"));
  auto positive_whole = [](std::optional<double> v, double top) { return v && whole(*v) && *v > 0 && *v <= top; };
  if (!path || !path->if_object() || path->if_object()->empty() || !positive_whole(w, kHighestEmu) ||
      !positive_whole(h, kHighestEmu))
    return "path must have a positive whole width and height in EMU";
  const json::Value* points = member(params, "points");
  if (!points || !points->if_array() || points->if_array()->size() < 2)
    return "points must be a list of at least 2 points";
  for (const json::Value& point : *points->if_array()) {
    const auto x = as_number(member(point, "x")), y = as_number(member(point, "y"));
    if (!x || !y || !whole(*x) || !whole(*y)) return "every point needs whole x and y in EMU";
    if (*x < 0 || *x > *w || *y < 0 || *y > *h) return "every point must lie inside the path space";
  }
  const json::Value* color = member(params, "color");
  if (!color || !color->if_string() || !is_valid_color_value(color))
    return "color must be a #RRGGBB colour or a theme colour slot";
  if (!positive_whole(as_number(member(params, "width")), kGreatestLineWidth))
    return "width must be a positive whole number of EMU not above 20116800";
  return std::nullopt;
}

std::optional<std::string> check_line_param(const json::Value& line) {
  const json::Object* object = line.if_object();
  if (!object) return "line must be an object";
  if (object->empty()) return "line must name color, width or dash";
  for (const json::Member& m : *object)
    if (m.key != "color" && m.key != "width" && m.key != "dash") return "line must name color, width or dash";
  if (const json::Value* color = object->find("color"); color && !is_valid_color_value(color))
    return "line.color must be a #RRGGBB colour, a theme colour slot or null";
  if (const json::Value* width = object->find("width")) {
    const auto v = as_integer_literal(width);
    if (!v || *v < 1 || *v > static_cast<std::int64_t>(kGreatestLineWidth))
      return "line.width must be a whole number of EMU from 1 to 20116800";
  }
  if (const json::Value* dash = object->find("dash")) {
    const std::string* text = dash->if_string();
    if (!text || std::find(kLineDashes.begin(), kLineDashes.end(), *text) == kLineDashes.end())
      return "line.dash must be one of solid, sysDot, sysDash, dash, dashDot, lgDash, lgDashDot, lgDashDotDot";
  }
  return std::nullopt;
}

ShapeLine apply_line_params(const std::optional<ShapeLine>& base, const json::Value& line) {
  ShapeLine out = base ? *base : default_shape_line();
  if (const json::Value* color = member(line, "color"))
    out.color = color->if_string() ? std::optional<std::string>(*color->if_string()) : std::nullopt;
  if (auto width = as_integer_literal(member(line, "width"))) out.width = *width;
  if (const std::string* dash = as_string(member(line, "dash"))) out.dash = *dash;
  return out;
}

bool gradient_stops_valid(const json::Array& stops) {
  for (const json::Value& stop : stops) {
    if (!stop.if_object()) return false;
    const auto position = as_number(member(stop, "position"));
    if (!position || !(*position >= 0 && *position <= 100)) return false;
    const json::Value* color = member(stop, "color");
    if (!color || color->is_null() || !is_valid_color_value(color)) return false;
    if (const json::Value* alpha = member(stop, "alpha")) {
      const auto v = as_integer_literal(alpha);
      if (!v || *v < 0 || *v > 100) return false;
    }
  }
  return true;
}

bool any_table_flag_not_boolean(const json::Value& params) {
  for (std::string_view key : {"firstCol", "lastRow", "lastCol", "bandCol"})
    if (const json::Value* flag = member(params, key); flag && !flag->if_bool()) return true;
  return false;
}

bool has_self_triggered_animation(const std::vector<Animation>& animations, std::string_view element_id) {
  return std::any_of(animations.begin(), animations.end(), [&](const Animation& a) {
    return a.elementId == element_id && a.triggeredBy && *a.triggeredBy == element_id;
  });
}

std::optional<OpaquePart> opaque_part_from_name(std::string_view name) {
  static constexpr std::array<std::string_view, 5> kNames{"chart", "smartart", "equation", "ole", "other"};
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<OpaquePart>(i);
  return std::nullopt;
}

bool picture_recolor_is_empty(const PictureRecolor& recolor) {
  return !recolor.grayscale && !recolor.brightness && !recolor.contrast && !recolor.duotone && !recolor.colorChange;
}

std::optional<std::string> first_id_not_a_shape(const std::vector<std::string>& ids,
                                                const std::vector<Element>& elements) {
  for (const std::string& id : ids) {
    const bool shape = std::any_of(elements.begin(), elements.end(), [&](const Element& e) {
      return (std::holds_alternative<ShapeElement>(e) || std::holds_alternative<TextElement>(e)) && element_id(e) == id;
    });
    if (!shape) return id;
  }
  return std::nullopt;
}

std::optional<u32> bookmark_default_number(std::string_view name) {
  constexpr std::string_view kPrefix = "Bookmark ";
  if (!name.starts_with(kPrefix)) return std::nullopt;
  const auto number = platform::text::parse_unsigned_decimal(
      platform::text::trim_white_space(name.substr(kPrefix.size())), UINT32_MAX);
  if (!number) return std::nullopt;
  return static_cast<u32>(*number);
}

std::string_view placeholder_kind_text(std::optional<PlaceholderKind> kind) {
  if (!kind) return {};
  return json::EnumTraits<PlaceholderKind>::names[static_cast<std::size_t>(*kind)];
}

std::optional<std::string_view> placeholder_kind_name(const Placeholder& placeholder) {
  return placeholder_kind_text(placeholder.kind);
}

bool is_path_gradient_shape(bool paths_allowed, const json::Value& value) {
  const json::Object* object = value.if_object();
  if (!paths_allowed || !object || object->size() != 5) return false;
  const std::string* kind = as_string(object->find("kind"));
  if (!kind || (*kind != "rect" && *kind != "shape" && *kind != "circle")) return false;
  constexpr std::array<std::string_view, 4> kSides{"left", "top", "right", "bottom"};
  return std::all_of(kSides.begin(), kSides.end(),
                     [&](std::string_view key) { return as_number(object->find(key)).has_value(); });
}

std::optional<std::pair<std::string, json::Value>> take_member(const json::Object& params, std::string_view name) {
  const json::Value* value = params.find(name);
  if (!value) return std::nullopt;
  return std::pair{std::string(name), *value};
}

}  // namespace q7::model
