#pragma once
// What the style, theme and font-table readers share: the support marker they
// raise for a missing part or element, and the one error they return when a
// part they need cannot be decoded or parsed (style_snapshot.hpp). A missing
// part is never an error: it yields empty values and a marker.

#include <cstdint>
#include <string>

#include "penlark-ooxml/styles/style_snapshot.hpp"
#include "penlark-style/lib/style_snapshot.hpp"

namespace penlark::ooxml {

// A style-side support marker: kind, location, detail (exact bytes); the
// record of the style snapshot.
using StyleSupportMarker = style::StyleSupportMarker;

}  // namespace penlark::ooxml
