#pragma once
// The stories of a document beside its body: headers and footers (one part
// each, named by the sections' references), footnotes and endnotes (one part
// each, many notes) and comments (the comments part with its extensions).
// Each reader returns its records or the model error that stops the build;
// the blocks inside every story come from the body's block reader.

#include <expected>
#include <span>
#include <string_view>
#include <vector>

#include "penlark-model/records/sections.hpp"
#include "penlark-model/records/stories.hpp"
#include "penlark-ooxml/package/docx_package.hpp"
#include "penlark-ooxml/read/read_context.hpp"
#include "penlark-ooxml/xml/document_model_error.hpp"

namespace penlark::ooxml {

// One record per distinct part the sections' header (footer) references
// name, in order of first reference; each story's own markers are also
// appended to `document_markers`.
std::expected<std::vector<model::DocumentHeader>, DocumentModelError> read_header_stories(
    std::span<const model::DocumentSection> sections, const DocxPackage& package, ModelBuildContext& context,
    std::vector<model::DocumentSupportMarker>& document_markers);
std::expected<std::vector<model::DocumentFooter>, DocumentModelError> read_footer_stories(
    std::span<const model::DocumentSection> sections, const DocxPackage& package, ModelBuildContext& context,
    std::vector<model::DocumentSupportMarker>& document_markers);

// The notes of the part `part_name` (found ASCII case-insensitively; none
// without it) under the first `root_name` element, each `note_name` child a
// note at "{label}[{id}]", sorted by id, then type.
std::expected<std::vector<model::DocumentNote>, DocumentModelError> read_note_stories(
    const DocxPackage& package, std::string_view part_name, std::string_view root_name, std::string_view note_name,
    std::string_view label, ModelBuildContext& context);

// The footnotes of "word/footnotes.xml" and the endnotes of
// "word/endnotes.xml".
std::expected<std::vector<model::DocumentNote>, DocumentModelError> read_footnote_stories(const DocxPackage& package,
                                                                                      ModelBuildContext& context);
std::expected<std::vector<model::DocumentNote>, DocumentModelError> read_endnote_stories(const DocxPackage& package,
                                                                                     ModelBuildContext& context);

// The comments of the part the main document's comments relationship names,
// with threading and resolved state from "word/commentsExtended.xml" and the
// anchors the body readers recorded; sorted by id.
std::expected<std::vector<model::DocumentComment>, DocumentModelError> read_comments(const DocxPackage& package,
                                                                                 ModelBuildContext& context);

}  // namespace penlark::ooxml
