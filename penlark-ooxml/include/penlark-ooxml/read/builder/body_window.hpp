#pragma once
// The body of a main document part read through an index instead of as one
// tree. A streaming pass (`build_streaming_body_index`) records every
// top-level block by byte range and ordinal, the sections that the section
// breaks close and the page background; the full-source pass
// (`build_body_source_index`) gives the same block records with their move
// positions and reads every section break. `read_body_chunks` then cuts the
// selected blocks out of the text, groups them into chunks of bounded size,
// wraps each chunk so that it parses on its own and hands each block to the
// paragraph or block reader; every block outside the read stands as a
// windowed placeholder, so block indices stay those of the whole document.
//
// Guarantees: no tree ever holds the whole body (a chunk holds at most 256
// blocks and, past its first block, about 2 MiB of text or 32,768 nodes);
// nested input is walked with explicit stacks; failures are
// `DocumentModelError`s of part "word/document.xml" and leave nothing behind.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "penlark-model/records/canonical_document.hpp"
#include "penlark-model/records/blocks.hpp"
#include "penlark-model/records/sections.hpp"
#include "penlark-ooxml/xml/document_model_error.hpp"
#include "penlark-ooxml/read/read_context.hpp"
#include "penlark-ooxml/scan/streaming_body_index.hpp"
#include "penlark-ooxml/scan/source_facts.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::ooxml {

enum class CanonicalReadMode : std::uint8_t;  // model_builder.hpp
struct CanonicalReadOptions;                   // model_builder.hpp
class DocxPackage;                             // docx_package.hpp

// ---------------------------------------------------------------------------
// Windowed reading.

// Whether the read takes `block` in full.
bool block_is_read_in_full(const CanonicalReadOptions& options, const BodyIndexBlock& block);
// How many leading blocks a read considers at all: every block, except for
// `WindowPrefix`, which stops after the block whose ordinal is `window_end`.
std::size_t considered_block_count(std::span<const BodyIndexBlock> blocks, const CanonicalReadOptions& options);

// The block that stands for `block` outside a read: nothing for a moved-from
// paragraph mark, an empty table for "tbl", else an unsupported block named
// "windowed-placeholder". Never touches the block's source.
void push_windowed_placeholder_block(std::vector<model::DocumentBlock>& blocks, const BodyIndexBlock& block);
inline constexpr std::string_view kWindowedPlaceholderName = "windowed-placeholder";
bool is_windowed_placeholder(const model::DocumentBlock& block);

// "</p:sdtContent></p:sdt>" with the prefix p of the wrapper's start tag
// ("w" without one).
std::string content_control_closing_tags(std::string_view content_control_wrapper);

// Chunk limits.
inline constexpr std::size_t kBodyChunkMaxBlocks = 256;
inline constexpr std::uint64_t kBodyChunkMaxBytes = 2097152;
inline constexpr std::uint64_t kBodyChunkMaxNodes = 32768;

// What the chunk reader borrows from the builder.
struct BodyChunkReaders {
  // Reads one top-level table of a `Full` read on its own road; required
  // when a `Full` read meets a table.
  std::function<std::expected<model::DocumentBlock, DocumentModelError>(const BodyIndexBlock& table,
                                                                         ModelBuildContext& context)>
      read_scoped_table;
  // Given only when the layout inputs are collected: called with every read
  // block element whose mark is not moved away, and its ordinal.
  std::function<void(const platform::xml::XmlDocument& doc, platform::xml::NodeId block_element,
                     std::uint64_t block_ordinal)>
      collect_layout_inputs;
};

// Appends the body's blocks to `out` (in `WindowPrefix` only those of the
// considered prefix). The first failure ends the read; blocks already
// appended are left for the caller to drop.
std::expected<void, DocumentModelError> read_body_chunks(const PartReadContext& part, std::string_view main_text,
                                                         std::span<const BodyIndexBlock> blocks,
                                                         const CanonicalReadOptions& options,
                                                         const BodyChunkReaders& readers, ModelBuildContext& context,
                                                         std::vector<model::DocumentBlock>& out);

// The sections of `index`, each read from its own wrapped fragment, closed
// by a default section when the body has no section properties of its own.
std::expected<std::vector<model::DocumentSection>, DocumentModelError> read_index_sections(
    const PartReadContext& part, std::string_view main_text, const StreamingBodyIndex& index,
    ModelBuildContext& context);

// ---------------------------------------------------------------------------
// The full-source pass.

// A complex field whose result runs over more than one paragraph (or a
// table of contents), registered so the paragraph reader leaves it alone.
struct MultiParagraphField {
  std::string instruction;  // as found
  std::string result_text;  // paragraph breaks as CR
  std::string location;     // "{story}.block[{placement}]"
  std::uint64_t placement_block_index = 0;
  std::uint64_t instruction_block_index = 0;

  bool operator==(const MultiParagraphField&) const = default;
};

struct BodySourcePass {
  std::vector<BodyIndexBlock> blocks;  // every top-level block but a body-level sectPr
  std::vector<model::DocumentSection> sections;  // the last is the body's final section
  std::optional<std::string> background_color;
  // For the builder to record as fields (source
  // "complex-field-multiparagraph-word-created"); their keys are already in
  // the context's `multi_paragraph_field_keys`.
  std::vector<MultiParagraphField> multi_paragraph_fields;
  // The scan the pass ran on: its permission markers and language facts,
  // and the whole scan for the package's source-facts cache.
  BodyIndexSourceFacts scan;
};

// Scans the main text once (body-index mode of the source facts), fills the
// context's move maps and multi-paragraph field keys, and indexes every
// top-level block; only paragraphs and the body's sectPr are parsed, each in
// a small wrapper. Fails when the blocks' namespace texts pass their budget.
std::expected<BodySourcePass, DocumentModelError> build_body_source_index(const PartReadContext& part,
                                                                          std::string_view main_text,
                                                                          std::string_view main_part_name,
                                                                          ModelBuildContext& context,
                                                                          const BodyScanLimits& limits = {});

// ---------------------------------------------------------------------------
// The pagination skeleton.

// Main document parts larger than this are paginated through the skeleton
// and read in windows.
inline constexpr std::uint64_t kBoundedMainPartBytes = 15728640;

// The canonical document of `package` in which only the paragraphs holding a
// page break are read and every other block is a placeholder: enough to
// paginate section and page breaks without reading the text. Reads through
// the package's shared body index (built first when missing). The index's or
// the builder's error comes back unchanged.
std::expected<model::CanonicalDocument, DocumentModelError> build_pagination_skeleton(const DocxPackage& package);
// "unable to build bounded pagination skeleton: {}"
std::string pagination_skeleton_failure(const DocumentModelError& error);

}  // namespace penlark::ooxml
