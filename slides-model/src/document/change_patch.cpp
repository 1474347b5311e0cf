// The compact patch between two deck snapshots.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "slides-model/document/operations.hpp"
#include "slides-model/document/slide_revisions.hpp"

namespace q7::model {
namespace {

namespace json = platform::json;

const json::Object& object_or_empty(const json::Value& value) {
  static const json::Object kEmpty;
  const json::Object* object = value.if_object();
  return object ? *object : kEmpty;
}

const json::Array& array_member(const json::Object& object, std::string_view key) {
  static const json::Array kEmpty;
  const json::Value* value = object.find(key);
  const json::Array* array = value ? value->if_array() : nullptr;
  return array ? *array : kEmpty;
}

std::string id_of(const json::Value& value) {
  const json::Object* object = value.if_object();
  const json::Value* id = object ? object->find("id") : nullptr;
  const std::string* text = id ? id->if_string() : nullptr;
  return text ? *text : std::string();
}

std::vector<std::string> ids_of(const json::Array& items) {
  std::vector<std::string> ids;
  ids.reserve(items.size());
  for (const json::Value& item : items) ids.push_back(id_of(item));
  return ids;
}

using IdSet = std::unordered_set<std::string_view>;

IdSet set_of(const std::vector<std::string>& ids) { return IdSet(ids.begin(), ids.end()); }

// True when the ids the two lists share stand in another relative order.
bool common_order_differs(const std::vector<std::string>& a, const IdSet& in_a, const std::vector<std::string>& b,
                          const IdSet& in_b) {
  std::vector<std::string_view> ka, kb;
  for (const std::string& id : a)
    if (in_b.contains(id)) ka.push_back(id);
  for (const std::string& id : b)
    if (in_a.contains(id)) kb.push_back(id);
  return ka != kb;
}

// The order rule: a non-empty new list that brings an id the old one lacks
// (or follows an empty one), or shared ids in another order.
bool order_changed(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  const IdSet in_before = set_of(before), in_after = set_of(after);
  if (!after.empty()) {
    if (before.empty()) return true;
    for (const std::string& id : after)
      if (!in_before.contains(id)) return true;
  }
  return common_order_differs(before, in_before, after, in_after);
}

// The first item of each id.
std::unordered_map<std::string_view, std::size_t> first_index(const std::vector<std::string>& ids) {
  std::unordered_map<std::string_view, std::size_t> index;
  for (std::size_t i = 0; i < ids.size(); ++i) index.emplace(ids[i], i);
  return index;
}

json::Value string_array(const std::vector<std::string>& ids) {
  json::Array out;
  out.reserve(ids.size());
  for (const std::string& id : ids) out.emplace_back(id);
  return json::Value(std::move(out));
}

// Whether two slide objects differ outside their elements.
bool differ_without_elements(const json::Value& a, const json::Value& b) {
  const json::Object* x = a.if_object();
  const json::Object* y = b.if_object();
  if (!x || !y) return !(a == b);
  auto ix = x->begin(), iy = y->begin();
  while (true) {
    while (ix != x->end() && ix->key == "elements") ++ix;
    while (iy != y->end() && iy->key == "elements") ++iy;
    if (ix == x->end() || iy == y->end()) return (ix == x->end()) != (iy == y->end());
    if (ix->key != iy->key || !(ix->value == iy->value)) return true;
    ++ix;
    ++iy;
  }
}

}  // namespace

std::optional<json::Value> deck_change_patch(const json::Value& before, const json::Value& after) {
  const json::Object& b = object_or_empty(before);
  const json::Object& a = object_or_empty(after);
  json::Object patch;

  // Top-level members other than rev, slideRevisions and slides.
  json::Object deck_members;
  json::Array unset;
  auto skip = [](const std::string& key) { return key == "rev" || key == "slideRevisions" || key == "slides"; };
  for (const json::Member& m : b)
    if (!skip(m.key) && !a.find(m.key)) unset.emplace_back(m.key);
  for (const json::Member& m : a) {
    if (skip(m.key)) continue;
    const json::Value* old_value = b.find(m.key);
    if (!old_value || !(*old_value == m.value)) deck_members.set(m.key, m.value);
  }
  if (!deck_members.empty()) patch.set("deck", json::Value(std::move(deck_members)));
  if (!unset.empty()) patch.set("unset", json::Value(std::move(unset)));

  const json::Array& old_slides = array_member(b, "slides");
  const json::Array& new_slides = array_member(a, "slides");
  const std::vector<std::string> old_ids = ids_of(old_slides);
  const std::vector<std::string> new_ids = ids_of(new_slides);
  const IdSet new_id_set = set_of(new_ids);
  std::vector<std::string> removed;
  for (const std::string& id : old_ids)
    if (!new_id_set.contains(id)) removed.push_back(id);
  if (order_changed(old_ids, new_ids)) patch.set("order", string_array(new_ids));
  if (!removed.empty()) patch.set("removed", string_array(removed));

  json::Array slides, elements;
  const auto old_slide_index = first_index(old_ids);
  for (std::size_t i = 0; i < new_slides.size(); ++i) {
    const json::Value& p = new_slides[i];
    const auto found = old_slide_index.find(new_ids[i]);
    const json::Value* q = found == old_slide_index.end() ? nullptr : &old_slides[found->second];
    if (!q) {
      slides.push_back(p);
      continue;
    }
    if (*q == p) continue;
    if (differ_without_elements(*q, p)) {
      slides.push_back(p);
      continue;
    }
    const json::Array& old_elements = array_member(object_or_empty(*q), "elements");
    const json::Array& new_elements = array_member(object_or_empty(p), "elements");
    const std::vector<std::string> old_element_ids = ids_of(old_elements);
    const std::vector<std::string> new_element_ids = ids_of(new_elements);
    const auto old_element_index = first_index(old_element_ids);
    json::Array put;
    for (std::size_t k = 0; k < new_elements.size(); ++k) {
      const auto match = old_element_index.find(new_element_ids[k]);
      if (match == old_element_index.end() || !(old_elements[match->second] == new_elements[k]))
        put.push_back(new_elements[k]);
    }
    const IdSet new_element_set = set_of(new_element_ids);
    std::vector<std::string> gone;
    for (const std::string& id : old_element_ids)
      if (!new_element_set.contains(id)) gone.push_back(id);
    json::Object record;
    record.set("slideId", json::Value(new_ids[i]));
    record.set("put", json::Value(std::move(put)));
    record.set("removed", string_array(gone));
    if (order_changed(old_element_ids, new_element_ids)) record.set("order", string_array(new_element_ids));
    elements.emplace_back(std::move(record));
  }
  if (!slides.empty()) patch.set("slides", json::Value(std::move(slides)));
  if (!elements.empty()) patch.set("elements", json::Value(std::move(elements)));

  if (auto revisions = diff_slide_revisions(before, after)) patch.set("revisions", std::move(*revisions));
  if (patch.empty()) return std::nullopt;
  const json::Value* from = b.find("rev");
  patch.set("from", from ? *from : json::Value(nullptr));
  return json::Value(std::move(patch));
}

}  // namespace q7::model
