#pragma once
// A style's effective run properties: its own laid over those of the style it
// is based on, followed without recursion and at most kMaxStyleChainDepth
// deep, memoised per snapshot. basedOn cycles, dangling references and
// chains cut for length become support markers, never errors.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "styles/snapshot/styles_part_index.hpp"

namespace penlark::ooxml {

inline constexpr std::size_t kMaxStyleChainDepth = 64;

struct StyleChainResolution {
  std::vector<StyleSupportMarker> support_markers;
  RunPropertySet run_properties;
};

// Resolved chains by style id; lives as long as one snapshot build.
using StyleChainCache = std::map<std::string, StyleChainResolution, std::less<>>;

StyleChainResolution resolve_style_chain(std::string_view style_id, const StylesPartIndex& styles,
                                         StyleChainCache& cache);

// Direct over character style over paragraph style (or the default one) over
// table style over document defaults; the markers met are dropped.
RunPropertySet effective_run_properties(const StylesPartIndex& styles, StyleChainCache& cache,
                                        const std::optional<std::string>& paragraph_style_id,
                                        const std::optional<std::string>& character_style_id,
                                        const RunPropertySet* direct, const RunPropertySet* table_style);

// A style id met in the XML (by id, else by name); an unknown one gives empty
// properties and a "missing-style-reference" marker at `location`.
StyleChainResolution resolve_style_reference(const std::optional<std::string>& style_id, std::string_view location,
                                             std::string_view kind, const StylesPartIndex& styles,
                                             StyleChainCache& cache);

}  // namespace penlark::ooxml
