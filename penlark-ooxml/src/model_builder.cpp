// The canonical document builder.

#include "penlark-ooxml/model_builder.hpp"

namespace penlark::ooxml {

DocumentModelError make_part_error(std::string message) {
  return DocumentModelError::parse("word/document.xml", std::move(message));
}

std::expected<model::CanonicalDocument, DocumentModelError> build_canonical_document(const DocxArchive&) {
  return std::unexpected(make_part_error("the model builder is not available yet"));
}

}  // namespace penlark::ooxml
