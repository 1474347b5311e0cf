#pragma once
// The document's field inventory: every field the readers find becomes one
// `DocumentField`, classified by the first word of its instruction, with the
// one argument the model understands for a few kinds (a bookmark, a sequence
// identifier, a merge-field name), the instruction's switches, NOTEREF
// targets resolved to notes, and markers that say what is kept and what is
// not executed. Fields are inventoried, never evaluated: the cached result
// text stays as the document has it. Nothing here fails on content.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "penlark-ooxml/read/read_context.hpp"

namespace penlark::ooxml {

// How a field was found; the source names the records carry.
inline constexpr std::string_view kFieldSourceSimple = "fldSimple";
inline constexpr std::string_view kFieldSourceComplexRuns = "complex-field-runs";
inline constexpr std::string_view kFieldSourceComplexRunsIncomplete = "complex-field-runs-incomplete";
inline constexpr std::string_view kFieldSourceLegacyDropdownFallback = "complex-field-runs-legacy-dropdown-fallback";
inline constexpr std::string_view kFieldSourceMultiParagraph = "complex-field-multiparagraph-word-created";

// One field as a reader found it.
struct FieldFinding {
  std::string instruction_text;  // as assembled, untrimmed
  std::string result_text;       // the cached result as assembled
  std::optional<std::string> result_language;
  std::uint64_t paragraph_index = 0;
  std::string_view paragraph_location;  // e.g. "body.block[3]"
  std::string_view source;              // one of the kFieldSource names
  bool is_terminal_paragraph_field = false;
  bool nested = false;  // lies inside another field's instruction
};

// Appends the field to `context.fields` as a `DocumentField` located at
// "{paragraph_location}.field[{n}]", n the inventory's length before. Records
// nothing while comment content is read, or when both the instruction and
// the result are blank.
void record_document_field(FieldFinding finding, ModelBuildContext& context);

// (first word, rest): leading white space trimmed, the word runs to the next
// white-space character, the rest has its leading white space trimmed. None
// for a blank text. White space is Unicode White_Space throughout.
std::optional<std::pair<std::string_view, std::string_view>> split_first_word(std::string_view text);

// The display label of "MACROBUTTON <macro> <label>": the label trimmed at
// both ends; none when the first word is not MACROBUTTON (ASCII case
// ignored) or no label follows the macro name.
std::optional<std::string> macrobutton_display_text(std::string_view instruction);

// The merge-field name of a MERGEFIELD instruction (keyword in any ASCII
// case): a double-quoted name with backslash escapes, or the next word.
// None for any other instruction, an unclosed quote, or a name that is
// empty, holds a control character or has more than 40 characters.
std::optional<std::string> parse_mergefield_name(std::string_view instruction);

}  // namespace penlark::ooxml
