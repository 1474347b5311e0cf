#pragma once
// Names for bookmark ends that stand between blocks: a bookmarkEnd carries
// only the id, so after the canonical document is built the names known from
// bookmarkStart blocks and "bookmark-anchor-identity" markers of paragraphs
// (body, headers, footers) are written into the unnamed ends. Walks nested
// tables with an explicit stack. Never fails.

#include <map>
#include <span>
#include <string>

#include "penlark-model/records/canonical_document.hpp"

namespace penlark::ooxml {

// Bookmark id to name, ids compared as bytes.
using BookmarkNameMap = std::map<std::string, std::string, std::less<>>;

// Adds the bookmarks the blocks name (table cells included); a repeated id
// takes the later name.
void collect_bookmark_names(std::span<const model::DocumentBlock> blocks, BookmarkNameMap& names);

// Names every block-level bookmarkEnd (table cells included) that has an id
// in `names` and no name yet.
void fill_bookmark_end_names(std::span<model::DocumentBlock> blocks, const BookmarkNameMap& names);

// Collects from the body, headers and footers, then fills them in the same
// order. Notes and comments are not visited.
void name_bookmark_ends(model::CanonicalDocument& document);

}  // namespace penlark::ooxml
