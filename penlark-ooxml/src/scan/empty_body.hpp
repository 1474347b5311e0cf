#pragma once
// Where the main body of a document part lacks a block: the body is the
// main-namespace `body` child of the root, whatever prefix binds the
// namespace (the default namespace included); a block is a main-namespace
// `p`, `tbl`, `sdt` or `altChunk` at any depth of the body before its first
// `sectPr` child. A quick look at the first tags answers for ordinary
// documents; anything else is decided by the namespace-aware tokenizer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace penlark::ooxml {

struct EmptyBodyGap {
  std::uint64_t offset = 0;  // the '<' of the body's first sectPr child, else of its end tag
  std::string paragraph;     // an empty paragraph in the body's own prefix: "<w:p/>", "<p/>"
};

// Absent when the body holds a block, when there is no main body or it is an
// empty-element tag, or when the text is not well-formed XML.
std::optional<EmptyBodyGap> find_empty_main_body(std::string_view text);

}  // namespace penlark::ooxml
