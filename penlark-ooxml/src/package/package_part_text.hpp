#pragma once
// A part of an opened package that a model read cannot do without, as text,
// or the model error that ends the read: the one place where a missing or
// undecodable part becomes a `DocumentModelError`.

#include <expected>
#include <string_view>

#include "penlark-ooxml/xml/document_model_error.hpp"
#include "penlark-ooxml/package/docx_package.hpp"

namespace penlark::ooxml {

// The text of the part named `part_name` (ASCII case-insensitive), borrowed
// from the package. A missing "word/document.xml" (exact name) is the
// missing-main-document error; any other missing part is a parse error
// "part is missing from package"; bytes that are not UTF-8 are a decode
// error with the decoder's message.
std::expected<std::string_view, DocumentModelError> require_package_part_text(const DocxPackage& package,
                                                                            std::string_view part_name);

}  // namespace penlark::ooxml
