#pragma once
// Names the style snapshot readers share: the D2 records of penlark-style,
// the tree's no-node id, and the marker order.

#include <algorithm>
#include <vector>

#include "penlark-style/lib/style_snapshot.hpp"
#include "platform/xml/tree.hpp"
#include "styles/styles_common.hpp"

namespace penlark::ooxml {

using platform::xml::kNoNode;
using style::FontCandidate;
using style::FontFallbackEntry;
using style::FontLookupResult;
using style::FontTableFamilyEntry;
using style::MeasurementPlan;
using style::MeasurementRequest;
using style::MeasurementResult;
using style::StyleDefinitionSnapshot;
using style::StyleRunSnapshot;
using style::StyleSnapshot;
using style::ThemeColorEntry;
using style::ThemeFontEntry;

// By kind, then location, then detail, as bytes; stable, duplicates kept.
inline void sort_style_markers(std::vector<StyleSupportMarker>& markers) {
  std::stable_sort(markers.begin(), markers.end(), [](const StyleSupportMarker& a, const StyleSupportMarker& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.location != b.location) return a.location < b.location;
    return a.detail < b.detail;
  });
}

// The colour, theme colour and underline fields a style or run record takes
// from an effective property set (any type with `color_rgb`, `color_theme`
// and `underline`).
template <class Record, class Properties>
void fill_colour_fields(Record& record, const Properties& e) {
  record.font_color_rgb = e.color_rgb.if_set();
  if (e.color_theme.is_set()) {
    record.font_color_theme = e.color_theme.value.theme_color;
    record.font_color_theme_shade = e.color_theme.value.theme_shade;
    record.font_color_theme_tint = e.color_theme.value.theme_tint;
  }
  record.font_underline = e.underline.if_set();
}

}  // namespace penlark::ooxml
