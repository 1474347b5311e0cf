#pragma once
// What the settings part says about word statistics, as document support
// markers: whether statistics leave out the text of text boxes, footnotes
// and endnotes. Never fails: a missing, undecodable or malformed settings
// part means statistics include that text, and no marker.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/shared.hpp"
#include "opc/package_error.hpp"
#include "opc/relationships.hpp"

namespace penlark::ooxml {

inline constexpr std::string_view kStatisticsExcludeSubdocsKind = "word-statistics-exclude-subdocs";

// The settings part of the main document: the target of its settings
// relationship when that part exists, else "word/settings.xml".
std::string settings_part_name(std::span<const opc::PackagePartEntry> parts,
                               std::span<const opc::PackageRelationship> relationships);

// False when the settings part holds a doNotIncludeSubdocsInStats element
// (first in document order, any depth) that is on: no val, or a val other
// than "false", "off" or "0" after trimming and ASCII lower-casing.
bool statistics_include_subdocuments(std::span<const opc::PackagePartEntry> parts,
                                     std::span<const opc::PackageRelationship> relationships);

// The word-statistics markers of the settings part: one
// "word-statistics-exclude-subdocs" marker located at
// "{settings part}:doNotIncludeSubdocsInStats" when statistics leave the
// text of text boxes and notes out; empty otherwise.
std::vector<model::DocumentSupportMarker> read_settings_statistics_markers(
    std::span<const opc::PackagePartEntry> parts, std::span<const opc::PackageRelationship> relationships);

}  // namespace penlark::ooxml
