// Paragraph format parameters.

#include "slides-model/document/paragraph_params.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "slides-model/document/op_result.hpp"
#include "slides-model/document/param_checks.hpp"
#include "theme/catalogue/builtin_themes.hpp"

namespace q7::model {

namespace json = platform::json;

namespace {

constexpr std::array<std::string_view, 9> kNumberSchemes{
    "arabicPeriod",  "arabicParenR",  "arabicParenBoth", "alphaLcPeriod", "alphaUcPeriod",
    "alphaLcParenR", "alphaUcParenR", "romanLcPeriod",   "romanUcPeriod"};
constexpr std::string_view kLevelMessage = "level must be a whole number from 0 to 8, promote or demote";
constexpr std::string_view kBulletMessage =
    "bullet must be {kind: none}, {kind: char, char, font?} or {kind: number, scheme, startAt?}, or null";
constexpr std::string_view kListMessage =
    "paragraphs must be paragraph formats: level 0…8, bullet none, char or number, lineSpacing, spaceBefore, "
    "spaceAfter, align, rtl, marginLeft, indent";
constexpr std::array<std::string_view, 12> kFormatKeys{"level",      "bullet",      "lineSpacing", "spaceBefore",
                                                       "spaceAfter", "align",       "rtl",         "marginLeft",
                                                       "indent",     "bulletColor", "bulletSize",  "tabs"};

template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// 100·v lies within a millionth of a whole number.
bool in_hundredths(double v) {
  const double scaled = v * 100;
  return std::fabs(scaled - std::round(scaled)) < 0.000001;
}

std::optional<double> points_object(const json::Value& value) {
  const json::Object* object = value.if_object();
  if (!object || object->size() != 1 || object->members().front().key != "points") return std::nullopt;
  return as_number(&object->members().front().value);
}

std::expected<ParagraphBullet, std::string> read_bullet(const json::Object& bullet) {
  std::vector<std::string_view> keys;
  for (const json::Member& m : bullet) keys.push_back(m.key);
  std::sort(keys.begin(), keys.end());
  const std::string* kind = as_string(bullet.find("kind"));
  const auto refuse = std::unexpected(std::string(kBulletMessage));
  if (!kind) return refuse;
  if (*kind == "number") {
    const std::string* scheme = as_string(bullet.find("scheme"));
    if (!scheme || !one_of(kNumberSchemes, *scheme))
      return std::unexpected(fmt::format("bullet.scheme must be one of {}", fmt::join(kNumberSchemes, ", ")));
    for (std::string_view key : keys)
      if (key != "kind" && key != "scheme" && key != "startAt") return refuse;
    BulletNumber number{*scheme, std::nullopt};
    if (const json::Value* start = bullet.find("startAt")) {
      const auto at = as_unsigned_literal(start);
      if (!at || *at < 1 || *at > 32767) return std::unexpected(std::string("bullet.startAt must be a whole number from 1 to 32767"));
      number.startAt = static_cast<u32>(*at);
    }
    return number;
  }
  if (*kind == "none") {
    if (keys.size() != 1) return refuse;
    return BulletNone{};
  }
  if (*kind == "char") {
    const bool plain = keys == std::vector<std::string_view>{"char", "kind"};
    const bool with_font = keys == std::vector<std::string_view>{"char", "font", "kind"};
    if (!plain && !with_font) return refuse;
    BulletChar out;
    if (with_font) {
      const std::string* font = as_string(bullet.find("font"));
      if (!font || font->empty()) return refuse;
      out.font = *font;
    }
    const std::string* chars = as_string(bullet.find("char"));
    if (!chars || chars->empty() || chars->find('\n') != std::string::npos) return refuse;
    out.chars = *chars;
    return out;
  }
  return refuse;
}

std::expected<ParagraphPatch::SpacingChange, std::string> read_spacing(const json::Value* value,
                                                                      std::string_view key) {
  if (!value) return std::monostate{};
  if (value->is_null()) return ParagraphPatch::Clear{};
  const bool line = key == "lineSpacing";
  auto within = [line](double v, double high) {
    return std::isfinite(v) && in_hundredths(v) && (line ? v > 0 : v >= 0) && v <= high;
  };
  if (const auto v = as_number(value)) {
    if (within(*v, 132)) return TextSpacing{TextSpacing::Unit::Lines, *v};
  } else if (const auto points = points_object(*value)) {
    if (within(*points, 1584)) return TextSpacing{TextSpacing::Unit::Points, *points};
  }
  const std::string_view from = line ? "above 0" : "from 0";
  return std::unexpected(fmt::format(
      "{} must be a multiple of single spacing {} up to 132 or {{points}} {} up to 1584, in hundredths, or null", key,
      from, from));
}

bool valid_bullet_size(const json::Value& value) {
  if (const auto v = as_number(&value)) return std::isfinite(*v) && *v >= 0.25 && *v <= 4;
  const auto points = points_object(value);
  return points && std::isfinite(*points) && *points >= 1 && *points <= 4000 && in_hundredths(*points);
}

bool valid_tabs(const json::Value& value) {
  const json::Array* tabs = value.if_array();
  if (!tabs) return false;
  for (const json::Value& tab : *tabs) {
    const json::Object* object = tab.if_object();
    if (!object) return false;
    for (const json::Member& m : *object)
      if (m.key != "position" && m.key != "align") return false;
    if (!as_integer_literal(object->find("position"))) return false;
    if (const json::Value* align = object->find("align")) {
      const std::string* name = as_string(align);
      if (!name || !one_of(std::array<std::string_view, 4>{"left", "center", "right", "decimal"}, *name)) return false;
    }
  }
  return true;
}

bool valid_format(const json::Value& value) {
  const json::Object* format = value.if_object();
  if (!format) return false;
  for (const json::Member& m : *format)
    if (!one_of(kFormatKeys, m.key) || m.value.is_null()) return false;
  if (const json::Value* color = format->find("bulletColor")) {
    const std::string* text = as_string(color);
    if (!text || text->empty() || !is_valid_color_value(color)) return false;
  }
  if (const json::Value* size = format->find("bulletSize"); size && !valid_bullet_size(*size)) return false;
  if (const json::Value* tabs = format->find("tabs"); tabs && !valid_tabs(*tabs)) return false;
  if (const json::Value* level = format->find("level"); level && level->if_string()) return false;
  if (const json::Value* align = format->find("align")) {
    const std::string* name = as_string(align);
    if (!name || !one_of(std::array<std::string_view, 4>{"left", "center", "right", "justify"}, *name)) return false;
  }
  // Lists may carry any numbering scheme name; the rest of the bullet is
  // checked as a change would be.
  const json::Value* bullet = format->find("bullet");
  const json::Object* bullet_object = bullet ? bullet->if_object() : nullptr;
  const std::string* kind = bullet_object ? as_string(bullet_object->find("kind")) : nullptr;
  const std::string* scheme = bullet_object ? as_string(bullet_object->find("scheme")) : nullptr;
  if (kind && *kind == "number" && scheme && !scheme->empty()) {
    json::Object copy = *format;
    json::Object renamed = *bullet_object;
    renamed.set("scheme", json::Value("arabicPeriod"));
    copy.set("bullet", json::Value(std::move(renamed)));
    return parse_paragraph_patch(json::Value(std::move(copy))).has_value();
  }
  return parse_paragraph_patch(value).has_value();
}

}  // namespace

std::expected<ParagraphPatch, std::string> parse_paragraph_patch(const json::Value& params) {
  ParagraphPatch patch;
  if (const json::Value* level = member(params, "level")) {
    if (const auto n = as_unsigned_literal(level); n && *n <= 8)
      patch.level = static_cast<u8>(*n);
    else if (const std::string* word = as_string(level); word && *word == "promote")
      patch.level = ParagraphPatch::Promote{};
    else if (word && *word == "demote")
      patch.level = ParagraphPatch::Demote{};
    else
      return std::unexpected(std::string(kLevelMessage));
  }
  if (const json::Value* bullet = member(params, "bullet")) {
    if (bullet->is_null()) {
      patch.bullet = ParagraphPatch::Clear{};
    } else if (const json::Object* object = bullet->if_object()) {
      auto read = read_bullet(*object);
      if (!read) return std::unexpected(std::move(read.error()));
      patch.bullet = std::move(*read);
    } else {
      return std::unexpected(std::string(kBulletMessage));
    }
  }
  for (auto [key, slot] : {std::pair{"lineSpacing", &patch.lineSpacing}, std::pair{"spaceBefore", &patch.spaceBefore},
                           std::pair{"spaceAfter", &patch.spaceAfter}}) {
    auto change = read_spacing(member(params, key), key);
    if (!change) return std::unexpected(std::move(change.error()));
    *slot = std::move(*change);
  }
  return patch;
}

std::optional<std::string> validate_paragraph_formats(const json::Value& paragraphs) {
  const json::Array* list = paragraphs.if_array();
  if (!list || !std::all_of(list->begin(), list->end(), valid_format)) return std::string(kListMessage);
  return std::nullopt;
}

}  // namespace q7::model
