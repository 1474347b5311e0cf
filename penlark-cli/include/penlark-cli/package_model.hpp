#pragma once
// Where the commands get the document model of a package they have read: the
// model builder of penlark-ooxml with its default options, its error turned
// into the display text the commands print.

#include <expected>
#include <string>

#include "penlark-model/canonical_document.hpp"
#include "penlark-ooxml/archive_reader.hpp"

namespace penlark::cli {

// The canonical model of `archive`, or the display text of the builder's
// error.
std::expected<model::CanonicalDocument, std::string> build_package_document_model(const ooxml::DocxArchive& archive);

}  // namespace penlark::cli
