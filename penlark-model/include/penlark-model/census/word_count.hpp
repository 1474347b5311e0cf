#pragma once
// Word counts over the canonical model, all through one word rule
// (`count_words_word_compatible`): paragraphs with their symbol glyphs, check
// box controls and symbol-font glyphs, tables at any depth, body text boxes,
// numbering labels, and the correction that legacy form fields make to the
// body count. Pure functions: they read the model and never fail. Walks over
// nested tables are iterative. Sums saturate at the largest unsigned 64-bit
// value (the correction at the limits of a signed one).

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "penlark-model/records/blocks.hpp"
#include "penlark-model/records/definitions.hpp"
#include "penlark-model/records/objects.hpp"
#include "penlark-model/records/stories.hpp"

namespace penlark::model {

// Words of a UTF-8 text: tokens split at White_Space; a lone en dash, em dash
// or bullet counts 0, a lone section sign 1 only before a token that starts
// with a number; any other token counts its dash-separated words, at least 1.
// Ill-formed bytes count as U+FFFD.
std::uint64_t count_words_word_compatible(std::string_view text);

// The paragraph's `text` when it has no runs, else its runs that are not
// hidden, concatenated.
std::string visible_paragraph_text(const DocumentParagraph& paragraph);

// Words of one paragraph: its `text` when it has no runs, else its visible
// runs concatenated (a word split over runs counts once), with symbol glyphs,
// check box content controls (once per control and paragraph), a section
// sign run and each private-use glyph of a symbol font counted as one word.
std::uint64_t count_paragraph_words(const DocumentParagraph& paragraph);

// `start` plus the words of every paragraph in the rows' cells, nested tables
// included.
std::uint64_t count_table_words(std::span<const DocumentTableRow> rows, std::uint64_t start);

// Words of the text boxes of body objects ("drawing-shape-textbox" objects
// located under "body.block[" and not inside a drawing group): their
// paragraphs when listed, else their flattened text.
std::uint64_t count_body_textbox_words(std::span<const DocumentObject> objects);

// One word for each numbered paragraph, at any depth, whose numbering level
// shows a label: a format other than "none", and for "bullet" a level text
// of U+25CF, "o" or a private-use glyph other than U+F0B7.
std::uint64_t count_numbering_label_words(std::span<const DocumentBlock> blocks,
                                          std::span<const NumberingDefinition> numbering_definitions);

// Words gained by showing each modeled legacy check box run as one glyph,
// and the number of such runs.
struct ModeledCheckboxWordGain {
  std::uint64_t word_gain = 0;
  std::uint64_t modeled_runs = 0;

  bool operator==(const ModeledCheckboxWordGain&) const = default;
};
ModeledCheckboxWordGain compute_modeled_checkbox_word_gain(std::span<const DocumentBlock> blocks);

// The signed correction that the body's legacy form fields (fields located
// under "body.") make to the body word count: check boxes without a result,
// projected drop-down entries, modeled check box glyphs and blank text fields.
std::int64_t compute_field_word_count_adjustment(std::span<const DocumentBlock> body_blocks,
                                                 std::span<const DocumentField> fields);

// Fills `texts` with the visible text of every paragraph, at any depth, keyed
// by its location ("{prefix}.block[i]", cells "{table}.row[r].cell[c]"). Keys
// grow with nesting depth; to look up a few locations, prefer
// `find_body_paragraph_text`.
void collect_paragraph_texts(std::span<const DocumentBlock> blocks, std::string_view prefix,
                             std::map<std::string, std::string>& texts);

// The visible text of the body paragraph at `location` (as
// `collect_paragraph_texts` with prefix "body" would key it), found by
// following the location's indexes; none when nothing is there or the
// location is not in that exact form.
std::optional<std::string> find_body_paragraph_text(std::span<const DocumentBlock> body_blocks,
                                                    std::string_view location);

// `words` corrected by a signed `correction`, held within [0, 2^64 - 1].
std::uint64_t apply_word_count_correction(std::uint64_t words, std::int64_t correction);

// The body word count: paragraph and table words, body text box words and
// numbering label words, plus the form field correction, held within
// [0, 2^64 - 1].
std::uint64_t compute_body_word_count(std::span<const DocumentBlock> body_blocks,
                                      std::span<const DocumentObject> objects,
                                      std::span<const NumberingDefinition> numbering_definitions,
                                      std::span<const DocumentField> fields);

}  // namespace penlark::model
