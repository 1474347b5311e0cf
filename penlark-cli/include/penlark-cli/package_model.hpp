#pragma once
// Where the commands get the document model of an opened package: the one
// seam between the command library and the model builder of penlark-ooxml
// (`build_canonical_document` in penlark-ooxml/model_builder.hpp). A build
// made before that builder exists still has every command path up to this
// call; the call then fails with `kModelBuilderMissing`.

#include <expected>
#include <string>
#include <string_view>

#include "penlark-model/canonical_document.hpp"
#include "penlark-ooxml/archive_reader.hpp"

namespace penlark::cli {

inline constexpr std::string_view kModelBuilderMissing = "the DOCX model builder is not part of this build";

// True when this build has the model builder.
bool package_model_builder_available();

// The canonical model of `archive` with the builder's default options, or
// the display text of the builder's error.
std::expected<model::CanonicalDocument, std::string> build_package_document_model(const ooxml::DocxArchive& archive);

}  // namespace penlark::cli
