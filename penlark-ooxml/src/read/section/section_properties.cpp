// Section properties of one <w:sectPr>: a bounded set of page, column,
// numbering and note facts, the header and footer references, and markers
// for everything else. Children are visited once, in document order; a later
// child of the same name overwrites the fields of an earlier one, markers
// accumulate and are sorted at the end.

#include <fmt/format.h>

#include "read/section/section_reader.hpp"
#include "platform/text/ascii.hpp"

namespace penlark::ooxml {
namespace {

bool is_malformed_u32_attr(const XmlDocument& doc, NodeId element, std::string_view name) {
  const auto value = get_attr_by_local_name(doc, element, name);
  return value && !parse_plain_u32_text(*value);
}

// The plain u32 of an attribute; `absent` when it is missing, none when it
// does not read.
std::optional<std::uint32_t> plain_u32_attr(const XmlDocument& doc, NodeId element, std::string_view name,
                                            std::optional<std::uint32_t> absent) {
  const auto value = get_attr_by_local_name(doc, element, name);
  if (!value) return absent;
  return parse_plain_u32_text(*value);
}

std::optional<model::DocumentPageBorder> read_page_border(const XmlDocument& doc, NodeId pg_borders) {
  NodeId side = platform::xml::kNoNode;
  for (NodeId child = doc.first_child(pg_borders); child != platform::xml::kNoNode; child = doc.next_sibling(child)) {
    if (!doc.is_element(child)) continue;
    const std::string_view name = doc.local_name(child);
    if (name == "top" || name == "left" || name == "bottom" || name == "right") {
      side = child;
      break;
    }
  }
  if (side == platform::xml::kNoNode) return std::nullopt;
  model::DocumentPageBorder border;
  border.style = std::string(get_attr_by_local_name(doc, side, "val").value_or("single"));
  if (border.style == "none" || border.style == "nil") return std::nullopt;
  border.color_rgb = platform::text::ascii_uppercase_copy(get_attr_by_local_name(doc, side, "color").value_or("auto"));
  border.size_eighth_points = parse_attr_u32(doc, side, "sz").value_or(4);
  border.space_points = parse_attr_u32(doc, side, "space").value_or(0);
  const auto shadow = get_attr_by_local_name(doc, side, "shadow");
  border.shadow = shadow && (*shadow == "1" || *shadow == "on" || *shadow == "true");
  border.offset_from = std::string(get_attr_by_local_name(doc, pg_borders, "offsetFrom").value_or("text"));
  return border;
}

class SectionWalk {
 public:
  SectionWalk(const PartReadContext& part, const XmlDocument& doc, std::uint64_t section_index)
      : part_(part), doc_(doc), location_(fmt::format("section[{}]", section_index)) {}

  model::DocumentSection read(NodeId sect_pr) {
    for (NodeId child = doc_.first_child(sect_pr); child != platform::xml::kNoNode; child = doc_.next_sibling(child)) {
      if (doc_.is_element(child)) visit(child);
    }
    sort_support_markers(section_.support_markers);
    return std::move(section_);
  }

 private:
  void marker(std::string_view kind, std::string detail) {
    section_.support_markers.push_back(make_support_marker(kind, location_, std::move(detail)));
  }

  void visit(NodeId child) {
    const std::string_view name = doc_.local_name(child);
    if (name == "headerReference") {
      section_.header_references.push_back(read_section_story_reference(
          part_.relationships, doc_, child, location_, "header", kHeaderRelationshipType, section_.support_markers));
      return;
    }
    if (name == "footerReference") {
      section_.footer_references.push_back(read_section_story_reference(
          part_.relationships, doc_, child, location_, "footer", kFooterRelationshipType, section_.support_markers));
      return;
    }
    if (name == "type") {
      read_type(child);
    } else if (name == "pgSz") {
      read_page_size(child);
    } else if (name == "pgMar") {
      read_page_margins(child);
    } else if (name == "paperSrc") {
      read_paper_source(child);
    } else if (name == "cols") {
      read_columns(child);
    } else if (name == "vAlign") {
      read_vertical_alignment(child);
    } else if (name == "titlePg") {
      section_.title_page = is_on_unless_exactly_off(doc_, child);
    } else if (name == "noEndnote") {
      section_.suppress_endnotes = is_on_unless_exactly_off(doc_, child);
    } else if (name == "pgNumType") {
      read_page_numbering(child);
    } else if (name == "lnNumType") {
      read_line_numbering(child);
    } else if (name == "pgBorders") {
      section_.page_border = read_page_border(doc_, child);
    } else if (name == "footnotePr") {
      read_notes(child, name, "footnote", section_.footnote_properties, section_.footnote_restart_policy);
    } else if (name == "endnotePr") {
      read_notes(child, name, "endnote", section_.endnote_properties, section_.endnote_restart_policy);
    }
    push_section_property_present_marker(section_.support_markers, location_, name);
  }

  void read_type(NodeId element) {
    const auto value = get_attr_by_local_name(doc_, element, "val");
    if (value) {
      section_.section_type = std::string(*value);
      section_.section_break_type = std::string(*value);
      marker("section-break-type-present",
             fmt::format("section break type <w:type w:val=\"{}\"/> is modeled for D36 section traversal", *value));
      return;
    }
    section_.section_type.reset();
    section_.section_break_type.reset();
    marker("section-break-type-missing-value",
           "section break type <w:type> is present without w:val and remains unclassified");
    marker("section-break-type-malformed", "section break <type> is missing @w:val");
  }

  void read_page_size(NodeId element) {
    section_.page_width_twips = parse_attr_u32(doc_, element, "w");
    section_.page_height_twips = parse_attr_u32(doc_, element, "h");
    const auto orient = get_attr_by_local_name(doc_, element, "orient");
    section_.page_orientation = orient ? std::optional<std::string>(*orient) : std::nullopt;
    if (!section_.page_width_twips || !section_.page_height_twips)
      marker("section-page-size-malformed", "section page size is missing numeric @w:w or @w:h");
  }

  void read_page_margins(NodeId element) {
    section_.margin_top_twips = parse_attr_i32(doc_, element, "top");
    section_.margin_right_twips = parse_attr_i32(doc_, element, "right");
    section_.margin_bottom_twips = parse_attr_i32(doc_, element, "bottom");
    section_.margin_left_twips = parse_attr_i32(doc_, element, "left");
    section_.header_distance_twips = parse_attr_i32(doc_, element, "header");
    section_.footer_distance_twips = parse_attr_i32(doc_, element, "footer");
    section_.gutter_twips = parse_attr_i32(doc_, element, "gutter");
    if (!section_.margin_top_twips || !section_.margin_right_twips || !section_.margin_bottom_twips ||
        !section_.margin_left_twips || !section_.header_distance_twips || !section_.footer_distance_twips ||
        !section_.gutter_twips) {
      marker("section-page-margins-malformed", "section page margins are missing one or more numeric edge attributes");
    }
  }

  void read_paper_source(NodeId element) {
    section_.paper_source_first = parse_attr_u32(doc_, element, "first");
    section_.paper_source_other = parse_attr_u32(doc_, element, "other");
    if (is_malformed_u32_attr(doc_, element, "first") || is_malformed_u32_attr(doc_, element, "other"))
      marker("section-paper-source-malformed", "section paper source contains a non-numeric @w:first or @w:other");
  }

  void read_columns(NodeId element) {
    section_.column_count = plain_u32_attr(doc_, element, "num", 1);
    section_.column_space_twips = plain_u32_attr(doc_, element, "space", 720);
    if (is_malformed_u32_attr(doc_, element, "num") || is_malformed_u32_attr(doc_, element, "space"))
      marker("section-columns-malformed", "section columns contain non-numeric @w:num or @w:space");
    if (section_.column_count && *section_.column_count > 1) {
      marker("section-columns-layout-deferred",
             "section equal-column settings are captured as D1 facts; column layout execution remains outside this "
             "D36 Tile 1 boundary");
    }
  }

  void read_vertical_alignment(NodeId element) {
    const auto value = get_attr_by_local_name(doc_, element, "val");
    if (value && (*value == "top" || *value == "center" || *value == "bottom" || *value == "both")) {
      section_.vertical_alignment = std::string(*value);
      return;
    }
    section_.vertical_alignment.reset();
    marker("section-vertical-alignment-malformed", "section vertical alignment is missing a supported @w:val");
  }

  void read_page_numbering(NodeId element) {
    if (++page_numbering_count_ == 2)
      marker("section-page-numbering-malformed", "section page numbering defines multiple <w:pgNumType> entries");
    section_.page_number_start = parse_attr_u32(doc_, element, "start");
    const auto format = get_attr_by_local_name(doc_, element, "fmt");
    section_.page_number_format = format ? std::optional<std::string>(*format) : std::nullopt;
    if (is_malformed_u32_attr(doc_, element, "start"))
      marker("section-page-numbering-malformed", "section page numbering restart contains non-numeric @w:start");
    if (section_.page_number_start) {
      marker("section-page-numbering-deferred",
             "section page-number start is captured as D1 fact; effective pagination and visual page number "
             "sequencing remain outside this bounded tile");
    }
  }

  void read_line_numbering(NodeId element) {
    if (++line_numbering_count_ == 2)
      marker("section-line-numbering-malformed", "section line numbering defines multiple <w:lnNumType> entries");
    section_.line_numbering_restart_mode =
        std::string(get_attr_by_local_name(doc_, element, "restart").value_or("newPage"));
    section_.line_numbering_count_by = plain_u32_attr(doc_, element, "countBy", 1);
    section_.line_numbering_start = plain_u32_attr(doc_, element, "start", std::nullopt);
    section_.line_numbering_distance_twips = plain_u32_attr(doc_, element, "distance", std::nullopt);
    if (is_malformed_u32_attr(doc_, element, "countBy") || is_malformed_u32_attr(doc_, element, "start") ||
        is_malformed_u32_attr(doc_, element, "distance")) {
      marker("section-line-numbering-malformed",
             "section line numbering contains non-numeric @w:countBy, @w:start, or @w:distance");
    }
    marker("section-line-numbering-present",
           "section line numbering is captured as a D36 semantic/writeback fact; J3 visual line-number rendering "
           "remains outside this tile");
  }

  void read_notes(NodeId element, std::string_view name, std::string_view kind,
                  std::optional<model::DocumentNoteProperties>& properties, std::optional<std::string>& policy) {
    properties = read_note_properties(doc_, element, fmt::format("{}.{}", location_, name), name, kind, "section");
    NoteRestartPolicy restart = read_note_restart_policy(doc_, element, location_, kind);
    policy = std::move(restart.policy);
    for (auto& m : restart.markers) section_.support_markers.push_back(std::move(m));
  }

  const PartReadContext& part_;
  const XmlDocument& doc_;
  std::string location_;
  model::DocumentSection section_;
  int page_numbering_count_ = 0;
  int line_numbering_count_ = 0;
};

}  // namespace

void push_section_property_present_marker(std::vector<model::DocumentSupportMarker>& markers,
                                          const std::string& location, std::string_view element_name) {
  markers.push_back(make_support_marker(
      "section-property-present", location,
      fmt::format("section property <{}> is present but remains outside D1 until later compute/layout tiles",
                  element_name)));
}

model::DocumentSection read_section_properties(const PartReadContext& part, const XmlDocument& doc, NodeId sect_pr,
                                               std::uint64_t section_index) {
  return SectionWalk(part, doc, section_index).read(sect_pr);
}

}  // namespace penlark::ooxml
