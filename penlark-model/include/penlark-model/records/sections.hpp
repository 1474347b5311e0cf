#pragma once
// Section records of the canonical document model: each section's block range
// and page setup, its header and footer references, its page border and its
// note properties (which the document also holds at its own level).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "penlark-model/records/shared.hpp"

namespace penlark::model {

// A header or footer reference of a section.
struct SectionReference {
  std::string relationship_id;
  std::string reference_kind;
  std::optional<std::string> target_part_name;

  bool operator==(const SectionReference&) const = default;
};

// The page border of a section.
struct DocumentPageBorder {
  std::string style;
  std::string color_rgb;
  std::uint32_t size_eighth_points = 0;
  std::uint32_t space_points = 0;
  bool shadow = false;
  std::string offset_from;

  bool operator==(const DocumentPageBorder&) const = default;
};

// Numbering and placement of footnotes or endnotes, of a section or of the
// whole document.
struct DocumentNoteProperties {
  std::string note_kind;
  std::optional<std::string> num_format;
  std::optional<std::uint32_t> num_start;
  std::optional<std::string> num_restart;
  std::optional<std::string> position;
  std::string source_location;
  std::vector<DocumentSupportMarker> support_markers;

  bool operator==(const DocumentNoteProperties&) const = default;
};

// One section, in document order.
struct DocumentSection {
  // Position: the range of body blocks the section covers.
  std::uint64_t section_index = 0;
  std::uint64_t block_range_start = 0;
  std::uint64_t block_range_end = 0;

  // Names the source document gives the section (filled by the ODT reader).
  std::optional<std::string> source_section_style_name;
  std::optional<std::string> source_master_page_name;
  std::optional<std::string> source_page_layout_name;

  // Kind and page.
  std::optional<std::string> section_type;
  std::optional<std::string> section_break_type;
  std::optional<std::uint32_t> page_width_twips;
  std::optional<std::uint32_t> page_height_twips;
  std::optional<std::string> page_orientation;
  std::optional<std::uint32_t> paper_source_first;
  std::optional<std::uint32_t> paper_source_other;
  std::optional<std::string> vertical_alignment;
  bool title_page = false;
  bool suppress_endnotes = false;

  // Margins and distances.
  std::optional<std::int32_t> margin_top_twips;
  std::optional<std::int32_t> margin_right_twips;
  std::optional<std::int32_t> margin_bottom_twips;
  std::optional<std::int32_t> margin_left_twips;
  std::optional<std::int32_t> header_distance_twips;
  std::optional<std::int32_t> footer_distance_twips;
  std::optional<std::int32_t> gutter_twips;

  // Columns, page numbering and line numbering.
  std::optional<std::uint32_t> column_count;
  std::optional<std::uint32_t> column_space_twips;
  std::optional<std::uint32_t> page_number_start;
  std::optional<std::string> page_number_format;
  std::optional<std::string> line_numbering_restart_mode;
  std::optional<std::uint32_t> line_numbering_count_by;
  std::optional<std::uint32_t> line_numbering_start;
  std::optional<std::uint32_t> line_numbering_distance_twips;

  // Notes, border and references.
  std::optional<std::string> footnote_restart_policy;
  std::optional<std::string> endnote_restart_policy;
  std::optional<DocumentPageBorder> page_border;
  std::vector<SectionReference> header_references;
  std::vector<SectionReference> footer_references;
  std::optional<DocumentNoteProperties> footnote_properties;
  std::optional<DocumentNoteProperties> endnote_properties;

  std::vector<DocumentSupportMarker> support_markers;

  bool operator==(const DocumentSection&) const = default;
};

}  // namespace penlark::model
