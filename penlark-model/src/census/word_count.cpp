// Word counts over the canonical model. The word rule runs as a streaming
// tally over characters, so a paragraph's runs feed it directly and nothing
// is concatenated. A marker detail that does not parse is ignored.

#include "penlark-model/census/word_count.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "penlark-model/records/block_walk.hpp"
#include "penlark-model/records/checkpoint_markers.hpp"
#include "penlark-model/records/marker_details.hpp"
#include "platform/text/ascii.hpp"
#include "census/unicode_text.hpp"
#include "records/unsigned_decimal.hpp"

namespace penlark::model {
namespace {

using detail::decode_scalar;
using detail::saturating_add;
using platform::text::is_unicode_white_space;

constexpr std::string_view kSymGlyphMapped = "sym-glyph-mapped";
constexpr std::string_view kContentControlRunMember = "content-control-run-member";
constexpr std::string_view kFieldCheckboxStateModeled = "field-checkbox-state-modeled";
constexpr std::string_view kDropdownEntryProjected = "legacy-form-dropdown-list-entry-projected";
constexpr std::string_view kTextboxObjectKind = "drawing-shape-textbox";

constexpr char32_t kEnDash = 0x2013;
constexpr char32_t kEmDash = 0x2014;
constexpr char32_t kBullet = 0x2022;
constexpr char32_t kSectionSign = 0xA7;
constexpr std::string_view kSectionSignText = "\xc2\xa7";

bool is_numeric(char32_t c) {
  if (c < 0x80) return c >= '0' && c <= '9';
  const auto category = u_charType(static_cast<UChar32>(c));
  return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

bool is_alphanumeric(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) || is_numeric(c);
}

// The word rule over a stream of characters. A token's count depends only on
// its first character, whether it is a single character, and a scan state; a
// lone section sign waits for the first character of the next token.
class WordTally {
 public:
  void feed(char32_t c) {
    if (is_unicode_white_space(c)) {
      if (in_token_) close_token();
      return;
    }
    if (!in_token_) open_token(c);
    if (length_ < 2) ++length_;
    if (c == '-') {
      if (dash_run_ < 2) ++dash_run_;
      return;
    }
    settle_dashes();
    if (c == kEnDash || c == kEmDash) {
      break_word();
    } else if (!in_word_ && is_alphanumeric(c)) {
      in_word_ = true;
    }
  }

  void feed(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) feed(decode_scalar(text, pos));
  }

  std::uint64_t finish() {
    if (in_token_) close_token();
    // A trailing lone section sign has no next token: it counts 0.
    section_sign_pending_ = false;
    return total_;
  }

 private:
  void open_token(char32_t first) {
    in_token_ = true;
    first_ = first;
    length_ = 0;
    words_ = 0;
    in_word_ = false;
    dash_run_ = 0;
    if (section_sign_pending_) {
      if (is_numeric(first)) total_ = saturating_add(total_, 1);
      section_sign_pending_ = false;
    }
  }

  void break_word() {
    if (in_word_) words_ = saturating_add(words_, 1);
    in_word_ = false;
  }

  // A single hyphen joins the letters around it; two or more end a word.
  void settle_dashes() {
    if (dash_run_ >= 2) break_word();
    dash_run_ = 0;
  }

  void close_token() {
    settle_dashes();
    in_token_ = false;
    if (length_ == 1 && (first_ == kEnDash || first_ == kEmDash || first_ == kBullet)) return;
    if (length_ == 1 && first_ == kSectionSign) {
      section_sign_pending_ = true;
      return;
    }
    const std::uint64_t count = in_word_ ? saturating_add(words_, 1) : words_;
    total_ = saturating_add(total_, std::max<std::uint64_t>(count, 1));
  }

  std::uint64_t total_ = 0;
  bool in_token_ = false;
  bool section_sign_pending_ = false;
  char32_t first_ = 0;
  int length_ = 0;  // characters of the token, capped at 2
  std::uint64_t words_ = 0;
  bool in_word_ = false;
  int dash_run_ = 0;  // hyphens just read, capped at 2
};

// Whether the opening markup of a content control holds an element whose
// local name is "checkbox".
bool opening_has_checkbox(std::string_view opening) {
  std::size_t start = opening.find('<');
  while (start != std::string_view::npos) {
    const std::size_t next = opening.find('<', start + 1);
    std::string_view tag = opening.substr(start + 1, next == std::string_view::npos ? next : next - start - 1);
    while (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < tag.size();) {
      const char32_t c = decode_scalar(tag, pos);
      if (is_unicode_white_space(c) || c == '>' || c == '/') break;
      end = pos;
    }
    std::string_view name = tag.substr(0, end);
    if (const std::size_t colon = name.rfind(':'); colon != std::string_view::npos) {
      name.remove_prefix(colon + 1);
    }
    if (name == "checkbox") return true;
    start = next;
  }
  return false;
}

bool has_marker(const std::vector<DocumentSupportMarker>& markers, std::string_view kind) {
  return std::ranges::any_of(markers, [&](const DocumentSupportMarker& m) { return m.kind == kind; });
}

bool is_hidden(const DocumentRun& run) { return run.direct_format.font_hidden.value_or(false); }

bool uses_symbol_font(const DocumentRunDirectFormat& format) {
  for (const auto* font : {&format.font_family, &format.font_ascii, &format.font_hansi}) {
    if (!font->has_value()) continue;
    const std::string name = platform::text::ascii_lowercase(**font);
    if (name == "symbol" || name == "webdings" || name == "wingdings" || name == "wingdings-regular") {
      return true;
    }
  }
  return false;
}

// A private-use glyph of a symbol font, other than the ones standing for tab,
// line feed, form feed, carriage return and space.
bool is_symbol_font_glyph(char32_t c) {
  if (c < 0xF000 || c > 0xF0FF) return false;
  const char32_t low = c & 0xFFu;
  return low != 0x09 && low != 0x0A && low != 0x0C && low != 0x0D && low != 0x20;
}

// The symbol glyph characters of one run, as a multiset: the text takes each
// out once.
class GlyphBag {
 public:
  void clear() {
    entries_.clear();
    remaining_ = 0;
  }
  void add(char32_t c) {
    entries_.emplace_back(c, 1);
    ++remaining_;
  }
  // Call after the last `add`.
  void seal() {
    std::ranges::sort(entries_);
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (out > 0 && entries_[out - 1].first == entries_[i].first) {
        ++entries_[out - 1].second;
      } else {
        entries_[out++] = entries_[i];
      }
    }
    entries_.resize(out);
  }
  std::size_t size() const { return remaining_; }
  bool empty() const { return remaining_ == 0; }
  bool take(char32_t c) {
    const auto it = std::ranges::lower_bound(entries_, std::pair<char32_t, std::size_t>{c, 0});
    if (it == entries_.end() || it->first != c || it->second == 0) return false;
    --it->second;
    --remaining_;
    return true;
  }

 private:
  std::vector<std::pair<char32_t, std::size_t>> entries_;
  std::size_t remaining_ = 0;
};

// Words of a paragraph; with `modeled_checkboxes_as_x`, every run carrying a
// modeled check box marker reads as "X".
std::uint64_t paragraph_words(const DocumentParagraph& paragraph, bool modeled_checkboxes_as_x) {
  if (paragraph.runs.empty()) return count_words_word_compatible(paragraph.text);

  WordTally tally;
  std::uint64_t extra = 0;
  std::set<std::uint64_t> counted_checkboxes;
  GlyphBag glyphs;
  for (const DocumentRun& run : paragraph.runs) {
    if (is_hidden(run)) continue;
    const std::string_view text =
        modeled_checkboxes_as_x && has_marker(run.support_markers, kFieldCheckboxStateModeled)
            ? std::string_view{"X"}
            : std::string_view{run.text};

    glyphs.clear();
    std::uint64_t checkboxes = 0;
    for (const DocumentSupportMarker& marker : run.support_markers) {
      if (marker.kind == kSymGlyphMapped) {
        if (const auto glyph = parse_symbol_glyph_detail(marker.detail)) glyphs.add(glyph->code_point);
      } else if (marker.kind == kContentControlRunMember) {
        const auto wrapper = parse_wrapper_marker_detail(marker.detail);
        if (wrapper && opening_has_checkbox(wrapper->opening) &&
            counted_checkboxes.insert(wrapper->wrapper).second) {
          ++checkboxes;
        }
      }
    }
    glyphs.seal();
    extra = saturating_add(extra, glyphs.size());
    extra = saturating_add(extra, checkboxes);

    const bool section_sign_run = text == kSectionSignText;
    if (section_sign_run) extra = saturating_add(extra, 1);
    const bool symbol_font = uses_symbol_font(run.direct_format);

    // Glyphs already counted become spaces so they never join a neighbour.
    for (std::size_t pos = 0; pos < text.size();) {
      const char32_t c = decode_scalar(text, pos);
      if (!glyphs.empty() && glyphs.take(c)) {
        tally.feed(U' ');
      } else if (checkboxes > 0 && !is_unicode_white_space(c)) {
        tally.feed(U' ');
        --checkboxes;
      } else if (c == kSectionSign && section_sign_run) {
        tally.feed(U' ');
      } else if (symbol_font && is_symbol_font_glyph(c)) {
        tally.feed(U' ');
        extra = saturating_add(extra, 1);
      } else {
        tally.feed(c);
      }
    }
    if (!glyphs.empty()) tally.feed(U' ');
  }
  return saturating_add(tally.finish(), extra);
}

struct TableWordCounter : detail::BlockVisitor {
  std::uint64_t words = 0;
  void paragraph(const DocumentParagraph& paragraph, std::size_t) {
    words = saturating_add(words, count_paragraph_words(paragraph));
  }
};

bool level_shows_label(const NumberingLevelDefinition& level) {
  const std::string_view format = level.num_format ? detail::trim_white_space(*level.num_format) : std::string_view{};
  if (format.empty()) return false;
  if (platform::text::equals_ascii_case_insensitive(format, "none")) return false;
  if (!platform::text::equals_ascii_case_insensitive(format, "bullet")) return true;

  const std::string_view text = level.level_text ? detail::trim_white_space(*level.level_text) : std::string_view{};
  if (text.empty()) return false;
  if (text == "\xe2\x97\x8f" || text == "o") return true;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = decode_scalar(text, pos);
    const bool private_use = (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0xFFFFD) ||
                             (c >= 0x100000 && c <= 0x10FFFD);
    if (private_use && c != 0xF0B7) return true;
  }
  return false;
}

struct NumberingLabelCounter : detail::BlockVisitor {
  // The first definition of each `num_id`, ordered by `num_id`.
  std::vector<std::pair<std::uint32_t, const NumberingDefinition*>> definitions;
  std::uint64_t words = 0;

  void paragraph(const DocumentParagraph& paragraph, std::size_t) {
    if (!paragraph.numbering_ref) return;
    const DocumentNumberingRef& ref = *paragraph.numbering_ref;
    const auto it = std::ranges::lower_bound(definitions, ref.num_id, {}, &decltype(definitions)::value_type::first);
    if (it == definitions.end() || it->first != ref.num_id) return;
    const auto& levels = it->second->levels;
    const auto level = std::ranges::find(levels, ref.ilvl, &NumberingLevelDefinition::ilvl);
    if (level != levels.end() && level_shows_label(*level)) words = saturating_add(words, 1);
  }
};

struct CheckboxGainCounter : detail::BlockVisitor {
  ModeledCheckboxWordGain result;

  void paragraph(const DocumentParagraph& paragraph, std::size_t) {
    std::uint64_t modeled = 0;
    for (const DocumentRun& run : paragraph.runs) {
      if (has_marker(run.support_markers, kFieldCheckboxStateModeled)) ++modeled;
    }
    if (modeled == 0) return;
    const std::uint64_t with_glyphs = paragraph_words(paragraph, true);
    const std::uint64_t as_read = paragraph_words(paragraph, false);
    if (with_glyphs > as_read) result.word_gain = saturating_add(result.word_gain, with_glyphs - as_read);
    result.modeled_runs = saturating_add(result.modeled_runs, modeled);
  }
};

struct ParagraphTextCollector : detail::BlockVisitor {
  std::map<std::string, std::string>* texts = nullptr;
  std::string path;
  std::vector<std::size_t> path_lengths;

  void paragraph(const DocumentParagraph& paragraph, std::size_t index) {
    (*texts)[fmt_block(index)] = visible_paragraph_text(paragraph);
  }
  void table(const DocumentTable&, std::size_t index) {
    path_lengths.push_back(path.size());
    path = fmt_block(index);
  }
  void leave_table() { pop(); }
  void enter_cell(const DocumentTableCell&, std::size_t row, std::size_t cell) {
    path_lengths.push_back(path.size());
    path += ".row[" + std::to_string(row) + "].cell[" + std::to_string(cell) + "]";
  }
  void leave_cell() { pop(); }

  std::string fmt_block(std::size_t index) const { return path + ".block[" + std::to_string(index) + "]"; }
  void pop() {
    path.resize(path_lengths.back());
    path_lengths.pop_back();
  }
};

// Reads "[n]" at the front of `text` as an index written without sign or
// leading zeros, and drops it.
std::optional<std::size_t> take_index(std::string_view& text) {
  if (!text.starts_with('[')) return std::nullopt;
  const std::size_t close = text.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view digits = text.substr(1, close - 1);
  if (digits.empty() || digits.front() == '+' || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  const auto value = detail::parse_unsigned_decimal(digits);
  if (!value || *value > std::numeric_limits<std::size_t>::max()) return std::nullopt;
  text.remove_prefix(close + 1);
  return static_cast<std::size_t>(*value);
}

bool take_literal(std::string_view& text, std::string_view literal) {
  if (!text.starts_with(literal)) return false;
  text.remove_prefix(literal.size());
  return true;
}

bool is_blank_text_result(std::string_view text) {
  constexpr std::string_view kEnSpace = "\xe2\x80\x82";
  if (text.empty() || text.size() % kEnSpace.size() != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += kEnSpace.size()) {
    if (text.substr(i, kEnSpace.size()) != kEnSpace) return false;
  }
  return true;
}

std::int64_t saturate_signed(std::uint64_t value) {
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return static_cast<std::int64_t>(std::min(value, kMax));
}

std::int64_t add_signed(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

std::uint64_t count_words_word_compatible(std::string_view text) {
  WordTally tally;
  tally.feed(text);
  return tally.finish();
}

std::string visible_paragraph_text(const DocumentParagraph& paragraph) {
  if (paragraph.runs.empty()) return paragraph.text;
  std::string text;
  for (const DocumentRun& run : paragraph.runs) {
    if (!is_hidden(run)) text += run.text;
  }
  return text;
}

std::uint64_t count_paragraph_words(const DocumentParagraph& paragraph) {
  return paragraph_words(paragraph, false);
}

std::uint64_t count_table_words(std::span<const DocumentTableRow> rows, std::uint64_t start) {
  TableWordCounter counter;
  detail::walk_table_rows(rows, counter);
  return saturating_add(start, counter.words);
}

std::uint64_t count_body_textbox_words(std::span<const DocumentObject> objects) {
  std::uint64_t words = 0;
  for (const DocumentObject& object : objects) {
    if (object.object_kind != kTextboxObjectKind || !object.location.starts_with("body.block[")) continue;
    if (object.drawing_group_child_offset_x_emu || object.drawing_group_child_offset_y_emu) continue;
    if (!object.drawing_textbox_paragraphs.empty()) {
      for (const DocumentDrawingTextboxParagraph& paragraph : object.drawing_textbox_paragraphs) {
        words = saturating_add(words, count_words_word_compatible(paragraph.text));
      }
    } else if (object.drawing_textbox_text) {
      words = saturating_add(words, count_words_word_compatible(*object.drawing_textbox_text));
    }
  }
  return words;
}

std::uint64_t count_numbering_label_words(std::span<const DocumentBlock> blocks,
                                          std::span<const NumberingDefinition> numbering_definitions) {
  NumberingLabelCounter counter;
  counter.definitions.reserve(numbering_definitions.size());
  for (const NumberingDefinition& definition : numbering_definitions) {
    counter.definitions.emplace_back(definition.num_id, &definition);
  }
  // Stable, so that of equal ids the first definition stays in front.
  std::ranges::stable_sort(counter.definitions, {}, &decltype(counter.definitions)::value_type::first);
  const auto duplicates = std::ranges::unique(counter.definitions, {}, &decltype(counter.definitions)::value_type::first);
  counter.definitions.erase(duplicates.begin(), duplicates.end());
  detail::walk_blocks(blocks, counter);
  return counter.words;
}

ModeledCheckboxWordGain compute_modeled_checkbox_word_gain(std::span<const DocumentBlock> blocks) {
  CheckboxGainCounter counter;
  detail::walk_blocks(blocks, counter);
  return counter.result;
}

std::int64_t compute_field_word_count_adjustment(std::span<const DocumentBlock> body_blocks,
                                                 std::span<const DocumentField> fields) {
  using platform::text::equals_ascii_case_insensitive;

  std::uint64_t unmodeled_checkboxes = 0;
  std::uint64_t dropdown_words = 0;
  std::map<std::string_view, std::vector<const DocumentField*>> blank_text_fields;
  for (const DocumentField& field : fields) {
    if (!field.paragraph_location.starts_with("body.")) continue;
    if (equals_ascii_case_insensitive(field.field_kind, "FORMCHECKBOX") && field.result_text.empty()) {
      unmodeled_checkboxes = saturating_add(unmodeled_checkboxes, 1);
    }
    if (has_marker(field.support_markers, kDropdownEntryProjected)) {
      dropdown_words = saturating_add(dropdown_words, count_words_word_compatible(field.result_text));
    }
    if (equals_ascii_case_insensitive(field.field_kind, "FORMTEXT") && is_blank_text_result(field.result_text)) {
      blank_text_fields[field.paragraph_location].push_back(&field);
    }
  }

  // A blank text field shows as one glyph; where it sits between letters it
  // joins them into one word.
  std::int64_t blank_text_correction = 0;
  for (const auto& [location, group] : blank_text_fields) {
    const std::optional<std::string> visible = find_body_paragraph_text(body_blocks, location);
    if (!visible) {
      blank_text_correction = add_signed(blank_text_correction, saturate_signed(group.size()));
      continue;
    }
    std::string shown = *visible;
    std::uint64_t misses = 0;
    for (const DocumentField* field : group) {
      const std::size_t at = shown.find(field->result_text);
      if (at == std::string::npos) {
        ++misses;
      } else {
        shown.replace(at, field->result_text.size(), 1, 'X');
      }
    }
    const std::int64_t after = saturate_signed(saturating_add(count_words_word_compatible(shown), misses));
    const std::int64_t before = saturate_signed(count_words_word_compatible(*visible));
    blank_text_correction = add_signed(blank_text_correction, after - before);
  }

  // Check boxes with a modeled glyph run count through the gain, the others
  // one word each.
  const ModeledCheckboxWordGain gain = compute_modeled_checkbox_word_gain(body_blocks);
  const std::uint64_t without_glyph =
      unmodeled_checkboxes > gain.modeled_runs ? unmodeled_checkboxes - gain.modeled_runs : 0;
  const std::uint64_t checkbox_words = saturating_add(gain.word_gain, without_glyph);

  return add_signed(add_signed(saturate_signed(dropdown_words), blank_text_correction),
                    saturate_signed(checkbox_words));
}

void collect_paragraph_texts(std::span<const DocumentBlock> blocks, std::string_view prefix,
                             std::map<std::string, std::string>& texts) {
  ParagraphTextCollector collector;
  collector.texts = &texts;
  collector.path = prefix;
  detail::walk_blocks(blocks, collector);
}

std::optional<std::string> find_body_paragraph_text(std::span<const DocumentBlock> body_blocks,
                                                    std::string_view location) {
  if (!take_literal(location, "body.block")) return std::nullopt;
  std::span<const DocumentBlock> blocks = body_blocks;
  while (true) {
    const auto index = take_index(location);
    if (!index || *index >= blocks.size()) return std::nullopt;
    const DocumentBlock& block = blocks[*index];
    if (location.empty()) {
      const auto* paragraph = std::get_if<DocumentParagraph>(&block);
      if (paragraph == nullptr) return std::nullopt;
      return visible_paragraph_text(*paragraph);
    }
    const auto* table = std::get_if<DocumentTable>(&block);
    if (table == nullptr || !take_literal(location, ".row")) return std::nullopt;
    const auto row = take_index(location);
    if (!row || *row >= table->rows.size() || !take_literal(location, ".cell")) return std::nullopt;
    const auto cell = take_index(location);
    const auto& cells = table->rows[*row].cells;
    if (!cell || *cell >= cells.size() || !take_literal(location, ".block")) return std::nullopt;
    blocks = cells[*cell].blocks;
  }
}

std::uint64_t compute_body_word_count(std::span<const DocumentBlock> body_blocks,
                                      std::span<const DocumentObject> objects,
                                      std::span<const NumberingDefinition> numbering_definitions,
                                      std::span<const DocumentField> fields) {
  std::uint64_t words = count_body_textbox_words(objects);
  for (const DocumentBlock& block : body_blocks) {
    if (const auto* paragraph = std::get_if<DocumentParagraph>(&block)) {
      words = saturating_add(words, count_paragraph_words(*paragraph));
    } else if (const auto* table = std::get_if<DocumentTable>(&block)) {
      words = count_table_words(table->rows, words);
    }
  }
  words = saturating_add(words, count_numbering_label_words(body_blocks, numbering_definitions));

  return apply_word_count_correction(words, compute_field_word_count_adjustment(body_blocks, fields));
}

std::uint64_t apply_word_count_correction(std::uint64_t words, std::int64_t correction) {
  if (correction >= 0) return saturating_add(words, static_cast<std::uint64_t>(correction));
  // Negated in unsigned arithmetic, so the most negative value is safe too.
  const std::uint64_t decrease = 0 - static_cast<std::uint64_t>(correction);
  return words > decrease ? words - decrease : 0;
}

}  // namespace penlark::model
