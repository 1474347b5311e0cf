// The paragraph reader's entry: the fixed order of its steps, the on/off
// paragraph flags, the note references of the paragraph's own runs and the
// content control that owns the paragraph.

#include "read/paragraph/paragraph_reader.hpp"

#include <fmt/format.h>

#include "read/paragraph/paragraph_reading.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {
namespace {

using detail::ParagraphReading;
using platform::xml::kNoNode;

void read_paragraph_flags(ParagraphReading& reading, NodeId p_pr) {
  const XmlDocument& doc = reading.doc;
  const auto flag = [&](std::string_view name) -> std::optional<bool> {
    const NodeId element = find_child_element_by_local_name(doc, p_pr, name);
    if (element == kNoNode) return std::nullopt;
    return is_on_unless_exactly_off(doc, element);
  };
  model::DocumentParagraph& record = reading.record;
  record.page_break_before = flag("pageBreakBefore").value_or(false);
  record.widow_control = flag("widowControl");
  record.keep_with_next = flag("keepNext").value_or(false);
  record.keep_together = flag("keepLines").value_or(false);
}

// Note references directly in the paragraph's own runs; runs nested in
// wrappers are neither visited nor counted.
void collect_note_references(ParagraphReading& reading) {
  const XmlDocument& doc = reading.doc;
  std::uint64_t run_number = 0;
  for (NodeId run = doc.first_child(reading.paragraph); run != kNoNode; run = doc.next_sibling(run)) {
    if (!doc.is_element(run) || doc.local_name(run) != "r") continue;
    const std::uint64_t n = run_number++;
    for (NodeId child = doc.first_child(run); child != kNoNode; child = doc.next_sibling(child)) {
      if (!doc.is_element(child)) continue;
      const std::string_view name = doc.local_name(child);
      if (name != "footnoteReference" && name != "endnoteReference") continue;
      const auto id = parse_attr_i32(doc, child, "id");
      if (!id) continue;
      reading.note_references.push_back({name == "footnoteReference" ? "footnote" : "endnote", *id,
                                         fmt::format("{}.run[{}]", reading.location, n)});
    }
  }
}

std::string child_val_or_dash(const XmlDocument& doc, NodeId parent, std::string_view name) {
  return std::string(child_val(doc, parent, name).value_or("-"));
}

void read_content_control_ownership(ParagraphReading& reading) {
  const XmlDocument& doc = reading.doc;
  NodeId sdt = kNoNode;
  for (NodeId node = doc.parent(reading.paragraph); node != kNoNode; node = doc.parent(node)) {
    if (doc.is_element(node) && doc.local_name(node) == "sdt") {
      sdt = node;
      break;
    }
  }
  if (sdt == kNoNode) return;
  const NodeId sdt_pr = find_child_element_by_local_name(doc, sdt, "sdtPr");
  const std::string id = child_val_or_dash(doc, sdt_pr, "id");
  const std::string alias = child_val_or_dash(doc, sdt_pr, "alias");
  const std::string tag = child_val_or_dash(doc, sdt_pr, "tag");
  std::string gallery;
  const NodeId doc_part = find_child_element_by_local_name(doc, sdt_pr, "docPartObj");
  if (doc_part != kNoNode) gallery = fmt::format("; doc_part_gallery={}", child_val_or_dash(doc, doc_part, "docPartGallery"));
  reading.mark("structured-content-control-story",
               fmt::format("paragraph is owned by w:sdtContent (id={}, alias={}, tag={}); canonical body indexing is "
                           "transparent across the SDT wrapper while structured writeback preserves w:sdtPr, "
                           "w:sdtEndPr, all control kinds, and unknown descendants{}",
                           id, alias, tag, gallery));

  const NodeId lock = find_child_element_by_local_name(doc, sdt_pr, "lock");
  if (const auto lock_value = get_attr_by_local_name(doc, lock, "val")) {
    std::string_view kind = "content-control-lock-unknown";
    if (*lock_value == "sdtLocked") kind = "content-control-lock-control";
    if (*lock_value == "sdtContentLocked") kind = "content-control-lock-contents";
    reading.mark(kind, fmt::format("content control declares w:lock w:val={}", *lock_value));
  }
  read_content_control_placeholder(doc, sdt_pr, reading.location, id, alias, reading.record.support_markers);
}

}  // namespace

model::DocumentParagraph read_paragraph(const PartReadContext& part, const XmlDocument& doc, NodeId paragraph,
                                        std::uint64_t block_index, std::string location, bool is_story_context,
                                        ModelBuildContext& context) {
  ParagraphReading reading(part, doc, paragraph, std::move(location), is_story_context, context);
  reading.record.block_index = block_index;
  const NodeId p_pr = find_child_element_by_local_name(doc, paragraph, "pPr");
  read_paragraph_flags(reading, p_pr);
  collect_note_references(reading);
  read_content_control_ownership(reading);
  if (p_pr != kNoNode) detail::read_paragraph_properties(reading, p_pr);
  detail::read_paragraph_children(reading);
  detail::apply_paragraph_style_inheritance(reading);
  return std::move(reading.record);
}

void read_content_control_placeholder(const XmlDocument& doc, NodeId sdt_pr, std::string_view location,
                                      std::string_view id, std::string_view alias,
                                      std::vector<model::DocumentSupportMarker>& markers) {
  if (find_child_element_by_local_name(doc, sdt_pr, "showingPlcHdr") == kNoNode) return;
  markers.push_back(make_support_marker(
      "content-control-showing-placeholder", std::string(location),
      fmt::format("content control (id={}, alias={}) is currently displaying its placeholder text (w:showingPlcHdr); "
                  "the first plain-text edit into this paragraph should replace the placeholder instead of inserting "
                  "alongside it",
                  id, alias)));
  const NodeId r_pr = find_child_element_by_local_name(doc, sdt_pr, "rPr");
  if (r_pr == kNoNode) return;
  const NodeId bold = find_child_element_by_local_name(doc, r_pr, "b");
  const auto size = get_attr_by_local_name(doc, find_child_element_by_local_name(doc, r_pr, "sz"), "val");
  const auto color = get_attr_by_local_name(doc, find_child_element_by_local_name(doc, r_pr, "color"), "val");
  if (bold == kNoNode && !size && !color) return;
  std::string_view bold_text = "-";
  if (bold != kNoNode) bold_text = is_on_unless_exactly_off(doc, bold) ? "1" : "0";
  markers.push_back(make_support_marker("content-control-placeholder-run-properties", std::string(location),
                                        fmt::format("bold={};size_half_points={};color={}", bold_text,
                                                    size.value_or("-"), color.value_or("-"))));
}

}  // namespace penlark::ooxml
