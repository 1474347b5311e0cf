// Paragraph properties: shading, borders and the paragraph mark's run
// formatting first, then every pPr child in document order. A later
// occurrence of an element is read again and replaces what it sets; tab
// stops accumulate. Values outside the model become markers, never guesses.

#include <fmt/format.h>

#include <limits>

#include "read/paragraph/paragraph_reading.hpp"
#include "xml/borders_shading.hpp"
#include "read/revisions/property_revisions.hpp"
#include "xml/value_rules.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"
#include "xml/run_text_rules.hpp"

namespace penlark::ooxml::detail {
namespace {

using platform::xml::kNoNode;

constexpr std::string_view kParagraphMarkDetail =
    "D1 preserves direct w:pPr/w:rPr font identity and size so an empty paragraph mark keeps its OOXML line material "
    "through D3/D5 pagination";
constexpr std::string_view kBidiDetail =
    "paragraph direction marker <bidi> is parsed as explicit RTL or LTR paragraph truth, including w:val=0 "
    "overrides; D3/D5 propagate its base direction through visual run order and canvas caret/selection geometry, "
    "while exact Microsoft Word glyph fallback and kashida parity remain unclaimed";
constexpr std::string_view kZeroNumIdDetail =
    "paragraph declares <w:numPr><w:numId w:val=\"0\"/>, which leaves the list and, in the Word object model, zeroes "
    "the left and first-line indents inherited from the style cascade";
constexpr std::string_view kSuppressLineNumbersDetail =
    "paragraph suppresses section line numbering via <w:suppressLineNumbers/>; visual line-number rendering remains "
    "outside this D36 tile";

std::optional<std::string> attribute_copy(const XmlDocument& doc, NodeId node, std::string_view name) {
  if (auto value = get_attr_by_local_name(doc, node, name)) return std::string(*value);
  return std::nullopt;
}

std::optional<bool> first_child_on_off(const XmlDocument& doc, NodeId parent, std::string_view name) {
  const NodeId child = find_child_element_by_local_name(doc, parent, name);
  if (child == kNoNode) return std::nullopt;
  return is_on_off_element_enabled(doc, child);
}

// A plain unsigned 16-bit value, else a length with a unit.
std::optional<std::uint16_t> read_mark_size(const XmlDocument& doc, NodeId r_pr, std::string_view name) {
  const NodeId child = find_child_element_by_local_name(doc, r_pr, name);
  const auto value = get_attr_by_local_name(doc, child, "val");
  if (!value) return std::nullopt;
  if (const auto plain = parse_plain_integer<std::uint16_t>(*value)) return plain;
  return parse_length_to_half_points(*value);
}

void read_paragraph_mark(ParagraphReading& reading, NodeId r_pr) {
  const XmlDocument& doc = reading.doc;
  model::DocumentParagraphMarkFormat& mark = reading.record.paragraph_mark_format;
  const NodeId fonts = find_child_element_by_local_name(doc, r_pr, "rFonts");
  if (fonts != kNoNode) {
    mark.font_ascii = attribute_copy(doc, fonts, "ascii");
    mark.font_hansi = attribute_copy(doc, fonts, "hAnsi");
    mark.font_ascii_theme = attribute_copy(doc, fonts, "asciiTheme");
    mark.font_hansi_theme = attribute_copy(doc, fonts, "hAnsiTheme");
  }
  mark.font_size_half_points = read_mark_size(doc, r_pr, "sz");
  mark.font_size_complex_half_points = read_mark_size(doc, r_pr, "szCs");
  mark.bold = first_child_on_off(doc, r_pr, "b");
  mark.bold_complex = first_child_on_off(doc, r_pr, "bCs");
  mark.italic = first_child_on_off(doc, r_pr, "i");
  mark.italic_complex = first_child_on_off(doc, r_pr, "iCs");
  mark.hidden = first_child_on_off(doc, r_pr, "vanish");
  mark.character_style_id = attribute_copy(doc, find_child_element_by_local_name(doc, r_pr, "rStyle"), "val");
  if (!model::is_default_paragraph_mark_format(mark)) {
    reading.mark("paragraph-mark-direct-format-preserved", std::string(kParagraphMarkDetail));
  }
}

void read_justification(ParagraphReading& reading, NodeId jc) {
  const auto value = get_attr_by_local_name(reading.doc, jc, "val");
  if (!value) return;
  if (const auto accepted = normalize_paragraph_justification(*value)) {
    reading.record.alignment_mode = std::string(*accepted);
    reading.frame_alignment.reset();
    return;
  }
  reading.mark("paragraph-alignment-unsupported",
               fmt::format("paragraph justification <jc w:val=\"{}\"> is outside the bounded "
                           "left/center/right/both/start/end/distribute/inside/outside model; no fallback guess is "
                           "applied",
                           *value));
}

void read_indentation(ParagraphReading& reading, NodeId ind) {
  const XmlDocument& doc = reading.doc;
  model::DocumentParagraph& record = reading.record;
  const auto either = [&](std::string_view first, std::string_view second) {
    const auto value = parse_attr_i32(doc, ind, first);
    return value ? value : parse_attr_i32(doc, ind, second);
  };
  record.left_indent_twips = either("left", "start");
  record.right_indent_twips = either("right", "end");
  if (const auto hanging = parse_attr_i32(doc, ind, "hanging")) {
    // The most negative value has no positive counterpart; it saturates.
    record.first_line_indent_twips =
        *hanging == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -*hanging;
  } else {
    record.first_line_indent_twips = parse_attr_i32(doc, ind, "firstLine");
  }
}

void read_tab_stops(ParagraphReading& reading, NodeId tabs) {
  const XmlDocument& doc = reading.doc;
  for (NodeId tab = doc.first_child(tabs); tab != kNoNode; tab = doc.next_sibling(tab)) {
    if (!doc.is_element(tab) || doc.local_name(tab) != "tab") continue;
    const std::string_view value = get_attr_by_local_name(doc, tab, "val").value_or("start");
    if (value == "bar" || value == "clear") continue;
    model::TabStop stop;
    if (value == "end" || value == "right") {
      stop.alignment = model::TabAlignment::Right;
    } else if (value == "center") {
      stop.alignment = model::TabAlignment::Center;
    } else if (value == "decimal") {
      stop.alignment = model::TabAlignment::Char;
    } else {
      stop.alignment = model::TabAlignment::Left;
    }
    const auto position = get_attr_by_local_name(doc, tab, "pos");
    stop.position_twips = position ? parse_plain_integer<std::int32_t>(*position).value_or(0) : 0;
    const auto leader = get_attr_by_local_name(doc, tab, "leader");
    if (leader && *leader != "none") stop.leader = std::string(*leader);
    reading.record.tab_stops.push_back(std::move(stop));
  }
}

void read_numbering(ParagraphReading& reading, NodeId num_pr) {
  const auto reference = read_paragraph_numbering_ref(reading.doc, num_pr);
  if (!reference) {
    reading.mark("numbering-reference-malformed", reference.error());
  } else if (!*reference) {
    reading.mark("numbering-reference-malformed", "paragraph numbering reference is missing numId");
  } else if ((*reference)->num_id == 0) {
    reading.left_list = true;
    reading.mark("numbering-removed-by-zero-id", std::string(kZeroNumIdDetail));
  } else {
    reading.record.numbering_ref = **reference;
  }
}

void read_style_reference(ParagraphReading& reading, NodeId p_style) {
  if (const auto value = get_attr_by_local_name(reading.doc, p_style, "val")) {
    reading.record.style_ref = model::DocumentStyleRef{std::string(*value)};
    return;
  }
  reading.mark("style-reference-malformed", "paragraph style reference is missing @w:val");
}

void read_spacing(ParagraphReading& reading, NodeId spacing) {
  const XmlDocument& doc = reading.doc;
  model::DocumentParagraph& record = reading.record;
  record.space_before_twips = parse_attr_u32(doc, spacing, "before");
  record.space_after_twips = parse_attr_u32(doc, spacing, "after");
  record.line_spacing_twips = parse_attr_u32(doc, spacing, "line");
  record.line_spacing_rule = attribute_copy(doc, spacing, "lineRule");
}

void read_outline_level(ParagraphReading& reading, NodeId outline) {
  reading.record.outline_level.reset();
  const auto value = get_attr_by_local_name(reading.doc, outline, "val");
  if (!value) return;
  const auto level = parse_plain_integer<std::uint8_t>(*value);
  if (level && *level <= 9) reading.record.outline_level = *level;
}

void read_property_child(ParagraphReading& reading, NodeId child) {
  const XmlDocument& doc = reading.doc;
  const std::string_view name = doc.local_name(child);
  if (name == "jc") {
    read_justification(reading, child);
  } else if (name == "ind") {
    read_indentation(reading, child);
  } else if (name == "bidi") {
    reading.record.paragraph_directionality = is_on_off_element_enabled(doc, child)
                                                  ? model::ParagraphDirectionality::RtlExplicitDirect
                                                  : model::ParagraphDirectionality::LtrExplicitDirect;
    reading.mark("paragraph-bidi-present", std::string(kBidiDetail));
  } else if (name == "tabs") {
    read_tab_stops(reading, child);
  } else if (name == "numPr") {
    read_numbering(reading, child);
  } else if (name == "pStyle") {
    read_style_reference(reading, child);
  } else if (name == "spacing") {
    read_spacing(reading, child);
  } else if (name == "sectPr") {
    if (reading.is_story_context) {
      reading.mark("section-break-present",
                   "paragraph-level section properties are present but remain outside this story context in D1");
    }
  } else if (name == "outlineLvl") {
    read_outline_level(reading, child);
  } else if (name == "suppressLineNumbers") {
    reading.record.suppress_line_numbers = is_on_off_element_enabled(doc, child);
    reading.mark("paragraph-line-numbering-suppressed", std::string(kSuppressLineNumbersDetail));
  } else if (name == "pPrChange") {
    read_property_change_revision(doc, child, "paragraph-properties-change", "pPr", reading.location, reading.context);
  } else if (name == "framePr") {
    read_paragraph_frame(reading, child);
  }
}

}  // namespace

void read_paragraph_properties(ParagraphReading& reading, NodeId p_pr) {
  const XmlDocument& doc = reading.doc;
  reading.record.fill_color_rgb = read_paragraph_shading_fill(doc, p_pr, reading.context.theme_colors);
  reading.record.borders = read_paragraph_borders(doc, p_pr, reading.context.theme_colors);
  const NodeId r_pr = find_child_element_by_local_name(doc, p_pr, "rPr");
  if (r_pr != kNoNode) read_paragraph_mark(reading, r_pr);
  for (NodeId child = doc.first_child(p_pr); child != kNoNode; child = doc.next_sibling(child)) {
    if (doc.is_element(child)) read_property_child(reading, child);
  }
}

}  // namespace penlark::ooxml::detail
