// Typing: one splice of an element's text per request, with a run of
// consecutive typing (or backspacing over it) by one author folded into one
// undo entry.

#include <fmt/format.h>

#include "handlers.hpp"
#include "slides-model/records/deck_json.hpp"
#include "slides-model/text/element_text.hpp"
#include "slides-model/text/text_edits.hpp"

namespace q7::model {

namespace json = platform::json;

namespace handlers {

OpResult text_splice(SessionDocument& document, const Params& params) {
  auto slide_index = find_slide_index(document, member(params, "slideId"));
  if (!slide_index) return std::unexpected(std::move(slide_index.error()));
  Slide& slide = document.deck->slides[*slide_index];
  const json::Value* element_id_value = member(params, "elementId");
  const std::string* wanted = as_string(element_id_value);
  std::size_t position = slide.elements.size();
  if (wanted)
    for (std::size_t i = 0; i < slide.elements.size(); ++i)
      if (element_id(slide.elements[i]) == *wanted) {
        position = i;
        break;
      }
  if (position == slide.elements.size()) return op_error("element-not-found", "no element " + js_display(element_id_value));
  const Element& element = slide.elements[position];
  if (std::holds_alternative<TableElement>(element))
    return op_error("text-not-applicable", "a table keeps its text in cells");
  const std::string* text = element_text(element);
  if (!text) return op_error("text-not-applicable", "this element has no text");

  const auto at = as_unsigned_literal(member(params, "at"));
  const json::Value* remove_value = member(params, "remove");
  const auto remove = remove_value ? as_unsigned_literal(remove_value) : std::optional<u64>(0);
  if (!at || !remove) return op_error("invalid-params", "at and remove are non-negative integers");
  const json::Value* insert_value = member(params, "insert");
  if (insert_value && !insert_value->if_string()) return op_error("invalid-params", "insert must be a string");
  const std::string insert = insert_value ? *insert_value->if_string() : std::string();
  if (*remove == 0 && insert.empty()) return op_error("invalid-params", "the splice changes nothing");
  const json::Value* fresh_value = member(params, "fresh");
  if (fresh_value && !fresh_value->is_null() && !fresh_value->if_bool())
    return op_error("invalid-params", "fresh must be a boolean");
  const bool fresh = fresh_value && fresh_value->if_bool() && *fresh_value->if_bool();

  auto removed = utf16_substring(*text, *at, *remove);
  auto new_text = splice_text_utf16(*text, *at, *remove, insert);
  if (!removed || !new_text)
    return op_error("invalid-params",
                    fmt::format("the splice at {} removing {} is outside the text or splits a character", *at, *remove));
  Element new_state = element;
  replace_element_text(new_state, *new_text);

  // Extend the author's newest splice of this element when typing goes on
  // where it ended, or backspaces over what it inserted.
  HistoryEntry* extended = nullptr;
  if (!fresh) {
    for (auto it = document.undo_stack.rbegin(); it != document.undo_stack.rend(); ++it) {
      if (it->author != document.current_author) continue;
      auto* s = std::get_if<steps::TextSplice>(&it->step);
      if (s && s->slide_id == slide.id && s->element_id == element_id(element)) {
        const u64 end = s->at + utf16_len(s->inserted);
        if (*remove == 0 && *at == end) {
          s->inserted += insert;
          extended = &*it;
        } else if (insert.empty() && *at + *remove == end && *at >= s->at) {
          if (auto kept = utf16_substring(s->inserted, 0, utf16_len(s->inserted) - *remove)) {
            s->inserted = std::move(*kept);
            extended = &*it;
          }
        }
      }
      break;
    }
  }
  json::Object echo;
  echo.set("at", json::Value(*at));
  echo.set("remove", json::Value(*remove));
  echo.set("insert", json::Value(insert));
  u64 rev;
  if (extended) {
    auto& s = std::get<steps::TextSplice>(extended->step);
    if (!s.after || !(element == *s.after)) s.holds_copies = false;
    const u64 entry_rev = extended->rev;
    if (s.inserted.empty() && s.removed.empty()) {
      auto& stack = document.undo_stack;
      stack.erase(stack.begin() + (extended - stack.data()));
    }
    document.text_splice_mark = entry_rev;
    for (HistoryEntry& entry : document.undo_stack)
      if (entry.rev == entry_rev)
        if (auto* kept = std::get_if<steps::TextSplice>(&entry.step)) kept->after = new_state;
    slide.elements[position] = new_state;
    rev = ++document.deck->rev;
    document.redo_stack.clear();
  } else {
    steps::TextSplice step{slide.id, element_id(element), *at, *removed, insert, element, new_state, true};
    rev = record_history_step(document, std::move(step));
    document.text_splice_mark = rev;
  }
  json::Object out;
  out.set("element", element_to_json_value(document.deck->slides[*slide_index].elements[position]));
  out.set("splice", json::Value(std::move(echo)));
  return op_result_with_rev(rev, std::move(out));
}

}  // namespace handlers
}  // namespace q7::model
