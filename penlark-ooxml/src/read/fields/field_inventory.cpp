// The field inventory: one `DocumentField` per field found, with its kind,
// argument, switches, NOTEREF target and the markers that say what is kept.
// The instruction is split into words once; every rule reads those words, so
// no input shape makes the work more than linear in the instruction's size.

#include "read/fields/field_inventory.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <span>
#include <vector>

#include "penlark-ooxml/xml/xml_readers.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentField;
using model::DocumentSupportMarker;

constexpr std::size_t kMergeFieldNameMaxCharacters = 40;

// Byte length of the white-space character at `at`; 0 when the character
// there is not white space (or is cut short by the end of the text).
std::size_t white_space_length_at(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  std::size_t pos = at;
  return platform::text::is_unicode_white_space(platform::text::next_scalar(text, pos)) ? length : 0;
}

std::size_t skip_white_space(std::string_view text, std::size_t at) {
  while (at < text.size()) {
    const std::size_t length = white_space_length_at(text, at);
    if (length == 0) break;
    at += length;
  }
  return at;
}

// Continuation bytes never read as white space, so a byte-wise walk stays on
// character boundaries.
std::size_t skip_word(std::string_view text, std::size_t at) {
  while (at < text.size() && white_space_length_at(text, at) == 0) ++at;
  return at;
}

bool is_blank(std::string_view text) { return skip_white_space(text, 0) == text.size(); }

std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t at = skip_white_space(text, 0); at < text.size();) {
    const std::size_t end = skip_word(text, at);
    words.push_back(text.substr(at, end - at));
    at = skip_white_space(text, end);
  }
  return words;
}

// Every word from the second on that starts with a backslash; "\*" takes the
// word after it along, whatever that word is.
std::vector<std::string> collect_switches(std::span<const std::string_view> words) {
  std::vector<std::string> switches;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string_view word = words[i];
    if (!word.starts_with('\\')) continue;
    if (word == "\\*" && i + 1 < words.size()) {
      switches.push_back(fmt::format("{} {}", word, words[i + 1]));
      ++i;
      continue;
    }
    switches.emplace_back(word);
  }
  return switches;
}

// Not empty, no C0 or C1 control character, at most 40 characters.
bool is_valid_merge_field_name(std::string_view name) {
  if (name.empty()) return false;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < name.size(); ++at) {
    const auto byte = static_cast<unsigned char>(name[at]);
    if (byte < 0x20 || byte == 0x7F) return false;
    // U+0080 to U+009F are C2 80 to C2 9F.
    if (byte == 0xC2 && at + 1 < name.size() && static_cast<unsigned char>(name[at + 1]) <= 0x9F) return false;
    if ((byte & 0xC0) != 0x80) ++characters;
  }
  return characters <= kMergeFieldNameMaxCharacters;
}

bool takes_word_argument(std::string_view kind) {
  return kind == "ref" || kind == "seq" || kind == "noteref" || kind == "pageref";
}

// The one marker that speaks for the field's kind; none for a drop-down
// whose selected entry stands in for its result (its own marker says so).
std::optional<DocumentSupportMarker> kind_marker(const DocumentField& field, std::string_view source,
                                                 const BookmarkNoteTarget* note, const std::string& location) {
  const std::string& kind = field.field_kind;
  if (kind == "noteref") {
    if (!field.target_bookmark)
      return make_support_marker("noteref-field-target-malformed", location,
                                 "NOTEREF instruction has no bookmark operand in the bounded D33 parser");
    if (note != nullptr)
      return make_support_marker(
          "noteref-field-target-resolved", location,
          fmt::format("NOTEREF target bookmark {} resolves to {} id={} at {}; visible result text remains "
                      "Word-normalized field result and is preserved, not recomputed",
                      *field.target_bookmark, note->note_kind, note->note_id, note->location));
    return make_support_marker(
        "noteref-field-target-unresolved", location,
        fmt::format("NOTEREF target bookmark {} has no resolved note anchor in the bounded D33 slice",
                    *field.target_bookmark));
  }
  if ((kind == "pageref" || kind == "ref") && field.field_argument)
    return make_support_marker(
        "field-bookmark-argument-preserved-not-recomputed", location,
        fmt::format("{} field target bookmark {} is recorded with Word-normalized visible result text; field "
                    "recompute, page-number resolution, and cross-reference navigation remain outside this "
                    "bounded D33 slice",
                    kind, *field.field_argument));
  if (kind == "seq" && field.field_argument)
    return make_support_marker(
        "seq-field-identifier-preserved-not-recomputed", location,
        fmt::format("SEQ field identifier {} is recorded with Word-normalized visible result text; sequence "
                    "recompute and caption/reference engine behavior remain outside this bounded D33 slice",
                    *field.field_argument));
  if (kind == "formdropdown" && source == kFieldSourceLegacyDropdownFallback) return std::nullopt;
  return make_support_marker(
      "field-result-preserved-not-recomputed", location,
      fmt::format("field kind {} is preserved as D33 inventory with Word-normalized visible result text, but "
                  "execution/recompute remains outside this bounded slice",
                  kind));
}

}  // namespace

std::optional<std::pair<std::string_view, std::string_view>> split_first_word(std::string_view text) {
  const std::size_t begin = skip_white_space(text, 0);
  if (begin == text.size()) return std::nullopt;
  const std::size_t end = skip_word(text, begin);
  return std::pair{text.substr(begin, end - begin), text.substr(skip_white_space(text, end))};
}

std::optional<std::string> macrobutton_display_text(std::string_view instruction) {
  const auto keyword = split_first_word(instruction);
  if (!keyword || !platform::text::equals_ascii_case_insensitive(keyword->first, "MACROBUTTON")) return std::nullopt;
  const auto macro = split_first_word(keyword->second);
  if (!macro) return std::nullopt;
  const std::string_view label = trim_unicode_white_space(macro->second);
  if (label.empty()) return std::nullopt;
  return std::string(label);
}

std::optional<std::string> parse_mergefield_name(std::string_view instruction) {
  const auto keyword = split_first_word(instruction);
  if (!keyword || !platform::text::equals_ascii_case_insensitive(keyword->first, "MERGEFIELD")) return std::nullopt;
  const std::string_view rest = keyword->second;
  if (rest.empty()) return std::nullopt;
  std::string name;
  if (rest.front() == '"') {
    bool closed = false;
    for (std::size_t at = 1; at < rest.size(); ++at) {
      if (rest[at] == '\\') {
        if (++at == rest.size()) break;
        name += rest[at];
      } else if (rest[at] == '"') {
        closed = true;
        break;
      } else {
        name += rest[at];
      }
    }
    if (!closed) return std::nullopt;
  } else {
    name = rest.substr(0, skip_word(rest, 0));
  }
  if (!is_valid_merge_field_name(name)) return std::nullopt;
  return name;
}

void record_document_field(FieldFinding finding, ModelBuildContext& context) {
  if (context.comment_content) return;
  if (is_blank(finding.instruction_text) && is_blank(finding.result_text)) return;

  DocumentField field;
  field.field_index = context.fields.size();
  const std::string location = fmt::format("{}.field[{}]", finding.paragraph_location, field.field_index);

  const std::vector<std::string_view> words = split_words(finding.instruction_text);
  field.field_kind = words.empty() ? "unknown" : platform::text::ascii_lowercase(words.front());
  const std::string& kind = field.field_kind;

  if (takes_word_argument(kind)) {
    if (words.size() >= 2) field.field_argument = std::string(words[1]);
  } else if (kind == "mergefield") {
    field.field_argument = parse_mergefield_name(finding.instruction_text);
  }
  field.instruction_switches = collect_switches(words);

  bool label_projected = false;
  if (kind == "macrobutton" && is_blank(finding.result_text)) {
    if (auto label = macrobutton_display_text(finding.instruction_text)) {
      finding.result_text = std::move(*label);
      label_projected = true;
    }
  }
  if (kind == "ref" || kind == "pageref" || kind == "noteref") field.target_bookmark = field.field_argument;

  const BookmarkNoteTarget* note = nullptr;
  if (kind == "noteref" && field.target_bookmark) {
    if (auto found = context.bookmark_note_targets.find(*field.target_bookmark);
        found != context.bookmark_note_targets.end()) {
      note = &found->second;
      field.target_note_kind = note->note_kind;
      field.target_note_id = note->note_id;
    }
  }

  std::vector<DocumentSupportMarker>& markers = field.support_markers;
  markers.push_back(make_support_marker(
      "d33-field-inventory-modeled", location,
      fmt::format("D33 field source={} kind={} is inventoried with preserved instruction text and visible result "
                  "text; this is not a full field-update engine or Word identity claim",
                  finding.source, kind)));
  if (finding.nested)
    markers.push_back(make_support_marker("field-nested-in-field", location,
                                          "field is nested inside another field; its instruction is an argument of "
                                          "the outer field, not a field of the document in its own right"));
  if (finding.source == kFieldSourceComplexRunsIncomplete)
    markers.push_back(make_support_marker(
        "field-result-incomplete-multi-paragraph-span", location,
        fmt::format("field kind {}'s begin/end fldChar pair does not close within a single paragraph (commonly a "
                    "DATABASE field whose cached result table sits between the begin/separate paragraph and a "
                    "later end-only paragraph); this bounded per-paragraph D33 scanner could not capture the full "
                    "cached result, so result_text here is INCOMPLETE (often empty) and must not be treated as the "
                    "field's real visible content -- the untouched on-disk XML still holds it",
                    kind)));
  else if (finding.source == kFieldSourceLegacyDropdownFallback)
    markers.push_back(make_support_marker(
        "legacy-form-dropdown-list-entry-projected", location,
        "legacy FORMDROPDOWN had no cached visible result, so the selected w:ddList entry is exposed as read/layout "
        "truth; the field code and w:ffData remain byte-preserved"));
  if (label_projected)
    markers.push_back(make_support_marker(
        "macrobutton-display-result-projected", location,
        "legacy MACROBUTTON has no separate cached-result runs, so its display label is projected from the "
        "preserved instruction for canvas/read/search only; the named macro is not executed and field editing is "
        "not claimed"));
  if (!field.instruction_switches.empty())
    markers.push_back(make_support_marker(
        "field-instruction-switches-preserved-not-executed", location,
        fmt::format("field instruction switches {} are recorded from Word-normalized OOXML and preserved as source "
                    "truth; switch semantics are not executed in this bounded D33 slice",
                    fmt::join(field.instruction_switches, ", "))));
  if (auto marker = kind_marker(field, finding.source, note, location)) markers.push_back(std::move(*marker));

  field.instruction_text = std::move(finding.instruction_text);
  field.result_text = std::move(finding.result_text);
  field.paragraph_index = finding.paragraph_index;
  field.paragraph_location = std::string(finding.paragraph_location);
  field.result_language = std::move(finding.result_language);
  field.is_terminal_paragraph_field = finding.is_terminal_paragraph_field;
  context.fields.push_back(std::move(field));
}

}  // namespace penlark::ooxml
