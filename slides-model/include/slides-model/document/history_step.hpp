#pragma once
// One committed change of the deck, kept with enough of the state before and
// after it to be applied forwards (commit, redo) or backwards (undo), and
// the conflict check that tells whether a step may be replayed out of order.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "slides-model/records/deck.hpp"

namespace q7::model {

enum class Direction : std::uint8_t { Forwards, Backwards };

// A value held on the heap that copies deeply.
template <class T>
class Box {
 public:
  explicit Box(T value) : ptr_(std::make_unique<T>(std::move(value))) {}
  Box(const Box& other) : ptr_(std::make_unique<T>(*other.ptr_)) {}
  Box(Box&&) noexcept = default;
  Box& operator=(const Box& other) {
    ptr_ = std::make_unique<T>(*other.ptr_);
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  ~Box() = default;
  T& operator*() { return *ptr_; }
  const T& operator*() const { return *ptr_; }
  T* operator->() { return ptr_.get(); }
  const T* operator->() const { return ptr_.get(); }

 private:
  std::unique_ptr<T> ptr_;
};

struct PlacedElement {
  u64 position = 0;
  Element element;
};

// One element's part of an element-changes step.
struct ElementChange {
  Text id;
  std::optional<PlacedElement> before, after;
};

// What applying a theme changes, captured so a theme change can be replayed
// in both directions: the themes, the masters' look, every slide text
// element's style and the placeholders' own text colours.
struct ThemeState {
  struct MasterLook {
    Text name, themeId, background;
    std::optional<BackgroundGradient> backgroundGradient;
    std::optional<PictureFill> backgroundPicture;
    std::optional<u8> backgroundStyle;
  };
  struct TextStyleAt {
    u64 slide = 0, element = 0;
    TextStyle style;
  };
  struct LayoutColors {
    std::vector<std::optional<Text>> placeholders;
    std::optional<Text> own;
  };
  struct LayoutBackground {
    std::optional<Text> background;
    std::optional<BackgroundGradient> backgroundGradient;
  };
  Theme theme;
  std::vector<Theme> master_themes;
  std::vector<MasterLook> masters;
  std::vector<TextStyleAt> text_styles;
  std::vector<std::vector<std::optional<Text>>> master_placeholder_colors;
  std::vector<LayoutColors> layout_colors;
  std::vector<LayoutBackground> layout_backgrounds;
};

ThemeState capture_theme_state(const Deck& deck);
// Writes the captured values back; items beyond the shorter of two lists are
// left as they are.
void restore_theme_state(const ThemeState& state, Deck& deck);

struct LayoutsMastersSlides {
  std::vector<Layout> layouts;
  std::vector<Master> masters;
  std::vector<Slide> slides;
};

struct HistoryStep;

namespace steps {
struct SlideInserted {
  u64 index = 0;
  Slide slide;
};
struct SlideRemoved {
  u64 index = 0;
  Slide slide;
};
struct SlideMoved {
  u64 from = 0, to = 0;
};
struct SlideReplaced {
  u64 index = 0;
  Slide before, after;
};
struct PageSizeChange {
  PageSize before, after;
};
struct FirstSlideNumber {
  std::optional<u32> before, after;
};
struct ReadOnlyRecommendation {
  std::optional<bool> before, after;
};
struct NotesSize {
  std::optional<PageSize> before, after;
};
struct ShowSettingsChange {
  std::optional<ShowSettings> before, after;
};
struct NotesHeaderFooterChange {
  std::optional<NotesHeaderFooter> before, after;
};
struct NotesOrHandoutMaster {
  enum class Which : std::uint8_t { Notes, Handout };
  Which which = Which::Notes;
  std::optional<NotesMaster> before, after;
};
// Each of the first n slides (n the smaller count) gets `applied` forwards
// and its previous transition backwards.
struct TransitionOnAllSlides {
  std::vector<Transition> previous;
  Transition applied;
};
struct ThemeChange {
  ThemeState before, after;
};
struct CommentsCleared {
  std::vector<std::pair<u64, std::vector<Comment>>> slides;
};
struct CustomShows {
  std::vector<CustomShow> before, after;
};
struct SlideList {
  std::vector<Slide> before, after;
};
struct SlidesInserted {
  u64 index = 0;
  std::vector<Slide> slides;
};
struct WithSections {
  Box<HistoryStep> inner;
  std::vector<Section> before, after;
};
struct SlideOrderAndSections {
  std::optional<std::pair<std::vector<Text>, std::vector<Text>>> ids;  // before, after
  std::vector<Section> before, after;
};
struct ElementChanges {
  Text slide_id;
  std::vector<ElementChange> changes;
};
struct Batch {
  std::vector<HistoryStep> steps;
};
// Replaced `removed` by `inserted` at `at` (UTF-16 units) in an element's
// text; while `holds_copies` is set the whole element before and after may
// be put back instead of replaying the text.
struct TextSplice {
  Text slide_id, element_id;
  u64 at = 0;
  Text removed, inserted;
  std::optional<Element> before, after;
  bool holds_copies = false;
};
struct LayoutsMastersSlidesReplaced {
  LayoutsMastersSlides before, after;
};
}  // namespace steps

struct HistoryStep
    : std::variant<steps::SlideInserted, steps::SlideRemoved, steps::SlideMoved, steps::SlideReplaced,
                   steps::PageSizeChange, steps::FirstSlideNumber, steps::ReadOnlyRecommendation, steps::NotesSize,
                   steps::ShowSettingsChange, steps::CustomShows, steps::NotesHeaderFooterChange,
                   steps::NotesOrHandoutMaster, steps::TransitionOnAllSlides, steps::ThemeChange,
                   steps::CommentsCleared, steps::SlideList, steps::SlidesInserted, steps::WithSections,
                   steps::SlideOrderAndSections, steps::ElementChanges, steps::Batch, steps::TextSplice,
                   steps::LayoutsMastersSlidesReplaced> {
  using variant::variant;
};

struct HistoryEntry {
  std::optional<Text> author;
  HistoryStep step;
  u64 rev = 0;  // the revision the first commit produced; never changes
};

void apply_history_step(const HistoryStep& step, Deck& deck, Direction direction);
// Undo (Backwards) checks that the deck still shows what the step left;
// redo (Forwards) that it shows what the step found. Only element changes,
// text splices and batches of them can be checked; other kinds fail.
bool history_step_applies(const HistoryStep& step, const Deck& deck, Direction direction);

// Puts the recorded element states of a slide back: removes every element
// named by a change, then inserts the states of the direction by position.
void replay_element_changes(std::vector<Slide>& slides, std::string_view slide_id,
                            const std::vector<ElementChange>& changes, Direction direction);
bool element_unchanged_between(const Slide& a, const Slide& b, std::string_view element_id);

// Reorders slides by ids: named ones first in that order, the rest after.
void reorder_slides_by_ids(std::vector<Slide>& slides, const std::vector<Text>& ids);

}  // namespace q7::model
