#pragma once
// Paragraph lists that follow the lines of their text. A stored list is
// empty (every paragraph default) or holds one format per line; lines are
// split at "\n", so an empty text has one line.

#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "slides-model/records/elements.hpp"

namespace q7::model {

// A change to some properties of paragraph formats; `std::monostate` keeps,
// `Clear` removes the paragraph's own value.
struct ParagraphPatch {
  struct Clear {
    bool operator==(const Clear&) const = default;
  };
  struct Promote {
    bool operator==(const Promote&) const = default;
  };
  struct Demote {
    bool operator==(const Demote&) const = default;
  };
  using SpacingChange = std::variant<std::monostate, Clear, TextSpacing>;
  SpacingChange lineSpacing, spaceBefore, spaceAfter;
  std::variant<std::monostate, Clear, ParagraphBullet> bullet;
  std::variant<std::monostate, u8, Promote, Demote> level;
  bool operator==(const ParagraphPatch&) const = default;
  bool changes_anything() const { return *this != ParagraphPatch{}; }
};

ParagraphFormat apply_paragraph_patch(const ParagraphFormat& format, const ParagraphPatch& patch);

std::size_t line_count(std::string_view text);

// The first n formats (n = lines), padded with defaults; empty when all are
// default.
std::vector<ParagraphFormat> fit_paragraphs_to_text(std::string_view text, std::vector<ParagraphFormat> list);
// One format per line, defaults included.
std::vector<ParagraphFormat> paragraphs_per_line(std::string_view text, std::vector<ParagraphFormat> list);

// The list for `new_text` after it replaced `old_text`: lines before and
// after the edit keep their formats, lines that start inside it take the
// format of the paragraph holding the character before the edit.
std::vector<ParagraphFormat> remap_paragraphs_after_edit(std::string_view old_text,
                                                         const std::vector<ParagraphFormat>& list,
                                                         std::string_view new_text);

// The body alignment becomes the first paragraph's effective alignment;
// paragraphs that agree with it lose their own.
std::pair<std::vector<ParagraphFormat>, ParagraphAlign> hoist_paragraph_alignment(
    std::string_view text, std::vector<ParagraphFormat> list, ParagraphAlign body_align);

void refit_element_paragraphs(TextElement& element);

// Lines touched by [start, end) in UTF-16 units, ascending; with start >= end
// a caret at `end` touches the line that holds it (its line feed included).
std::vector<std::size_t> paragraphs_touched_by_range(std::string_view text, std::uint64_t start, std::uint64_t end);
std::vector<ParagraphFormat> clear_paragraph_alignment(std::string_view text, std::vector<ParagraphFormat> list);
std::vector<ParagraphFormat> align_paragraphs_in_range(std::string_view text, std::vector<ParagraphFormat> list,
                                                       std::uint64_t start, std::uint64_t end, ParagraphAlign align);
struct TextRange {
  std::uint64_t start = 0, end = 0;
};
// The patch on the paragraphs the range touches, or on all without a range.
std::vector<ParagraphFormat> patch_paragraphs_in_range(std::string_view text, std::vector<ParagraphFormat> list,
                                                       std::optional<TextRange> range, const ParagraphPatch& patch);

}  // namespace q7::model
