#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "serve/open_document.hpp"
#include "serve/session_fixture.hpp"

namespace penlark::cli {
namespace {

namespace json = platform::json;
using fixture::error_of;
using fixture::member;
using fixture::send;

constexpr std::string_view kInvalid = "each request line must be a JSON object with a string cmd field";

// The reply's member names, in their serialised order.
std::vector<std::string> member_names(DocumentSession& session, std::string_view request) {
  std::vector<std::string> names;
  for (const json::Member& m : fixture::send(session, request)) names.push_back(m.key);
  return names;
}

TEST(SessionDispatch, RequestsThatAreNotCommands) {
  struct Case {
    std::string_view request;
    json::Value id;
  };
  DocumentSession session;
  for (const Case& c : std::vector<Case>{
           {"", nullptr},
           {"[1]", nullptr},
           {"null", nullptr},
           {R"({"cmd":"ping")", nullptr},
           {"{}", nullptr},
           {R"({"id":7})", json::Value(7)},
           {R"({"id":"x","cmd":""})", json::Value("x")},
           {R"({"id":[1],"cmd":4})", json::Value(json::Array{json::Value(1)})},
           {R"({"cmd":"ping"} x)", nullptr},
       }) {
    SCOPED_TRACE(c.request);
    const json::Object reply = send(session, c.request);
    EXPECT_EQ(reply.size(), 3u);
    EXPECT_EQ(error_of(reply), kInvalid);
    EXPECT_EQ(member(reply, "id"), c.id);
    EXPECT_EQ(member(reply, "ok"), json::Value(false));
  }
  // JSON white space around the object is accepted.
  EXPECT_EQ(member(send(session, " \t{\"cmd\":\"ping\"}\r\n "), "ok"), json::Value(true));
}

TEST(SessionDispatch, EnvelopesInByteOrder) {
  DocumentSession session;
  const std::string pong = execute_session_request(session, R"({"cmd":"ping","id":1})");
  EXPECT_THAT(pong, testing::MatchesRegex(R"(\{"cmd":"ping","elapsed_ms":[0-9]+,"id":1,"ok":true,"result":\{"pong":true\}\})"));
  EXPECT_EQ(member_names(session, R"({"cmd":"status","id":{"b":1,"a":[null]}})"),
            (std::vector<std::string>{"cmd", "elapsed_ms", "error", "id", "ok"}));
  const json::Object failed = send(session, R"({"cmd":"status","id":{"b":1,"a":[null]}})");
  EXPECT_EQ(error_of(failed), "no document is open in this session");
  EXPECT_EQ(json::to_compact(member(failed, "id")), R"({"a":[null],"b":1})");

  // "shutdown" is answered by the dispatcher alone, whatever it carries.
  const DispatchResult shutdown = dispatch_session_command(session, R"({"cmd":"shutdown","id":9,"path":7})");
  EXPECT_TRUE(shutdown.shutdown);
  EXPECT_EQ(serialize_dispatch_result(shutdown), R"({"id":9,"ok":true,"shutdown":true})");

  const json::Object unknown = send(session, R"({"cmd":"Status","id":2})");
  EXPECT_EQ(error_of(unknown), "unknown session command: Status");
  EXPECT_EQ(member(unknown, "cmd"), json::Value("Status"));
  EXPECT_TRUE(member(unknown, "elapsed_ms").if_unsigned());
}

TEST(SessionDispatch, EveryNameIsKnownAndUnbuiltOnesAreRefused) {
  DocumentSession session;
  ASSERT_EQ(supported_session_commands().size(), 44u);
  for (std::string_view name : supported_session_commands()) {
    SCOPED_TRACE(name);
    const json::Object reply = send(session, R"({"cmd":")" + std::string(name) + "\"}");
    EXPECT_EQ(member(reply, "ok"), json::Value(name == "ping" || name == "shutdown"));
    const std::string error = error_of(reply);
    EXPECT_THAT(error, testing::Not(testing::StartsWith("unknown session command")));
    if (name == "open") {
      EXPECT_EQ(error, "open requires string field path");
    } else if (name == "mutate") {
      EXPECT_EQ(error, "mutate requires string field operation_kind");
    } else if (name == "status" || name == "model" || name == "model-hash" || name == "report" ||
               name == "track-revisions-state" || name == "save") {
      EXPECT_EQ(error, "no document is open in this session");
    } else if (name != "ping" && name != "shutdown") {
      EXPECT_EQ(error, "unable to parse " + std::string(name) + " request");
    }
  }
  EXPECT_EQ(error_of(send(session, R"({"cmd":"mutate","operation_kind":"insert-text"})")),
            "mutate requires integer field paragraph_index");
  EXPECT_EQ(error_of(send(session, R"({"cmd":"mutate","operation_kind":1})")),
            "mutate requires string field operation_kind");
}

TEST(SessionDispatch, ReadyDescriptor) {
  const std::string text = json::to_compact(json::Value(build_session_ready_descriptor(kStdioSessionKind)));
  EXPECT_THAT(text, testing::StartsWith(
                        R"({"ready":true,"schema":"penlark.session-serve.v1","session_kind":"jsonl-stdio-document-session-prototype","stage_id":"D7","supported_commands":["ping","apply-concurrent-text-transaction",)"));
  EXPECT_THAT(text, testing::EndsWith(R"("status","shutdown"]})"));
}

TEST(SessionDispatch, InjectedPanicIsContainedForItsCommandOnly) {
  DocumentSession session;
  {
    fixture::ScopedEnvironment panic("J3_SERVE_TEST_PANIC_CMD", "status");
    EXPECT_EQ(error_of(send(session, R"({"cmd":"status"})")),
              "internal error: handling session command 'status' panicked: injected test panic for command "
              "'status' (J3_SERVE_TEST_PANIC_CMD)");
    EXPECT_EQ(member(send(session, R"({"cmd":"ping"})"), "ok"), json::Value(true));
    EXPECT_EQ(member(send(session, R"({"cmd":"shutdown"})"), "ok"), json::Value(true));
    EXPECT_EQ(error_of(send(session, R"({"cmd":"Status"})")), "unknown session command: Status");
  }
  EXPECT_EQ(error_of(send(session, R"({"cmd":"status"})")), "no document is open in this session");
}

TEST(SessionDispatch, SettingsReadAtEachSuccessfulOpen) {
  fixture::TempDir dir;
  const std::string path = dir.write("doc.docx", fixture::minimal_docx());
  struct Case {
    const char* parity;
    std::uint64_t every;
    const char* incremental;
    bool enabled;
    const char* allow;
    std::set<std::string, std::less<>> allowed;
  };
  for (const Case& c : std::vector<Case>{
           {nullptr, 16, nullptr, true, nullptr, {}},
           {" 8 ", 8, "OFF", true, "b, a,,a", {"a", "b"}},
           {"+4", 4, " off ", false, " ", {}},
           {"0", 16, "0", false, "endnotes", {"endnotes"}},
           {"-3", 16, "false", false, nullptr, {}},
           {"+", 16, "no", true, nullptr, {}},
           {"12a", 16, "", true, nullptr, {}},
           {"18446744073709551616", 16, nullptr, true, nullptr, {}},
       }) {
    SCOPED_TRACE(c.parity ? c.parity : "(unset)");
    fixture::ScopedEnvironment parity("J3OFFICE_PARITY_SAMPLE_EVERY", c.parity);
    fixture::ScopedEnvironment incremental("PENLARK_INCREMENTAL_PRINT", c.incremental);
    fixture::ScopedEnvironment allow("PENLARK_INCREMENTAL_ALLOW", c.allow);
    DocumentSession session;
    session.layout_context.incremental_print_allow = {"stale"};
    ASSERT_EQ(member(send(session, fixture::open_request(path)), "ok"), json::Value(true));
    EXPECT_EQ(session.open_document->parity_sample_every, c.every);
    EXPECT_EQ(session.layout_context.incremental_print_enabled, c.enabled);
    EXPECT_EQ(session.layout_context.incremental_print_allow, c.allowed);
  }
}

TEST(SessionDispatch, OnlySuccessfulChangingCommandsMarkTheDocument) {
  fixture::TempDir dir;
  const std::string path = dir.write("doc.docx", fixture::minimal_docx());
  DocumentSession session;
  ASSERT_EQ(member(send(session, fixture::open_request(path)), "ok"), json::Value(true));
  for (std::string_view read_only : {R"({"cmd":"model"})", R"({"cmd":"status"})", R"({"cmd":"report"})"})
    EXPECT_EQ(member(send(session, read_only), "ok"), json::Value(true));
  EXPECT_FALSE(session.open_document->invalidation.structural);
  const std::string missing_folder = dir.path("missing/out.docx");
  EXPECT_EQ(member(send(session, R"({"cmd":"save","path":)" + fixture::json_text(missing_folder) + "}"), "ok"),
            json::Value(false));
  EXPECT_FALSE(session.open_document->invalidation.structural);
  EXPECT_EQ(member(send(session, R"({"cmd":"save"})"), "ok"), json::Value(true));
  EXPECT_TRUE(session.open_document->invalidation.structural);
  EXPECT_EQ(session.open_document->structural_by, "save");
}

}  // namespace
}  // namespace penlark::cli
