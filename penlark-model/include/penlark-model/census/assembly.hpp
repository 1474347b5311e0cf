#pragma once
// Assembly of a `CanonicalDocument` from its stories: its summary counts,
// the derivation of the document language, and the census of support markers
// that keeps `support_marker_count` right across edits. Nothing here fails;
// counts saturate at the largest unsigned 64-bit value. Walks over nested
// tables are iterative.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/canonical_document.hpp"

namespace penlark::model {

// Completes a document whose stories and records are filled: sets its
// identification texts and computes every summary count, replacing what
// they held. Everything else (protection, languages and design included)
// stays as given.
CanonicalDocument assemble_canonical_document(CanonicalDocument document);

// The trimmed tag when it is usable: not empty after trimming White_Space,
// and not "zxx" or "x-none" in any ASCII case. Case is kept.
std::optional<std::string> normalize_language_tag(std::string_view tag);

// The runs of the body in document order, table cells included at any depth.
std::vector<const DocumentRun*> collect_body_runs(std::span<const DocumentBlock> body_blocks);

// The language of the first body run with text when usable; else the
// document default language when usable; else the most frequent usable run
// language (of equal tallies, the one first seen later).
std::optional<std::string> derive_document_language(const CanonicalDocument& document);

// Appends copies of the markers of `block` and of everything inside it, in
// document order: a paragraph's, then its runs'; a table's, then per row the
// row's and per cell the cell's followed by its blocks'.
void collect_block_support_markers(const DocumentBlock& block, std::vector<DocumentSupportMarker>& markers);

// Copies of every support marker held anywhere in the document, sorted by
// kind, then location, then detail (bytes), stably.
std::vector<DocumentSupportMarker> collect_document_support_markers(const CanonicalDocument& document);

// The number of markers `collect_document_support_markers` returns, counted
// without copying.
std::uint64_t count_document_support_markers(const CanonicalDocument& document);

// Recomputes `support_marker_count` after a change, given the census count
// taken before it: markers the stored count held beyond the census are
// carried over (saturating). Stores and returns the new count.
std::uint64_t reconcile_support_marker_count(CanonicalDocument& document, std::uint64_t census_before);

}  // namespace penlark::model
