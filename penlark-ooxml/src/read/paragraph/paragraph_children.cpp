// The children of a paragraph, walked once in document order: runs,
// hyperlinks, bookmarks and comment ranges become runs, text, markers and
// anchors; every element the walk does not model is named in a marker and
// skipped whole. Afterwards, bookmarks inside text boxes are reported.

#include <fmt/format.h>

#include <vector>

#include "read/paragraph/paragraph_reading.hpp"
#include "penlark-model/records/marker_details.hpp"
#include "read/revisions/property_revisions.hpp"
#include "opc/relationships.hpp"
#include "read/run/run_anchors.hpp"
#include "read/run/run_content.hpp"
#include "read/revisions/text_revisions.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml::detail {
namespace {

using platform::xml::kNoNode;

std::optional<std::string> attribute_copy(const XmlDocument& doc, NodeId node, std::string_view name) {
  if (auto value = get_attr_by_local_name(doc, node, name)) return std::string(*value);
  return std::nullopt;
}

void push_run(ParagraphReading& reading, model::DocumentRun run) {
  reading.record.text += run.text;
  reading.record.runs.push_back(std::move(run));
}

model::DocumentRun read_next_run(ParagraphReading& reading, NodeId run) {
  return read_run_content(reading.part, reading.doc, run, reading.location, reading.record.runs.size(),
                          reading.context);
}

void mark_unmodeled_child(ParagraphReading& reading, std::string_view name) {
  reading.mark("unmodeled-paragraph-child", fmt::format("paragraph child <{}> is present but not modeled in D1", name));
}

void read_hyperlink(ParagraphReading& reading, NodeId hyperlink) {
  const XmlDocument& doc = reading.doc;
  const auto relationship_id = get_attr_by_local_name(doc, hyperlink, "id");
  reading.mark("hyperlink-visible-text-flattened",
               fmt::format("hyperlink visible runs are flattened as non-interactive text for bounded canvas "
                           "rendering; relationship={} remains non-clickable and navigation/hyperlink semantics are "
                           "unclaimed",
                           relationship_id.value_or("-")));

  model::HyperlinkWrapperDetail wrapper;
  wrapper.r_id = attribute_copy(doc, hyperlink, "id");
  wrapper.anchor = attribute_copy(doc, hyperlink, "anchor");
  wrapper.history = attribute_copy(doc, hyperlink, "history");
  wrapper.tooltip = attribute_copy(doc, hyperlink, "tooltip");
  wrapper.wrapper = reading.hyperlink_count;

  const opc::PackageRelationship* relationship = nullptr;
  if (relationship_id) {
    relationship = opc::find_relationship_in_rels_part(reading.part.relationships,
                                                  reading.context.current_relationships_part_name, *relationship_id);
  }
  const auto target_frame = get_attr_by_local_name(doc, hyperlink, "tgtFrame");
  if (relationship || target_frame) {
    std::string detail = fmt::format("wrapper={}", wrapper.wrapper);
    if (relationship) {
      const bool external = relationship->target_mode == opc::RelationshipTargetMode::External;
      detail += fmt::format(";mode={};target={}", external ? "External" : "Internal", relationship->target);
    }
    if (target_frame) detail += fmt::format(";tgtFrame={}", *target_frame);
    reading.mark("hyperlink-field-code-parts", std::move(detail));
  }
  ++reading.hyperlink_count;

  const std::string member_detail = model::format_hyperlink_wrapper_detail(wrapper);
  for (NodeId child = doc.first_child(hyperlink); child != kNoNode; child = doc.next_sibling(child)) {
    if (!doc.is_element(child)) continue;
    const std::string_view name = doc.local_name(child);
    if (name == "r") {
      model::DocumentRun run = read_next_run(reading, child);
      run.support_markers.push_back(make_support_marker("hyperlink-run-member", reading.location, member_detail));
      push_run(reading, std::move(run));
    } else if (name == "ins" || name == "del") {
      // Tracked revisions inside hyperlinks are not read yet.
      mark_unmodeled_child(reading, name);
    }
  }
}

void read_bookmark_start(ParagraphReading& reading, NodeId bookmark) {
  const XmlDocument& doc = reading.doc;
  const auto name = get_attr_by_local_name(doc, bookmark, "name");
  if (!name) {
    reading.mark("bookmark-anchor-malformed",
                 "bookmarkStart is missing @w:name, so D33 cross-reference target resolution cannot use it");
    return;
  }
  if (const auto id = get_attr_by_local_name(doc, bookmark, "id")) {
    reading.mark("bookmark-anchor-identity", fmt::format("id={} name={}", *id, *name));
  }
  if (reading.note_references.empty()) {
    reading.mark("bookmark-anchor-modeled-without-note-target",
                 fmt::format("bookmark {} is recorded for D33 field inventory, but this paragraph has no "
                             "footnote/endnote reference target in the bounded NOTEREF slice",
                             *name));
    return;
  }
  const NoteReferenceOccurrence& note = reading.note_references.front();
  reading.context.bookmark_note_targets.insert_or_assign(std::string(*name),
                                                         BookmarkNoteTarget{note.note_kind, note.run_location, note.note_id});
  reading.mark("bookmark-note-anchor-modeled-for-noteref",
               fmt::format("bookmark {} is mapped to {} reference id={} at {}; this bounded D33 slice supports "
                           "NOTEREF-to-note target resolution, not general bookmark navigation or cross-reference "
                           "layout",
                           *name, note.note_kind, note.note_id, note.run_location));
}

// The paragraph mark's tracked property changes.
void read_paragraph_mark_revisions(ParagraphReading& reading, NodeId p_pr) {
  const XmlDocument& doc = reading.doc;
  for (NodeId r_pr = doc.first_child(p_pr); r_pr != kNoNode; r_pr = doc.next_sibling(r_pr)) {
    if (!doc.is_element(r_pr) || doc.local_name(r_pr) != "rPr") continue;
    // An inserted or deleted paragraph mark first, then its format changes.
    for (NodeId child = doc.first_child(r_pr); child != kNoNode; child = doc.next_sibling(child)) {
      if (!doc.is_element(child)) continue;
      const std::string_view name = doc.local_name(child);
      if (name != "ins" && name != "del") continue;
      const std::string_view kind = name == "ins" ? "insertion" : "deletion";
      read_text_revision(doc, child, kind, reading.location, reading.context);
      reading.context.tracked_changes.back().support_markers.push_back(
          make_support_marker("revision-paragraph-mark", reading.location, fmt::format("kind={}", kind)));
    }
    for (NodeId child = doc.first_child(r_pr); child != kNoNode; child = doc.next_sibling(child)) {
      if (!doc.is_element(child) || doc.local_name(child) != "rPrChange") continue;
      read_property_change_revision(doc, child, "run-properties-change", "rPr", reading.location, reading.context);
      reading.context.tracked_changes.back().support_markers.push_back(
          make_support_marker("revision-paragraph-mark", reading.location, "kind=run-properties-change"));
    }
  }
}

void read_child(ParagraphReading& reading, NodeId child) {
  const XmlDocument& doc = reading.doc;
  const std::string_view name = doc.local_name(child);
  if (name == "r") {
    push_run(reading, read_next_run(reading, child));
  } else if (name == "hyperlink") {
    read_hyperlink(reading, child);
  } else if (name == "bookmarkStart") {
    read_bookmark_start(reading, child);
  } else if (name == "bookmarkEnd") {
    reading.mark("bookmark-anchor-modeled-for-field-reference",
                 "paragraph bookmarkEnd is modeled as D33 cross-reference anchor structure; bookmark range geometry "
                 "and UI navigation remain outside this bounded NOTEREF slice");
  } else if (name == "commentRangeStart" || name == "commentRangeEnd") {
    record_element_id_location(doc, child, reading.location, reading.context);
    record_comment_range_location(doc, child, fmt::format("{}.run[{}]", reading.location, reading.record.runs.size()),
                                  reading.context);
  } else if (name == "fldSimple") {
    read_simple_field(reading, child);
  } else if (name == "pPr") {
    read_paragraph_mark_revisions(reading, child);
  } else if (name == "rPr") {
    const bool empty = doc.attributes(child).empty() && element_children(doc, child).empty();
    if (!empty) mark_unmodeled_child(reading, name);
  } else {
    // Fields, equations, revision wrappers, content controls, smart tags and
    // ruby are among these until their readers exist.
    mark_unmodeled_child(reading, name);
  }
}

// Bookmarks below the paragraph's own children that sit inside a text box.
void read_textbox_bookmarks(ParagraphReading& reading) {
  const XmlDocument& doc = reading.doc;
  const auto is_textbox = [&](NodeId node) {
    const std::string_view name = doc.local_name(node);
    return name == "textbox" || name == "txbxContent";
  };
  bool outer = false;
  for (NodeId node = reading.paragraph; node != kNoNode && !outer; node = doc.parent(node)) {
    outer = doc.is_element(node) && is_textbox(node);
  }
  struct Open {
    NodeId end;
    bool in_textbox;
  };
  std::vector<Open> open;
  const NodeId end = doc.subtree_end(reading.paragraph);
  for (NodeId node = reading.paragraph + 1; node < end; ++node) {
    while (!open.empty() && open.back().end <= node) open.pop_back();
    if (!doc.is_element(node)) continue;
    const bool in_textbox = (open.empty() ? outer : open.back().in_textbox) || is_textbox(node);
    open.push_back({doc.subtree_end(node), in_textbox});
    if (!in_textbox || doc.local_name(node) != "bookmarkStart" || doc.parent(node) == reading.paragraph) continue;
    const auto id = get_attr_by_local_name(doc, node, "id");
    const auto name = get_attr_by_local_name(doc, node, "name");
    if (id && name) reading.mark("bookmark-anchor-identity", fmt::format("id={} name={}", *id, *name));
  }
}

}  // namespace

void read_paragraph_children(ParagraphReading& reading) {
  const XmlDocument& doc = reading.doc;
  for (NodeId child = doc.first_child(reading.paragraph); child != kNoNode; child = doc.next_sibling(child)) {
    if (doc.is_element(child)) read_child(reading, child);
  }
  read_textbox_bookmarks(reading);
  read_paragraph_field_passes(reading);
}

}  // namespace penlark::ooxml::detail
