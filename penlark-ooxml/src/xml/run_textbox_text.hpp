#pragma once
// The visible text of text boxes inside drawings and VML pictures, and the
// tests that decide whether a run flattens it into its own text (a text box
// that is not drawn with its shape would otherwise lose its words).

#include <string>
#include <string_view>

#include "platform/xml/tree.hpp"

namespace penlark::ooxml {

// For the element and every descendant in document order: a `t` appends its
// text; a `br` or `cr` appends `separator` unless `out` is empty or ends in
// a line feed, carriage return or blank. Everything else adds nothing.
void append_descendant_text(std::string& out, const platform::xml::XmlDocument& document,
                            platform::xml::NodeId element, char separator);

// The text of every `p` below the element that is not inside another `p`
// there (blank as separator, normalised, empty texts dropped) joined by one
// blank; without any `p`, the normalised text of the whole element.
std::string extract_textbox_text(const platform::xml::XmlDocument& document, platform::xml::NodeId element);

// Keeps an all-white-space text when a `t` below the element preserves
// space; otherwise trims Unicode white space.
std::string normalize_textbox_text(std::string_view text, const platform::xml::XmlDocument& document,
                                   platform::xml::NodeId element);

// False when the drawing holds a `wgp`; else true when an `extent` has cx
// and cy above 0 and the first `docPr` is not hidden.
bool is_visible_sized_drawing(const platform::xml::XmlDocument& document, platform::xml::NodeId drawing);

// True when an element below is named `anchor`.
bool has_anchor_descendant(const platform::xml::XmlDocument& document, platform::xml::NodeId element);

}  // namespace penlark::ooxml
