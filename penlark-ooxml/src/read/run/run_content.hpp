#pragma once
// The run content reader: one `w:r` becomes a `DocumentRun`. Its text takes
// the `t`/`delText` texts and one fixed code point for each tab (U+0009),
// carriage return and line break (U+000A), soft hyphen (U+00AD),
// non-breaking hyphen (U+2011) and mapped symbol; drawings, VML pictures and
// embedded objects go to the object readers of the build context (when it
// has them; their run markers are made either way, the run's bytes being
// kept verbatim); every other child is named in a run support marker at the
// run's location. Never fails.

#include <cstdint>
#include <limits>
#include <string_view>

#include "penlark-model/records/text.hpp"
#include "penlark-ooxml/read/read_context.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::ooxml {

// The run index of runs read only for their text.
inline constexpr std::uint64_t kNoRunIndex = std::numeric_limits<std::uint64_t>::max();

// Fills the fields of `direct` that the run leaves unset from its character
// style's format: bold, italic (both also complex script), caps, small caps,
// colour, highlight, strikethrough, vertical alignment, font family and
// sizes. An unset underline takes the style's underline together with its
// colour, replacing the run's colour even by none. Nothing else is touched.
void merge_style_run_format(model::DocumentRunDirectFormat& direct, const model::DocumentRunDirectFormat& style);

// Reads `run`; its location is "{paragraph_location}.run[{run_index}]".
// Objects appended meanwhile get `run_text_offset` (Unicode scalar values of
// the run text before them) when their reader left it unset.
model::DocumentRun read_run_content(const PartReadContext& part, const platform::xml::XmlDocument& document,
                                    platform::xml::NodeId run, std::string_view paragraph_location,
                                    std::uint64_t run_index, ModelBuildContext& context);

}  // namespace penlark::ooxml
