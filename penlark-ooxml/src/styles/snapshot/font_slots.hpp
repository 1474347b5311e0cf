#pragma once
// Which family each rFonts slot of a run asks for and where the name came
// from: theme fonts looked up in the theme (with script keys for Japanese and
// Korean text), declared names taken as they are, the font table's alternates
// and legacy substitutes right behind the family that asked for them, and the
// application default Aptos for an unresolvable Latin theme font. Also the
// fallback chain the candidates fold into and the run's font status.

#include <string>
#include <string_view>
#include <vector>

#include "styles/font_table.hpp"
#include "styles/snapshot/run_property_set.hpp"
#include "styles/snapshot/snapshot_common.hpp"
#include "styles/theme_fonts.hpp"

namespace penlark::ooxml {

// Appends candidates for the family in `map` (matched ignoring ASCII case)
// that are new for the slot, with the reference
// "word/fontTable.xml:font[{key}].{label} -> {name}".
void push_font_table_alternates(std::string_view family, std::string_view slot,
                                const std::map<std::string, std::vector<std::string>, std::less<>>& map,
                                std::string_view source_kind, std::string_view label,
                                std::vector<FontCandidate>& candidates);

// Appends the candidate, then the font table's alternates and legacy
// substitutes of its family for the same slot.
void push_font_source_with_table_alternates(FontCandidate candidate, const DeclaredFontTable& table,
                                            std::vector<FontCandidate>& candidates);

void resolve_font_slot(std::string_view slot, const FontSlotSpec& spec, const ThemeFontMap& theme,
                       const DeclaredFontTable& table, std::string_view location, std::string_view text,
                       std::vector<StyleSupportMarker>& markers, std::vector<FontCandidate>& candidates);

// The slots in the order ascii, hAnsi, eastAsia, cs (a hinted East Asian
// slot, for text above ASCII, once more in front).
std::vector<FontCandidate> resolve_run_font_candidates(const RunPropertySet& properties, const ThemeFontMap& theme,
                                                       const DeclaredFontTable& table, std::string_view location,
                                                       std::string_view text,
                                                       std::vector<StyleSupportMarker>& markers);

std::vector<FontFallbackEntry> group_font_candidates(const std::vector<FontCandidate>& candidates);

// "missing-reference", "fallback-pending", "theme-resolved" or "declared".
std::string font_resolution_status(const std::vector<FontCandidate>& candidates,
                                   const std::vector<StyleSupportMarker>& markers);

// The family chain, shaping class and whether native metrics are wanted.
MeasurementPlan plan_run_measurement(std::string_view location, std::string_view text, std::string_view font_status,
                                     const std::vector<FontCandidate>& candidates,
                                     const std::vector<FontFallbackEntry>& fallback_chain,
                                     std::optional<std::uint16_t> size_half_points,
                                     const std::vector<StyleSupportMarker>& markers, bool complex_script);

}  // namespace penlark::ooxml
