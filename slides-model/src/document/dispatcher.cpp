// The model's operation dispatcher, the read-only operations it answers
// itself, and the apply step around it.

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "handlers.hpp"
#include "platform/text/base64.hpp"
#include "slides-model/document/slide_revisions.hpp"
#include "slides-model/office/builtin_parts.hpp"
#include "slides-model/office/media_files.hpp"
#include "slides-model/records/deck_json.hpp"
#include "slides-model/text/element_text.hpp"
#include "slides-model/text/text_edits.hpp"
#include "theme/catalogue/builtin_themes.hpp"

namespace q7::model {

namespace json = platform::json;

namespace handlers {

std::optional<std::size_t> find_slide_position(const SessionDocument& document, const json::Value* slide_id) {
  const std::string* id = as_string(slide_id);
  if (!id || !document.deck) return std::nullopt;
  const auto& slides = document.deck->slides;
  for (std::size_t i = 0; i < slides.size(); ++i)
    if (slides[i].id == *id) return i;
  return std::nullopt;
}

std::expected<std::size_t, OpError> find_slide_index(const SessionDocument& document, const json::Value* slide_id) {
  if (auto index = find_slide_position(document, slide_id)) return *index;
  return op_error("slide-not-found", "no slide " + js_display(slide_id));
}

std::expected<std::vector<std::string>, OpError> read_slide_ids_param(const SessionDocument& document,
                                                                      const Params& params, std::string_view message) {
  const json::Value* value = member(params, "slideIds");
  const json::Array* ids = value ? value->if_array() : nullptr;
  if (!ids || ids->empty() || std::any_of(ids->begin(), ids->end(), [](const json::Value& v) { return !v.if_string(); }))
    return op_error("invalid-params", std::string(message));
  std::vector<std::string> out;
  out.reserve(ids->size());
  for (const json::Value& v : *ids) {
    if (!find_slide_position(document, &v)) return op_error("slide-not-found", "no slide " + *v.if_string());
    out.push_back(*v.if_string());
  }
  return out;
}

}  // namespace handlers

namespace {

using handlers::Params;

json::Object single(std::string key, json::Value value) {
  json::Object object;
  object.set(std::move(key), std::move(value));
  return object;
}

OpResult deck_snapshot(SessionDocument& document, const Params&) {
  Reply reply;
  reply.include_deck = true;
  return op_result_with_rev(document.revision(), std::move(reply));
}

OpResult notes_get(SessionDocument& document, const Params& params) {
  const json::Value* id = member(params, "slideId");
  const auto index = handlers::find_slide_position(document, id);
  if (!index) return op_error("slide-not-found", "no slide " + js_display(id));
  return op_result_with_rev(document.revision(), single("notes", document.deck->slides[*index].notes));
}

OpResult animation_list(SessionDocument& document, const Params& params) {
  const json::Value* id = member(params, "slideId");
  const auto index = handlers::find_slide_position(document, id);
  if (!index) return op_error("slide-not-found", "no slide " + js_display(id));
  return op_result_with_rev(document.revision(),
                            single("animations", animations_to_json_value(document.deck->slides[*index].animations)));
}

OpResult layout_list(SessionDocument& document, const Params&) {
  return op_result_with_rev(document.revision(), single("layouts", layouts_to_json_value(document.deck->layouts)));
}

OpResult master_list(SessionDocument& document, const Params&) {
  return op_result_with_rev(document.revision(), single("masters", masters_to_json_value(document.deck->masters)));
}

OpResult theme_list(SessionDocument& document, const Params&) {
  json::Array themes;
  themes.push_back(theme_to_json_value(document.deck->theme));
  for (const theme::BuiltinTheme& builtin : theme::builtin_themes())
    if (auto made = theme_from_builtin_variant(builtin, 1)) themes.push_back(theme_to_json_value(*made));
  return op_result_with_rev(document.revision(), single("themes", json::Value(std::move(themes))));
}

OpResult history_state(SessionDocument& document, const Params&) {
  return op_result_with_rev(document.revision(), single("history", json::Value(history_summary(document))));
}

std::expected<const MediaItem*, OpError> find_media(const SessionDocument& document, const Params& params) {
  const std::string* id = as_string(member(params, "mediaId"));
  if (!id) return op_error("invalid-params", "mediaId must be a string");
  for (const MediaItem& item : document.media_store)
    if (item.id == *id) return &item;
  return op_error("media-not-found", "the document holds no media of a package: " + *id);
}

OpResult media_get(SessionDocument& document, const Params& params) {
  auto item = find_media(document, params);
  if (!item) return std::unexpected(std::move(item.error()));
  json::Object out;
  out.set("contentType", json::Value((*item)->content_type));
  out.set("data", json::Value(platform::text::encode_base64((*item)->data)));
  return op_result_with_rev(document.revision(), std::move(out));
}

OpResult media_size(SessionDocument& document, const Params& params) {
  auto item = find_media(document, params);
  if (!item) return std::unexpected(std::move(item.error()));
  json::Value size;
  if (auto picture = sniff_picture_size((*item)->data)) {
    json::Object fields;
    fields.set("pixelWidth", json::Value(picture->pixel_width));
    fields.set("pixelHeight", json::Value(picture->pixel_height));
    fields.set("width", json::Value(picture->width));
    fields.set("height", json::Value(picture->height));
    size = json::Value(std::move(fields));
  }
  return op_result_with_rev(document.revision(), single("size", std::move(size)));
}

using Handler = OpResult (*)(SessionDocument&, const Params&);

struct Branch {
  std::string_view op;
  Handler handler;
};

constexpr std::array<Branch, 26> kBranches{{
    {"deck_new", &handlers::deck_new},
    {"deck_snapshot", &deck_snapshot},
    {"slide_add", &handlers::slide_add},
    {"slide_remove", &handlers::slide_remove},
    {"slide_duplicate", &handlers::slide_duplicate},
    {"slide_reorder", &handlers::slide_reorder},
    {"section_add", &handlers::section_add},
    {"section_rename", &handlers::section_rename},
    {"section_remove", &handlers::section_remove},
    {"section_move", &handlers::section_move},
    {"history_undo", &handlers::history_undo},
    {"history_redo", &handlers::history_redo},
    {"history_batch", &handlers::history_batch},
    {"history_state", &history_state},
    {"notes_get", &notes_get},
    {"notes_set", &handlers::notes_set},
    {"layout_list", &layout_list},
    {"master_list", &master_list},
    {"theme_list", &theme_list},
    {"slide_reset", &handlers::slide_reset},
    {"slide_set_background", &handlers::slide_set_background},
    {"slide_number_start", &handlers::slide_number_start},
    {"text_splice", &handlers::text_splice},
    {"animation_list", &animation_list},
    {"media_get", &media_get},
    {"media_size", &media_size},
}};

const Branch* find_branch(std::string_view op) {
  for (const Branch& branch : kBranches)
    if (branch.op == op) return &branch;
  return nullptr;
}

// Steps 1 and 2 of a history_batch: the flags it takes.
std::expected<bool, OpError> batch_flag(const Params& params, std::string_view key) {
  const json::Value* value = member(params, key);
  if (!value) return false;
  const bool* flag = value->if_bool();
  if (!flag) return op_error("invalid-params", fmt::format("{} must be a boolean", key));
  return *flag;
}

OpResult batch_preview(SessionDocument& document, const Params& params) {
  json::Value copy = params;
  if (json::Object* object = copy.if_object()) {
    json::Object without;
    for (const json::Member& m : *object)
      if (m.key != "preview") without.set(m.key, m.value);
    *object = std::move(without);
  }
  SessionDocument working = document;
  auto reply = apply_session_operation(working, "history_batch", std::move(copy));
  if (!reply) return reply;
  json::Object out;
  for (const json::Member& m : *reply) out.set(m.key == "changed" ? std::string("proposed") : m.key, m.value);
  out.set("rev", json::Value(document.revision()));
  out.set("history", json::Value(history_summary(document)));
  out.set("preview", json::Value(true));
  return out;
}

void batch_check(const SessionDocument& document, json::Object& reply) {
  std::vector<std::string> touched;
  if (const json::Value* changed = reply.find("changed")) {
    auto collect = [&](std::string_view list, std::string_view key) {
      const json::Value* items = member(*changed, list);
      if (!items || !items->if_array()) return;
      for (const json::Value& item : *items->if_array())
        if (const std::string* id = as_string(member(item, key))) touched.push_back(*id);
    };
    collect("slides", "id");
    collect("elements", "slideId");
  }
  std::vector<json::Value> snapshots;
  for (const Slide& slide : document.deck->slides)
    if (std::find(touched.begin(), touched.end(), slide.id) != touched.end())
      snapshots.push_back(slide_to_json_value(slide));
  std::vector<const json::Value*> views;
  for (const json::Value& v : snapshots) views.push_back(&v);
  json::Array warnings;
  for (std::string& w : deck_quality_warnings(views, static_cast<double>(document.deck->pageSize.width),
                                              static_cast<double>(document.deck->pageSize.height)))
    warnings.emplace_back(std::move(w));
  reply.set("quality", json::Value(std::move(warnings)));
}

// The (slide id, element id) of every recorded text splice, with the text
// the element holds now.
struct SplicePair {
  std::string slide_id, element_id;
  std::optional<std::string> text;
};

std::vector<SplicePair> collect_splice_pairs(const SessionDocument& document) {
  std::vector<SplicePair> pairs;
  for (const auto* stack : {&document.undo_stack, &document.redo_stack})
    for (const HistoryEntry& entry : *stack)
      if (const auto* splice = std::get_if<steps::TextSplice>(&entry.step)) {
        const bool seen = std::any_of(pairs.begin(), pairs.end(), [&](const SplicePair& p) {
          return p.slide_id == splice->slide_id && p.element_id == splice->element_id;
        });
        if (!seen)
          pairs.push_back({splice->slide_id, splice->element_id,
                           element_text_by_id(document, splice->slide_id, splice->element_id)});
      }
  return pairs;
}

// Moves recorded splices of an element over an edit of its text made since.
void rebase_recorded_splices(SessionDocument& document, const std::vector<SplicePair>& pairs) {
  constexpr u64 kNoLongerMatches = 9223372036854775807ull;
  for (const SplicePair& pair : pairs) {
    const auto now = element_text_by_id(document, pair.slide_id, pair.element_id);
    if (!pair.text || !now || *pair.text == *now) continue;
    const TextChangeSpan span = text_change_span(*pair.text, *now);
    for (auto* stack : {&document.undo_stack, &document.redo_stack}) {
      const bool undo_list = stack == &document.undo_stack;
      for (HistoryEntry& entry : *stack) {
        auto* splice = std::get_if<steps::TextSplice>(&entry.step);
        if (!splice || splice->slide_id != pair.slide_id || splice->element_id != pair.element_id) continue;
        if (document.text_splice_mark && entry.rev == *document.text_splice_mark) continue;
        const u64 length = utf16_len(undo_list ? splice->inserted : splice->removed);
        if (span.old_end <= splice->at)
          splice->at = splice->at + span.new_end - span.old_end;
        else if (span.start >= splice->at + length)
          continue;
        else
          splice->at = kNoLongerMatches;
      }
    }
  }
}

json::Value annotated_snapshot(const SessionDocument& document) {
  json::Value snapshot = deck_to_json_value(*document.deck);
  write_slide_revisions(*document.slide_revisions, *document.deck, snapshot);
  return snapshot;
}

}  // namespace

bool model_operation_has_branch(std::string_view op) { return find_branch(op) != nullptr; }

json::Object history_summary(const SessionDocument& document) {
  auto depth = [&](const std::vector<HistoryEntry>& stack) -> u64 {
    if (!document.current_author) return stack.size();
    return static_cast<u64>(std::count_if(stack.begin(), stack.end(), [&](const HistoryEntry& e) {
      return e.author && *e.author == *document.current_author;
    }));
  };
  const u64 mark = document.undo_stack.empty() ? 0 : document.undo_stack.back().rev;
  json::Object summary;
  summary.set("mark", json::Value(mark));
  summary.set("redoDepth", json::Value(depth(document.redo_stack)));
  summary.set("undoDepth", json::Value(depth(document.undo_stack)));
  return summary;
}

OpResult dispatch_model_operation(SessionDocument& document, std::string_view op, const Params& params) {
  if (!document.contract || !document.contract(op))
    return op_error("unknown-operation", fmt::format("operation {} is not in the contract", op));
  if (op != "deck_new" && !document.deck) return op_error("no-deck", "open or create a deck first");
  if (const Branch* branch = find_branch(op)) return branch->handler(document, params);
  if (op == "deck_save") return op_error("save-no-source", "the document holds no source package to write pptx over");
  return op_error("operation-not-implemented", fmt::format("operation {} has no branch in the core document", op));
}

OpResult apply_session_operation(SessionDocument& document, std::string_view op, json::Value params) {
  bool check = false;
  if (op == "history_batch") {
    auto checked = batch_flag(params, "check");
    if (!checked) return std::unexpected(std::move(checked.error()));
    auto preview = batch_flag(params, "preview");
    if (!preview) return std::unexpected(std::move(preview.error()));
    if (*preview) return batch_preview(document, params);
    check = *checked;
  }
  const auto flags = document.contract ? document.contract(op) : std::nullopt;
  const bool writes = flags && flags->writes && op != "deck_new" && op != "deck_open";
  if (document.deck && !document.slide_revisions) {
    document.slide_revisions.emplace();
    init_slide_revisions(*document.slide_revisions, *document.deck);
  }
  std::optional<json::Value> cached = std::move(document.snapshot_cache);
  document.snapshot_cache.reset();
  std::optional<json::Value> before;
  if (writes && document.deck) before = cached ? std::move(cached) : annotated_snapshot(document);
  const std::vector<SplicePair> splices = collect_splice_pairs(document);

  document.text_splice_mark.reset();
  auto reply = dispatch_model_operation(document, op, params);
  if (!reply) {
    // A refused operation leaves the deck as it was.
    document.snapshot_cache = before ? std::move(before) : std::move(cached);
    return reply;
  }
  rebase_recorded_splices(document, splices);
  if (!document.deck) return reply;
  if (!writes && !(op == "deck_new" || op == "deck_open")) document.snapshot_cache = std::move(cached);

  if (!document.slide_revisions) document.slide_revisions.emplace();
  SlideRevisionState& revisions = *document.slide_revisions;
  if (op == "deck_new" || op == "deck_open") init_slide_revisions(revisions, *document.deck);
  if (before) {
    // The patch of the deck itself tells which slides to take new revision
    // tokens of; the revisions join it afterwards.
    json::Value after = deck_to_json_value(*document.deck);
    std::optional<json::Value> patch = deck_change_patch(*before, after);
    update_slide_revisions(revisions, *document.deck, patch ? &*patch : nullptr);
    write_slide_revisions(revisions, *document.deck, after);
    if (auto moved = diff_slide_revisions(*before, after)) {
      if (!patch) {
        const json::Value* from = before->if_object() ? before->if_object()->find("rev") : nullptr;
        json::Object only;
        only.set("from", from ? *from : json::Value(nullptr));
        patch = json::Value(std::move(only));
      }
      patch->if_object()->set("revisions", std::move(*moved));
    }
    if (patch) reply->set("changed", std::move(*patch));
    document.snapshot_cache = std::move(after);
  }
  if (reply->include_deck) {
    const SessionDocument& doc = document;
    reply->rendered.emplace_back("deck", deck_to_compact_text(*doc.deck, "slideRevisions", [&](json::Writer& w) {
      write_slide_revisions_value(*doc.slide_revisions, *doc.deck, w);
    }));
  }
  if (op == "history_batch" && check) batch_check(document, *reply);
  return reply;
}

}  // namespace q7::model
