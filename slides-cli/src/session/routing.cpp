// The revision check, the rebase of stale requests with change recording,
// and the session-level routing of operations.

#include <algorithm>

#include <fmt/format.h>

#include "change_keys.hpp"
#include "platform/text/base64.hpp"
#include "slides-cli/session/envelope.hpp"
#include "slides-model/document/media_payloads.hpp"
#include "slides-model/document/operations.hpp"
#include "slides-protocol/contract/operations.hpp"
#include "text_merge.hpp"

namespace q7::cli {

namespace json = platform::json;
using model::OpError;
using model::OpResult;
using model::op_error;

namespace {

constexpr std::uint64_t kOpenLimit = 67108864;

bool is_open_or_new(std::string_view op) { return op == "deck_new" || op == "deck_open"; }

// "YYYY-MM-DDTHH:MM:SS" naming a real local date and time.
bool is_local_date_time(std::string_view text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return false;
  auto number = [&](std::size_t at, std::size_t n) -> int {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
  const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59)
    return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int length = month == 2 && leap ? 29 : kDays[month - 1];
  return day <= length;
}

// Opening a package needs the PPTX reader; until it is built, a well-formed
// request is refused after its parameters are checked.
OpResult open_deck(DeckSession&, const json::Value& params) {
  const std::string* name = model::as_string(model::member(params, "name"));
  const std::string* data = model::as_string(model::member(params, "data"));
  if (!name || !data) return op_error("invalid-params", "name and data must be strings");
  if (const json::Value* now = model::member(params, "now")) {
    const std::string* text = now->if_string();
    if (!text || !is_local_date_time(*text))
      return op_error("invalid-params", "now must be local time YYYY-MM-DDTHH:MM:SS");
  }
  const std::uint64_t estimate = platform::text::estimate_base64_decoded_size(*data);
  if (estimate > kOpenLimit)
    return op_error("open-too-large",
                    fmt::format("{}: {} bytes, the session opens at most {}", *name, estimate, kOpenLimit));
  auto bytes = model::decode_base64_text(*data);
  if (!bytes) return op_error("invalid-params", "data: " + bytes.error());
  return op_error("operation-not-implemented", "operation deck_open has no branch in the core document");
}

}  // namespace

std::expected<void, OpError> check_expected_revision(DeckSession& session, std::string_view op,
                                                     std::uint64_t expected) {
  session.rebase_pending = false;
  const protocol::OperationInfo* info = protocol::find_operation(op);
  if (!info || !session.document.deck) return {};
  if (!info->writes)
    return op_error("invalid-params", fmt::format("expectedRevision: operation {} does not write the document", op));
  const std::uint64_t current = session.document.revision();
  if (expected == current) return {};
  if (current > expected && !is_open_or_new(op)) {
    session.rebase_pending = true;
    session.rebase_base_revision = expected;
    return {};
  }
  OpError error{"stale-revision", fmt::format("the document is at revision {}, the request expected {}", current, expected),
                current, std::nullopt};
  return std::unexpected(std::move(error));
}

OpResult dispatch_deck_operation(DeckSession& session, std::string_view op, json::Value params) {
  const bool rebase = session.rebase_pending;
  const std::uint64_t base = session.rebase_base_revision;
  session.rebase_pending = false;
  if (!session.text_merge_tracker.initialised)
    init_element_text_history(session.text_merge_tracker, model::collect_element_texts(session.document),
                              session.document.revision());

  std::optional<model::SessionDocument> backup;
  bool merged = false;
  if (rebase && session.document.deck) {
    backup = session.document;
    if (auto rewritten = merge_stale_text_edit(session.text_merge_tracker, op, params, base)) {
      params = std::move(*rewritten);
      merged = true;
    }
  }
  OpResult result = run_session_operation(session, op, std::move(params));
  if (is_open_or_new(op)) {
    session.change_log = ChangeLog{};
    init_element_text_history(session.text_merge_tracker, model::collect_element_texts(session.document),
                              session.document.revision());
  }

  if (!result) {
    if (backup && result.error().code != "stale-revision") {
      const OpError failed = std::move(result.error());
      session.document = std::move(*backup);
      const std::uint64_t current = session.document.revision();
      return std::unexpected(OpError{
          "stale-revision",
          fmt::format("the document is at revision {}, the request expected {}, and on the current document it was "
                      "refused: {}: {}",
                      current, base, failed.code, failed.reason),
          current, std::nullopt});
    }
    return result;
  }

  const json::Value* changed = result->find("changed");
  const std::uint64_t* rev = result->find("rev") ? result->find("rev")->if_unsigned() : nullptr;
  if (!changed || !rev) return result;
  const json::Value summary = *changed;
  const std::uint64_t new_rev = *rev;
  if (backup) {
    const std::vector<std::string> before_ids = model::slide_ids(*backup);
    const std::vector<std::string> after_ids = model::slide_ids(session.document);
    std::vector<std::string> common;
    for (const std::string& id : after_ids)
      if (std::find(before_ids.begin(), before_ids.end(), id) != before_ids.end()) common.push_back(id);
    const bool order_kept = before_ids.size() < after_ids.size() && common == before_ids;
    if (!merged && change_keys_conflict(session.change_log, summary, base, order_kept)) {
      session.document = std::move(*backup);
      const std::uint64_t current = session.document.revision();
      return std::unexpected(OpError{
          "stale-revision",
          fmt::format("the document is at revision {}, the request expected {}, and what it touches was changed since",
                      current, base),
          current, std::nullopt});
    }
    result->set("rebased", json::Value(true));
  }
  record_change_keys(session.change_log, summary, new_rev);
  record_element_texts(session.text_merge_tracker, summary, new_rev);
  return result;
}

OpResult run_session_operation(DeckSession& session, std::string_view op, json::Value params) {
  if (op == "deck_open") return open_deck(session, params);
  OpResult result = model::apply_session_operation(session.document, op, std::move(params));
  if (!result) return result;
  if (op == "deck_new") {
    session.source.reset();
    session.open_warnings.clear();
    session.document_key = make_document_key();
  } else if (op == "deck_snapshot" && !session.open_warnings.empty()) {
    json::Array warnings;
    for (const std::string& w : session.open_warnings) warnings.emplace_back(w);
    result->set("warnings", json::Value(std::move(warnings)));
  }
  return result;
}

}  // namespace q7::cli
