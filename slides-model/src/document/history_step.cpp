// Replaying history steps in either direction, and their conflict check.

#include "slides-model/document/history_step.hpp"

#include <algorithm>

#include "slides-model/records/faults.hpp"
#include "slides-model/text/element_text.hpp"
#include "slides-model/text/text_edits.hpp"

namespace q7::model {
namespace {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::size_t checked_index(u64 index, std::size_t size, bool insert) {
  if (index > size || (!insert && index == size)) internal_fault("шаг истории вне списка слайдов");
  return static_cast<std::size_t>(index);
}

void insert_slide(std::vector<Slide>& slides, u64 index, const Slide& slide) {
  slides.insert(slides.begin() + static_cast<std::ptrdiff_t>(checked_index(index, slides.size(), true)), slide);
}

void remove_slide(std::vector<Slide>& slides, u64 index) {
  slides.erase(slides.begin() + static_cast<std::ptrdiff_t>(checked_index(index, slides.size(), false)));
}

void move_slide(std::vector<Slide>& slides, u64 from, u64 to) {
  const std::size_t f = checked_index(from, slides.size(), false);
  Slide moving = std::move(slides[f]);
  slides.erase(slides.begin() + static_cast<std::ptrdiff_t>(f));
  insert_slide(slides, to, moving);
}

Slide* find_slide(std::vector<Slide>& slides, std::string_view id) {
  for (Slide& slide : slides)
    if (slide.id == id) return &slide;
  return nullptr;
}
const Slide* find_slide(const std::vector<Slide>& slides, std::string_view id) {
  for (const Slide& slide : slides)
    if (slide.id == id) return &slide;
  return nullptr;
}

template <class Elements>
auto* find_element(Elements& elements, std::string_view id) {
  for (auto& element : elements)
    if (element_id(element) == id) return &element;
  return static_cast<decltype(&elements.front())>(nullptr);
}

void apply_text_splice(const steps::TextSplice& s, Deck& deck, Direction direction) {
  Slide* slide = find_slide(deck.slides, s.slide_id);
  if (!slide) return;
  Element* element = find_element(slide->elements, s.element_id);
  if (!element) return;
  const bool forwards = direction == Direction::Forwards;
  if (s.holds_copies && s.before && s.after) {
    const Element& expected = forwards ? *s.before : *s.after;
    if (*element == expected) {
      *element = forwards ? *s.after : *s.before;
      return;
    }
  }
  const std::string* current = element_text(*element);
  const std::string text = current ? *current : std::string();
  const std::string& take = forwards ? s.removed : s.inserted;
  const std::string& put = forwards ? s.inserted : s.removed;
  auto spliced = splice_text_utf16(text, s.at, utf16_len(take), put);
  if (!spliced) return;
  replace_element_text(*element, *spliced);
}

}  // namespace

ThemeState capture_theme_state(const Deck& deck) {
  ThemeState state;
  state.theme = deck.theme;
  state.master_themes = deck.masterThemes;
  for (const Master& master : deck.masters) {
    state.masters.push_back({master.name, master.themeId, master.background, master.backgroundGradient,
                             master.backgroundPicture, master.backgroundStyle});
    std::vector<std::optional<Text>> colors;
    for (const Placeholder& p : master.placeholders) colors.push_back(p.own_text_color);
    state.master_placeholder_colors.push_back(std::move(colors));
  }
  for (std::size_t s = 0; s < deck.slides.size(); ++s)
    for (std::size_t e = 0; e < deck.slides[s].elements.size(); ++e)
      if (const auto* text = std::get_if<TextElement>(&deck.slides[s].elements[e]))
        state.text_styles.push_back({s, e, text->style});
  for (const Layout& layout : deck.layouts) {
    ThemeState::LayoutColors colors{{}, layout.own_text_color};
    for (const Placeholder& p : layout.placeholders) colors.placeholders.push_back(p.own_text_color);
    state.layout_colors.push_back(std::move(colors));
    state.layout_backgrounds.push_back({layout.background, layout.backgroundGradient});
  }
  return state;
}

void restore_theme_state(const ThemeState& state, Deck& deck) {
  deck.theme = state.theme;
  deck.masterThemes = state.master_themes;
  for (std::size_t m = 0; m < std::min(state.master_placeholder_colors.size(), deck.masters.size()); ++m) {
    auto& placeholders = deck.masters[m].placeholders;
    const auto& colors = state.master_placeholder_colors[m];
    for (std::size_t p = 0; p < std::min(colors.size(), placeholders.size()); ++p)
      placeholders[p].own_text_color = colors[p];
  }
  for (std::size_t l = 0; l < std::min(state.layout_colors.size(), deck.layouts.size()); ++l) {
    auto& placeholders = deck.layouts[l].placeholders;
    const auto& colors = state.layout_colors[l];
    for (std::size_t p = 0; p < std::min(colors.placeholders.size(), placeholders.size()); ++p)
      placeholders[p].own_text_color = colors.placeholders[p];
    deck.layouts[l].own_text_color = colors.own;
  }
  for (std::size_t l = 0; l < std::min(state.layout_backgrounds.size(), deck.layouts.size()); ++l) {
    deck.layouts[l].background = state.layout_backgrounds[l].background;
    deck.layouts[l].backgroundGradient = state.layout_backgrounds[l].backgroundGradient;
  }
  for (std::size_t m = 0; m < std::min(state.masters.size(), deck.masters.size()); ++m) {
    const ThemeState::MasterLook& look = state.masters[m];
    Master& master = deck.masters[m];
    master.name = look.name;
    master.themeId = look.themeId;
    master.background = look.background;
    master.backgroundGradient = look.backgroundGradient;
    master.backgroundPicture = look.backgroundPicture;
    master.backgroundStyle = look.backgroundStyle;
  }
  for (const ThemeState::TextStyleAt& at : state.text_styles) {
    if (at.slide >= deck.slides.size() || at.element >= deck.slides[at.slide].elements.size()) continue;
    if (auto* text = std::get_if<TextElement>(&deck.slides[at.slide].elements[at.element])) text->style = at.style;
  }
}

void reorder_slides_by_ids(std::vector<Slide>& slides, const std::vector<Text>& ids) {
  std::vector<Slide> rest = std::move(slides);
  std::vector<bool> taken(rest.size(), false);
  std::vector<Slide> out;
  out.reserve(rest.size());
  for (const Text& id : ids) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (!taken[i] && rest[i].id == id) {
        taken[i] = true;
        out.push_back(std::move(rest[i]));
        break;
      }
    }
  }
  for (std::size_t i = 0; i < rest.size(); ++i)
    if (!taken[i]) out.push_back(std::move(rest[i]));
  slides = std::move(out);
}

void replay_element_changes(std::vector<Slide>& slides, std::string_view slide_id,
                            const std::vector<ElementChange>& changes, Direction direction) {
  Slide* slide = find_slide(slides, slide_id);
  if (!slide) return;
  auto& elements = slide->elements;
  std::erase_if(elements, [&](const Element& e) {
    return std::any_of(changes.begin(), changes.end(), [&](const ElementChange& c) { return c.id == element_id(e); });
  });
  std::vector<const PlacedElement*> states;
  for (const ElementChange& change : changes) {
    const auto& state = direction == Direction::Forwards ? change.after : change.before;
    if (state) states.push_back(&*state);
  }
  std::stable_sort(states.begin(), states.end(),
                   [](const PlacedElement* a, const PlacedElement* b) { return a->position < b->position; });
  for (const PlacedElement* state : states) {
    const std::size_t at = std::min<std::size_t>(state->position, elements.size());
    elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(at), state->element);
  }
}

bool element_unchanged_between(const Slide& a, const Slide& b, std::string_view id) {
  const Element* x = nullptr;
  const Element* y = nullptr;
  for (const Element& e : a.elements)
    if (element_id(e) == id) {
      x = &e;
      break;
    }
  for (const Element& e : b.elements)
    if (element_id(e) == id) {
      y = &e;
      break;
    }
  return x && y && *x == *y;
}

void apply_history_step(const HistoryStep& step, Deck& deck, Direction direction) {
  const bool fwd = direction == Direction::Forwards;
  std::visit(
      Overloaded{
          [&](const steps::SlideInserted& s) {
            if (fwd)
              insert_slide(deck.slides, s.index, s.slide);
            else
              remove_slide(deck.slides, s.index);
          },
          [&](const steps::SlideRemoved& s) {
            if (fwd)
              remove_slide(deck.slides, s.index);
            else
              insert_slide(deck.slides, s.index, s.slide);
          },
          [&](const steps::SlideMoved& s) {
            if (fwd)
              move_slide(deck.slides, s.from, s.to);
            else
              move_slide(deck.slides, s.to, s.from);
          },
          [&](const steps::SlideReplaced& s) {
            deck.slides[checked_index(s.index, deck.slides.size(), false)] = fwd ? s.after : s.before;
          },
          [&](const steps::PageSizeChange& s) { deck.pageSize = fwd ? s.after : s.before; },
          [&](const steps::FirstSlideNumber& s) { deck.firstSlideNumber = fwd ? s.after : s.before; },
          [&](const steps::ReadOnlyRecommendation& s) { deck.readOnlyRecommended = fwd ? s.after : s.before; },
          [&](const steps::NotesSize& s) { deck.notesSize = fwd ? s.after : s.before; },
          [&](const steps::ShowSettingsChange& s) { deck.show = fwd ? s.after : s.before; },
          [&](const steps::NotesHeaderFooterChange& s) { deck.notesHeaderFooter = fwd ? s.after : s.before; },
          [&](const steps::NotesOrHandoutMaster& s) {
            auto& target = s.which == steps::NotesOrHandoutMaster::Which::Notes ? deck.notesMaster : deck.handoutMaster;
            target = fwd ? s.after : s.before;
          },
          [&](const steps::TransitionOnAllSlides& s) {
            const std::size_t n = std::min(deck.slides.size(), s.previous.size());
            for (std::size_t i = 0; i < n; ++i) deck.slides[i].transition = fwd ? s.applied : s.previous[i];
          },
          [&](const steps::ThemeChange& s) { restore_theme_state(fwd ? s.after : s.before, deck); },
          [&](const steps::CommentsCleared& s) {
            for (const auto& [index, comments] : s.slides) {
              if (index >= deck.slides.size()) continue;
              if (fwd)
                deck.slides[index].comments.clear();
              else
                deck.slides[index].comments = comments;
            }
          },
          [&](const steps::LayoutsMastersSlidesReplaced& s) {
            const LayoutsMastersSlides& state = fwd ? s.after : s.before;
            deck.layouts = state.layouts;
            deck.masters = state.masters;
            deck.slides = state.slides;
          },
          [&](const steps::CustomShows& s) { deck.customShows = fwd ? s.after : s.before; },
          [&](const steps::SlideList& s) { deck.slides = fwd ? s.after : s.before; },
          [&](const steps::SlidesInserted& s) {
            if (fwd) {
              const std::size_t at = checked_index(s.index, deck.slides.size(), true);
              deck.slides.insert(deck.slides.begin() + static_cast<std::ptrdiff_t>(at), s.slides.begin(),
                                 s.slides.end());
            } else {
              const std::size_t at = checked_index(s.index, deck.slides.size(), true);
              if (s.slides.size() > deck.slides.size() - at) internal_fault("шаг истории вне списка слайдов");
              deck.slides.erase(deck.slides.begin() + static_cast<std::ptrdiff_t>(at),
                                deck.slides.begin() + static_cast<std::ptrdiff_t>(at + s.slides.size()));
            }
          },
          [&](const steps::WithSections& s) {
            apply_history_step(*s.inner, deck, direction);
            deck.sections = fwd ? s.after : s.before;
          },
          [&](const steps::SlideOrderAndSections& s) {
            if (s.ids) reorder_slides_by_ids(deck.slides, fwd ? s.ids->second : s.ids->first);
            deck.sections = fwd ? s.after : s.before;
          },
          [&](const steps::ElementChanges& s) { replay_element_changes(deck.slides, s.slide_id, s.changes, direction); },
          [&](const steps::Batch& s) {
            if (fwd) {
              for (const HistoryStep& part : s.steps) apply_history_step(part, deck, direction);
            } else {
              for (auto it = s.steps.rbegin(); it != s.steps.rend(); ++it) apply_history_step(*it, deck, direction);
            }
          },
          [&](const steps::TextSplice& s) { apply_text_splice(s, deck, direction); },
      },
      step);
}

bool history_step_applies(const HistoryStep& step, const Deck& deck, Direction direction) {
  // Undo expects what the step left; redo what it found.
  const bool undo = direction == Direction::Backwards;
  return std::visit(
      Overloaded{
          [&](const steps::ElementChanges& s) {
            const Slide* slide = find_slide(deck.slides, s.slide_id);
            if (!slide) return false;
            for (const ElementChange& change : s.changes) {
              const auto& expected = undo ? change.after : change.before;
              const Element* found = find_element(slide->elements, change.id);
              if (!expected) {
                if (found) return false;
              } else if (!found || !(*found == expected->element)) {
                return false;
              }
            }
            return true;
          },
          [&](const steps::TextSplice& s) {
            const Slide* slide = find_slide(deck.slides, s.slide_id);
            if (!slide) return false;
            const Element* element = find_element(slide->elements, s.element_id);
            if (!element) return false;
            if (s.holds_copies && s.before && s.after && *element == (undo ? *s.after : *s.before)) return true;
            const std::string* text = element_text(*element);
            if (!text) return false;
            const std::string& expected = undo ? s.inserted : s.removed;
            auto found = utf16_substring(*text, s.at, utf16_len(expected));
            return found && *found == expected;
          },
          [&](const steps::Batch& s) {
            for (const HistoryStep& part : s.steps)
              if (!history_step_applies(part, deck, direction)) return false;
            return true;
          },
          [](const auto&) { return false; },
      },
      step);
}

}  // namespace q7::model
