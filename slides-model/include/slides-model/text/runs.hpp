#pragma once
// Run lists of an element's text kept in one normal form: empty runs
// dropped, neighbours with equal formatting merged, and no list at all when
// nothing is formatted. Positions count UTF-16 code units.

#include <string>
#include <string_view>
#include <vector>

#include "slides-model/records/text.hpp"

namespace q7::model {

// True when every formatting field of the two runs is equal; a field run
// never merges.
bool same_run_formatting(const TextRun& a, const TextRun& b);
bool run_has_formatting(const TextRun& run);
// Keeps an underline or strike style only where it says more than the plain
// line of a switched-on underline or strike.
void tidy_run_line_styles(TextRun& run);

std::vector<TextRun> normalize_text_runs(std::string_view text, std::vector<TextRun> runs);
// The runs, or one plain run over the whole text when there are none.
std::vector<TextRun> text_runs_or_plain_run(std::string_view text, const std::vector<TextRun>& runs);
// Runs for `new_text` after it replaced `old_text`: the unchanged beginning
// and end keep their formatting, the changed middle takes the formatting at
// its start (without a field).
std::vector<TextRun> remap_runs_after_text_edit(std::string_view old_text, const std::vector<TextRun>& runs,
                                                std::string_view new_text);

// The formatting of `run` (link and field included) with `text`.
TextRun run_with_text(const TextRun& run, std::string text);
// Each run clipped to [from, to) of the joined texts; empty pieces left out.
std::vector<TextRun> slice_runs_to_range(const std::vector<TextRun>& runs, std::size_t from, std::size_t to);
// A field run at `position`, formatted like the run before it (or the first
// run); not normalised, the caller does that once the text holds the field.
std::vector<TextRun> insert_field_run(const std::vector<TextRun>& runs, std::size_t position, std::string text,
                                      std::string field);

}  // namespace q7::model
