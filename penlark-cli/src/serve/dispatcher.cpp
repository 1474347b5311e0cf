// The single entry of the session protocol: request validation, the reply
// envelope, fault containment, the settings applied after a successful
// "open" and the marking of commands that change the document.

#include <algorithm>
#include <cstdlib>
#include <exception>

#include <fmt/format.h>

#include "core/cli_text.hpp"
#include "penlark-cli/serve/session.hpp"
#include "serve/executor.hpp"
#include "serve/open_document.hpp"
#include "serve/session_clock.hpp"

namespace penlark::cli {
namespace {

namespace json = platform::json;

constexpr std::array<std::string_view, 44> kSupportedCommands{
    "ping",
    "apply-concurrent-text-transaction",
    "note-operation-order",
    "note-operation-baseline",
    "note-tracked-revision-range",
    "open",
    "print",
    "print-summary",
    "print-window",
    "print-delta",
    "compatibility-inspect",
    "vba-inspect",
    "vba-plan",
    "vba-preview",
    "vba-trust",
    "vba-commit",
    "vba-document-event",
    "report",
    "review",
    "style",
    "model",
    "model-hash",
    "spelling-check",
    "compose",
    "compose-delta",
    "paginate",
    "track-revisions-state",
    "simple-field-inventory",
    "mutate",
    "apply-text-transaction",
    "propose",
    "commit-proposal",
    "set-selection",
    "apply-composition",
    "commit-snapshot",
    "commit-structural-snapshot",
    "squash-history",
    "undo",
    "redo",
    "save",
    "save-checkpoint",
    "snapshot-checkpoint",
    "status",
    "shutdown",
};

// Commands after which the document is not marked as changed.
constexpr std::array<std::string_view, 27> kReadOnlyCommands{
    "ping",
    "open",
    "status",
    "print",
    "print-summary",
    "print-window",
    "print-delta",
    "paginate",
    "compose",
    "compose-delta",
    "model",
    "model-hash",
    "style",
    "report",
    "review",
    "spelling-check",
    "vba-inspect",
    "compatibility-inspect",
    "track-revisions-state",
    "simple-field-inventory",
    "set-selection",
    "snapshot-checkpoint",
    "note-operation-order",
    "note-operation-baseline",
    "note-tracked-revision-range",
    "apply-text-transaction",
    "apply-concurrent-text-transaction",
};

constexpr std::string_view kInvalidRequest = "each request line must be a JSON object with a string cmd field";
constexpr std::uint64_t kDefaultParitySampleEvery = 16;

bool listed(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// An environment variable's value when it is set and valid UTF-8.
std::optional<std::string_view> environment_text(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || !text::is_utf8(value)) return std::nullopt;
  return std::string_view(value);
}

std::uint64_t parity_sample_every() {
  const auto value = environment_text("J3OFFICE_PARITY_SAMPLE_EVERY");
  if (!value) return kDefaultParitySampleEvery;
  const auto parsed = text::parse_unsigned_decimal(text::trim_white_space(*value), UINT64_MAX);
  return parsed && *parsed != 0 ? *parsed : kDefaultParitySampleEvery;
}

bool incremental_print_enabled() {
  const auto value = environment_text("PENLARK_INCREMENTAL_PRINT");
  if (!value) return true;
  const std::string_view trimmed = text::trim_white_space(*value);
  return trimmed != "0" && trimmed != "off" && trimmed != "false";
}

std::set<std::string, std::less<>> incremental_print_allow() {
  std::set<std::string, std::less<>> names;
  const auto value = environment_text("PENLARK_INCREMENTAL_ALLOW");
  if (!value) return names;
  std::string_view rest = *value;
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view piece = text::trim_white_space(rest.substr(0, comma));
    if (!piece.empty()) names.emplace(piece);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return names;
}

void apply_open_settings(DocumentSession& session) {
  session.open_document->parity_sample_every = parity_sample_every();
  session.layout_context.incremental_print_enabled = incremental_print_enabled();
  session.layout_context.incremental_print_allow = incremental_print_allow();
}

DispatchResult invalid_request(json::Value id) {
  DispatchResult result;
  result.reply.set("error", kInvalidRequest);
  result.reply.set("id", std::move(id));
  result.reply.set("ok", false);
  return result;
}

// The text a refused decoding gets, by command.
std::string decoding_refusal(const std::string& cmd, const json::Object& request) {
  if (cmd == "open") return "open requires string field path";
  if (cmd == "mutate") {
    const json::Value* kind = request.find("operation_kind");
    return kind && kind->if_string() ? "mutate requires integer field paragraph_index"
                                     : "mutate requires string field operation_kind";
  }
  return "unable to parse " + cmd + " request";
}

CommandResult run_contained(DocumentSession& session, const std::string& cmd, const json::Value& request) {
  try {
    if (const auto injected = environment_text("J3_SERVE_TEST_PANIC_CMD"); injected && *injected == cmd)
      throw std::runtime_error(fmt::format("injected test panic for command '{}' (J3_SERVE_TEST_PANIC_CMD)", cmd));
    auto command = decode_session_command(request);
    if (!command) return std::unexpected(decoding_refusal(cmd, *request.if_object()));
    static FileDescriptorWriter standard_error(2);
    CliWriter& diagnostics = session.diagnostics ? *session.diagnostics : standard_error;
    return execute_session_command(session, std::move(*command), diagnostics);
  } catch (const std::exception& fault) {
    const std::string_view what = fault.what();
    return std::unexpected(fmt::format("internal error: handling session command '{}' panicked: {}", cmd,
                                       what.empty() ? "unknown panic payload" : what));
  } catch (...) {
    return std::unexpected(
        fmt::format("internal error: handling session command '{}' panicked: unknown panic payload", cmd));
  }
}

}  // namespace

std::span<const std::string_view> supported_session_commands() { return kSupportedCommands; }

DocumentSession::DocumentSession() : layout_context(layout::new_layout_context()) {}
DocumentSession::~DocumentSession() = default;

json::Object build_session_ready_descriptor(std::string_view session_kind) {
  json::Array commands;
  commands.reserve(kSupportedCommands.size());
  for (std::string_view name : kSupportedCommands) commands.emplace_back(name);
  json::Object descriptor;
  descriptor.set("ready", true);
  descriptor.set("schema", kSessionServeSchema);
  descriptor.set("session_kind", session_kind);
  descriptor.set("stage_id", "D7");
  descriptor.set("supported_commands", std::move(commands));
  return descriptor;
}

DispatchResult dispatch_session_command(DocumentSession& session, std::string_view request) {
  const MonotonicClock clock;
  auto parsed = json::parse(request);
  if (!parsed || !parsed->if_object()) return invalid_request(nullptr);
  const json::Object& object = *parsed->if_object();
  const json::Value* id_member = object.find("id");
  json::Value id = id_member ? *id_member : json::Value(nullptr);
  const json::Value* cmd_member = object.find("cmd");
  const std::string* cmd_text = cmd_member ? cmd_member->if_string() : nullptr;
  if (cmd_text == nullptr || cmd_text->empty()) return invalid_request(std::move(id));
  const std::string cmd = *cmd_text;

  DispatchResult result;
  result.reply.set("id", std::move(id));
  if (cmd == "shutdown") {
    result.reply.set("ok", true);
    result.reply.set("shutdown", true);
    result.shutdown = true;
    return result;
  }
  result.reply.set("cmd", cmd);
  if (!listed(kSupportedCommands, cmd)) {
    result.reply.set("error", "unknown session command: " + cmd);
    result.reply.set("ok", false);
    result.reply.set("elapsed_ms", clock.elapsed_whole_ms());
    return result;
  }

  CommandResult outcome = run_contained(session, cmd, *parsed);
  if (outcome && cmd == "open") apply_open_settings(session);
  if (outcome && !listed(kReadOnlyCommands, cmd) && session.open_document) {
    session.open_document->invalidation.structural = true;
    session.open_document->structural_by = cmd;
  }
  if (outcome) {
    result.reply.set("ok", true);
    std::visit(
        [&](auto& value) {
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, CanonicalJson>)
            result.canonical_result = std::move(value.text);
          else
            result.reply.set("result", std::move(value));
        },
        *outcome);
  } else {
    result.reply.set("error", std::move(outcome.error()));
    result.reply.set("ok", false);
  }
  result.reply.set("elapsed_ms", clock.elapsed_whole_ms());
  return result;
}

std::string serialize_dispatch_result(const DispatchResult& result) {
  std::string out;
  if (result.canonical_result) out.reserve(result.canonical_result->size() + 256);
  json::CompactWriter writer(json::StringSink{&out});
  writer.begin_object();
  bool result_written = !result.canonical_result;
  auto write_canonical_result = [&] {
    writer.key("result");
    writer.raw_value(*result.canonical_result);
    result_written = true;
  };
  for (const json::Member& member : result.reply) {
    if (!result_written && member.key > "result") write_canonical_result();
    writer.key(member.key);
    json::write_value(writer, member.value);
  }
  if (!result_written) write_canonical_result();
  writer.end_object();
  return out;
}

std::string execute_session_request(DocumentSession& session, std::string_view request) {
  return serialize_dispatch_result(dispatch_session_command(session, request));
}

}  // namespace penlark::cli
