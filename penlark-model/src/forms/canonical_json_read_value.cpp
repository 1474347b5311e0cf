// Reading the model's records from value trees. A tree built in memory may
// nest deeper than any text the reader accepts; such a tree is refused
// before decoding, which recurses once per level.

#include <cstddef>
#include <vector>

#include "forms/model_json_types.hpp"
#include "penlark-model/forms/canonical_json.hpp"
#include "penlark-model/records/record_tables.hpp"
#include "platform/json/record.hpp"

namespace penlark::model {

namespace json = platform::json;

namespace {

// True when no path from the root passes more containers than the text
// reader admits (127 open at once).
bool within_nesting_limit(const json::Value& root) {
  constexpr std::size_t kLimit = 127;
  struct Open {
    const json::Value* value;
    std::size_t depth;
  };
  std::vector<Open> stack{{&root, 0}};
  while (!stack.empty()) {
    const Open open = stack.back();
    stack.pop_back();
    const json::Array* array = open.value->if_array();
    const json::Object* object = open.value->if_object();
    if (!array && !object) continue;
    if (open.depth + 1 > kLimit) return false;
    if (array)
      for (const json::Value& element : *array) stack.push_back({&element, open.depth + 1});
    else
      for (const json::Member& member : *object) stack.push_back({&member.value, open.depth + 1});
  }
  return true;
}

}  // namespace

template <class T>
json::Decoded<T> read_record_value(const json::Value& value) {
  if (!within_nesting_limit(value)) return std::unexpected(json::DecodeError("recursion limit exceeded"));
  return json::decode_from_value<T>(value);
}

#define PENLARK_MODEL_JSON_READ_VALUE(T) template json::Decoded<T> read_record_value<T>(const json::Value&);

PENLARK_MODEL_JSON_TYPES(PENLARK_MODEL_JSON_READ_VALUE)

}  // namespace penlark::model
