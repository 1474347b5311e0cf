#include "slides-model/document/operations.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model_fixture.hpp"
#include "slides-model/records/deck_json.hpp"

namespace q7::model {
namespace {

using testing::document_with_deck;
using testing::params;
using testing::text_of;

std::vector<std::string> ids(const SessionDocument& document) { return slide_ids(document); }

// A text_splice into the title placeholder of the first slide.
OpResult splice_title(SessionDocument& document, std::string_view extra) {
  const std::string slide = slide_ids(document)[0];
  return apply_session_operation(document, "text_splice",
                                 params(R"({"slideId":")" + slide + R"(","elementId":")" + slide + "-2\"," +
                                        std::string(extra) + "}"));
}

TEST(Dispatcher, RefusesInItsFixedOrder) {
  struct Case {
    std::string_view op;
    bool with_deck;
    std::string_view code, reason;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"no_such_op", false, "unknown-operation", "operation no_such_op is not in the contract"},
           {"Deck_new", true, "unknown-operation", "operation Deck_new is not in the contract"},
           {"history_state", false, "no-deck", "open or create a deck first"},
           {"element_insert", false, "no-deck", "open or create a deck first"},
           {"element_insert", true, "operation-not-implemented",
            "operation element_insert has no branch in the core document"},
           {"deck_open", true, "operation-not-implemented", "operation deck_open has no branch in the core document"},
           {"macro_run", true, "operation-not-implemented", "operation macro_run has no branch in the core document"},
           {"deck_save", true, "save-no-source", "the document holds no source package to write pptx over"},
       }) {
    SCOPED_TRACE(c.op);
    SessionDocument document =
        c.with_deck ? document_with_deck() : new_model_state(&testing::test_contract, std::nullopt);
    auto result = apply_session_operation(document, c.op, params("{}"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, c.code);
    EXPECT_EQ(result.error().reason, c.reason);
    EXPECT_FALSE(result.error().rev);
  }
}

TEST(DeckNew, MakesATitleSlideAtRevisionZero) {
  SessionDocument document = new_model_state(&testing::test_contract, std::nullopt);
  auto reply = apply_session_operation(document, "deck_new", params(R"({"title":5})"));
  ASSERT_TRUE(reply);
  EXPECT_EQ(document.deck->id, "deck1");
  EXPECT_EQ(document.deck->title, "Presentation1");
  EXPECT_EQ(ids(document), std::vector<std::string>{"slide2"});
  const Slide& slide = document.deck->slides[0];
  ASSERT_EQ(slide.elements.size(), 2u);
  EXPECT_EQ(element_id(slide.elements[0]), "slide2-2");
  EXPECT_EQ(element_id(slide.elements[1]), "slide2-3");
  EXPECT_EQ(element_text_by_id(document, "slide2", "slide2-3"), "");
  EXPECT_FALSE(element_text_by_id(document, "slide2", "slide2-9"));
  EXPECT_FALSE(element_text_by_id(document, "slide9", "slide2-3"));
  EXPECT_EQ(document.revision(), 0u);
  EXPECT_TRUE(document.undo_stack.empty());
  EXPECT_EQ(text_of(*reply->find("rev")), "0");
  ASSERT_TRUE(reply->rendered_member("deck"));
  EXPECT_NE(reply->rendered_member("deck")->find(R"("rev":0,"slideRevisions":{},"slides":[)"), std::string::npos);

  ASSERT_TRUE(apply_session_operation(document, "deck_new", params(R"({"title":""})")));
  EXPECT_EQ(document.deck->id, "deck3");
  EXPECT_EQ(document.deck->title, "");

  struct Refusal {
    std::string_view params, code, reason;
  };
  for (const Refusal& r : std::initializer_list<Refusal>{
           {R"({"themeId":null})", "invalid-params", "themeId must be a string"},
           {R"({"themeId":"nope"})", "unknown-theme", "no theme nope in the built-in catalog"},
           {R"({"themeId":"office-theme"})", "operation-not-implemented", ""},
       }) {
    SCOPED_TRACE(r.params);
    auto refused = apply_session_operation(document, "deck_new", params(r.params));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, r.code);
    if (!r.reason.empty()) {
      EXPECT_EQ(refused.error().reason, r.reason);
    }
    EXPECT_EQ(document.deck->id, "deck3");
  }
}

TEST(SlideOperations, AddReorderDuplicateAndRemove) {
  SessionDocument document = document_with_deck();
  auto added = apply_session_operation(document, "slide_add", params("{}"));
  ASSERT_TRUE(added);
  // After a title slide the first title-and-body layout is taken.
  EXPECT_EQ(document.deck->slides[1].layoutId, "title-and-content");
  EXPECT_EQ(document.revision(), 1u);
  ASSERT_TRUE(added->find("changed"));
  EXPECT_EQ(text_of(*added->find("changed")->if_object()->find("order")), R"(["slide2","slide3"])");

  ASSERT_TRUE(apply_session_operation(document, "slide_add", params("{}")));
  EXPECT_EQ(document.deck->slides[2].layoutId, "title-and-content");
  ASSERT_TRUE(apply_session_operation(document, "slide_reorder", params(R"({"slideId":"slide2","index":2.0})")));
  EXPECT_EQ(ids(document), (std::vector<std::string>{"slide3", "slide4", "slide2"}));

  auto moved_in_place = apply_session_operation(document, "slide_reorder", params(R"({"slideId":"slide2","index":2})"));
  ASSERT_TRUE(moved_in_place);
  EXPECT_EQ(document.revision(), 4u);  // a move to its own place is recorded

  auto duplicated = apply_session_operation(document, "slide_duplicate", params(R"({"slideId":"slide3"})"));
  ASSERT_TRUE(duplicated);
  EXPECT_EQ(ids(document)[1], "slide5");
  EXPECT_EQ(element_id(document.deck->slides[1].elements[0]), "slide5-2");

  ASSERT_TRUE(apply_session_operation(document, "slide_remove", params(R"({"slideId":"slide5"})")));
  EXPECT_EQ(ids(document), (std::vector<std::string>{"slide3", "slide4", "slide2"}));

  struct Refusal {
    std::string_view op, params, code, reason;
  };
  for (const Refusal& r : std::initializer_list<Refusal>{
           {"slide_reorder", R"({"slideId":"slide2","index":1.5})", "index-out-of-range", "index 1.5 outside 0..2"},
           {"slide_reorder", R"({"slideId":"slide2"})", "index-out-of-range", "index undefined outside 0..2"},
           {"slide_reorder", R"({"slideId":"slide2","index":"1"})", "index-out-of-range", "index 1 outside 0..2"},
           {"slide_reorder", R"({"slideId":5,"index":0})", "slide-not-found", "no slide 5"},
           {"slide_remove", R"({"slideId":["a",null,3]})", "slide-not-found", "no slide a,,3"},
           {"slide_duplicate", R"({"slideId":{}})", "slide-not-found", "no slide [object Object]"},
           {"slide_add", R"({"after":null})", "slide-not-found", "no slide null"},
           {"slide_add", R"({"layoutId":3})", "layout-not-found", "no layout 3"},
           {"notes_set", R"({"slideId":"slide2","notes":1})", "invalid-params", "notes must be a string"},
       }) {
    SCOPED_TRACE(std::string(r.op) + " " + std::string(r.params));
    const u64 before = document.revision();
    auto refused = apply_session_operation(document, r.op, params(r.params));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, r.code);
    EXPECT_EQ(refused.error().reason, r.reason);
    EXPECT_EQ(document.revision(), before);
  }
}

TEST(SlideOperations, LastSlideStaysAndUnknownIdComesFirst) {
  SessionDocument document = document_with_deck();
  auto unknown = apply_session_operation(document, "slide_remove", params(R"({"slideId":"nope"})"));
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().code, "slide-not-found");
  auto last = apply_session_operation(document, "slide_remove", params(R"({"slideId":"slide2"})"));
  ASSERT_FALSE(last);
  EXPECT_EQ(last.error().code, "last-slide");
  EXPECT_EQ(last.error().reason, "a deck keeps at least one slide");
}

TEST(Sections, AddSplitsAndSlidesFollowTheirSections) {
  SessionDocument document = document_with_deck(5);
  const auto all = ids(document);
  auto added = apply_session_operation(
      document, "section_add", params(R"({"slideId":")" + all[2] + R"(","firstName":"Intro"})"));
  ASSERT_TRUE(added);
  ASSERT_EQ(document.deck->sections.size(), 2u);
  EXPECT_EQ(document.deck->sections[0].name, "Intro");
  EXPECT_EQ(document.deck->sections[0].slideIds, (std::vector<std::string>{all[0], all[1]}));
  EXPECT_EQ(document.deck->sections[1].name, "Untitled Section");
  EXPECT_EQ(document.deck->sections[1].slideIds, (std::vector<std::string>{all[2], all[3], all[4]}));

  // Removing a slide takes it out of its section; undo brings both back.
  ASSERT_TRUE(apply_session_operation(document, "slide_remove", params(R"({"slideId":")" + all[3] + "\"}")));
  EXPECT_EQ(document.deck->sections[1].slideIds, (std::vector<std::string>{all[2], all[4]}));
  ASSERT_TRUE(apply_session_operation(document, "history_undo", params("{}")));
  EXPECT_EQ(ids(document), all);
  EXPECT_EQ(document.deck->sections[1].slideIds, (std::vector<std::string>{all[2], all[3], all[4]}));

  // Moving the second section first puts its slides first.
  const std::string second = document.deck->sections[1].id;
  ASSERT_TRUE(apply_session_operation(document, "section_move", params(R"({"sectionId":")" + second + R"(","index":0})")));
  EXPECT_EQ(ids(document), (std::vector<std::string>{all[2], all[3], all[4], all[0], all[1]}));

  // Removing the first of two sections puts its slides in front of the next.
  ASSERT_TRUE(apply_session_operation(document, "section_remove", params(R"({"sectionId":")" + second + "\"}")));
  ASSERT_EQ(document.deck->sections.size(), 1u);
  EXPECT_EQ(document.deck->sections[0].slideIds, (std::vector<std::string>{all[2], all[3], all[4], all[0], all[1]}));

  auto renamed = apply_session_operation(document, "section_rename",
                                         params(R"({"sectionId":")" + document.deck->sections[0].id + R"(","name":"X"})"));
  ASSERT_TRUE(renamed);
  const u64 rev = document.revision();
  ASSERT_TRUE(apply_session_operation(document, "section_rename",
                                      params(R"({"sectionId":")" + document.deck->sections[0].id + R"(","name":"X"})")));
  EXPECT_EQ(document.revision(), rev);  // the same name records nothing
  auto bad_name = apply_session_operation(document, "section_rename", params(R"({"sectionId":"nope","name":3})"));
  ASSERT_FALSE(bad_name);
  EXPECT_EQ(bad_name.error().reason, "name must be a string");
}

TEST(History, BatchIsOneEntryAndFailingStepRestoresAll) {
  SessionDocument document = document_with_deck();
  const u64 rev = document.revision();
  auto batch = apply_session_operation(document, "history_batch", params(R"({"steps":[
      {"op":"slide_add"},
      {"op":"notes_set","params":{"slideId":{"$ref":"0.slide.id"},"notes":"n"}},
      {"op":"section_add","params":{"name":"S"}}]})"));
  ASSERT_TRUE(batch) << batch.error().reason;
  EXPECT_EQ(document.revision(), rev + 1);
  ASSERT_EQ(document.undo_stack.size(), 1u);
  EXPECT_EQ(std::get<steps::Batch>(document.undo_stack[0].step).steps.size(), 3u);
  EXPECT_EQ(document.deck->slides[1].notes, "n");
  EXPECT_EQ(text_of(*batch->find("history")), R"({"mark":1,"redoDepth":0,"undoDepth":1})");

  const Deck before = *document.deck;
  auto failing = apply_session_operation(document, "history_batch", params(R"({"steps":[
      {"op":"slide_add"},
      {"op":"slide_remove","params":{"slideId":"nope"}}]})"));
  ASSERT_FALSE(failing);
  EXPECT_EQ(failing.error().code, "slide-not-found");
  EXPECT_EQ(failing.error().step, 1u);
  EXPECT_EQ(*document.deck, before);
  EXPECT_EQ(document.undo_stack.size(), 1u);

  struct Refusal {
    std::string_view steps, reason;
    u64 step;
  };
  for (const Refusal& r : std::initializer_list<Refusal>{
           {R"([{"op":"slide_add"},{"op":"slide_add"},{"op":"history_undo"}])", "step 2: history_undo cannot go into a batch", 2},
           {R"([{"op":"slide_add","params":{"after":{"$ref":"1.x"}}}])",
            "step 0: $ref 1.x names a step that has not run before this one", 0},
           {R"([{"op":"slide_add"},{"op":"slide_add","params":{"after":{"$ref":"0.nothing"}}}])",
            "step 1: $ref 0.nothing is empty in the answer of step 0", 1},
       }) {
    SCOPED_TRACE(r.steps);
    auto refused = apply_session_operation(document, "history_batch", params(R"({"steps":)" + std::string(r.steps) + "}"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, "invalid-params");
    EXPECT_EQ(refused.error().reason, r.reason);
    EXPECT_EQ(refused.error().step, r.step);
    EXPECT_EQ(*document.deck, before);
  }
  auto empty = apply_session_operation(document, "history_batch", params(R"({"steps":[]})"));
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error().reason, "steps must be a non-empty array of { op, params }");
}

TEST(History, PreviewChangesNothingAndCheckReportsQuality) {
  SessionDocument document = document_with_deck();
  const u64 rev = document.revision();
  auto preview = apply_session_operation(document, "history_batch",
                                         params(R"({"preview":true,"steps":[{"op":"slide_add"}]})"));
  ASSERT_TRUE(preview) << preview.error().reason;
  EXPECT_EQ(*preview->find("preview"), platform::json::Value(true));
  EXPECT_TRUE(preview->find("proposed"));
  EXPECT_FALSE(preview->find("changed"));
  EXPECT_EQ(*preview->find("rev"), platform::json::Value(rev));
  EXPECT_EQ(document.deck->slides.size(), 1u);

  auto checked = apply_session_operation(document, "history_batch",
                                         params(R"({"check":true,"steps":[{"op":"slide_add"}]})"));
  ASSERT_TRUE(checked);
  EXPECT_EQ(text_of(*checked->find("quality")), "[]");
  auto bad_flag = apply_session_operation(document, "history_batch", params(R"({"check":1,"steps":[]})"));
  ASSERT_FALSE(bad_flag);
  EXPECT_EQ(bad_flag.error().reason, "check must be a boolean");
}

TEST(History, UndoRedoPerAuthorWithTheConflictRule) {
  SessionDocument document = document_with_deck(2);
  const auto all = ids(document);
  set_current_author(document, "A");
  ASSERT_TRUE(apply_session_operation(document, "notes_set", params(R"({"slideId":")" + all[0] + R"(","notes":"a"})")));
  set_current_author(document, "B");
  ASSERT_TRUE(apply_session_operation(document, "notes_set", params(R"({"slideId":")" + all[1] + R"(","notes":"b"})")));
  // A's notes step is a slide replacement, which cannot be checked: refused
  // while B's entry stands above it.
  set_current_author(document, "A");
  auto conflict = apply_session_operation(document, "history_undo", params("{}"));
  ASSERT_FALSE(conflict);
  EXPECT_EQ(conflict.error().code, "undo-conflict");
  set_current_author(document, "C");
  auto nothing = apply_session_operation(document, "history_undo", params("{}"));
  ASSERT_FALSE(nothing);
  EXPECT_EQ(nothing.error().code, "nothing-to-undo");
  EXPECT_EQ(nothing.error().reason, "undo stack is empty");

  set_current_author(document, std::nullopt);
  const u64 rev = document.revision();
  auto undone = apply_session_operation(document, "history_undo", params("{}"));
  ASSERT_TRUE(undone);
  EXPECT_EQ(document.revision(), rev + 1);
  EXPECT_EQ(document.deck->slides[1].notes, "");
  auto redone = apply_session_operation(document, "history_redo", params("{}"));
  ASSERT_TRUE(redone);
  EXPECT_EQ(document.revision(), rev + 2);
  EXPECT_EQ(document.deck->slides[1].notes, "b");
  EXPECT_EQ(text_of(*redone->find("history")), R"({"mark":)" + std::to_string(rev) + R"(,"redoDepth":0,"undoDepth":)" +
                                                  std::to_string(document.undo_stack.size()) + "}");
  ASSERT_TRUE(apply_session_operation(document, "history_undo", params("{}")));
  ASSERT_TRUE(apply_session_operation(document, "notes_set", params(R"({"slideId":")" + all[1] + R"(","notes":"c"})")));
  auto no_redo = apply_session_operation(document, "history_redo", params("{}"));
  ASSERT_FALSE(no_redo);
  EXPECT_EQ(no_redo.error().code, "nothing-to-redo");
}

TEST(TextSplice, TypingFoldsIntoOneEntry) {
  SessionDocument document = document_with_deck();
  auto splice = [&](std::string_view extra) { return splice_title(document, extra); };
  ASSERT_TRUE(splice(R"("at":0,"insert":"ab")"));
  ASSERT_TRUE(splice(R"("at":2,"insert":"c")"));
  ASSERT_TRUE(splice(R"("at":3,"insert":"d")"));
  EXPECT_EQ(document.undo_stack.size(), 1u);
  EXPECT_EQ(std::get<steps::TextSplice>(document.undo_stack[0].step).inserted, "abcd");
  EXPECT_EQ(document.revision(), 3u);
  ASSERT_TRUE(splice(R"("at":3,"remove":1)"));  // backspacing over the insertion
  EXPECT_EQ(std::get<steps::TextSplice>(document.undo_stack[0].step).inserted, "abc");
  ASSERT_TRUE(splice(R"("at":3,"insert":"x","fresh":true)"));
  EXPECT_EQ(document.undo_stack.size(), 2u);
  ASSERT_TRUE(apply_session_operation(document, "history_undo", params("{}")));
  ASSERT_TRUE(apply_session_operation(document, "history_undo", params("{}")));
  EXPECT_EQ(std::get<TextElement>(document.deck->slides[0].elements[0]).text, "");

  struct Refusal {
    std::string_view extra, code, reason;
  };
  for (const Refusal& r : std::initializer_list<Refusal>{
           {R"("at":1.0,"insert":"x")", "invalid-params", "at and remove are non-negative integers"},
           {R"("at":-1,"insert":"x")", "invalid-params", "at and remove are non-negative integers"},
           {R"("at":0,"remove":"2")", "invalid-params", "at and remove are non-negative integers"},
           {R"("at":0,"insert":5)", "invalid-params", "insert must be a string"},
           {R"("at":0)", "invalid-params", "the splice changes nothing"},
           {R"("at":0,"insert":"x","fresh":1)", "invalid-params", "fresh must be a boolean"},
           {R"("at":9,"insert":"x")", "invalid-params", "the splice at 9 removing 0 is outside the text or splits a character"},
       }) {
    SCOPED_TRACE(r.extra);
    auto refused = splice(r.extra);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, r.code);
    EXPECT_EQ(refused.error().reason, r.reason);
  }
}

TEST(TextSplice, NeverSplitsASurrogatePair) {
  SessionDocument document = document_with_deck();
  auto splice = [&](std::string_view extra) { return splice_title(document, extra); };
  ASSERT_TRUE(splice("\"at\":0,\"insert\":\"a\xF0\x9F\x98\x80" "b\""));
  EXPECT_FALSE(splice(R"("at":2,"insert":"x")"));
  ASSERT_TRUE(splice(R"("at":3,"insert":"x","fresh":true)"));
  EXPECT_EQ(std::get<TextElement>(document.deck->slides[0].elements[0]).text, "a\xF0\x9F\x98\x80xb");
}

TEST(ChangeSummary, ReadsGetNoneWritesReportWhatChanged) {
  SessionDocument document = document_with_deck();
  auto snapshot = apply_session_operation(document, "deck_snapshot", params("{}"));
  ASSERT_TRUE(snapshot);
  EXPECT_FALSE(snapshot->find("changed"));
  const std::string slide = ids(document)[0];
  auto noted = apply_session_operation(document, "notes_set", params(R"({"slideId":")" + slide + R"(","notes":"x"})"));
  ASSERT_TRUE(noted);
  const platform::json::Value* changed = noted->find("changed");
  ASSERT_TRUE(changed);
  EXPECT_TRUE(changed->if_object()->find("slides"));
  EXPECT_EQ(text_of(*changed->if_object()->find("from")), "0");
  // Notes do not change a slide's picture: no revision change is reported.
  EXPECT_FALSE(changed->if_object()->find("revisions"));

  auto typed = apply_session_operation(
      document, "text_splice",
      params(R"({"slideId":")" + slide + R"(","elementId":")" + slide + R"(-2","at":0,"insert":"Hi"})"));
  ASSERT_TRUE(typed);
  const platform::json::Object& patch = *typed->find("changed")->if_object();
  EXPECT_EQ(text_of(*patch.find("revisions")), R"({")" + slide + R"(":1})");
  const auto& record = patch.find("elements")->if_array()->at(0);
  EXPECT_EQ(text_of(*record.if_object()->find("removed")), "[]");
  EXPECT_EQ(record.if_object()->find("put")->if_array()->size(), 1u);
  EXPECT_FALSE(record.if_object()->find("order"));
}

}  // namespace
}  // namespace q7::model

namespace q7::model {
namespace {

bool operator==(const RevisionTokens& a, const RevisionTokens& b) {
  return a.deck == b.deck && a.layouts == b.layouts && a.masters == b.masters && a.slides == b.slides;
}

TEST(SlideRevisions, TokensKeptFromThePatchMatchAFullCount) {
  SessionDocument document = testing::document_with_deck(3);
  const auto all = slide_ids(document);
  const std::vector<std::pair<std::string, std::string>> requests = {
      {"text_splice", R"({"slideId":")" + all[0] + R"(","elementId":")" + all[0] + R"(-2","at":0,"insert":"Hi"})"},
      {"notes_set", R"({"slideId":")" + all[1] + R"(","notes":"n"})"},
      {"slide_set_background", R"({"slideIds":[")" + all[2] + R"("],"background":"accent2"})"},
      {"slide_add", "{}"},
      {"slide_reorder", R"({"slideId":")" + all[0] + R"(","index":2})"},
      {"slide_remove", R"({"slideId":")" + all[1] + R"("})"},
      {"history_undo", "{}"},
      {"section_add", R"({"name":"S"})"},
  };
  for (const auto& [op, text] : requests) {
    SCOPED_TRACE(op);
    SlideRevisionState full = *document.slide_revisions;
    ASSERT_TRUE(apply_session_operation(document, op, testing::params(text)));
    update_slide_revisions(full, *document.deck);
    EXPECT_EQ(document.slide_revisions->revisions, full.revisions);
    EXPECT_TRUE(*document.slide_revisions->tokens == *full.tokens);
  }
  EXPECT_EQ(document.slide_revisions->revisions.at(all[0]), 1u);
  EXPECT_EQ(document.slide_revisions->revisions.at(all[2]), 1u);
  // Notes do not show; the slide came back by undo under a known id, which
  // continues its count raised by one.
  EXPECT_EQ(document.slide_revisions->revisions.at(all[1]), 1u);
}

}  // namespace
}  // namespace q7::model
