#pragma once
// Paragraph lists that follow the lines of their text. A stored list is
// empty (every paragraph default) or holds one format per line; lines are
// split at "\n", so an empty text has one line.

#include <string_view>
#include <utility>
#include <vector>

#include "slides-model/records/elements.hpp"

namespace q7::model {

std::size_t line_count(std::string_view text);

// The first n formats (n = lines), padded with defaults; empty when all are
// default.
std::vector<ParagraphFormat> fit_paragraphs_to_text(std::string_view text, std::vector<ParagraphFormat> list);

// The list for `new_text` after it replaced `old_text`: lines before and
// after the edit keep their formats, lines that start inside it take the
// format of the paragraph holding the character before the edit.
std::vector<ParagraphFormat> remap_paragraph_formats(std::string_view old_text,
                                                     const std::vector<ParagraphFormat>& list,
                                                     std::string_view new_text);

// The body alignment becomes the first paragraph's effective alignment;
// paragraphs that agree with it lose their own.
std::pair<std::vector<ParagraphFormat>, ParagraphAlign> hoist_paragraph_alignment(
    std::string_view text, std::vector<ParagraphFormat> list, ParagraphAlign body_align);

void refit_element_paragraphs(TextElement& element);

}  // namespace q7::model
