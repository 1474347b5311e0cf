#pragma once
// A document with a fresh deck, and an operation contract for the model's
// tests: the names they use, with the flags the protocol gives them.

#include <string_view>

#include "platform/json/json.hpp"
#include "slides-model/document/operations.hpp"

namespace q7::model::testing {

inline std::optional<OperationFlags> test_contract(std::string_view op) {
  static constexpr std::string_view kReads[] = {"deck_snapshot", "history_state", "notes_get", "layout_list",
                                                "master_list",   "theme_list",    "animation_list", "media_get",
                                                "media_size",    "macro_list",    "deck_save"};
  static constexpr std::string_view kWhole[] = {"deck_new", "deck_open", "history_undo", "history_redo", "macro_run"};
  static constexpr std::string_view kWrites[] = {
      "slide_add",     "slide_remove",   "slide_duplicate", "slide_reorder",        "section_add",
      "section_rename", "section_remove", "section_move",    "notes_set",            "slide_reset",
      "text_splice",   "element_insert", "slide_number_start", "slide_set_background", "theme_apply"};
  for (std::string_view r : kReads)
    if (r == op) return OperationFlags{false, false, false};
  for (std::string_view w : kWhole)
    if (w == op) return OperationFlags{true, false, false};
  for (std::string_view w : kWrites)
    if (w == op) return OperationFlags{true, true, true};
  if (op == "history_batch") return OperationFlags{true, true, false};
  return std::nullopt;
}

inline platform::json::Value params(std::string_view text) {
  auto value = platform::json::parse(text);
  if (!value) throw std::runtime_error("bad test params: " + std::string(text));
  return std::move(*value);
}

// A document holding a new deck with `slides` slides.
inline SessionDocument document_with_deck(std::size_t slides = 1) {
  SessionDocument document = new_model_state(&test_contract, std::nullopt);
  auto made = apply_session_operation(document, "deck_new", params("{}"));
  if (!made) throw std::runtime_error(made.error().reason);
  for (std::size_t i = 1; i < slides; ++i) {
    auto added = apply_session_operation(document, "slide_add", params("{}"));
    if (!added) throw std::runtime_error(added.error().reason);
  }
  return document;
}

inline std::string text_of(const platform::json::Value& value) { return platform::json::to_compact(value); }
inline std::string text_of(const platform::json::Object& object) {
  return platform::json::to_compact(platform::json::Value(object));
}

}  // namespace q7::model::testing
