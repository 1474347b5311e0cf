#pragma once
// The operations offered on an opened package that need every reader below:
// its canonical model, built once with the default read options and kept by
// the package, and its D2 style and font snapshot.

#include <expected>
#include <functional>

#include "penlark-model/records/canonical_document.hpp"
#include "penlark-ooxml/package/docx_package.hpp"
#include "penlark-ooxml/styles/style_snapshot.hpp"
#include "penlark-ooxml/xml/document_model_error.hpp"

namespace penlark::ooxml {

// The canonical model built with the default read options, computed once; a
// failed build is returned and leaves the slot empty.
std::expected<std::reference_wrapper<const model::CanonicalDocument>, DocumentModelError> package_document_model(
    const DocxPackage& package);
// The D2 style and font snapshot of the package alone, its runs measured;
// fails only on a part that is not UTF-8 or does not parse.
std::expected<style::StyleSnapshot, StyleSnapshotReadError> style_snapshot_of_package(const DocxPackage& package);

// A copy of that model, for a caller that changes it.
std::expected<model::CanonicalDocument, DocumentModelError> clone_package_document_model(const DocxPackage& package);

}  // namespace penlark::ooxml
