#pragma once
// Checks of operation parameters that several operations share, and the
// small predicates and colour routines beside them. A check answers nothing
// when the parameter passes, else the message of its first failure; the
// calling operation reports it under its own code. A JSON number is read as
// a double whatever its stored form; "whole" means equal to its truncation.

#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/json/json.hpp"
#include "slides-model/records/deck.hpp"

namespace q7::model {

// Null, "#" with three or six hexadecimal digits, or a theme slot name.
bool is_valid_color_value(const platform::json::Value* value);
// "#" and six upper-case digits from "#" and three or six digits of any case.
std::optional<std::string> normalize_hex_color(std::string_view text);
// Dash "solid", colour "dk1", width 9525.
ShapeLine default_shape_line();
std::optional<std::string> first_stop_color(const ShapeGradient& gradient);

// x, y, width and height of a transform, when numbers, whole and within
// 12700 times the signed 32-bit range.
std::optional<std::string> check_transform_emu_bounds(const platform::json::Value& transform);
// The parameters of a new ink stroke: path space, points, colour and width.
std::optional<std::string> check_ink_params(const platform::json::Value& params);
// A `line` parameter: {color?, width?, dash?}, at least one of them.
std::optional<std::string> check_line_param(const platform::json::Value& line);
// A shape line from a base (or the default line) and a checked `line`.
ShapeLine apply_line_params(const std::optional<ShapeLine>& base, const platform::json::Value& line);

// Every stop an object with a position 0..100, a valid colour and an
// optional whole alpha 0..100.
bool gradient_stops_valid(const platform::json::Array& stops);
bool any_table_flag_not_boolean(const platform::json::Value& params);
bool has_self_triggered_animation(const std::vector<Animation>& animations, std::string_view element_id);
std::optional<OpaquePart> opaque_part_from_name(std::string_view name);
bool picture_recolor_is_empty(const PictureRecolor& recolor);
// The first id that names no shape or text element of the list.
std::optional<std::string> first_id_not_a_shape(const std::vector<std::string>& ids,
                                                const std::vector<Element>& elements);

// The number of a default bookmark name: "Bookmark " then, trimmed, an
// optional "+" and decimal digits within 32 bits.
std::optional<u32> bookmark_default_number(std::string_view name);
// The kind's JSON name; empty for none.
std::string_view placeholder_kind_text(std::optional<PlaceholderKind> kind);
std::optional<std::string_view> placeholder_kind_name(const Placeholder& placeholder);
// With paths allowed: {kind: rect, shape or circle, left, top, right, bottom}
// and nothing else.
bool is_path_gradient_shape(bool paths_allowed, const platform::json::Value& value);
// The named member of a params object with a copy of its value.
std::optional<std::pair<std::string, platform::json::Value>> take_member(const platform::json::Object& params,
                                                                         std::string_view name);

}  // namespace q7::model
