#pragma once
// The run direct formatting reader: one `w:rPr` becomes the run's character
// style reference, its `DocumentRunDirectFormat`, its explicit direction and
// the markers met on the way. It resolves nothing against styles or defaults
// beyond the bold/italic complex-script rule, the strikethrough kind and the
// text and shading colours. A `w:rPrChange` inside is recorded as a tracked
// change in the build context. Never fails.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/shared.hpp"
#include "penlark-model/records/text.hpp"
#include "penlark-ooxml/read/read_context.hpp"
#include "xml/value_rules.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::ooxml {

struct RunPropertiesReading {
  // Sorted by kind, then location, then detail, as bytes.
  std::vector<model::DocumentSupportMarker> support_markers;
  std::optional<std::string> style_ref;
  model::DocumentRunDirectFormat direct_format;
  // Present only when an `rtl` child was met; `w:val="0"` is an explicit
  // left-to-right statement.
  std::optional<model::RunDirectionality> direction;

  bool operator==(const RunPropertiesReading&) const = default;
};

// Reads `rpr`; `location` is the run's location ("{paragraph}.run[{n}]"),
// copied into every marker.
RunPropertiesReading read_run_properties(const platform::xml::XmlDocument& document, platform::xml::NodeId rpr,
                                         std::string_view location, ModelBuildContext& context);

// The `color` attribute of a `w:u` when it is exactly six hexadecimal
// digits, upper-cased; none otherwise ("auto" and "#..." included).
inline std::optional<std::string> read_underline_color_rgb(const platform::xml::XmlDocument& document,
                                                           platform::xml::NodeId underline) {
  return read_underline_color(document, underline);
}

}  // namespace penlark::ooxml
