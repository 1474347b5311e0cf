// Undo, redo and batches.

#include <fmt/format.h>

#include "handlers.hpp"
#include "slides-model/records/deck_json.hpp"

namespace q7::model {

namespace json = platform::json;

namespace {

OpResult move_entry(SessionDocument& document, bool undo) {
  auto& stack = undo ? document.undo_stack : document.redo_stack;
  auto& other = undo ? document.redo_stack : document.undo_stack;
  auto empty = [&] {
    return undo ? op_error("nothing-to-undo", "undo stack is empty") : op_error("nothing-to-redo", "redo stack is empty");
  };
  if (stack.empty()) return empty();
  std::size_t chosen = stack.size() - 1;
  if (document.current_author) {
    bool found = false;
    for (std::size_t i = stack.size(); i-- > 0;)
      if (stack[i].author && *stack[i].author == *document.current_author) {
        chosen = i;
        found = true;
        break;
      }
    if (!found) return empty();
  }
  const Direction direction = undo ? Direction::Backwards : Direction::Forwards;
  const bool is_splice = std::holds_alternative<steps::TextSplice>(stack[chosen].step);
  if ((chosen != stack.size() - 1 || is_splice) && !history_step_applies(stack[chosen].step, *document.deck, direction))
    return op_error("undo-conflict", "someone else has changed what this step changed: undoing it would overwrite their work");
  HistoryEntry entry = std::move(stack[chosen]);
  stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(chosen));
  if (is_splice) document.text_splice_mark = entry.rev;
  apply_history_step(entry.step, *document.deck, direction);
  const u64 rev = ++document.deck->rev;
  other.push_back(std::move(entry));
  Reply out;
  out.set("history", json::Value(history_summary(document)));
  out.include_deck = true;
  return op_result_with_rev(rev, std::move(out));
}

}  // namespace

namespace handlers {

OpResult history_undo(SessionDocument& document, const Params&) { return move_entry(document, true); }
OpResult history_redo(SessionDocument& document, const Params&) { return move_entry(document, false); }

OpResult history_batch(SessionDocument& document, const Params& params) {
  const json::Value* steps_value = member(params, "steps");
  const json::Array* steps = steps_value ? steps_value->if_array() : nullptr;
  if (!steps || steps->empty()) return op_error("invalid-params", "steps must be a non-empty array of { op, params }");
  for (std::size_t i = 0; i < steps->size(); ++i) {
    const json::Value* op = member((*steps)[i], "op");
    const std::string* name = as_string(op);
    const auto flags = name && document.contract ? document.contract(*name) : std::nullopt;
    if (!flags || !flags->batchable) {
      auto error = op_error("invalid-params", fmt::format("step {}: {} cannot go into a batch", i, js_display(op)));
      error.error().step = i;
      return error;
    }
  }
  SessionDocument backup = document;
  const std::size_t undo_depth = document.undo_stack.size();
  const u64 revision = document.revision();
  std::vector<json::Value> answers;
  for (std::size_t i = 0; i < steps->size(); ++i) {
    const json::Value& step = (*steps)[i];
    const std::string op = *as_string(member(step, "op"));
    const json::Value* given = member(step, "params");
    auto resolved = resolve_step_refs(given ? *given : json::Value(json::Object{}), answers);
    if (!resolved) {
      document = std::move(backup);
      auto error = op_error("invalid-params", fmt::format("step {}: {}", i, resolved.error()));
      error.error().step = i;
      return error;
    }
    auto reply = dispatch_model_operation(document, op, *resolved);
    if (!reply) {
      document = std::move(backup);
      OpError error = std::move(reply.error());
      error.step = i;
      return std::unexpected(std::move(error));
    }
    json::Object answer;
    for (const json::Member& m : *reply)
      if (m.key != "rev") answer.set(m.key, m.value);
    answers.emplace_back(std::move(answer));
  }
  if (document.undo_stack.size() > undo_depth) {
    steps::Batch folded;
    for (std::size_t i = undo_depth; i < document.undo_stack.size(); ++i)
      folded.steps.push_back(std::move(document.undo_stack[i].step));
    document.undo_stack.resize(undo_depth);
    document.deck->rev = revision + 1;
    document.undo_stack.push_back(HistoryEntry{document.current_author, std::move(folded), revision + 1});
  }
  json::Object out;
  json::Array list(std::make_move_iterator(answers.begin()), std::make_move_iterator(answers.end()));
  out.set("answers", json::Value(std::move(list)));
  out.set("history", json::Value(history_summary(document)));
  return op_result_with_rev(document.revision(), std::move(out));
}

}  // namespace handlers
}  // namespace q7::model
