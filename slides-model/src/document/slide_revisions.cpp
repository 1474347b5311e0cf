// Slide revision tokens and counts.

#include "slides-model/document/slide_revisions.hpp"

#include <unordered_set>

#include "slides-model/office/placeholders.hpp"
#include "slides-model/records/deck_json.hpp"

namespace q7::model {

namespace json = platform::json;

RevisionTokens make_revision_tokens(const Deck& deck) {
  RevisionTokens tokens;
  tokens.deck = "[" + page_size_to_compact_text(deck.pageSize) + "," + table_styles_to_compact_text(deck.tableStyles) + "]";
  for (const Layout& layout : deck.layouts) tokens.layouts[layout.id] = layout_to_compact_text(layout);
  for (const Master& master : deck.masters)
    tokens.masters[master.id] =
        "[" + master_to_compact_text(master) + "," + theme_to_compact_text(master_theme(deck, &master)) + "]";
  for (const Slide& slide : deck.slides) tokens.slides[slide.id] = slide_picture_to_compact_text(slide);
  return tokens;
}

void init_slide_revisions(SlideRevisionState& state, const Deck& deck) {
  state.revisions.clear();
  for (const Slide& slide : deck.slides) state.revisions[slide.id] = 0;
  state.tokens = make_revision_tokens(deck);
}

namespace {

bool differs(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b,
             const std::string& key) {
  auto x = a.find(key), y = b.find(key);
  if ((x == a.end()) != (y == b.end())) return true;
  return x != a.end() && x->second != y->second;
}

}  // namespace

namespace {

void count_changes(SlideRevisionState& state, const Deck& deck, RevisionTokens fresh) {
  const RevisionTokens& old = *state.tokens;
  for (const Slide& slide : deck.slides) {
    const Layout* layout = find_layout(deck, slide.layoutId);
    const std::string master_id = layout ? layout->masterId : std::string();
    const bool changed = old.deck != fresh.deck || differs(old.slides, fresh.slides, slide.id) ||
                         differs(old.layouts, fresh.layouts, slide.layoutId) ||
                         differs(old.masters, fresh.masters, master_id);
    auto entry = state.revisions.find(slide.id);
    if (entry == state.revisions.end()) {
      state.revisions[slide.id] = 0;
    } else if (!old.slides.contains(slide.id) || changed) {
      ++entry->second;
    }
  }
  state.tokens = std::move(fresh);
}

const json::Array* patch_list(const json::Value& patch, std::string_view key) {
  const json::Object* object = patch.if_object();
  const json::Value* value = object ? object->find(key) : nullptr;
  return value ? value->if_array() : nullptr;
}

const std::string* patch_id(const json::Value& item, std::string_view key) {
  const json::Object* object = item.if_object();
  const json::Value* value = object ? object->find(key) : nullptr;
  return value ? value->if_string() : nullptr;
}

// Deck members whose change moves every slide's ingredients.
bool deck_ingredients_changed(const json::Value& patch) {
  static constexpr std::string_view kKeys[] = {"pageSize", "tableStyles", "layouts", "masters", "theme", "masterThemes"};
  const json::Object* object = patch.if_object();
  if (!object) return false;
  if (const json::Value* deck = object->find("deck"); deck && deck->if_object())
    for (std::string_view key : kKeys)
      if (deck->if_object()->find(key)) return true;
  if (const json::Array* unset = patch_list(patch, "unset"))
    for (const json::Value& name : *unset)
      for (std::string_view key : kKeys)
        if (name.if_string() && *name.if_string() == key) return true;
  return false;
}

}  // namespace

void update_slide_revisions(SlideRevisionState& state, const Deck& deck) {
  if (!state.tokens) {
    init_slide_revisions(state, deck);
    return;
  }
  count_changes(state, deck, make_revision_tokens(deck));
}

void update_slide_revisions(SlideRevisionState& state, const Deck& deck, const json::Value* change_patch) {
  if (!state.tokens || (change_patch && deck_ingredients_changed(*change_patch))) {
    update_slide_revisions(state, deck);
    return;
  }
  RevisionTokens fresh = *state.tokens;
  if (change_patch) {
    std::unordered_set<std::string_view> changed;
    if (const json::Array* slides = patch_list(*change_patch, "slides"))
      for (const json::Value& slide : *slides)
        if (const std::string* id = patch_id(slide, "id")) changed.insert(*id);
    if (const json::Array* records = patch_list(*change_patch, "elements"))
      for (const json::Value& record : *records)
        if (const std::string* id = patch_id(record, "slideId")) changed.insert(*id);
    if (const json::Array* removed = patch_list(*change_patch, "removed"))
      for (const json::Value& id : *removed)
        if (id.if_string()) fresh.slides.erase(*id.if_string());
    for (const Slide& slide : deck.slides)
      if (changed.contains(slide.id)) fresh.slides[slide.id] = slide_picture_to_compact_text(slide);
  }
  // Slides the patch cannot tell apart (repeated ids) need the full count.
  if (fresh.slides.size() != deck.slides.size()) {
    update_slide_revisions(state, deck);
    return;
  }
  count_changes(state, deck, std::move(fresh));
}

void write_slide_revisions_value(const SlideRevisionState& state, const Deck& deck, json::Writer& writer) {
  std::map<std::string_view, u64> counts;
  for (const Slide& slide : deck.slides) {
    auto entry = state.revisions.find(slide.id);
    if (entry != state.revisions.end() && entry->second != 0) counts[slide.id] = entry->second;
  }
  writer.begin_object();
  for (const auto& [id, count] : counts) {
    writer.key(id);
    writer.unsigned_integer(count);
  }
  writer.end_object();
}

void write_slide_revisions(const SlideRevisionState& state, const Deck& deck, json::Value& snapshot) {
  json::Object* object = snapshot.if_object();
  if (!object) return;
  json::Object revisions;
  for (const Slide& slide : deck.slides) {
    auto entry = state.revisions.find(slide.id);
    if (entry != state.revisions.end() && entry->second != 0) revisions.set(slide.id, json::Value(entry->second));
  }
  object->set("slideRevisions", json::Value(std::move(revisions)));
}

std::optional<json::Value> diff_slide_revisions(const json::Value& before, const json::Value& after) {
  static const json::Object kEmpty;
  auto revisions_of = [](const json::Value& snapshot) -> const json::Object& {
    const json::Object* object = snapshot.if_object();
    const json::Value* revisions = object ? object->find("slideRevisions") : nullptr;
    const json::Object* map = revisions ? revisions->if_object() : nullptr;
    return map ? *map : kEmpty;
  };
  const json::Object& old_map = revisions_of(before);
  json::Object out;
  for (const json::Member& m : revisions_of(after)) {
    const json::Value* old_value = old_map.find(m.key);
    if (!old_value || !(*old_value == m.value)) out.set(m.key, m.value);
  }
  if (out.empty()) return std::nullopt;
  return json::Value(std::move(out));
}

}  // namespace q7::model
