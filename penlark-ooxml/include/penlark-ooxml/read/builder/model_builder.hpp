#pragma once
// The canonical document builder: the one place where the main document
// part, the styles, numbering and settings parts, the theme, the stories and
// the body blocks of a DOCX package come together into a
// `CanonicalDocument`. It keeps no state between calls; a failed build
// returns its error and no partial model.
//
// The body is read block by block from a streaming index of the main part,
// never as one tree; each top-level table gets a small tree of its own,
// scoped to the namespace prefixes it uses.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "penlark-model/records/canonical_document.hpp"
#include "penlark-ooxml/package/archive_reader.hpp"
#include "penlark-ooxml/read/builder/body_window.hpp"
#include "penlark-ooxml/package/docx_package.hpp"
#include "penlark-ooxml/xml/document_model_error.hpp"
#include "penlark-ooxml/read/read_context.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::ooxml {

// Which body blocks are read in full; the others become windowed
// placeholders, so that block indices stay those of the whole document.
enum class CanonicalReadMode : std::uint8_t {
  Full = 0,          // every block
  MarkedItems = 1,   // blocks that hold a page break
  Window = 2,        // window_start <= ordinal < window_end
  WindowPrefix = 3,  // as Window, and nothing after ordinal window_end
};

struct CanonicalReadOptions {
  CanonicalReadMode mode = CanonicalReadMode::Full;
  std::uint64_t window_start = 0;
  std::uint64_t window_end = 0;

  bool operator==(const CanonicalReadOptions&) const = default;
};

// Builds the model of `package`. `reference_document`, when given, lends its
// sections to the reads that are not `Full`.
std::expected<model::CanonicalDocument, DocumentModelError> read_canonical_document_from_docx(
    const DocxPackage& package, const CanonicalReadOptions& options = {},
    const model::CanonicalDocument* reference_document = nullptr);

// The same with the `Full` mode and nothing else given.
std::expected<model::CanonicalDocument, DocumentModelError> read_canonical_document_default(
    const DocxPackage& package);

// Opens `archive` as a package and builds its model in the `Full` mode. A
// package that cannot be opened fails as an unparsable part.
std::expected<model::CanonicalDocument, DocumentModelError> build_canonical_document(const DocxArchive& archive);

// The builder's own failure: part "word/document.xml" with `message`.
DocumentModelError make_part_error(std::string message);

// Tables of more source than this are never parsed into one tree.
inline constexpr std::uint64_t kScopedTableTreeMaxBytes = 1048576;

// Reads one top-level table (`table.element_name` is "tbl") of a `Full` read
// from a tree of its own, scoped to the namespace prefixes it uses, at
// "body.block[{block_ordinal}]". The context's move positions are those of
// the table while it is read and restored afterwards.
std::expected<model::DocumentBlock, DocumentModelError> read_scoped_table(const BodyIndexBlock& table,
                                                                          std::string_view main_text,
                                                                          const DocxPackage& package,
                                                                          ModelBuildContext& context);

// The namespace declarations (" xmlns..." pieces) of `namespace_context`
// that `source` needs: the default declaration and every prefix that occurs
// in `source` followed by ':'.
std::string kept_namespace_declarations(std::string_view namespace_context, std::string_view source);

// Main document source lookups. They never build a model and never fail;
// absent is their only negative answer.

struct BlockSource {
  std::uint64_t source_start = 0;
  std::uint64_t source_end = 0;
  SharedNamespaceText namespace_context;  // the declarations in scope

  bool operator==(const BlockSource&) const = default;
};

// The source of the top-level paragraph with `block_ordinal`, when the
// package's block numbering index is there and the paragraph stands alone.
std::optional<BlockSource> top_level_paragraph_source(const DocxPackage& package, std::uint64_t block_ordinal);
// The source from the first of `count` consecutive top-level paragraphs to
// the last, when only whitespace lies between them.
std::optional<BlockSource> top_level_paragraph_run_source(const DocxPackage& package, std::uint64_t first_ordinal,
                                                          std::uint64_t count);

// A parsed fragment and the text its tree views.
struct BlockFragment {
  std::unique_ptr<const std::string> text;
  platform::xml::XmlDocument tree;
};
// Parses `text` inside an element that declares `namespace_context`, by the
// XML 1.1 rules when `xml11` (the text was cut from a 1.1 document).
std::optional<BlockFragment> parse_block_fragment(std::string_view namespace_context, std::string_view text,
                                                  bool xml11 = false);
// True when `text` has a '>' and its start tag declares no namespace.
bool start_tag_declares_no_namespace(std::string_view text);

}  // namespace penlark::ooxml
