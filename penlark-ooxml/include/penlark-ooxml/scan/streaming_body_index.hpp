#pragma once
// The streaming body index of a main document part: one forward pass over
// its text, without a tree, that records every top-level block by byte range
// and ordinal, the namespace declarations in scope at each, the sections the
// section breaks close, the page background and the body's text profile.
// Windowed reading, the pagination skeleton and the numbering index read
// through it; the opened package keeps one per package.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "penlark-ooxml/scan/body_scan_limits.hpp"
#include "penlark-ooxml/scan/body_structure.hpp"
#include "penlark-ooxml/scan/body_text_profile.hpp"
#include "penlark-ooxml/xml/document_model_error.hpp"

namespace penlark::ooxml {


struct BodyIndexBlock {
  std::string element_name;  // local name: "p", "tbl", "bookmarkStart", ...
  // (offset within the block's source, id of the enclosing move range) of
  // every moveFrom/moveTo element; filled by the full-source pass only.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> auxiliary_pairs;
  // A paragraph inside a block-level content control: the source from that
  // control's '<' through the start tag of its content.
  std::optional<std::string> content_control_wrapper;
  SharedNamespaceText namespace_context;
  std::uint64_t source_start = 0;  // the block's '<'
  std::uint64_t source_end = 0;    // just past its end tag
  // Earlier blocks counted; a paragraph whose mark is moved away shares its
  // ordinal with the next block.
  std::uint64_t block_ordinal = 0;
  bool paragraph_mark_moved_from = false;
  bool has_page_break = false;

  std::string_view namespace_text() const { return namespace_context ? *namespace_context : std::string_view(); }
  // Namespace contexts compare by text.
  bool operator==(const BodyIndexBlock& other) const;
};

struct BodyIndexSection {
  SharedNamespaceText namespace_context;
  std::uint64_t sect_pr_start = 0;
  std::uint64_t sect_pr_end = 0;
  std::uint64_t first_block_ordinal = 0;
  std::uint64_t last_block_ordinal = 0;

  std::string_view namespace_text() const { return namespace_context ? *namespace_context : std::string_view(); }
  bool operator==(const BodyIndexSection& other) const;
};

struct StreamingBodyIndex {
  std::vector<BodyIndexBlock> blocks;      // in document order, ordinals ascending
  std::vector<BodyIndexSection> sections;  // one per section break
  std::optional<std::string> background_color;  // "RRGGBB"
  std::optional<BodyTextProfile> text_profile;
  // One per 64 blocks plus a tail; absent when the profile was dropped.
  std::optional<std::vector<BodySourceFragment>> source_fragments;
  std::uint64_t counted_block_count = 0;  // the next free ordinal
  std::optional<std::uint64_t> body_content_start;  // just past the body's start tag
  bool has_body_section_properties = false;  // a body-level sectPr was seen

  bool operator==(const StreamingBodyIndex&) const = default;
};

// One forward pass over the main part's text without a tree. Fails with
// "streaming body index failed: {}" on XML the tokenizer refuses, and when
// the namespace texts of the blocks pass their budget.
std::expected<StreamingBodyIndex, DocumentModelError> build_streaming_body_index(std::string_view text,
                                                                                 const BodyScanLimits& limits = {});

// A moveFrom in the rPr of the paragraph's pPr.
bool paragraph_mark_is_moved_from(std::string_view paragraph_source);
// A br whose type is exactly "page".
bool paragraph_has_page_break(std::string_view paragraph_source);
// `text` from `control_start` through the first '>' at or after
// `child_start`; absent without one.
std::optional<std::string> content_control_wrapper_prefix(std::string_view text, std::uint64_t control_start,
                                                          std::uint64_t child_start);

}  // namespace penlark::ooxml
