// The canonical model of an opened package, computed once, and its style
// snapshot.

#include "penlark-ooxml/facade/package_model.hpp"

#include "penlark-ooxml/read/builder/model_builder.hpp"

namespace penlark::ooxml {

std::expected<std::reference_wrapper<const model::CanonicalDocument>, DocumentModelError> package_document_model(
    const DocxPackage& package) {
  if (const model::CanonicalDocument* stored = package.document_model_slot()) return std::cref(*stored);
  auto built = read_canonical_document_default(package);
  if (!built) return std::unexpected(std::move(built.error()));
  return std::cref(package.store_document_model(std::move(*built)));
}

std::expected<style::StyleSnapshot, StyleSnapshotReadError> style_snapshot_of_package(const DocxPackage& package) {
  return resolve_document_run_fonts(package);
}

std::expected<model::CanonicalDocument, DocumentModelError> clone_package_document_model(const DocxPackage& package) {
  auto stored = package_document_model(package);
  if (!stored) return std::unexpected(std::move(stored.error()));
  return model::CanonicalDocument(stored->get());
}

}  // namespace penlark::ooxml
