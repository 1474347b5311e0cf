#pragma once
// The small text services of a paragraph text edit: splicing by character
// index, changing the case of a range, the caret boundary test, the run
// formatting at a caret, and the layout invalidation keys that name what an
// edit makes stale.
//
// Character indices count Unicode scalar values; UTF-16 offsets count code
// units (unsigned 32-bit). The two are never mixed. Callers keep character
// indices within the text; an index past the end is clamped to the end
// rather than read out of bounds.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/edit/body_text_mutation.hpp"
#include "penlark-model/records/blocks.hpp"
#include "penlark-model/records/sections.hpp"
#include "penlark-model/records/text.hpp"

namespace penlark::model {

// `inserted` placed before character `char_index` (appended at the end).
std::string insert_text_at_char_index(std::string_view text, std::uint64_t char_index, std::string_view inserted);
// Characters [char_start, char_start + char_count) replaced by `replacement`.
std::string replace_char_range(std::string_view text, std::uint64_t char_start, std::uint64_t char_count,
                               std::string_view replacement);

struct CaseChange {
  std::string text;           // the whole text with the converted range
  std::string replaced_text;  // the range as it was
};

// Mode "uppercase" or "lowercase" (exactly) applies the Unicode default full
// case mapping, locale-independent, so the range may grow or shrink; any
// other mode splices the range back unchanged.
CaseChange change_case_of_char_range(std::string_view text, std::uint64_t char_start, std::uint64_t char_count,
                                     std::string_view mode);

// False when the offset falls inside a surrogate pair or past the end.
bool is_utf16_offset_on_char_boundary(std::string_view text, std::uint32_t utf16_offset);

// The direct formatting of the run that holds the caret: the run after a
// boundary between runs, the last run reaching the end at the paragraph's
// end; none when no run reaches the offset.
std::optional<DocumentRunDirectFormat> run_direct_format_at_utf16_offset(const DocumentParagraph& paragraph,
                                                                         std::uint32_t utf16_offset);

// dirty-run:B.run[0], dirty-paragraph:B (and the second block's), dirty-page-
// fragment:downstream-from-B, then the pagination frontier of the first
// section in `sections` (document order) covering the block, or of the
// whole document when none does.
std::vector<std::string> layout_invalidation_keys(std::span<const DocumentSection> sections,
                                                  std::uint64_t block_index,
                                                  std::optional<std::uint64_t> second_block_index = std::nullopt);

// The D7 snapshot of an edit confined to one run of one top-level paragraph
// (mutation mode "body-paragraph-single-run-text-only").
BodyTextMutationSnapshot build_single_run_text_mutation_snapshot(BodyTextOperation operation,
                                                                 BodyTextMutationOutcome outcome);

}  // namespace penlark::model
