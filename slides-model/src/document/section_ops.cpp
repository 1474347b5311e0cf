// Sections: adding, renaming, removing and moving them.

#include <algorithm>

#include <fmt/format.h>

#include "handlers.hpp"
#include "slides-model/records/deck_json.hpp"

namespace q7::model {

namespace json = platform::json;

namespace {

std::optional<std::size_t> find_section(const Deck& deck, const json::Value* id) {
  const std::string* text = as_string(id);
  if (!text) return std::nullopt;
  for (std::size_t i = 0; i < deck.sections.size(); ++i)
    if (deck.sections[i].id == *text) return i;
  return std::nullopt;
}

json::Value ids_value(const std::vector<std::string>& ids) {
  json::Array out;
  for (const std::string& id : ids) out.emplace_back(id);
  return json::Value(std::move(out));
}

}  // namespace

namespace handlers {

OpResult section_add(SessionDocument& document, const Params& params) {
  const json::Value* name = member(params, "name");
  const json::Value* first_name = member(params, "firstName");
  if ((name && !name->if_string()) || (first_name && !first_name->if_string()))
    return op_error("invalid-params", "name and firstName must be strings");
  std::optional<std::size_t> start;
  if (const json::Value* slide_id = member(params, "slideId")) {
    auto index = find_slide_index(document, slide_id);
    if (!index) return std::unexpected(std::move(index.error()));
    start = *index;
  }
  const Deck& deck = *document.deck;
  std::vector<Section> sections = deck.sections;
  const std::vector<std::string> all = slide_ids(document);
  if (sections.empty() && (!start || *start != 0))
    sections.push_back(Section{next_generated_id(document, "sec"),
                               first_name ? *first_name->if_string() : std::string("Default Section"), all});
  Section fresh{next_generated_id(document, "sec"), name ? *name->if_string() : std::string("Untitled Section"), {}};
  if (sections.empty()) {
    fresh.slideIds = all;
    sections.push_back(fresh);
  } else if (!start) {
    sections.push_back(fresh);
  } else {
    const std::string& start_id = deck.slides[*start].id;
    std::size_t holder = 0, position = 0;
    for (std::size_t i = 0; i < sections.size(); ++i) {
      auto& ids = sections[i].slideIds;
      auto found = std::find(ids.begin(), ids.end(), start_id);
      if (found != ids.end()) {
        holder = i;
        position = static_cast<std::size_t>(found - ids.begin());
        break;
      }
    }
    auto& split = sections[holder].slideIds;
    fresh.slideIds.assign(split.begin() + static_cast<std::ptrdiff_t>(position), split.end());
    split.resize(position);
    sections.insert(sections.begin() + static_cast<std::ptrdiff_t>(holder + 1), fresh);
  }
  const u64 rev = commit_sections_and_order(document, std::move(sections), std::nullopt);
  json::Object out;
  out.set("section", section_to_json_value(fresh));
  out.set("sections", sections_to_json_value(document.deck->sections));
  return op_result_with_rev(rev, std::move(out));
}

OpResult section_rename(SessionDocument& document, const Params& params) {
  const std::string* name = as_string(member(params, "name"));
  if (!name) return op_error("invalid-params", "name must be a string");
  const json::Value* id = member(params, "sectionId");
  const auto index = find_section(*document.deck, id);
  if (!index) return op_error("section-not-found", "no section " + js_display(id));
  u64 rev = document.revision();
  if (document.deck->sections[*index].name != *name) {
    std::vector<Section> sections = document.deck->sections;
    sections[*index].name = *name;
    rev = commit_sections_and_order(document, std::move(sections), std::nullopt);
  }
  json::Object out;
  out.set("section", section_to_json_value(document.deck->sections[*index]));
  return op_result_with_rev(rev, std::move(out));
}

OpResult section_remove(SessionDocument& document, const Params& params) {
  bool all = false;
  if (const json::Value* value = member(params, "all")) {
    if (!value->if_bool()) return op_error("invalid-params", "all must be true or false");
    all = *value->if_bool();
  }
  u64 rev = document.revision();
  if (all) {
    if (!document.deck->sections.empty()) rev = commit_sections_and_order(document, {}, std::nullopt);
    json::Object out;
    out.set("sections", json::Value(json::Array{}));
    return op_result_with_rev(rev, std::move(out));
  }
  const json::Value* id = member(params, "sectionId");
  if (!as_string(id)) return op_error("invalid-params", "name a section or all");
  const auto index = find_section(*document.deck, id);
  if (!index) return op_error("section-not-found", "no section " + js_display(id));
  std::vector<Section> sections = document.deck->sections;
  std::vector<std::string> orphans = std::move(sections[*index].slideIds);
  sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(*index));
  if (!sections.empty()) {
    if (*index > 0) {
      auto& previous = sections[*index - 1].slideIds;
      previous.insert(previous.end(), orphans.begin(), orphans.end());
    } else {
      auto& next = sections.front().slideIds;
      next.insert(next.begin(), orphans.begin(), orphans.end());
    }
  }
  rev = commit_sections_and_order(document, std::move(sections), std::nullopt);
  json::Object out;
  out.set("sections", sections_to_json_value(document.deck->sections));
  return op_result_with_rev(rev, std::move(out));
}

OpResult section_move(SessionDocument& document, const Params& params) {
  const json::Value* id = member(params, "sectionId");
  const auto from = find_section(*document.deck, id);
  if (!from) return op_error("section-not-found", "no section " + js_display(id));
  const std::size_t n = document.deck->sections.size();
  const json::Value* index_value = member(params, "index");
  const auto to = as_whole_number(index_value, 0, static_cast<double>(n) - 1);
  if (!to) return op_error("index-out-of-range", fmt::format("index {} outside 0..{}", js_display(index_value), n - 1));
  u64 rev = document.revision();
  if (static_cast<std::size_t>(*to) != *from) {
    std::vector<Section> sections = document.deck->sections;
    Section moving = std::move(sections[*from]);
    sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(*from));
    sections.insert(sections.begin() + static_cast<std::ptrdiff_t>(*to), std::move(moving));
    std::vector<Text> order;
    for (const Section& section : sections) order.insert(order.end(), section.slideIds.begin(), section.slideIds.end());
    rev = commit_sections_and_order(document, std::move(sections), std::move(order));
  }
  json::Object out;
  out.set("sections", sections_to_json_value(document.deck->sections));
  out.set("slideIds", ids_value(slide_ids(document)));
  return op_result_with_rev(rev, std::move(out));
}

}  // namespace handlers
}  // namespace q7::model
