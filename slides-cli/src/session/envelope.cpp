// The request envelope: parsing, the checks in their fixed order, the
// author, the revision check, the operation and the reply.

#include "slides-cli/session/envelope.hpp"

#include <algorithm>

namespace q7::cli {

namespace json = platform::json;

namespace {

constexpr std::uint64_t kLargestExpectedRevision = 9007199254740991ull;

void set_request_id(json::Object& reply, const json::Value* request_id) {
  if (request_id) reply.set("requestId", *request_id);
}

// Drops a member the operation itself returned, keeping the rendered ones.
void erase_member(model::Reply& reply, std::string_view key) {
  if (!reply.find(key)) return;
  json::Object kept;
  for (const json::Member& m : reply)
    if (m.key != key) kept.set(m.key, m.value);
  static_cast<json::Object&>(reply) = std::move(kept);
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

model::Reply handle_request_envelope(DeckSession& session, std::string_view request_text) {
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
  model::Reply reply = std::move(*result);
  if (!reply.find("warnings")) reply.set("warnings", json::Value(json::Array{}));
  reply.set("ok", json::Value(true));
  reply.set("backendUsed", json::Value(kBackendUsed));
  if (session.document_key)
    reply.set("documentKey", json::Value(*session.document_key));
  else
    erase_member(reply, "documentKey");
  erase_member(reply, "requestId");
  set_request_id(reply, rid);
  return reply;
}

namespace {

void write_member_key(std::string& out, bool& first, std::string_view key) {
  if (!first) out.push_back(',');
  first = false;
  out.push_back('"');
  json::StringSink sink{&out};
  json::append_escaped(sink, key);
  out.append("\":");
}

void write_member(std::string& out, bool& first, const json::Member& m) {
  write_member_key(out, first, m.key);
  json::CompactWriter writer(json::StringSink{&out});
  json::write_value(writer, m.value);
}

}  // namespace

std::string serialize_reply(const model::Reply& reply) {
  std::vector<std::pair<std::string_view, const std::string*>> rendered;
  for (const auto& [key, text] : reply.rendered) rendered.emplace_back(key, &text);
  std::sort(rendered.begin(), rendered.end());
  std::size_t size = 64;
  for (const auto& r : rendered) size += r.second->size() + r.first.size() + 4;
  std::string out;
  out.reserve(size);
  out.push_back('{');
  bool first = true;
  auto next_rendered = rendered.begin();
  auto flush_rendered_before = [&](const std::string* key) {
    while (next_rendered != rendered.end() && (!key || next_rendered->first < *key)) {
      write_member_key(out, first, next_rendered->first);
      out.append(*next_rendered->second);
      ++next_rendered;
    }
  };
  for (const json::Member& m : reply) {
    flush_rendered_before(&m.key);
    write_member(out, first, m);
  }
  flush_rendered_before(nullptr);
  out.push_back('}');
  return out;
}

std::string serialize_reply(model::Reply&& reply) {
  if (reply.rendered.size() != 1) return serialize_reply(static_cast<const model::Reply&>(reply));
  auto& [rendered_key, text] = reply.rendered.front();
  std::string prefix = "{", suffix;
  bool first = true;
  auto member = reply.begin();
  for (; member != reply.end() && member->key < rendered_key; ++member) write_member(prefix, first, *member);
  write_member_key(prefix, first, rendered_key);
  for (; member != reply.end(); ++member) write_member(suffix, first, *member);
  suffix.push_back('}');
  std::string out = std::move(text);
  out.reserve(out.size() + prefix.size() + suffix.size());
  out.insert(0, prefix);
  out.append(suffix);
  return out;
}

}  // namespace q7::cli
