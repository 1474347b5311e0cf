#pragma once
// The request envelope and its reply. Every request is one JSON object
// {requestId?, op, params?, author?, expectedRevision?}; every answer is one
// object: {"ok": true, "backendUsed", "documentKey"?, "requestId"?,
// "warnings", ...the operation's members} or {"ok": false, "code",
// "reason", "rev"?, "step"?, "requestId"?}. Malformed envelopes and failed
// operations are answered, never thrown.

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json.hpp"
#include "slides-cli/session/deck_session.hpp"
#include "slides-model/document/op_result.hpp"

namespace q7::cli {

inline constexpr std::string_view kBackendUsed = "q7-core";

model::Reply handle_request_envelope(DeckSession& session, std::string_view request_text);

platform::json::Object build_error_response(const platform::json::Value* request_id, std::string_view code,
                                            std::string_view reason);
platform::json::Object build_op_error_response(const platform::json::Value* request_id, const model::OpError& error);

// The revision check of a request that names `expectedRevision`.
std::expected<void, model::OpError> check_expected_revision(DeckSession& session, std::string_view op,
                                                            std::uint64_t expected);
// Runs an operation with the rebase of stale requests and change recording.
model::OpResult dispatch_deck_operation(DeckSession& session, std::string_view op, platform::json::Value params);
// The session-level switch: what the session serves itself, and what goes
// to the deck model.
model::OpResult run_session_operation(DeckSession& session, std::string_view op, platform::json::Value params);

// Compact text: no blanks, keys in byte order, rendered members in their
// place.
std::string serialize_reply(const model::Reply& reply);
// The same text; a reply with one rendered member is written around that
// member's text in place instead of copying it.
std::string serialize_reply(model::Reply&& reply);

}  // namespace q7::cli
