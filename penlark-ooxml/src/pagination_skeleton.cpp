// The pagination skeleton: a canonical document read in the marked-items
// mode, so that only paragraphs holding a page break are parsed and every
// other block keeps its index as a placeholder.

#include <fmt/format.h>

#include "penlark-ooxml/body_window.hpp"
#include "penlark-ooxml/model_builder.hpp"

namespace penlark::ooxml {

std::expected<model::CanonicalDocument, DocumentModelError> build_pagination_skeleton(const DocxPackage& package) {
  return read_canonical_document_from_docx(package, CanonicalReadOptions{.mode = CanonicalReadMode::MarkedItems});
}

std::string pagination_skeleton_failure(const DocumentModelError& error) {
  return fmt::format("unable to build bounded pagination skeleton: {}", error.message());
}

}  // namespace penlark::ooxml
