// The pagination skeleton: a canonical document read in the marked-items
// mode, so that only paragraphs holding a page break are parsed and every
// other block keeps its index as a placeholder.

#include <fmt/format.h>

#include "penlark-ooxml/read/builder/body_window.hpp"
#include "penlark-ooxml/package/docx_package.hpp"
#include "penlark-ooxml/read/builder/model_builder.hpp"

namespace penlark::ooxml {

std::expected<model::CanonicalDocument, DocumentModelError> build_pagination_skeleton(const DocxPackage& package) {
  // The package's shared index, built once; the builder then reads it
  // instead of scanning the part again.
  if (auto index = package_body_index(package); !index) return std::unexpected(std::move(index.error()));
  return read_canonical_document_from_docx(package, CanonicalReadOptions{.mode = CanonicalReadMode::MarkedItems});
}

std::string pagination_skeleton_failure(const DocumentModelError& error) {
  return fmt::format("unable to build bounded pagination skeleton: {}", error.message());
}

}  // namespace penlark::ooxml
