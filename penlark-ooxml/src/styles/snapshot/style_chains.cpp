#include "styles/snapshot/style_chains.hpp"

#include <algorithm>

namespace penlark::ooxml {
namespace {

std::string style_location(std::string_view id) { return "style[" + std::string(id) + "]"; }

}  // namespace

StyleChainResolution resolve_style_chain(std::string_view style_id, const StylesPartIndex& styles,
                                         StyleChainCache& cache) {
  if (const auto cached = cache.find(style_id); cached != cache.end()) return cached->second;
  if (!styles.styles_by_id.contains(style_id))
    return {{{"missing-style-reference", style_location(style_id),
              "style definition " + std::string(style_id) + " is missing"}},
            {}};

  // Walk basedOn links from the requested style down to where the chain ends:
  // no base, a missing base, a base already resolved, a cycle, or the depth
  // limit. Then resolve back up, caching every style on the way.
  std::vector<const StyleDefinitionEntry*> chain;
  StyleChainResolution base;
  bool base_missing = false;
  for (std::string_view current = style_id;;) {
    const StyleDefinitionEntry& entry = styles.styles_by_id.find(current)->second;
    chain.push_back(&entry);
    if (!entry.based_on) break;
    const std::string& next = *entry.based_on;
    if (!styles.styles_by_id.contains(next)) {
      base_missing = true;
      break;
    }
    if (const auto cached = cache.find(next); cached != cache.end()) {
      base = cached->second;
      break;
    }
    const bool cycle = std::any_of(chain.begin(), chain.end(), [&](const auto* e) { return e->style_id == next; });
    if (cycle) {
      base.support_markers.push_back(
          {"style-cycle-detected", style_location(next), "style " + next + " participates in a basedOn cycle"});
      break;
    }
    if (chain.size() == kMaxStyleChainDepth) {
      base.support_markers.push_back({"style-chain-too-long", style_location(entry.style_id),
                                      "style " + entry.style_id + " basedOn chain is longer than " +
                                          std::to_string(kMaxStyleChainDepth) +
                                          " styles; the rest of the chain is not applied"});
      break;
    }
    current = next;
  }

  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const StyleDefinitionEntry& entry = **it;
    StyleChainResolution resolution;
    if (it == chain.rbegin() && base_missing)
      resolution.support_markers.push_back({"missing-style-reference", style_location(entry.style_id),
                                            "style " + entry.style_id + " basedOn references missing style " +
                                                *entry.based_on});
    if (entry.link && !styles.styles_by_id.contains(*entry.link))
      resolution.support_markers.push_back({"missing-style-reference", style_location(entry.style_id),
                                            "style " + entry.style_id + " linked references missing style " +
                                                *entry.link});
    resolution.support_markers.insert(resolution.support_markers.end(), base.support_markers.begin(),
                                      base.support_markers.end());
    sort_style_markers(resolution.support_markers);
    resolution.run_properties = merge_run_properties(entry.run_properties, base.run_properties);
    cache.insert_or_assign(entry.style_id, resolution);
    base = std::move(resolution);
  }
  return base;
}

RunPropertySet effective_run_properties(const StylesPartIndex& styles, StyleChainCache& cache,
                                        const std::optional<std::string>& paragraph_style_id,
                                        const std::optional<std::string>& character_style_id,
                                        const RunPropertySet* direct, const RunPropertySet* table_style) {
  RunPropertySet current;
  const std::optional<std::string>& paragraph =
      paragraph_style_id ? paragraph_style_id : styles.default_paragraph_style_id;
  if (paragraph) current = resolve_style_chain(*paragraph, styles, cache).run_properties;
  if (table_style) current = merge_run_properties(current, *table_style);
  current = merge_run_properties(current, styles.doc_defaults);
  if (character_style_id)
    current = merge_run_properties(resolve_style_chain(*character_style_id, styles, cache).run_properties, current);
  if (direct) current = merge_run_properties(*direct, current);
  return current;
}

StyleChainResolution resolve_style_reference(const std::optional<std::string>& style_id, std::string_view location,
                                             std::string_view kind, const StylesPartIndex& styles,
                                             StyleChainCache& cache) {
  if (!style_id) return {};
  if (styles.styles_by_id.contains(*style_id)) return resolve_style_chain(*style_id, styles, cache);
  if (const auto named = styles.style_ids_by_name.find(*style_id); named != styles.style_ids_by_name.end())
    return resolve_style_chain(named->second, styles, cache);
  return {{{"missing-style-reference", std::string(location),
            std::string(kind) + " references missing style " + *style_id}},
          {}};
}

}  // namespace penlark::ooxml
