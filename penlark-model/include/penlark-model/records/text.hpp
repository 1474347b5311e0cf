#pragma once
// Run-level records of the canonical document model: a run with its direct
// formatting, text border, positional tabs and note references, and the two
// paragraph-level records that sit beside the runs: the paragraph mark's
// formatting and the custom tab stops.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "penlark-model/records/shared.hpp"

namespace penlark::model {

// The border drawn around a run's text.
struct DocumentRunTextBorder {
  std::string style;
  std::optional<std::uint16_t> size_eighth_points;
  std::optional<std::uint16_t> space_points;
  std::optional<std::string> color_rgb;

  bool operator==(const DocumentRunTextBorder&) const = default;
};

// A run's direct character formatting; every property is optional. The same
// record keeps the formatting before a tracked property change.
struct DocumentRunDirectFormat {
  std::optional<std::string> font_family;
  std::optional<std::string> font_ascii;
  std::optional<std::string> font_hansi;
  std::optional<std::string> font_cs;
  std::optional<std::string> font_eastasia;
  std::optional<std::string> font_ascii_theme;
  std::optional<std::string> font_hansi_theme;
  std::optional<std::string> font_cs_theme;
  std::optional<std::string> font_eastasia_theme;
  std::optional<std::uint16_t> font_size_half_points;
  std::optional<std::uint16_t> font_size_complex_half_points;
  std::optional<bool> bold;
  std::optional<bool> bold_complex;
  std::optional<bool> italic;
  std::optional<bool> italic_complex;
  std::optional<std::string> font_color_rgb;
  std::optional<std::string> font_color_theme;
  std::optional<std::string> font_color_theme_shade;
  std::optional<std::string> font_color_theme_tint;
  std::optional<std::string> font_underline;
  std::optional<std::string> font_underline_color_rgb;
  std::optional<std::string> text_highlight_color;
  std::optional<std::string> text_shading_color_rgb;
  std::optional<DocumentRunTextBorder> text_border;
  std::optional<std::string> font_strikethrough;
  std::optional<std::string> vertical_alignment;
  std::optional<std::int16_t> character_spacing_twips;
  std::optional<std::uint16_t> character_scale_percent;
  std::optional<std::int16_t> character_position_half_points;
  std::optional<std::uint16_t> character_kerning_half_points;
  std::optional<std::string> text_effect;
  std::optional<bool> font_all_caps;
  std::optional<bool> font_small_caps;
  std::optional<bool> font_hidden;
  std::optional<std::string> proofing_language;
  std::optional<bool> no_proof;

  bool operator==(const DocumentRunDirectFormat&) const = default;
};

// A positional tab inside a run; its tab character stays in the run text.
struct DocumentPositionalTab {
  // Unicode scalar values of the run text before the tab character.
  std::uint64_t char_offset = 0;
  TabAlignment alignment = TabAlignment::Left;
  PositionalTabRelativeTo relative_to = PositionalTabRelativeTo::Margin;
  std::optional<std::string> leader;

  bool operator==(const DocumentPositionalTab&) const = default;
};

// A footnote or endnote reference made by a run.
struct DocumentNoteReference {
  std::string note_kind;
  std::int32_t note_id = 0;

  bool operator==(const DocumentNoteReference&) const = default;
};

// One run of a paragraph.
struct DocumentRun {
  std::uint64_t run_index = 0;
  std::string text;
  std::vector<DocumentPositionalTab> positional_tabs;
  std::optional<DocumentStyleRef> style_ref;
  std::optional<RunDirectionality> run_directionality;
  // Always present; "no formatting" is every field absent.
  DocumentRunDirectFormat direct_format;
  std::optional<bool> effective_table_style_bold;
  std::optional<bool> effective_table_style_italic;
  std::optional<std::string> effective_table_style_font_color_rgb;
  std::optional<std::string> effective_table_style_font_underline;
  std::optional<std::string> effective_table_style_font_strikethrough;
  std::optional<std::string> effective_table_style_vertical_alignment;
  std::vector<DocumentNoteReference> note_references;
  std::vector<DocumentSupportMarker> support_markers;
  std::optional<std::uint64_t> simple_field_child_index;
  // Not written in any JSON form.
  bool authored_simple_field = false;

  bool operator==(const DocumentRun&) const = default;
};

// The run formatting of a paragraph mark; every property is optional.
struct DocumentParagraphMarkFormat {
  std::optional<std::string> font_ascii;
  std::optional<std::string> font_hansi;
  std::optional<std::string> font_ascii_theme;
  std::optional<std::string> font_hansi_theme;
  std::optional<std::uint16_t> font_size_half_points;
  std::optional<std::uint16_t> font_size_complex_half_points;
  std::optional<bool> bold;
  std::optional<bool> bold_complex;
  std::optional<bool> italic;
  std::optional<bool> italic_complex;
  std::optional<std::string> character_style_id;
  std::optional<bool> hidden;

  bool operator==(const DocumentParagraphMarkFormat&) const = default;
};

// A custom tab stop of a paragraph.
struct TabStop {
  std::int32_t position_twips = 0;
  TabAlignment alignment = TabAlignment::Left;
  std::optional<std::string> leader;

  bool operator==(const TabStop&) const = default;
};

// True when none of the twelve properties is set. A set value counts even
// when it is empty or false.
bool is_default_paragraph_mark_format(const DocumentParagraphMarkFormat& format);

}  // namespace penlark::model
