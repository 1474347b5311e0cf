// Operation answers and the display of parameter values.

#include "slides-model/document/op_result.hpp"

#include <cmath>

namespace q7::model {

namespace json = platform::json;

OpResult op_result_with_rev(std::uint64_t rev, json::Value value) {
  if (json::Object* object = value.if_object()) return op_result_with_rev(rev, std::move(*object));
  return op_result_with_rev(rev, json::Object{});
}

OpResult op_result_with_rev(std::uint64_t rev, json::Object value) { return op_result_with_rev(rev, Reply(std::move(value))); }

OpResult op_result_with_rev(std::uint64_t rev, Reply value) {
  if (!value.find("rev")) value.set("rev", json::Value(rev));
  return value;
}

namespace {

void display_into(std::string& out, const json::Value& value, bool in_array) {
  switch (value.kind()) {
    case json::Kind::Null:
      if (!in_array) out += "null";
      return;
    case json::Kind::String: out += *value.if_string(); return;
    case json::Kind::Object: out += "[object Object]"; return;
    case json::Kind::Array: {
      bool first = true;
      for (const json::Value& item : *value.if_array()) {
        if (!first) out += ',';
        first = false;
        display_into(out, item, true);
      }
      return;
    }
    default: out += json::to_compact(value); return;
  }
}

}  // namespace

std::string js_display(const json::Value* value) {
  if (!value) return "undefined";
  std::string out;
  display_into(out, *value, false);
  return out;
}

const json::Value* member(const json::Value& params, std::string_view key) {
  const json::Object* object = params.if_object();
  return object ? object->find(key) : nullptr;
}

const std::string* as_string(const json::Value* value) { return value ? value->if_string() : nullptr; }

std::optional<double> as_number(const json::Value* value) {
  if (!value) return std::nullopt;
  if (const auto* u = value->if_unsigned()) return static_cast<double>(*u);
  if (const auto* i = value->if_signed()) return static_cast<double>(*i);
  if (const auto* f = value->if_float()) return *f;
  return std::nullopt;
}

std::optional<std::int64_t> as_whole_number(const json::Value* value, double lo, double hi) {
  const auto number = as_number(value);
  if (!number || !std::isfinite(*number) || std::trunc(*number) != *number) return std::nullopt;
  if (*number < lo || *number > hi) return std::nullopt;
  return static_cast<std::int64_t>(*number);
}

std::optional<std::uint64_t> as_unsigned_literal(const json::Value* value) {
  if (!value) return std::nullopt;
  if (const auto* u = value->if_unsigned()) return *u;
  return std::nullopt;
}

std::optional<std::int64_t> as_integer_literal(const json::Value* value) {
  if (!value) return std::nullopt;
  if (const auto* u = value->if_unsigned()) {
    if (*u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(*u);
  }
  if (const auto* i = value->if_signed()) return *i;
  return std::nullopt;
}

}  // namespace q7::model
