// Step references of batches: {"$ref": "N.path.to.value"} stands for a part
// of the answer of step N. Resolution walks the params with an explicit
// stack, never recursing on the params' depth.

#include <charconv>

#include <fmt/format.h>

#include "slides-model/document/operations.hpp"

namespace q7::model {
namespace {

namespace json = platform::json;

std::optional<std::size_t> parse_index(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return static_cast<std::size_t>(value);
}

const std::string* reference_text(const json::Value& value) {
  const json::Object* object = value.if_object();
  if (!object || object->size() != 1) return nullptr;
  const json::Member& only = *object->begin();
  return only.key == "$ref" ? only.value.if_string() : nullptr;
}

std::expected<json::Value, std::string> resolve_reference(const std::string& ref, const std::vector<json::Value>& answers) {
  std::string_view rest = ref;
  const std::size_t dot = rest.find('.');
  const std::string_view head = rest.substr(0, dot);
  const auto step = parse_index(head);
  if (!step || *step >= answers.size())
    return std::unexpected(fmt::format("$ref {} names a step that has not run before this one", ref));
  const json::Value* at = &answers[*step];
  if (dot != std::string_view::npos) {
    rest.remove_prefix(dot + 1);
    while (true) {
      const std::size_t next = rest.find('.');
      const std::string_view segment = rest.substr(0, next);
      const json::Value* found = nullptr;
      if (const json::Array* array = at->if_array()) {
        if (auto index = parse_index(segment); index && *index < array->size()) found = &(*array)[*index];
      } else if (const json::Object* object = at->if_object()) {
        found = object->find(segment);
      }
      if (!found) return std::unexpected(fmt::format("$ref {} is empty in the answer of step {}", ref, *step));
      at = found;
      if (next == std::string_view::npos) break;
      rest.remove_prefix(next + 1);
    }
  }
  return *at;
}

}  // namespace

std::expected<json::Value, std::string> resolve_step_refs(const json::Value& params,
                                                          const std::vector<json::Value>& answers) {
  json::Value out = params;
  std::vector<json::Value*> pending{&out};
  while (!pending.empty()) {
    json::Value* value = pending.back();
    pending.pop_back();
    if (const std::string* ref = reference_text(*value)) {
      auto resolved = resolve_reference(*ref, answers);
      if (!resolved) return std::unexpected(std::move(resolved.error()));
      *value = std::move(*resolved);  // a resolved value is not searched again
      continue;
    }
    if (json::Array* array = value->if_array()) {
      for (auto it = array->rbegin(); it != array->rend(); ++it) pending.push_back(&*it);
    } else if (json::Object* object = value->if_object()) {
      // Members are visited in order; their values are reached through find.
      std::vector<json::Value*> members;
      for (const json::Member& m : *object) members.push_back(object->find(m.key));
      for (auto it = members.rbegin(); it != members.rend(); ++it) pending.push_back(*it);
    }
  }
  return out;
}

}  // namespace q7::model
