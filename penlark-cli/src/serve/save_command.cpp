// "save" of a package-backed document: the package bytes written to the
// target through a temporary sibling, a sync and a rename (a target that is
// a link stays one; a replaced file keeps its mode), so a failed save leaves
// the target as it was and no temporary file behind.

#include <fmt/format.h>

#include "platform/file/file.hpp"
#include "serve/executor.hpp"
#include "serve/history_report.hpp"
#include "serve/open_document.hpp"

namespace penlark::cli {

namespace json = platform::json;

CommandResult run_save_command(OpenDocumentState& open, SaveCommand command) {
  if (!open.legacy_document)
    return std::unexpected(std::string("legacy command is forbidden after G1 request acceptance; no fallback is available"));
  DocumentPackageState& document = *open.legacy_document;
  std::optional<std::string> target = std::move(command.path.value);
  if (!target) target = document.path;
  if (!target) return std::unexpected(std::string("save requires a path for a byte-backed session"));

  auto bytes = document_package_bytes(document);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  if (target->find('\0') != std::string::npos)
    return std::unexpected(fmt::format("unable to save DOCX to {}: {}", *target, kPathWithNul));
  if (auto written = platform::file::write_file_atomically(*target, bytes->get()); !written)
    return std::unexpected(fmt::format("unable to save DOCX to {}: {}", *target, written.error().reason));

  // Paths are compared as texts, without normalisation.
  const bool saved_itself = (document.path && *document.path == *target) || (open.path && *open.path == *target);
  if (saved_itself) {
    document.baseline_model_hash = document.current_model_hash;
    document.track_revisions_baseline = document.track_revisions_current;
    open.published_model_hash = document.baseline_model_hash;
    open.published_review_mode = document.track_revisions_baseline;
  }
  json::Object result;
  result.set("byte_count", bytes->get().size());
  result.set("history", build_package_history_report(document));
  result.set("history_preserved", true);
  result.set("save", *target);
  result.set("saved_document_itself", saved_itself);
  return json::Value(std::move(result));
}

}  // namespace penlark::cli
