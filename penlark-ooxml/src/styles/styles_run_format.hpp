#pragma once
// The run format subset of character and paragraph styles: font family and
// sizes, bold and italic (also complex script), caps, colour with its theme
// reference, underline with its colour, highlight, strikethrough and
// vertical alignment, read from one w:rPr into a DocumentRunDirectFormat in
// which nothing else is set, and the two merges along a style chain. Never
// fails.

#include <optional>
#include <string>

#include "penlark-model/records/text.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

// The colour of a `color` element: its "val" normalised unless "auto" or
// "none", else its themeColor through `theme_colors` with themeTint or
// themeShade applied; none otherwise.
std::optional<std::string> read_color_value(const XmlDocument& doc, NodeId element, const ThemeColorMap& theme_colors);

// The subset of `r_pr`'s children; theme colours resolve through
// `theme_colors` (the model builder's theme colour map).
model::DocumentRunDirectFormat read_run_format_subset(const XmlDocument& doc, NodeId r_pr,
                                                      const ThemeColorMap& theme_colors);

// Every subset field `upper` sets replaces `lower`'s; a set underline brings
// its colour along (absent included). The theme colour fields are untouched.
void overlay_run_format_subset(model::DocumentRunDirectFormat& lower, const model::DocumentRunDirectFormat& upper);

// Every subset field `record` leaves unset is taken from `base`; an absent
// underline takes the base's underline and its colour.
void inherit_run_format_subset(model::DocumentRunDirectFormat& record, const model::DocumentRunDirectFormat& base);

}  // namespace penlark::ooxml
