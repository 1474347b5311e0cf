// The document model of a package read by a command.

#include "penlark-cli/package_model.hpp"

#include <utility>

#include "penlark-ooxml/model_builder.hpp"

namespace penlark::cli {

std::expected<model::CanonicalDocument, std::string> build_package_document_model(const ooxml::DocxArchive& archive) {
  auto document = ooxml::build_canonical_document(archive);
  if (!document) return std::unexpected(document.error().message());
  return std::move(*document);
}

}  // namespace penlark::cli
