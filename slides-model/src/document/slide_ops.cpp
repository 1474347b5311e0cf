// Slide-level operations: reorder, duplicate, remove, first slide number
// and background colour.

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "handlers.hpp"
#include "slides-model/document/param_checks.hpp"
#include "slides-model/records/deck_json.hpp"

namespace q7::model {

namespace json = platform::json;

namespace {

json::Value ids_value(const std::vector<std::string>& ids) {
  json::Array out;
  for (const std::string& id : ids) out.emplace_back(id);
  return json::Value(std::move(out));
}

}  // namespace

namespace handlers {

OpResult slide_reorder(SessionDocument& document, const Params& params) {
  auto from = find_slide_index(document, member(params, "slideId"));
  if (!from) return std::unexpected(std::move(from.error()));
  const std::size_t n = document.deck->slides.size();
  const json::Value* index_value = member(params, "index");
  const auto to = as_whole_number(index_value, 0, static_cast<double>(n) - 1);
  if (!to)
    return op_error("index-out-of-range", fmt::format("index {} outside 0..{}", js_display(index_value), n - 1));
  std::vector<Placement> placements;
  const auto target = static_cast<std::size_t>(*to);
  if (target != *from) placements.push_back({document.deck->slides[*from].id, document.deck->slides[target].id});
  const u64 rev = commit_slide_list_step(document, steps::SlideMoved{*from, target}, placements);
  json::Object out;
  out.set("slideIds", ids_value(slide_ids(document)));
  return op_result_with_rev(rev, std::move(out));
}

OpResult slide_duplicate(SessionDocument& document, const Params& params) {
  auto index = find_slide_index(document, member(params, "slideId"));
  if (!index) return std::unexpected(std::move(index.error()));
  const std::string source_id = document.deck->slides[*index].id;
  Slide copy = rekey_slide_copy(document, document.deck->slides[*index]);
  json::Value copy_json = slide_to_json_value(copy);
  const std::string copy_id = copy.id;
  const u64 rev =
      commit_slide_list_step(document, steps::SlideInserted{*index + 1, std::move(copy)}, {{copy_id, source_id}});
  json::Object out;
  out.set("slide", std::move(copy_json));
  out.set("slideIds", ids_value(slide_ids(document)));
  return op_result_with_rev(rev, std::move(out));
}

OpResult slide_remove(SessionDocument& document, const Params& params) {
  auto index = find_slide_index(document, member(params, "slideId"));
  if (!index) return std::unexpected(std::move(index.error()));
  if (document.deck->slides.size() == 1) return op_error("last-slide", "a deck keeps at least one slide");
  const u64 rev =
      commit_slide_list_step(document, steps::SlideRemoved{*index, document.deck->slides[*index]}, {});
  json::Object out;
  out.set("slideIds", ids_value(slide_ids(document)));
  return op_result_with_rev(rev, std::move(out));
}

OpResult slide_number_start(SessionDocument& document, const Params& params) {
  const auto from = as_whole_number(member(params, "from"), 0, 65535);
  if (!from) return op_error("invalid-params", "from must be a whole slide number of zero or more");
  const std::optional<u32> wanted = *from == 1 ? std::nullopt : std::optional<u32>(static_cast<u32>(*from));
  u64 rev = document.revision();
  if (wanted != document.deck->firstSlideNumber)
    rev = record_history_step(document, steps::FirstSlideNumber{document.deck->firstSlideNumber, wanted});
  json::Object out;
  out.set("firstSlideNumber", json::Value(document.deck->firstSlideNumber.value_or(1)));
  return op_result_with_rev(rev, std::move(out));
}

OpResult slide_set_background(SessionDocument& document, const Params& params) {
  auto ids = read_slide_ids_param(document, params, "slideIds must be a non-empty list of slide ids");
  if (!ids) return std::unexpected(std::move(ids.error()));
  const std::set<std::string> targets(ids->begin(), ids->end());
  const json::Value* background = member(params, "background");
  if (!is_valid_color_value(background))
    return op_error("invalid-params", "background must be a #RRGGBB colour, a theme colour slot or null");
  const std::optional<std::string> wanted =
      background->is_null() ? std::nullopt : std::optional<std::string>(*background->if_string());
  std::vector<Slide> after = document.deck->slides;
  std::vector<std::string> changed;
  for (Slide& slide : after) {
    if (!targets.contains(slide.id)) continue;
    if (slide.background == wanted && !slide.backgroundGradient && !slide.backgroundPicture) continue;
    slide.background = wanted;
    slide.backgroundGradient.reset();
    slide.backgroundPicture.reset();
    changed.push_back(slide.id);
  }
  u64 rev = document.revision();
  if (!changed.empty()) rev = record_history_step(document, steps::SlideList{document.deck->slides, std::move(after)});
  json::Object out;
  out.set("slideIds", ids_value(changed));
  return op_result_with_rev(rev, std::move(out));
}

}  // namespace handlers
}  // namespace q7::model
