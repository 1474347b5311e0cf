// History reports and transition records.

#include "serve/history_report.hpp"

#include "penlark-model/edit/history_owner.hpp"

namespace penlark::cli {
namespace {

namespace json = platform::json;

template <class T>
json::Value optional_value(const std::optional<T>& value) {
  return value ? json::Value(*value) : json::Value(nullptr);
}

json::Object build_package_transition(const PackageHistoryEntry& entry) {
  json::Object record;
  record.set("after_caret_slot_index", optional_value(entry.after_caret_slot_index));
  record.set("after_model_hash", entry.after_model_hash);
  record.set("after_text", optional_value(entry.after_text));
  record.set("before_caret_slot_index", optional_value(entry.before_caret_slot_index));
  record.set("before_model_hash", entry.before_model_hash);
  record.set("before_selection_end_slot_index", optional_value(entry.before_selection_end_slot_index));
  record.set("before_selection_start_slot_index", optional_value(entry.before_selection_start_slot_index));
  record.set("before_text", optional_value(entry.before_text));
  record.set("paragraph_index", optional_value(entry.paragraph_index));
  record.set("paragraph_owner", optional_value(entry.paragraph_owner));
  record.set("request_id", optional_value(entry.request_id));
  record.set("transaction_order", entry.transaction_order);
  record.set("transition_kind", entry.transition_kind);
  return record;
}

json::Array package_transitions(const std::vector<PackageHistoryEntry>& stack) {
  json::Array records;
  records.reserve(stack.size());
  for (const PackageHistoryEntry& entry : stack) records.emplace_back(build_package_transition(entry));
  return records;
}

// The members both reports take from the document's own history.
void set_history_members(json::Object& report, const DocumentPackageState& document) {
  report.set("accepted_revision", document.revision);
  report.set("model_hash", document.current_model_hash);
  report.set("redo_depth", document.redo_stack.size());
  report.set("redo_transactions", package_transitions(document.redo_stack));
  report.set("transaction_order", document.revision);
  report.set("undo_depth", document.undo_stack.size());
  report.set("undo_transactions", package_transitions(document.undo_stack));
}

json::Object zero_runtime_counters() {
  json::Object counters;
  for (std::string_view key : {"package_reparses", "package_serializations", "physical_writes", "source_reopens"})
    counters.set(std::string(key), json::Value(0));
  return counters;
}

}  // namespace

json::Object build_history_report(OpenDocumentState& open, bool with_ledger) {
  const DocumentPackageState& document = active_document(open);
  json::Object report;
  set_history_members(report, document);
  report.set("dirty", !(document.current_model_hash == open.published_model_hash &&
                        document.track_revisions_current == open.published_review_mode));
  report.set("document_id", optional_value(open.document_id));
  report.set("owner", model::kCanonicalHistoryOwner);
  report.set("published_revision", open.published_revision);
  report.set("runtime_counters", zero_runtime_counters());
  report.set("selection_anchor", nullptr);
  report.set("selection_focus", nullptr);
  report.set("selection_revision", 0);
  report.set("session_id", open.session_id);
  if (with_ledger) {
    json::Object ledger;
    ledger.set("redo", package_transitions(document.redo_stack));
    ledger.set("undo", package_transitions(document.undo_stack));
    report.set("transaction_ledger", std::move(ledger));
  }
  return report;
}

json::Object build_package_history_report(const DocumentPackageState& document) {
  json::Object report;
  set_history_members(report, document);
  report.set("dirty", !(document.current_model_hash == document.baseline_model_hash &&
                        document.track_revisions_current == document.track_revisions_baseline));
  report.set("document_id", optional_value(document.document_id));
  report.set("owner", kPackageHistoryOwner);
  report.set("published_revision", document.published_revision);
  report.set("session_id", document.session_id);
  return report;
}

std::uint64_t undo_stack_bytes(const DocumentPackageState& document) {
  std::uint64_t total = 0;
  for (const PackageHistoryEntry& entry : document.undo_stack) total += entry.snapshot_bytes.size();
  return total;
}

}  // namespace penlark::cli
