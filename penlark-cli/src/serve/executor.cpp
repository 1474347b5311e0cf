// The command table: which commands need a document, and the small commands
// answered here (ping, status, model, model-hash, report,
// track-revisions-state).

#include "serve/executor.hpp"

#include <fmt/format.h>

#include "penlark-model/forms/canonical_json.hpp"
#include "penlark-ooxml/facade/package_model.hpp"
#include "penlark-ooxml/facade/package_settings.hpp"
#include "penlark-ooxml/report/support_report.hpp"
#include "serve/history_report.hpp"
#include "serve/open_document.hpp"

namespace penlark::cli {
namespace {

namespace json = platform::json;

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

CommandResult model_view(OpenDocumentState& open) {
  DocumentPackageState& document = active_document(open);
  auto model = ooxml::package_document_model(*document.package);
  if (!model) return std::unexpected(fmt::format("unable to build D1 document model: {}", model.error().message()));
  // The canonical form is what a value tree of the model would print as, so
  // the reply embeds it without building the tree.
  CanonicalJson written{model::write_record_canonical(model->get())};
  document.model_cached = true;
  return written;
}

json::Value model_hash_view(OpenDocumentState& open) {
  const DocumentPackageState& document = active_document(open);
  json::Object result;
  result.set("model_hash", document.current_model_hash);
  result.set("revision", document.revision);
  return result;
}

}  // namespace

json::Value build_status_report(OpenDocumentState& open, const layout::LayoutContext& layout_context) {
  DocumentPackageState& document = active_document(open);
  const json::Object history = build_history_report(open, true);
  auto copied = [&](std::string_view key) {
    const json::Value* value = history.find(key);
    return value ? *value : json::Value(nullptr);
  };
  json::Object status;
  status.set("accepted_revision", document.revision);
  status.set("byte_count", document.cached_package_bytes ? json::Value(document.cached_package_bytes->size())
                                                         : json::Value(nullptr));
  status.set("canon_journal", json::Object{});
  status.set("concurrent_rebase_refusals", json::Object{});
  status.set("dirty", copied("dirty"));
  status.set("document_id", open.document_id ? json::Value(*open.document_id) : json::Value(nullptr));
  status.set("layout_composed_cache_entries", layout_context.composed_cache_entries());
  status.set("model_cached", document.model_cached);
  status.set("model_hash", document.current_model_hash);
  status.set("mutation_count", document.mutation_count);
  status.set("path", open.path ? json::Value(*open.path) : json::Value(nullptr));
  status.set("print_cached", false);
  status.set("published_revision", open.published_revision);
  status.set("redo_depth", copied("redo_depth"));
  status.set("redo_transactions", copied("redo_transactions"));
  status.set("session_id", open.session_id);
  status.set("transaction_ledger", copied("transaction_ledger"));
  status.set("transaction_order", document.revision);
  status.set("undo_bytes", undo_stack_bytes(document));
  status.set("undo_depth", copied("undo_depth"));
  status.set("undo_evicted", document.evicted_undo_count);
  status.set("undo_transactions", copied("undo_transactions"));
  return status;
}

CommandResult execute_session_command(DocumentSession& session, SessionCommand command, CliWriter& diagnostics) {
  // Commands that need no document.
  if (std::holds_alternative<PingCommand>(command)) {
    json::Object pong;
    pong.set("pong", true);
    return json::Value(std::move(pong));
  }
  if (auto* open_command = std::get_if<OpenCommand>(&command))
    return run_open_command(session, std::move(*open_command), diagnostics);
  if (!session.open_document) return std::unexpected(std::string("no document is open in this session"));
  OpenDocumentState& open = *session.open_document;

  return std::visit(
      Overloaded{
          [&](const ReportCommand&) -> CommandResult {
            return ooxml::support_report_to_json(ooxml::build_package_support_report(*active_document(open).package));
          },
          [&](const ModelCommand&) -> CommandResult { return model_view(open); },
          [&](const ModelHashCommand&) -> CommandResult { return model_hash_view(open); },
          [&](const TrackRevisionsStateCommand&) -> CommandResult {
            return ooxml::track_revisions_state_to_value(
                ooxml::track_revisions_state_of_package(*active_document(open).package));
          },
          [&](SaveCommand& save) -> CommandResult { return run_save_command(open, std::move(save)); },
          [&](const StatusCommand&) -> CommandResult { return build_status_report(open, session.layout_context); },
          // Answered before this point, or refused by the dispatcher.
          [&](const auto&) -> CommandResult { raise_unreachable("command reached the executor unanswered"); },
      },
      static_cast<SessionCommand::variant&>(command));
}

}  // namespace penlark::cli
