#pragma once
// Sessions driven through the request envelope, as a host drives them.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/json/json.hpp"
#include "slides-cli/session/deck_session.hpp"
#include "slides-cli/session/envelope.hpp"

namespace q7::cli::testing {

struct Reply {
  model::Reply object;
  std::string text;
  const platform::json::Value* operator[](std::string_view key) const { return object.find(key); }
  std::string member_text(std::string_view key) const {
    if (const std::string* rendered = object.rendered_member(key)) return *rendered;
    const platform::json::Value* v = object.find(key);
    return v ? platform::json::to_compact(*v) : std::string("<absent>");
  }
  bool ok() const { return member_text("ok") == "true"; }
  std::string code() const { return member_text("code"); }
  std::string reason() const {
    const platform::json::Value* v = object.find("reason");
    return v && v->if_string() ? *v->if_string() : std::string();
  }
};

inline Reply send(DeckSession& session, std::string_view request) {
  Reply reply;
  reply.object = handle_request_envelope(session, request);
  reply.text = serialize_reply(reply.object);
  // Writing around the rendered text in place gives the same bytes.
  EXPECT_EQ(serialize_reply(model::Reply(reply.object)), reply.text);
  return reply;
}

inline std::uint64_t revision(const DeckSession& session) { return session.document.revision(); }

}  // namespace q7::cli::testing
