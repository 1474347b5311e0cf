// Sends request texts to a session holding a new deck: each line of the
// input is one request envelope. Every request must be answered with a reply
// that is one JSON object with a boolean "ok", a failure must carry a code
// from the protocol's list, and the deck's revision never goes down.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/json/json.hpp"
#include "platform/text/utf8.hpp"
#include "slides-cli/session/deck_session.hpp"
#include "slides-cli/session/envelope.hpp"
#include "slides-protocol/contract/operations.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

const q7::cli::DeckSession& template_session() {
  static const q7::cli::DeckSession session = [] {
    q7::cli::DeckSession s = q7::cli::new_deck_session();
    q7::cli::handle_request_envelope(s, R"({"op":"deck_new"})");
    return s;
  }();
  return session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace json = platform::json;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (!platform::text::validate_utf8(input)) return 0;  // the C ABI refuses such text before the engine
  q7::cli::DeckSession session = template_session();
  const auto codes = q7::protocol::refusal_codes();
  std::uint64_t revision = session.document.revision();
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string_view request = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    const q7::model::Reply reply = q7::cli::handle_request_envelope(session, request);
    const json::Value* ok = reply.find("ok");
    check(ok && ok->if_bool());
    if (!*ok->if_bool()) {
      const json::Value* code = reply.find("code");
      check(code && code->if_string());
      check(std::find(codes.begin(), codes.end(), *code->if_string()) != codes.end());
    }
    check(json::parse(q7::cli::serialize_reply(reply)).has_value());
    // Opening a deck would start over at its own revision; nothing else
    // lowers it.
    if (session.document.deck) {
      check(session.document.revision() >= revision || request.find("deck_new") != std::string_view::npos);
      revision = session.document.revision();
    }
  }
  return 0;
}
