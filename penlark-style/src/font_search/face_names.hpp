#pragma once
// Names read from a face's naming table: the typographic families the font
// database knows a face by, its PostScript name, and the legacy families
// (name ID 1) with the subfamily's italic test.

#include <span>
#include <string>
#include <vector>

#include "font_search/font_database.hpp"
#include "sfnt/sfnt_face.hpp"

namespace penlark::style {

// Name ID 16 records, else name ID 1: the Unicode ones (English, United
// States first), plus one Mac Roman record when no English one was found;
// repeated names once.
std::vector<FamilyName> read_typographic_families(std::span<const NameEntry> names);

// The first name ID 6 record that decodes, Unicode platforms first.
std::string read_post_script_name(std::span<const NameEntry> names);

// Name ID 1 records of platform 3, trimmed, blank and repeated ones dropped;
// when that gives nothing, those of the other platforms. The subfamily is
// italic when some name ID 2 record, lower-cased, contains "italic" or
// "oblique".
LegacyFamilies read_legacy_families(std::span<const NameEntry> names);

}  // namespace penlark::style
