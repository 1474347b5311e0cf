// The session state around an opened document, and the active document.

#include "serve/open_document.hpp"

#include <stdexcept>

namespace penlark::cli {

void raise_unreachable(std::string_view what) {
  throw std::logic_error("internal error: entered unreachable code: " + std::string(what));
}

std::expected<std::unique_ptr<OpenDocumentState>, std::string> build_open_document_state(
    std::unique_ptr<DocumentPackageState> legacy_document) {
  auto open = std::make_unique<OpenDocumentState>();
  open->session_id = legacy_document->session_id;
  if (open->session_id.empty())
    return std::unexpected(std::string("invalid M9 session identity: session_id must not be empty"));
  if (legacy_document->document_id) {
    if (legacy_document->document_id->empty())
      return std::unexpected(std::string("invalid M9 document identity: document_id must not be empty"));
    open->document_id = legacy_document->document_id;
  }
  open->published_model_hash = legacy_document->baseline_model_hash;
  open->path = legacy_document->path;
  open->published_revision = legacy_document->published_revision;
  open->published_review_mode = legacy_document->track_revisions_baseline;
  open->legacy_document = std::move(legacy_document);
  return open;
}

DocumentPackageState& active_document(OpenDocumentState& open) {
  if (!open.legacy_document)
    raise_unreachable("active document has one canonical owner and one package baseline");
  return *open.legacy_document;
}

}  // namespace penlark::cli
