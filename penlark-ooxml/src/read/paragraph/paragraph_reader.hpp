#pragma once
// The paragraph reader: one `w:p` element of a parsed part becomes a
// `DocumentParagraph` with its properties, frame and drop cap, runs, text,
// hyperlinks, bookmarks, comment-range anchors, note targets and the style's
// numbering, alignment, borders and shading where the paragraph states none.
// It never fails: whatever it does not model becomes a support marker at the
// paragraph's location. Tracked changes, anchors and bookmark note targets go
// into the build context.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/blocks.hpp"
#include "penlark-ooxml/read/read_context.hpp"
#include "penlark-ooxml/xml/attribute_values.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::ooxml {

// Reads the `w:p` element `paragraph` of `document`. `location` names the
// paragraph in its part ("body.block[3]", "body.block[2].row[0].cell[1].block[0]");
// runs are located under it as "{location}.run[{n}]". `is_story_context` is
// on for paragraphs read through the block reader (table cells, headers,
// footers, notes, comments) and off for top-level body paragraphs; it only
// decides whether a paragraph-level `w:sectPr` is reported.
model::DocumentParagraph read_paragraph(const PartReadContext& part, const platform::xml::XmlDocument& document,
                                        platform::xml::NodeId paragraph, std::uint64_t block_index,
                                        std::string location, bool is_story_context, ModelBuildContext& context);

// A footnote or endnote reference sitting directly in one of the
// paragraph's own runs.
struct NoteReferenceOccurrence {
  std::string note_kind;  // "footnote" or "endnote"
  std::int32_t note_id = 0;
  std::string run_location;

  bool operator==(const NoteReferenceOccurrence&) const = default;
};

// True when an instruction below the paragraph (instrText, delInstrText or a
// simple field's instr) has "PAGE" as its first word, in any letter case.
bool paragraph_has_page_field(const platform::xml::XmlDocument& document, platform::xml::NodeId paragraph);

// A content control still showing its placeholder text (`showingPlcHdr` in
// `sdt_pr`, whatever its value) appends "content-control-showing-placeholder"
// with `id` and `alias`, then, when the sdtPr's `rPr` states a bold, a size
// or a colour, "content-control-placeholder-run-properties". Nothing without
// `sdt_pr` (kNoNode) or the flag.
void read_content_control_placeholder(const platform::xml::XmlDocument& document, platform::xml::NodeId sdt_pr,
                                      std::string_view location, std::string_view id, std::string_view alias,
                                      std::vector<model::DocumentSupportMarker>& markers);

}  // namespace penlark::ooxml
