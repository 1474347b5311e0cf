#pragma once
// The history reports of an open document: the session's report (the
// "history" of open, status and save replies) and the package-backed
// document's own report, each a value tree whose objects list their members
// in byte order of the keys.

#include "platform/json/json.hpp"
#include "serve/open_document.hpp"

namespace penlark::cli {

// The owner tag of a package-backed document's own history (12 characters,
// not the canonical session's tag).
inline constexpr std::string_view kPackageHistoryOwner = "package_base";

// The session's report; `with_ledger` adds "transaction_ledger".
platform::json::Object build_history_report(OpenDocumentState& open, bool with_ledger);

// The package-backed document's own report.
platform::json::Object build_package_history_report(const DocumentPackageState& document);

// Bytes kept by the snapshots of the undo stack.
std::uint64_t undo_stack_bytes(const DocumentPackageState& document);

}  // namespace penlark::cli
