#pragma once
// The list numbering reference (numId, ilvl) of every numbered body
// paragraph, found without building the canonical model: each body block
// whose source mentions numPr or pStyle (or every one when the default
// paragraph style is numbered) is parsed alone, inside a wrapper that
// declares the namespaces in scope, and its paragraphs resolve through their
// own numPr or their style's inherited numbering. The package computes the
// block numbering map once, over its streaming body index, and keeps it
// shared; the functions here are pure.

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/definitions.hpp"
#include "penlark-model/records/shared.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

struct BlockNumberingEntry {
  std::uint32_t num_id = 0;  // never 0
  std::uint32_t ilvl = 0;
  // False for a paragraph inside a table block.
  bool is_block_paragraph = false;

  bool operator==(const BlockNumberingEntry&) const = default;
};

// Block ordinal to the entries of its numbered paragraphs, in document order.
using BlockNumberingMap = std::map<std::uint64_t, std::vector<BlockNumberingEntry>>;

struct NumberingIndexContext {
  std::optional<std::string> default_paragraph_style_id;
  // Style id (exact bytes) to its inherited numbering.
  std::map<std::string, model::DocumentNumberingRef, std::less<>> style_numbering;

  bool operator==(const NumberingIndexContext&) const = default;
};

// What the index needs of one top-level body block (a body index block).
struct NumberingBlockSource {
  std::uint64_t block_ordinal = 0;
  std::string_view element_name;  // local name: "p", "tbl", ...
  std::uint64_t source_start = 0;
  std::uint64_t source_end = 0;  // exclusive byte offsets into the main text
  bool paragraph_mark_moved_from = false;
  // Namespace declarations in scope, as attribute text for the wrapper
  // start tag (e.g. ` xmlns:w="..."`).
  std::string_view namespace_context;
};

// A block fragment that does not parse. The model builder reports it as
// unparsable part "word/document.xml" with message().
struct NumberingFragmentError {
  std::uint64_t block_ordinal = 0;
  std::string parser_message;

  // "unable to parse numbering index fragment at body.block[{}]: {}"
  std::string message() const;

  bool operator==(const NumberingFragmentError&) const = default;
};

// The numbering of a paragraph: its own numPr (numId 0 means none; an
// unreadable numPr or one without numId falls through), else its pStyle's
// (or the default paragraph style's) entry in `style_numbering`.
std::optional<model::DocumentNumberingRef> resolve_paragraph_numbering_ref(
    const XmlDocument& doc, NodeId paragraph,
    const std::map<std::string, model::DocumentNumberingRef, std::less<>>& style_numbering,
    const std::optional<std::string>& default_paragraph_style_id);

// Style id to inherited (numId, ilvl) along basedOn (nearer styles win; a
// numId of 0 ends a chain without an entry; cycles end at the first repeat).
// The numPr of style elements in the styles tree (kNoNode root: none) take
// precedence over the definitions' numbering references.
std::map<std::string, model::DocumentNumberingRef, std::less<>> build_style_numbering_map(
    const XmlDocument* styles, std::span<const model::DocumentStyleDefinition> definitions);

// The numbering context: the map above and the first default paragraph style
// of the definitions.
NumberingIndexContext build_numbering_index_context(const XmlDocument* styles,
                                                    std::span<const model::DocumentStyleDefinition> definitions);

// The entries of one block; none when it has none (moved-from mark, neither
// p nor tbl, filtered out, or nothing numbered). Paragraphs inside text boxes
// of a table do not count. A source range outside `main_text` gives none.
std::expected<std::optional<std::vector<BlockNumberingEntry>>, NumberingFragmentError> read_block_numbering_entries(
    const NumberingBlockSource& block, std::string_view main_text, const NumberingIndexContext& context);

// read_block_numbering_entries over the blocks in order; the first error
// ends the whole read.
std::expected<BlockNumberingMap, NumberingFragmentError> build_block_numbering_map(
    std::span<const NumberingBlockSource> blocks, std::string_view main_text, const NumberingIndexContext& context);

}  // namespace penlark::ooxml
