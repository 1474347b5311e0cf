// Committing history steps, with sections and custom shows kept in step
// with every change of the slide list.

#include <algorithm>

#include "slides-model/document/operations.hpp"
#include "slides-model/records/faults.hpp"

namespace q7::model {

u64 record_history_step(SessionDocument& document, HistoryStep step) {
  if (!document.deck) internal_fault("шаг истории без колоды");
  apply_history_step(step, *document.deck, Direction::Forwards);
  const u64 rev = ++document.deck->rev;
  document.undo_stack.push_back(HistoryEntry{document.current_author, std::move(step), rev});
  document.redo_stack.clear();
  return rev;
}

u64 commit_slide_edit(SessionDocument& document, std::size_t index, Slide edited) {
  const Slide& current = document.deck->slides.at(index);
  Slide a = current, b = edited;
  a.elements.clear();
  b.elements.clear();
  if (!(a == b)) return record_history_step(document, steps::SlideReplaced{index, current, std::move(edited)});

  // Only elements differ: record the ones that changed, moved, came or went.
  auto position_of = [](const std::vector<Element>& list, const Text& id) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (element_id(list[i]) == id) return i;
    return std::nullopt;
  };
  steps::ElementChanges changes{current.id, {}};
  std::vector<Text> seen;
  auto consider = [&](const Text& id) {
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) return;
    seen.push_back(id);
    const auto was = position_of(current.elements, id);
    const auto now = position_of(edited.elements, id);
    if (was && now && *was == *now && current.elements[*was] == edited.elements[*now]) return;
    ElementChange change{id, std::nullopt, std::nullopt};
    if (was) change.before = PlacedElement{*was, current.elements[*was]};
    if (now) change.after = PlacedElement{*now, edited.elements[*now]};
    changes.changes.push_back(std::move(change));
  };
  for (const Element& e : current.elements) consider(element_id(e));
  for (const Element& e : edited.elements) consider(element_id(e));
  return record_history_step(document, std::move(changes));
}

std::vector<Section> regroup_slides_into_sections(const std::vector<Section>& sections,
                                                  const std::vector<Text>& order,
                                                  const std::vector<Placement>& placements) {
  if (sections.empty()) return {};
  std::vector<Section> out;
  out.reserve(sections.size());
  for (const Section& section : sections) out.push_back(Section{section.id, section.name, {}});
  auto holder_of = [&](const Text& id) -> std::size_t {
    for (std::size_t i = 0; i < sections.size(); ++i)
      if (std::find(sections[i].slideIds.begin(), sections[i].slideIds.end(), id) != sections[i].slideIds.end())
        return i;
    return 0;
  };
  for (const Text& id : order) {
    auto placement = std::find_if(placements.begin(), placements.end(),
                                  [&](const Placement& p) { return p.slide_id == id; });
    std::size_t target;
    if (placement != placements.end())
      target = placement->anchor ? holder_of(*placement->anchor) : 0;
    else
      target = holder_of(id);
    out[target].slideIds.push_back(id);
  }
  return out;
}

u64 commit_slide_list_step(SessionDocument& document, HistoryStep step, const std::vector<Placement>& placements) {
  Deck& deck = *document.deck;
  // The slide order after the step, worked out on slides that carry only
  // their ids.
  Deck probe;
  probe.slides.reserve(deck.slides.size() + 1);
  for (const Slide& slide : deck.slides) probe.slides.push_back(Slide{.id = slide.id});
  apply_history_step(step, probe, Direction::Forwards);
  std::vector<Text> order;
  order.reserve(probe.slides.size());
  for (const Slide& slide : probe.slides) order.push_back(slide.id);

  if (!deck.sections.empty()) {
    std::vector<Section> refit = regroup_slides_into_sections(deck.sections, order, placements);
    step = steps::WithSections{Box<HistoryStep>(std::move(step)), deck.sections, std::move(refit)};
  }
  std::vector<CustomShow> shows = deck.customShows;
  for (CustomShow& show : shows)
    std::erase_if(show.slideIds,
                  [&](const Text& id) { return std::find(order.begin(), order.end(), id) == order.end(); });
  if (shows == deck.customShows) return record_history_step(document, std::move(step));
  steps::Batch batch;
  batch.steps.push_back(std::move(step));
  batch.steps.push_back(steps::CustomShows{deck.customShows, std::move(shows)});
  return record_history_step(document, std::move(batch));
}

u64 commit_sections_and_order(SessionDocument& document, std::vector<Section> sections,
                              std::optional<std::vector<Text>> order) {
  steps::SlideOrderAndSections step;
  step.before = document.deck->sections;
  step.after = std::move(sections);
  if (order) step.ids = std::make_pair(slide_ids(document), std::move(*order));
  return record_history_step(document, std::move(step));
}

}  // namespace q7::model
