// New decks, slides made from layouts, slide notes and slide resets.

#include <algorithm>

#include <fmt/format.h>

#include "handlers.hpp"
#include "slides-model/office/builtin_parts.hpp"
#include "slides-model/office/placeholders.hpp"
#include "slides-model/records/deck_json.hpp"
#include "slides-model/text/paragraphs.hpp"
#include "slides-model/text/runs.hpp"
#include "theme/catalogue/builtin_themes.hpp"

namespace q7::model {

namespace json = platform::json;

namespace {

Transition default_transition() {
  Transition t;
  t.kind = "none";
  t.duration = 2000;
  t.soundLoop = false;
  t.advanceOnClick = true;
  return t;
}

bool offered_on_slides(PlaceholderKind kind) {
  return kind == PlaceholderKind::Title || kind == PlaceholderKind::Subtitle || kind == PlaceholderKind::Body ||
         kind == PlaceholderKind::Picture;
}

// (idx, kind) of a layout's title, subtitle, body and picture placeholders.
std::vector<std::pair<u32, PlaceholderKind>> layout_entries(const Layout* layout) {
  std::vector<std::pair<u32, PlaceholderKind>> entries;
  if (!layout) return entries;
  for (const Placeholder& p : layout->placeholders)
    if (offered_on_slides(p.kind)) entries.emplace_back(p.idx, p.kind);
  return entries;
}

std::optional<u32> match_layout_placeholder(const std::vector<std::pair<u32, PlaceholderKind>>& entries,
                                            std::vector<u32>& used, PlaceholderKind kind, std::optional<u32> idx) {
  std::optional<u32> chosen;
  if (idx)
    for (const auto& [i, k] : entries)
      if (i == *idx && k == kind) {
        chosen = i;
        break;
      }
  if (!chosen)
    for (const auto& [i, k] : entries)
      if (k == kind && std::find(used.begin(), used.end(), i) == used.end()) {
        chosen = i;
        break;
      }
  if (chosen) used.push_back(*chosen);
  return chosen;
}

json::Value string_array(const std::vector<std::string>& ids) {
  json::Array out;
  for (const std::string& id : ids) out.emplace_back(id);
  return json::Value(std::move(out));
}

}  // namespace

Slide new_slide_from_layout(SessionDocument& document, std::string_view layout_id) {
  Slide slide;
  slide.id = next_generated_id(document, "slide");
  slide.layoutId = std::string(layout_id);
  slide.transition = default_transition();
  const Deck& deck = *document.deck;
  for (const auto& [idx, kind] : layout_entries(find_layout(deck, layout_id))) {
    if (!inherited_placeholder_transform(deck, layout_id, idx, kind)) continue;
    std::string id = next_element_id(document, slide.id, false);
    if (auto element = build_placeholder_shape(deck, layout_id, idx, kind, std::move(id), ""))
      slide.elements.emplace_back(std::move(*element));
  }
  return slide;
}

namespace handlers {

OpResult deck_new(SessionDocument& document, const Params& params) {
  if (const json::Value* theme_id = member(params, "themeId")) {
    const std::string* id = theme_id->if_string();
    if (!id) return op_error("invalid-params", "themeId must be a string");
    if (!theme::find_builtin_theme(*id))
      return op_error("unknown-theme", fmt::format("no theme {} in the built-in catalog", *id));
    // Decks on a catalogue theme need its built-in layout set, which this
    // engine does not carry yet.
    return op_error("operation-not-implemented",
                    fmt::format("operation deck_new has no branch in the core document for themeId {}", *id));
  }
  Deck deck;
  deck.id = next_generated_id(document, "deck");
  const std::string* title = as_string(member(params, "title"));
  deck.title = title ? *title : "Presentation1";
  deck.pageSize = PageSize{12192000, 6858000};
  deck.theme = builtin_office_theme();
  deck.masters.push_back(builtin_office_master());
  deck.layouts = builtin_office_layouts();
  deck.rev = 0;
  document.deck = std::move(deck);
  document.undo_stack.clear();
  document.redo_stack.clear();
  document.media_store.clear();
  document.package_media.clear();
  Slide first = new_slide_from_layout(document, "title");
  document.deck->slides.push_back(std::move(first));
  Reply out;
  out.include_deck = true;
  out.set("rev", json::Value(u64{0}));
  return out;
}

OpResult slide_add(SessionDocument& document, const Params& params) {
  Deck& deck = *document.deck;
  std::size_t position = deck.slides.size();
  if (const json::Value* after = member(params, "after")) {
    auto index = find_slide_index(document, after);
    if (!index) return std::unexpected(std::move(index.error()));
    position = *index + 1;
  }
  std::string layout_id;
  const json::Value* named = member(params, "layoutId");
  if (named && !named->is_null()) {
    layout_id = js_display(named);
  } else {
    const Layout* title_and_body = nullptr;
    for (const Layout& layout : deck.layouts) {
      const auto& ps = layout.placeholders;
      if (ps.size() == 2 && ((ps[0].kind == PlaceholderKind::Title && ps[1].kind == PlaceholderKind::Body) ||
                             (ps[0].kind == PlaceholderKind::Body && ps[1].kind == PlaceholderKind::Title))) {
        title_and_body = &layout;
        break;
      }
    }
    const Layout* chosen = nullptr;
    if (position > 0 && !deck.layouts.empty()) {
      const Layout* previous = find_layout(deck, deck.slides[position - 1].layoutId);
      if (previous && std::none_of(previous->placeholders.begin(), previous->placeholders.end(),
                                   [](const Placeholder& p) { return p.kind == PlaceholderKind::Subtitle; }))
        chosen = previous;
    }
    if (!chosen) chosen = title_and_body ? title_and_body : (deck.layouts.empty() ? nullptr : &deck.layouts.front());
    if (!chosen) return op_error("layout-not-found", "the deck has no layouts");
    layout_id = chosen->id;
  }
  if (!find_layout(deck, layout_id)) return op_error("layout-not-found", "no layout " + layout_id);
  Slide slide = new_slide_from_layout(document, layout_id);
  json::Value slide_json = slide_to_json_value(slide);
  std::optional<std::string> anchor;
  if (position > 0) anchor = deck.slides[position - 1].id;
  const std::string new_id = slide.id;
  const u64 rev = commit_slide_list_step(document, steps::SlideInserted{position, std::move(slide)},
                                         {Placement{new_id, anchor}});
  json::Object out;
  out.set("slide", std::move(slide_json));
  out.set("slideIds", string_array(slide_ids(document)));
  return op_result_with_rev(rev, std::move(out));
}

OpResult notes_set(SessionDocument& document, const Params& params) {
  auto index = find_slide_index(document, member(params, "slideId"));
  if (!index) return std::unexpected(std::move(index.error()));
  const std::string* notes = as_string(member(params, "notes"));
  if (!notes) return op_error("invalid-params", "notes must be a string");
  Slide edited = document.deck->slides[*index];
  edited.notes = *notes;
  const u64 rev = commit_slide_edit(document, *index, std::move(edited));
  json::Object out;
  out.set("notes", json::Value(*notes));
  return op_result_with_rev(rev, std::move(out));
}

OpResult slide_reset(SessionDocument& document, const Params& params) {
  auto ids = read_slide_ids_param(document, params, "slideIds must be a non-empty list of names");
  if (!ids) return std::unexpected(std::move(ids.error()));
  const std::vector<std::string>& wanted = *ids;
  const Deck& deck = *document.deck;
  std::vector<Slide> after = deck.slides;
  std::vector<std::string> changed;
  for (Slide& slide : after) {
    if (std::find(wanted.begin(), wanted.end(), slide.id) == wanted.end()) continue;
    const Layout* layout = find_layout(deck, slide.layoutId);
    const auto entries = layout_entries(layout);
    std::vector<u32> used;
    std::vector<Element> rebuilt;
    for (const Element& element : slide.elements) {
      const auto* text = std::get_if<TextElement>(&element);
      if (!text || !text->placeholder) {
        rebuilt.push_back(element);
        continue;
      }
      const PlaceholderKind kind = *text->placeholder;
      u32 idx;
      if (offered_on_slides(kind)) {
        auto chosen = match_layout_placeholder(entries, used, kind, text->placeholderIdx);
        if (!chosen) {
          rebuilt.push_back(element);
          continue;
        }
        idx = *chosen;
      } else {
        idx = kind == PlaceholderKind::Date ? 10u : kind == PlaceholderKind::Footer ? 11u : 12u;
      }
      auto fresh = build_placeholder_shape(deck, slide.layoutId, idx, kind, text->id, text->text);
      if (!fresh) {
        rebuilt.push_back(element);
        continue;
      }
      fresh->link = text->link;
      std::vector<TextRun> runs;
      for (const TextRun& run : text->runs) {
        TextRun kept;
        kept.text = run.text;
        kept.link = run.link;
        kept.field = run.field;
        runs.push_back(std::move(kept));
      }
      fresh->runs = normalize_text_runs(text->text, std::move(runs));
      std::vector<ParagraphFormat> paragraphs;
      for (const ParagraphFormat& p : text->paragraphs) {
        ParagraphFormat kept;
        kept.level = p.level;
        paragraphs.push_back(kept);
      }
      fresh->paragraphs = fit_paragraphs_to_text(text->text, std::move(paragraphs));
      rebuilt.emplace_back(std::move(*fresh));
    }
    for (const auto& [idx, kind] : entries) {
      if (std::find(used.begin(), used.end(), idx) != used.end()) continue;
      if (!inherited_placeholder_transform(deck, slide.layoutId, idx, kind)) continue;
      if (auto fresh = build_placeholder_shape(deck, slide.layoutId, idx, kind,
                                               next_element_id(document, slide.id, false), ""))
        rebuilt.emplace_back(std::move(*fresh));
    }
    if (rebuilt == slide.elements) continue;
    slide.elements = std::move(rebuilt);
    changed.push_back(slide.id);
  }
  if (changed.empty()) {
    json::Object out;
    out.set("slideIds", json::Value(json::Array{}));
    return op_result_with_rev(document.revision(), std::move(out));
  }
  const u64 rev = record_history_step(document, steps::SlideList{deck.slides, std::move(after)});
  json::Object out;
  out.set("slideIds", string_array(changed));
  return op_result_with_rev(rev, std::move(out));
}

}  // namespace handlers
}  // namespace q7::model
