#include <gtest/gtest.h>

#include "session/change_keys.hpp"
#include "session/text_merge.hpp"
#include "session_fixture.hpp"

namespace q7::cli {
namespace {

using testing::send;

std::string first_slide(const DeckSession& session) { return session.document.deck->slides.front().id; }

TEST(RevisionCheck, RefusesWhatCannotBeHonoured) {
  DeckSession session = new_deck_session();
  // Without a deck the check passes and the operation answers.
  EXPECT_EQ(send(session, R"({"op":"deck_snapshot","expectedRevision":4})").code(), "\"no-deck\"");
  EXPECT_EQ(send(session, R"({"op":"nope","expectedRevision":4})").code(), "\"unknown-operation\"");
  ASSERT_TRUE(send(session, R"({"op":"deck_new"})").ok());
  auto read = send(session, R"({"op":"deck_snapshot","expectedRevision":0})");
  EXPECT_EQ(read.code(), "\"invalid-params\"");
  EXPECT_EQ(read.reason(), "expectedRevision: operation deck_snapshot does not write the document");
  auto ahead = send(session, R"({"op":"slide_add","expectedRevision":3})");
  EXPECT_EQ(ahead.code(), "\"stale-revision\"");
  EXPECT_EQ(ahead.reason(), "the document is at revision 0, the request expected 3");
  EXPECT_EQ(ahead.member_text("rev"), "0");
  auto current = send(session, R"({"op":"slide_add","expectedRevision":0})");
  ASSERT_TRUE(current.ok());
  EXPECT_EQ(current.member_text("rebased"), "<absent>");
  auto stale_new = send(session, R"({"op":"deck_new","expectedRevision":0})");
  EXPECT_EQ(stale_new.code(), "\"stale-revision\"");
}

TEST(RevisionCheck, RebasesAStaleAddAndRefusesAStaleMove) {
  DeckSession session = new_deck_session();
  ASSERT_TRUE(send(session, R"({"op":"deck_new"})").ok());
  ASSERT_TRUE(send(session, R"({"op":"slide_add"})").ok());
  ASSERT_TRUE(send(session, R"({"op":"slide_add"})").ok());  // rev 2
  const std::string s0 = session.document.deck->slides[0].id;
  // Someone reorders at rev 3.
  ASSERT_TRUE(send(session, R"({"op":"slide_reorder","params":{"slideId":")" + s0 + R"(","index":2}})").ok());
  // A stale add (based on rev 2) keeps the old slides' relative order.
  auto added = send(session, R"({"op":"slide_add","expectedRevision":2})");
  ASSERT_TRUE(added.ok()) << added.text;
  EXPECT_EQ(added.member_text("rebased"), "true");
  // A stale move is refused: the order changed since, and the deck stays.
  const auto before = session.document.deck->slides;
  const std::uint64_t rev = testing::revision(session);
  auto moved = send(session, R"({"op":"slide_reorder","expectedRevision":2,"params":{"slideId":")" + s0 +
                                 R"(","index":0}})");
  EXPECT_EQ(moved.code(), "\"stale-revision\"");
  EXPECT_EQ(moved.reason(), "the document is at revision " + std::to_string(rev) +
                                ", the request expected 2, and what it touches was changed since");
  EXPECT_EQ(session.document.deck->slides, before);
  EXPECT_EQ(testing::revision(session), rev);
  // A stale request refused by its operation is reported as stale.
  auto refused = send(session, R"({"op":"notes_set","expectedRevision":1,"params":{"slideId":"nope","notes":""}})");
  EXPECT_EQ(refused.code(), "\"stale-revision\"");
  EXPECT_EQ(refused.reason(), "the document is at revision " + std::to_string(rev) +
                                  ", the request expected 1, and on the current document it was refused: "
                                  "slide-not-found: no slide nope");
}

TEST(RevisionCheck, MergesAStaleSpliceOverLaterTyping) {
  DeckSession session = new_deck_session();
  ASSERT_TRUE(send(session, R"({"op":"deck_new"})").ok());
  const std::string slide = first_slide(session);
  auto typed = send(session, R"({"op":"text_splice","params":{"slideId":")" + slide + R"(","elementId":")" + slide +
                                 R"(-2","at":0,"insert":"Hello"}})");
  ASSERT_TRUE(typed.ok());  // rev 1: "Hello"
  auto prepended = send(session, R"({"op":"text_splice","params":{"slideId":")" + slide + R"(","elementId":")" +
                                     slide + R"(-2","at":0,"insert":"Hey ","fresh":true}})");
  ASSERT_TRUE(prepended.ok());  // rev 2: "Hey Hello"
  auto stale = send(session, R"({"op":"text_splice","expectedRevision":1,"params":{"slideId":")" + slide +
                                 R"(","elementId":")" + slide + R"(-2","at":5,"insert":"!","fresh":true}})");
  ASSERT_TRUE(stale.ok()) << stale.text;
  EXPECT_EQ(stale.member_text("rebased"), "true");
  EXPECT_EQ(std::get<model::TextElement>(session.document.deck->slides[0].elements[0]).text, "Hey Hello!");
}

TEST(ChangeKeys, DerivesKeysInOrderAndJudgesConflicts) {
  auto summary = platform::json::parse(
      R"({"deck":{"title":"x"},"unset":["notesMaster",1],"removed":["s2"],
          "elements":[{"slideId":"s1","put":[{"id":"e1"}],"removed":["e2"],"order":["e1"]}]})");
  ASSERT_TRUE(summary);
  std::vector<std::string> keys;
  for (const ChangeKey& key : derive_change_keys(*summary)) keys.push_back(key.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"deck:title", "deck:notesMaster", "order", "slide:s2", "element:s1/e1",
                                            "element:s1/e2", "z:s1"}));

  ChangeLog log;
  record_change_keys(log, *platform::json::parse(R"({"elements":[{"slideId":"s1","put":[{"id":"e1"}]}]})"), 7);
  auto edit_of = [](std::string_view id) {
    return *platform::json::parse(R"({"elements":[{"slideId":"s1","put":[{"id":")" + std::string(id) + R"("}]}]})");
  };
  EXPECT_TRUE(change_keys_conflict(log, edit_of("e1"), 5, false));
  EXPECT_FALSE(change_keys_conflict(log, edit_of("e9"), 5, false));
  record_change_keys(log, *platform::json::parse(R"({"slides":[{"id":"s1"}]})"), 6);
  EXPECT_TRUE(change_keys_conflict(log, edit_of("e9"), 5, false));
  record_change_keys(log, *platform::json::parse(R"({"order":[]})"), 9);
  const auto order_only = *platform::json::parse(R"({"order":["a"]})");
  EXPECT_FALSE(change_keys_conflict(log, order_only, 5, true));
  EXPECT_TRUE(change_keys_conflict(log, order_only, 5, false));
}

TEST(TextMerge, MovesSplicesOverLaterEdits) {
  struct Case {
    std::string_view base, later;
    std::uint64_t at, remove;
    std::optional<std::uint64_t> moved;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"Hello", "Hello world", 0, 0, 0},
           {"Hello", "Hey Hello", 5, 0, 9},
           {"abcdef", "abXYef", 3, 1, std::nullopt},
           {"abcdef", "abcXdef", 3, 0, 4},  // at the old end of a pure insertion: moved behind it
       }) {
    SCOPED_TRACE(std::string(c.base) + " -> " + std::string(c.later));
    TextMergeTracker tracker;
    init_element_text_history(tracker, {{"e", std::string(c.base)}}, 1);
    record_element_texts(tracker,
                         *platform::json::parse(R"({"elements":[{"slideId":"s","put":[{"id":"e","text":")" +
                                                std::string(c.later) + R"("}]}]})"),
                         2);
    auto params = platform::json::parse(R"({"elementId":"e","at":)" + std::to_string(c.at) + R"(,"remove":)" +
                                        std::to_string(c.remove) + R"(,"insert":"!"})");
    auto merged = merge_stale_text_edit(tracker, "text_splice", *params, 1);
    ASSERT_EQ(merged.has_value(), c.moved.has_value());
    if (merged) {
      EXPECT_EQ(*merged->if_object()->find("at"), platform::json::Value(*c.moved));
    }
  }
  // Only the 256 newest texts are kept.
  TextMergeTracker tracker;
  init_element_text_history(tracker, {{"e", "0"}}, 0);
  for (int i = 1; i <= 300; ++i)
    record_element_texts(tracker,
                         *platform::json::parse(R"({"elements":[{"slideId":"s","put":[{"id":"e","text":")" +
                                                std::to_string(i) + R"("}]}]})"),
                         static_cast<std::uint64_t>(i));
  EXPECT_EQ(tracker.texts["e"].size(), 256u);
  EXPECT_FALSE(merge_stale_text_edit(tracker, "text_splice", *platform::json::parse(R"({"elementId":"e","at":0})"), 10));
}

TEST(SessionNames, DocumentNamesAndKeys) {
  struct Case {
    std::string_view file, name;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"deck.pptx", "deck"},
           {"deck.backup.pptx", "deck.backup"},
           {".hidden", ".hidden"},
           {"folder/sub/deck.pptx", "deck"},
           {"folder/deck.pptx/", "deck"},
           {"", "presentation"},
           {"a/..", "presentation"},
           {"/", "presentation"},
       }) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(session_document_name(c.file), c.name);
  }
  EXPECT_NE(make_document_key(), make_document_key());
}

}  // namespace
}  // namespace q7::cli
