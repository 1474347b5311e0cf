// The request envelope: parsing, the checks in their fixed order, the
// author, the revision check, the operation and the reply.

#include "slides-cli/session/envelope.hpp"

namespace q7::cli {

namespace json = platform::json;

namespace {

constexpr std::uint64_t kLargestExpectedRevision = 9007199254740991ull;

void set_request_id(json::Object& reply, const json::Value* request_id) {
  if (request_id) reply.set("requestId", *request_id);
}

}  // namespace

json::Object build_error_response(const json::Value* request_id, std::string_view code, std::string_view reason) {
  json::Object reply;
  reply.set("ok", json::Value(false));
  reply.set("code", json::Value(code));
  reply.set("reason", json::Value(reason));
  set_request_id(reply, request_id);
  return reply;
}

json::Object build_op_error_response(const json::Value* request_id, const model::OpError& error) {
  json::Object reply = build_error_response(request_id, error.code, error.reason);
  if (error.rev) reply.set("rev", json::Value(*error.rev));
  if (error.step) reply.set("step", json::Value(*error.step));
  return reply;
}

json::Object handle_request_envelope(DeckSession& session, std::string_view request_text) {
  auto parsed = json::parse(request_text);
  if (!parsed)
    return build_error_response(nullptr, "invalid-request", "строка запроса не JSON: " + parsed.error().display());
  json::Value request = std::move(*parsed);
  const json::Object* envelope = request.if_object();

  std::optional<json::Value> request_id;
  if (envelope)
    if (const json::Value* id = envelope->find("requestId"))
      if (id->if_string() || id->kind() == json::Kind::Unsigned || id->kind() == json::Kind::Signed ||
          id->kind() == json::Kind::Float)
        request_id = *id;
  const json::Value* rid = request_id ? &*request_id : nullptr;

  const json::Value* op_value = envelope ? envelope->find("op") : nullptr;
  if (!op_value || !op_value->if_string())
    return build_error_response(rid, "invalid-request", "в запросе нет строкового поля op");
  const std::string op = *op_value->if_string();
  const json::Value* params_value = envelope->find("params");
  json::Value params = params_value ? *params_value : json::Value(json::Object{});

  std::optional<std::string> author;
  if (const json::Value* author_value = envelope->find("author")) {
    const std::string* text = author_value->if_string();
    if (!text || text->empty())
      return build_error_response(rid, "invalid-request", "поле author конверта — непустая строка");
    author = *text;
  }
  model::set_current_author(session.document, std::move(author));

  if (const json::Value* expected = envelope->find("expectedRevision")) {
    const std::uint64_t* revision = expected->if_unsigned();
    if (!revision || *revision > kLargestExpectedRevision)
      return build_error_response(rid, "invalid-request",
                                  "поле expectedRevision конверта — целое неотрицательное число");
    if (auto checked = check_expected_revision(session, op, *revision); !checked)
      return build_op_error_response(rid, checked.error());
  } else {
    session.rebase_pending = false;
  }

  auto result = dispatch_deck_operation(session, op, std::move(params));
  if (!result) return build_op_error_response(rid, result.error());
  json::Object reply = std::move(*result);
  if (!reply.find("warnings")) reply.set("warnings", json::Value(json::Array{}));
  reply.set("ok", json::Value(true));
  reply.set("backendUsed", json::Value(kBackendUsed));
  if (session.document_key)
    reply.set("documentKey", json::Value(*session.document_key));
  else if (reply.find("documentKey"))
    reply = [&] {
      json::Object without;
      for (const json::Member& m : reply)
        if (m.key != "documentKey") without.set(m.key, m.value);
      return without;
    }();
  if (reply.find("requestId")) {
    json::Object without;
    for (json::Member m : reply)
      if (m.key != "requestId") without.set(std::move(m.key), std::move(m.value));
    reply = std::move(without);
  }
  set_request_id(reply, rid);
  return reply;
}

std::string serialize_reply(const json::Object& reply) {
  std::string out;
  json::CompactWriter writer(json::StringSink{&out});
  writer.begin_object();
  for (const json::Member& m : reply) {
    writer.key(m.key);
    json::write_value(writer, m.value);
  }
  writer.end_object();
  return out;
}

}  // namespace q7::cli
