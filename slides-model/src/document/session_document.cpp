// The session's model state, its counters and id schemes.

#include "slides-model/document/session_document.hpp"

#include <algorithm>
#include <charconv>

#include "slides-model/office/placeholders.hpp"
#include "slides-model/text/element_text.hpp"

namespace q7::model {
namespace {

// An optional "+", then decimal digits only, within 64 bits.
std::optional<u64> parse_counter(std::string_view digits) {
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  u64 value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

u64 number_after_prefix(std::string_view id, std::string_view prefix) {
  if (!id.starts_with(prefix)) return 0;
  return parse_counter(id.substr(prefix.size())).value_or(0);
}

}  // namespace

SessionDocument new_model_state(ContractLookup contract, std::optional<Deck> deck) {
  SessionDocument document;
  document.contract = contract;
  if (deck) {
    u64 highest = number_after_prefix(deck->id, "deck");
    for (const Slide& slide : deck->slides) {
      highest = std::max(highest, number_after_prefix(slide.id, "slide"));
      document.element_id_counters[slide.id] = highest_element_number(slide);
    }
    document.id_counter = highest + 1;
  }
  document.deck = std::move(deck);
  return document;
}

void set_current_author(SessionDocument& document, std::optional<std::string> author) {
  document.current_author = std::move(author);
}

std::string next_generated_id(SessionDocument& document, std::string_view prefix) {
  std::string id(prefix);
  id += std::to_string(document.id_counter++);
  return id;
}

std::optional<u64> parse_element_number(std::string_view slide_id, std::string_view id) {
  if (id.size() < slide_id.size() + 2 || !id.starts_with(slide_id) || id[slide_id.size()] != '-')
    return std::nullopt;
  std::string_view rest = id.substr(slide_id.size() + 1);
  if (rest.starts_with('g')) rest.remove_prefix(1);
  return parse_counter(rest);
}

u64 highest_element_number(const Slide& slide) {
  u64 highest = 0;
  for (const Element& element : slide.elements) {
    if (auto n = parse_element_number(slide.id, element_id(element))) highest = std::max(highest, *n);
    if (const auto& group = element_group_id(element))
      if (auto n = parse_element_number(slide.id, *group)) highest = std::max(highest, *n);
  }
  return highest == 0 ? 1 : highest;
}

std::string next_element_id(SessionDocument& document, std::string_view slide_id, bool group) {
  const std::string key(slide_id);
  auto entry = document.element_id_counters.find(key);
  u64 last = 1;
  if (entry != document.element_id_counters.end()) {
    last = entry->second;
  } else if (document.deck) {
    for (const Slide& slide : document.deck->slides)
      if (slide.id == slide_id) {
        last = highest_element_number(slide);
        break;
      }
  }
  const u64 n = last + 1;
  document.element_id_counters[key] = n;
  return key + (group ? "-g" : "-") + std::to_string(n);
}

Slide rekey_slide_copy(SessionDocument& document, Slide slide) {
  slide.id = next_generated_id(document, "slide");
  std::map<std::string, std::string> element_ids, group_ids;
  for (Element& element : slide.elements) {
    if (const auto& group = element_group_id(element)) {
      auto known = group_ids.find(*group);
      if (known == group_ids.end())
        known = group_ids.emplace(*group, next_element_id(document, slide.id, true)).first;
      set_element_group_id(element, known->second);
    }
    const std::string old_id = element_id(element);
    std::string fresh = next_element_id(document, slide.id, false);
    element_ids[old_id] = fresh;
    if (std::holds_alternative<OpaqueElement>(element)) {
      auto origin = document.opaque_origin_map.find(old_id);
      document.opaque_origin_map[fresh] = origin != document.opaque_origin_map.end() ? origin->second : old_id;
    }
    set_element_id(element, std::move(fresh));
  }
  if (document.deck) {
    for (Element& element : slide.elements) {
      auto* text = std::get_if<TextElement>(&element);
      if (!text || !text->placeholder) continue;
      pin_text_font_run(*text, inherited_font_family(*document.deck, slide.layoutId, text->placeholderIdx.value_or(0),
                                                     *text->placeholder));
    }
  }
  auto remap = [&](std::string& id) {
    if (auto it = element_ids.find(id); it != element_ids.end()) id = it->second;
  };
  for (Animation& animation : slide.animations) {
    animation.id = next_generated_id(document, "anim");
    remap(animation.elementId);
    if (animation.triggeredBy) remap(*animation.triggeredBy);
  }
  for (Comment& comment : slide.comments) {
    comment.id = next_generated_id(document, "cm");
    if (comment.elementId) remap(*comment.elementId);
    for (CommentReply& reply : comment.replies) reply.id = next_generated_id(document, "cm");
  }
  return slide;
}

std::vector<std::string> slide_ids(const SessionDocument& document) {
  std::vector<std::string> ids;
  if (!document.deck) return ids;
  ids.reserve(document.deck->slides.size());
  for (const Slide& slide : document.deck->slides) ids.push_back(slide.id);
  return ids;
}

std::vector<std::pair<std::string, std::string>> collect_element_texts(const SessionDocument& document) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!document.deck) return pairs;
  for (const Slide& slide : document.deck->slides)
    for (const Element& element : slide.elements)
      if (auto pair = element_id_and_text(element)) pairs.push_back(std::move(*pair));
  return pairs;
}

std::optional<std::string> element_text_by_id(const SessionDocument& document, std::string_view slide_id,
                                              std::string_view id) {
  if (!document.deck) return std::nullopt;
  const auto& slides = document.deck->slides;
  const auto slide = std::find_if(slides.begin(), slides.end(), [&](const Slide& s) { return s.id == slide_id; });
  if (slide == slides.end()) return std::nullopt;
  const auto element = std::find_if(slide->elements.begin(), slide->elements.end(),
                                    [&](const Element& e) { return element_id(e) == id; });
  if (element == slide->elements.end()) return std::nullopt;
  if (const std::string* text = element_text(*element)) return *text;
  return std::nullopt;
}

}  // namespace q7::model
