#pragma once
// The block numbering index of an opened package: the streaming body index
// of its main part, the numbering references of every numbered body block,
// and the numbering context they were resolved with, as three shared values.
// Computing it reads the main part, the styles part and its style
// definitions, and parses only the blocks that can carry numbering; the
// package keeps the result once computed (the caller stores it).

#include <expected>
#include <functional>
#include <memory>

#include "penlark-ooxml/read/builder/body_window.hpp"
#include "penlark-ooxml/package/docx_package.hpp"
#include "penlark-ooxml/xml/document_model_error.hpp"
#include "penlark-ooxml/styles/numbering_index.hpp"

namespace penlark::ooxml {

struct BodyNumberingIndex {
  std::shared_ptr<const StreamingBodyIndex> body_index;
  std::shared_ptr<const BlockNumberingMap> block_numbering;
  std::shared_ptr<const NumberingIndexContext> context;
};

// What the numbering index reads of one body index block; the block keeps
// the namespace text the view points into.
NumberingBlockSource numbering_block_source(const BodyIndexBlock& block);

// The entries of one block of the package's body index (an edit re-reads
// single blocks); a fragment that does not parse is the model error of part
// "word/document.xml".
std::expected<std::optional<std::vector<BlockNumberingEntry>>, DocumentModelError> read_body_block_numbering_entries(
    const BodyIndexBlock& block, std::string_view main_text, const NumberingIndexContext& context);

// Computes the three values: the main part's text and body index, the styles
// tree and style definitions, the style numbering context, then every block.
// The first error of any step is returned unchanged.
std::expected<BodyNumberingIndex, DocumentModelError> read_body_numbering_index(const DocxPackage& package);

// The block numbering index of the package, computed once and kept by the
// package.
std::expected<std::reference_wrapper<const BodyNumberingIndex>, DocumentModelError> body_numbering_index_of_package(
    const DocxPackage& package);

}  // namespace penlark::ooxml
