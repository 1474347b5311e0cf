// Change keys derived from change summaries, and the change log.

#include "change_keys.hpp"

namespace q7::cli {

namespace json = platform::json;

namespace {

const json::Value* field(const json::Value& value, std::string_view key) {
  const json::Object* object = value.if_object();
  return object ? object->find(key) : nullptr;
}

const json::Array* array_field(const json::Value& value, std::string_view key) {
  const json::Value* v = field(value, key);
  return v ? v->if_array() : nullptr;
}

const std::string* string_field(const json::Value& value, std::string_view key) {
  const json::Value* v = field(value, key);
  return v ? v->if_string() : nullptr;
}

std::uint64_t entry(const std::map<std::string, std::uint64_t>& map, const std::string& key) {
  auto it = map.find(key);
  return it == map.end() ? 0 : it->second;
}

}  // namespace

std::vector<ChangeKey> derive_change_keys(const json::Value& summary) {
  std::vector<ChangeKey> keys;
  if (const json::Value* deck = field(summary, "deck"); deck && deck->if_object())
    for (const json::Member& m : *deck->if_object()) keys.push_back({"deck:" + m.key, std::nullopt});
  if (const json::Array* unset = array_field(summary, "unset"))
    for (const json::Value& name : *unset)
      if (const std::string* text = name.if_string()) keys.push_back({"deck:" + *text, std::nullopt});
  const json::Value* order = field(summary, "order");
  const json::Array* removed = array_field(summary, "removed");
  if ((order && !order->is_null()) || (removed && !removed->empty())) keys.push_back({"order", std::nullopt});
  if (removed)
    for (const json::Value& id : *removed)
      if (const std::string* text = id.if_string()) keys.push_back({"slide:" + *text, *text});
  if (const json::Array* slides = array_field(summary, "slides"))
    for (const json::Value& slide : *slides)
      if (const std::string* id = string_field(slide, "id")) keys.push_back({"slide:" + *id, *id});
  if (const json::Array* elements = array_field(summary, "elements")) {
    for (const json::Value& record : *elements) {
      const std::string* slide = string_field(record, "slideId");
      if (!slide) continue;
      if (const json::Array* put = array_field(record, "put"))
        for (const json::Value& element : *put)
          if (const std::string* id = string_field(element, "id"))
            keys.push_back({"element:" + *slide + "/" + *id, *slide});
      if (const json::Array* gone = array_field(record, "removed"))
        for (const json::Value& id : *gone)
          if (const std::string* text = id.if_string()) keys.push_back({"element:" + *slide + "/" + *text, *slide});
      if (const json::Value* z = field(record, "order"); z && !z->is_null()) keys.push_back({"z:" + *slide, *slide});
    }
  }
  return keys;
}

void record_change_keys(ChangeLog& log, const json::Value& summary, std::uint64_t revision) {
  for (const ChangeKey& key : derive_change_keys(summary)) {
    log.keys[key.key] = revision;
    if (key.slide_id) log.slides[*key.slide_id] = revision;
  }
}

bool change_keys_conflict(const ChangeLog& log, const json::Value& summary, std::uint64_t base, bool order_kept) {
  for (const ChangeKey& key : derive_change_keys(summary)) {
    if (order_kept && key.key == "order") continue;
    std::uint64_t latest = entry(log.keys, key.key);
    if (key.slide_id) {
      if (key.key.starts_with("slide:"))
        latest = std::max(latest, entry(log.slides, *key.slide_id));
      else
        latest = std::max(latest, entry(log.keys, "slide:" + *key.slide_id));
    }
    if (latest > base) return true;
  }
  return false;
}

}  // namespace q7::cli
