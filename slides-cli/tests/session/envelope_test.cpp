#include "slides-cli/session/envelope.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "session_fixture.hpp"

namespace q7::cli {
namespace {

using testing::send;

TEST(Envelope, RefusesMalformedEnvelopesInOrder) {
  DeckSession session = new_deck_session();
  struct Case {
    std::string_view request;
    std::string_view code, reason, request_id;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", "\"invalid-request\"", "строка запроса не JSON: EOF while parsing a value at line 1 column 0", "<absent>"},
           {"[1,2]", "\"invalid-request\"", "в запросе нет строкового поля op", "<absent>"},
           {R"({"requestId":"r","op":5})", "\"invalid-request\"", "в запросе нет строкового поля op", "\"r\""},
           {R"({"requestId":1,"op":"deck_new","author":""})", "\"invalid-request\"",
            "поле author конверта — непустая строка", "1"},
           {R"({"op":"deck_new","author":null})", "\"invalid-request\"", "поле author конверта — непустая строка",
            "<absent>"},
           {R"({"op":"deck_new","expectedRevision":3.0})", "\"invalid-request\"",
            "поле expectedRevision конверта — целое неотрицательное число", "<absent>"},
           {R"({"op":"deck_new","expectedRevision":-1})", "\"invalid-request\"",
            "поле expectedRevision конверта — целое неотрицательное число", "<absent>"},
           {R"({"op":"deck_new","expectedRevision":9007199254740992})", "\"invalid-request\"",
            "поле expectedRevision конверта — целое неотрицательное число", "<absent>"},
           {R"({"op":"deck_snapshot","requestId":7})", "\"no-deck\"", "open or create a deck first", "7"},
           {R"({"op":"nope"})", "\"unknown-operation\"", "operation nope is not in the contract", "<absent>"},
           {R"({"requestId":{},"op":"deck_new"})", "<absent>", "", "<absent>"},
       }) {
    SCOPED_TRACE(c.request);
    auto reply = send(session, c.request);
    EXPECT_EQ(reply.code(), c.code);
    if (!c.reason.empty()) {
      EXPECT_EQ(reply.reason(), c.reason);
    }
    EXPECT_EQ(reply.member_text("requestId"), c.request_id);
  }
}

TEST(Envelope, SuccessRepliesCarryTheEnvelopeMembersSorted) {
  DeckSession session = new_deck_session();
  auto made = send(session, R"({"op":"deck_new","requestId":"a"})");
  ASSERT_TRUE(made.ok()) << made.text;
  auto state = send(session, R"({"op":"history_state","requestId":2})");
  ASSERT_TRUE(state.ok());
  EXPECT_THAT(state.text, ::testing::MatchesRegex(
                              R"(\{"backendUsed":"q7-core","documentKey":"doc-[0-9a-f]{32}","history":\{"mark":0,)"
                              R"("redoDepth":0,"undoDepth":0\},"ok":true,"requestId":2,"rev":0,"warnings":\[\]\})"));
  // A deck snapshot right after deck_new carries an empty warnings array.
  auto snapshot = send(session, R"({"op":"deck_snapshot"})");
  EXPECT_EQ(snapshot.member_text("warnings"), "[]");
}

TEST(Envelope, NewDeckSnapshotMatchesTheGoldenDeck) {
  DeckSession session = new_deck_session();
  ASSERT_TRUE(send(session, R"({"op":"deck_new"})").ok());
  auto snapshot = send(session, R"({"op":"deck_snapshot"})");
  ASSERT_TRUE(snapshot.ok());
  std::ifstream file(std::string(PENLARK_TESTDATA_DIR) + "/deck/new_deck.json", std::ios::binary);
  ASSERT_TRUE(file) << "missing testdata/deck/new_deck.json";
  std::stringstream golden;
  golden << file.rdbuf();
  EXPECT_EQ(snapshot.member_text("deck"), golden.str());
}

TEST(Envelope, RefusalCodesOfTheSessionAndTheModel) {
  DeckSession session = new_deck_session();
  ASSERT_TRUE(send(session, R"({"op":"deck_new"})").ok());
  struct Case {
    std::string_view request, code, reason;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"({"op":"element_insert"})", "\"operation-not-implemented\"",
            "operation element_insert has no branch in the core document"},
           {R"({"op":"deck_save"})", "\"save-no-source\"", "the document holds no source package to write pptx over"},
           {R"({"op":"macro_list"})", "\"operation-not-implemented\"",
            "operation macro_list has no branch in the core document"},
           {R"({"op":"deck_open","params":{"name":"x"}})", "\"invalid-params\"", "name and data must be strings"},
           {R"({"op":"deck_open","params":{"name":"x","data":"QUJD","now":"2023-02-29T10:00:00"}})",
            "\"invalid-params\"", "now must be local time YYYY-MM-DDTHH:MM:SS"},
           {R"({"op":"deck_open","params":{"name":"x","data":"QUJ"}})", "\"invalid-params\"",
            "data: строка base64 длиной 3 с добивкой 0: длина обязана делиться на 4"},
           {R"({"op":"deck_open","params":{"name":"x","data":"QUJD","now":"2024-02-29T23:59:59"}})",
            "\"operation-not-implemented\"", "operation deck_open has no branch in the core document"},
           {R"({"op":"deck_new","params":{"themeId":"nope"}})", "\"unknown-theme\"", "no theme nope in the built-in catalog"},
           {R"({"op":"history_redo"})", "\"nothing-to-redo\"", "redo stack is empty"},
           {R"({"op":"history_undo"})", "\"nothing-to-undo\"", "undo stack is empty"},
           {R"({"op":"notes_get","params":{"slideId":5}})", "\"slide-not-found\"", "no slide 5"},
           {R"({"op":"section_rename","params":{"sectionId":"s","name":"n"}})", "\"section-not-found\"", "no section s"},
           {R"({"op":"media_get","params":{"mediaId":1}})", "\"invalid-params\"", "mediaId must be a string"},
           {R"({"op":"media_size","params":{"mediaId":"/ppt/media/image1.png"}})", "\"media-not-found\"",
            "the document holds no media of a package: /ppt/media/image1.png"},
       }) {
    SCOPED_TRACE(c.request);
    auto reply = send(session, c.request);
    EXPECT_EQ(reply.code(), c.code);
    EXPECT_EQ(reply.reason(), c.reason);
    EXPECT_EQ(reply.member_text("rev"), "<absent>");
  }
  // An estimate one byte over the limit is refused before decoding.
  const std::string data(89478487, '!');
  auto large = send(session, R"({"op":"deck_open","params":{"name":"big","data":")" + data + "\"}}");
  EXPECT_EQ(large.code(), "\"open-too-large\"");
  EXPECT_EQ(large.reason(), "big: 67108865 bytes, the session opens at most 67108864");
}

TEST(Handshake, PublishesTheTablesAndTheDocumentKey) {
  DeckSession session = new_deck_session();
  const std::string before = serialize_reply(build_session_handshake(session));
  EXPECT_EQ(before.find("documentKey"), std::string::npos);
  EXPECT_EQ(before.rfind(R"({"implemented":[)", 0), 0u);
  ASSERT_TRUE(send(session, R"({"op":"deck_new"})").ok());
  const platform::json::Object after = build_session_handshake(session);
  EXPECT_TRUE(after.find("documentKey")->if_string()->starts_with("doc-"));
}

}  // namespace
}  // namespace q7::cli
