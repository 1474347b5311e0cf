#pragma once
// The state of one paragraph being read, shared by the steps of the
// paragraph reader (properties, frames, children, style inheritance). It
// lives for one call of read_paragraph and is moved into the record at the
// end.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "penlark-model/records/blocks.hpp"
#include "read/paragraph/paragraph_reader.hpp"
#include "penlark-ooxml/read/read_context.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml::detail {

struct ParagraphReading {
  ParagraphReading(const PartReadContext& part_context, const XmlDocument& document, NodeId element,
                   std::string paragraph_location, bool story_context, ModelBuildContext& build_context)
      : part(part_context), doc(document), paragraph(element), location(std::move(paragraph_location)),
        is_story_context(story_context), context(build_context) {}

  const PartReadContext& part;
  const XmlDocument& doc;
  NodeId paragraph;
  std::string location;
  bool is_story_context;
  ModelBuildContext& context;

  model::DocumentParagraph record;
  std::vector<NoteReferenceOccurrence> note_references;
  // The alignment taken from a frame's xAlign while no jc overrides it.
  std::optional<std::string> frame_alignment;
  // A numId of 0 left the list: no numbering comes from the style.
  bool left_list = false;
  std::uint64_t hyperlink_count = 0;
  std::uint64_t simple_field_count = 0;
  std::uint64_t content_control_count = 0;
  std::uint64_t smart_tag_count = 0;

  void mark(std::string_view kind, std::string detail) {
    record.support_markers.push_back(make_support_marker(kind, location, std::move(detail)));
  }
  bool has_page_field() {
    if (!page_field_) page_field_ = paragraph_has_page_field(doc, paragraph);
    return *page_field_;
  }

 private:
  std::optional<bool> page_field_;
};

// Shading, borders and the paragraph mark, then the pPr children in order.
void read_paragraph_properties(ParagraphReading& reading, NodeId p_pr);
// One framePr, in its place among the pPr children.
void read_paragraph_frame(ParagraphReading& reading, NodeId frame_pr);
// The children of the p element, then the text-box bookmarks.
void read_paragraph_children(ParagraphReading& reading);
// A fldSimple among the paragraph's children: its inventory record, then its
// result runs.
void read_simple_field(ParagraphReading& reading, NodeId field);
// After the children: MACROBUTTON labels, the white space before a closing
// PAGE field, and the complex fields of the paragraph's runs.
void read_paragraph_field_passes(ParagraphReading& reading);
// Numbering, alignment, borders and shading from the paragraph style, then
// the alignment-from-frame marker.
void apply_paragraph_style_inheritance(ParagraphReading& reading);

}  // namespace penlark::ooxml::detail
