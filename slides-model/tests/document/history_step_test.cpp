#include "slides-model/document/history_step.hpp"

#include <gtest/gtest.h>

namespace q7::model {
namespace {

Slide slide(std::string id) { return Slide{.id = std::move(id)}; }

std::vector<std::string> ids(const Deck& deck) {
  std::vector<std::string> out;
  for (const Slide& s : deck.slides) out.push_back(s.id);
  return out;
}

Deck deck_of(std::initializer_list<const char*> slide_ids) {
  Deck deck;
  for (const char* id : slide_ids) deck.slides.push_back(slide(id));
  return deck;
}

TEST(HistoryStep, SlideListStepsRunBothWays) {
  Deck deck = deck_of({"A", "B", "C"});
  const HistoryStep moved = steps::SlideMoved{0, 2};
  apply_history_step(moved, deck, Direction::Forwards);
  EXPECT_EQ(ids(deck), (std::vector<std::string>{"B", "C", "A"}));
  apply_history_step(moved, deck, Direction::Backwards);
  EXPECT_EQ(ids(deck), (std::vector<std::string>{"A", "B", "C"}));

  const HistoryStep inserted = steps::SlidesInserted{1, {slide("X"), slide("Y")}};
  apply_history_step(inserted, deck, Direction::Forwards);
  EXPECT_EQ(ids(deck), (std::vector<std::string>{"A", "X", "Y", "B", "C"}));
  apply_history_step(inserted, deck, Direction::Backwards);
  EXPECT_EQ(ids(deck), (std::vector<std::string>{"A", "B", "C"}));

  // An id that names no slide is passed over; every slide stays.
  const HistoryStep order = steps::SlideOrderAndSections{std::make_pair(std::vector<Text>{"A", "B", "C"},
                                                                        std::vector<Text>{"C", "gone", "A"}),
                                                         {}, {Section{"s", "S", {"C"}}}};
  apply_history_step(order, deck, Direction::Forwards);
  EXPECT_EQ(ids(deck), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_EQ(deck.sections.size(), 1u);
  apply_history_step(order, deck, Direction::Backwards);
  EXPECT_EQ(ids(deck), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(deck.sections.empty());
}

TEST(HistoryStep, TransitionsOnAllSlidesFollowTheShorterList) {
  Deck deck = deck_of({"1", "2", "3", "4", "5"});
  steps::TransitionOnAllSlides step;
  for (int i = 0; i < 5; ++i) step.previous.push_back(Transition{.kind = "k" + std::to_string(i)});
  step.applied = Transition{.kind = "fade"};
  apply_history_step(step, deck, Direction::Forwards);
  EXPECT_EQ(deck.slides[4].transition.kind, "fade");
  deck.slides.erase(deck.slides.begin(), deck.slides.begin() + 2);
  apply_history_step(step, deck, Direction::Backwards);
  EXPECT_EQ(deck.slides[0].transition.kind, "k0");
  EXPECT_EQ(deck.slides[2].transition.kind, "k2");
}

TEST(HistoryStep, BatchesUndoInReverseOrder) {
  Deck deck = deck_of({"A"});
  deck.theme.id = "old";
  ThemeState before = capture_theme_state(deck);
  Deck themed = deck;
  themed.theme.id = "new";
  steps::Batch batch;
  batch.steps.push_back(steps::SlideInserted{1, slide("B")});
  batch.steps.push_back(steps::ThemeChange{before, capture_theme_state(themed)});
  apply_history_step(batch, deck, Direction::Forwards);
  EXPECT_EQ(deck.theme.id, "new");
  EXPECT_EQ(ids(deck), (std::vector<std::string>{"A", "B"}));
  apply_history_step(batch, deck, Direction::Backwards);
  EXPECT_EQ(deck.theme.id, "old");
  EXPECT_EQ(ids(deck), (std::vector<std::string>{"A"}));
}

TEST(ThemeState, RestoresOnlyWhatBothListsHold) {
  Deck deck = deck_of({"A"});
  deck.masters.push_back(Master{.id = "m1", .name = "One"});
  deck.slides[0].elements.push_back(TextElement{.id = "t", .style = TextStyle{"Old", 10, "dk1"}});
  const ThemeState captured = capture_theme_state(deck);
  deck.masters[0].name = "Changed";
  deck.masters.push_back(Master{.id = "m2", .name = "Two"});
  deck.slides[0].elements[0] = ShapeElement{.id = "t"};
  restore_theme_state(captured, deck);
  EXPECT_EQ(deck.masters[0].name, "One");
  EXPECT_EQ(deck.masters[1].name, "Two");  // added since: left as it is
  EXPECT_TRUE(std::holds_alternative<ShapeElement>(deck.slides[0].elements[0]));
}

TEST(ElementReplay, PutsRecordedStatesBackByPosition) {
  Deck deck = deck_of({"s"});
  auto& elements = deck.slides[0].elements;
  elements = {ShapeElement{.id = "a"}, ShapeElement{.id = "b"}};
  // Undoing an addition removes the element and inserts nothing.
  replay_element_changes(deck.slides, "s", {ElementChange{"b", std::nullopt, PlacedElement{1, ShapeElement{.id = "b"}}}},
                         Direction::Backwards);
  ASSERT_EQ(elements.size(), 1u);
  // A removal at position 3 of a shorter list is undone at the end.
  replay_element_changes(deck.slides, "s", {ElementChange{"z", PlacedElement{3, ShapeElement{.id = "z"}}, std::nullopt}},
                         Direction::Backwards);
  EXPECT_EQ(element_id(elements.back()), "z");
  // States are inserted by position, so both land where they were.
  replay_element_changes(deck.slides, "s",
                         {ElementChange{"y", std::nullopt, PlacedElement{1, ShapeElement{.id = "y"}}},
                          ElementChange{"x", std::nullopt, PlacedElement{0, ShapeElement{.id = "x"}}}},
                         Direction::Forwards);
  EXPECT_EQ(element_id(elements[0]), "x");
  EXPECT_EQ(element_id(elements[1]), "y");
  const Deck unchanged = deck;
  replay_element_changes(deck.slides, "nope", {ElementChange{"x", std::nullopt, std::nullopt}}, Direction::Forwards);
  EXPECT_EQ(deck, unchanged);
  EXPECT_FALSE(element_unchanged_between(deck.slides[0], deck.slides[0], "absent"));
}

TEST(ConflictCheck, ElementChangesAndSplicesCompareWhatTheStepExpects) {
  Deck deck = deck_of({"s"});
  deck.slides[0].elements = {ShapeElement{.id = "e", .text = "caf\xC3\xA9!"}};
  const HistoryStep added = steps::ElementChanges{"s", {ElementChange{"e", std::nullopt, PlacedElement{0, ShapeElement{.id = "e"}}}}};
  // Redo expects no element "e": one exists, whatever it holds.
  EXPECT_FALSE(history_step_applies(added, deck, Direction::Forwards));
  // Undo of a splice that inserted the accented letter at 3 (one unit).
  steps::TextSplice splice{"s", "e", 3, "", "\xC3\xA9", std::nullopt, std::nullopt, false};
  EXPECT_TRUE(history_step_applies(splice, deck, Direction::Backwards));
  splice.at = 2;
  EXPECT_FALSE(history_step_applies(splice, deck, Direction::Backwards));
  EXPECT_FALSE(history_step_applies(steps::SlideMoved{0, 0}, deck, Direction::Backwards));
  EXPECT_TRUE(history_step_applies(steps::Batch{}, deck, Direction::Backwards));
}

}  // namespace
}  // namespace q7::model
