#pragma once
// The text of shape and text elements: reading it, and replacing it while
// its runs and paragraph formats follow the new text.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "slides-model/records/elements.hpp"

namespace q7::model {

// The text of a shape or text element; none for the other kinds.
const std::string* element_text(const Element& element);
// The id and a copy of the text of a shape or text element.
std::optional<std::pair<std::string, std::string>> element_id_and_text(const Element& element);

// Puts `new_text` into a shape or text element, carrying its runs (and a
// text element's paragraph formats) over; other kinds stay unchanged.
void replace_element_text(Element& element, std::string_view new_text);

// When the element has no runs and its own font family differs from the one
// it is about to inherit, gives it one run over its whole text that keeps
// its own family.
void pin_text_font_run(TextElement& element, std::string_view inherited_family);

}  // namespace q7::model
