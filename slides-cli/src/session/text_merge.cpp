// The per-element text history and the merge of stale text edits.

#include "text_merge.hpp"

#include "platform/text/utf16.hpp"
#include "slides-model/document/op_result.hpp"
#include "slides-model/text/text_edits.hpp"

namespace q7::cli {

namespace json = platform::json;

void init_element_text_history(TextMergeTracker& tracker,
                               const std::vector<std::pair<std::string, std::string>>& pairs, std::uint64_t revision) {
  tracker.texts.clear();
  for (const auto& [id, text] : pairs) tracker.texts[id] = {{revision, text}};
  tracker.initialised = true;
}

void record_element_texts(TextMergeTracker& tracker, const json::Value& summary, std::uint64_t revision) {
  const json::Value* elements = model::member(summary, "elements");
  if (!elements || !elements->if_array()) return;
  for (const json::Value& record : *elements->if_array()) {
    const json::Value* put = model::member(record, "put");
    if (!put || !put->if_array()) continue;
    for (const json::Value& item : *put->if_array()) {
      const std::string* id = model::as_string(model::member(item, "id"));
      const std::string* text = model::as_string(model::member(item, "text"));
      if (!id || !text) continue;
      auto& records = tracker.texts[*id];
      if (!records.empty() && records.back().second == *text) continue;
      if (records.size() >= TextMergeTracker::kRecordsPerElement) records.pop_front();
      records.emplace_back(revision, *text);
    }
  }
}

std::optional<SpliceAt> transform_splice(SpliceAt splice, std::uint64_t start, std::uint64_t old_end,
                                         std::uint64_t new_end) {
  if (splice.at < old_end) {
    if (start < splice.at + splice.remove) return std::nullopt;
    return splice;
  }
  return SpliceAt{splice.at + new_end - old_end, splice.remove};
}

std::optional<json::Value> merge_stale_text_edit(const TextMergeTracker& tracker, std::string_view op,
                                                 const json::Value& params, std::uint64_t base) {
  const std::string* element_id = model::as_string(model::member(params, "elementId"));
  if (!element_id) return std::nullopt;
  auto found = tracker.texts.find(*element_id);
  if (found == tracker.texts.end()) return std::nullopt;
  const auto& records = found->second;
  std::size_t base_index = records.size();
  for (std::size_t i = records.size(); i-- > 0;)
    if (records[i].first <= base) {
      base_index = i;
      break;
    }
  if (base_index == records.size()) return std::nullopt;

  SpliceAt splice;
  std::string insert;
  if (op == "element_update") {
    const json::Object* object = params.if_object();
    if (!object) return std::nullopt;
    for (const json::Member& m : *object)
      if (m.key != "slideId" && m.key != "elementId" && m.key != "text") return std::nullopt;
    const std::string* text = model::as_string(object->find("text"));
    if (!text) return std::nullopt;
    const auto span = model::text_change_span(records[base_index].second, *text);
    const std::u16string units = platform::text::to_utf16(*text);
    auto inserted = platform::text::from_utf16(std::u16string_view(units).substr(span.start, span.new_end - span.start));
    if (!inserted) return std::nullopt;
    splice = {span.start, span.old_end - span.start};
    insert = std::move(*inserted);
  } else if (op == "text_splice") {
    const auto at = model::as_unsigned_literal(model::member(params, "at"));
    if (!at) return std::nullopt;
    const json::Value* remove = model::member(params, "remove");
    const auto removed = remove ? model::as_unsigned_literal(remove) : std::optional<std::uint64_t>(0);
    if (!removed) return std::nullopt;
    const json::Value* insert_value = model::member(params, "insert");
    if (insert_value && !insert_value->if_string()) return std::nullopt;
    splice = {*at, *removed};
  } else {
    return std::nullopt;
  }

  for (std::size_t i = base_index + 1; i < records.size(); ++i) {
    const auto span = model::text_change_span(records[i - 1].second, records[i].second);
    auto moved = transform_splice(splice, span.start, span.old_end, span.new_end);
    if (!moved) return std::nullopt;
    splice = *moved;
  }
  const std::string& newest = records.back().second;
  if (splice.at + splice.remove > model::utf16_len(newest)) return std::nullopt;
  json::Object copy = *params.if_object();
  if (op == "element_update") {
    auto text = model::splice_text_utf16(newest, splice.at, splice.remove, insert);
    if (!text) return std::nullopt;
    copy.set("text", json::Value(std::move(*text)));
  } else {
    copy.set("at", json::Value(splice.at));
    copy.set("remove", json::Value(splice.remove));
  }
  return json::Value(std::move(copy));
}

}  // namespace q7::cli
