#pragma once
// Finding a package part's text by name, the on/off value of an element, and
// the declared font table of word/fontTable.xml: the family names a document
// declares, the alternate names it gives them and the legacy substitute
// (Tahoma) for non-TrueType Swiss fonts. The font table is read once per
// package; read_font_table is pure, the package keeps its result.

#include <expected>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "opc/package_error.hpp"
#include "styles/styles_common.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

// The first part (list order) whose name equals `part_name` ignoring ASCII
// case: none when there is none; its text when it is UTF-8; otherwise a
// Decode error naming `part_name` as spelt and the decoder's message.
std::expected<std::optional<std::string>, StyleSnapshotReadError> lookup_package_part_text(
    std::span<const opc::PackagePartEntry> parts, std::string_view part_name);

// An on/off element (b, vanish, rtl, notTrueType ...): on unless its first
// "val" (name ignoring ASCII case), trimmed and lower-cased, is "false", "off"
// or "0". A node that is not an element is on.
bool on_off_value(const XmlDocument& doc, NodeId node);

struct DeclaredFontTable {
  // Empty, or the one "font-table-part-missing" marker.
  std::vector<StyleSupportMarker> support_markers;
  std::set<std::string, std::less<>> declared_families;
  // Per family, sorted bytewise without duplicates.
  std::map<std::string, std::vector<std::string>, std::less<>> alternate_names;
  std::map<std::string, std::vector<std::string>, std::less<>> legacy_substitutes;

  bool operator==(const DeclaredFontTable&) const = default;
};

// Reads word/fontTable.xml. Needs the package part list only. A missing part
// gives an empty table with its marker; undecodable text, XML that does not
// parse or a missing <w:fonts> element is an error.
std::expected<DeclaredFontTable, StyleSnapshotReadError> read_font_table(std::span<const opc::PackagePartEntry> parts);

}  // namespace penlark::ooxml
