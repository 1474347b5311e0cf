// The block reader of every block container: paragraphs go to the paragraph
// reader, tables to the table reader, and every other child stays in the
// model as an unsupported block that names it. Also the section record of
// one <w:sectPr>.

#include "read/body/body_blocks.hpp"

#include <fmt/format.h>

#include <utility>

#include "read/paragraph/paragraph_reader.hpp"
#include "read/revisions/property_revisions.hpp"
#include "read/section/section_reader.hpp"
#include "read/table/table_reader.hpp"

namespace penlark::ooxml {

namespace {

std::string_view element_local_name(const XmlDocument& doc, NodeId node) {
  return doc.is_element(node) ? doc.local_name(node) : std::string_view{};
}

}  // namespace

model::DocumentUnsupportedBlock read_unsupported_block(const XmlDocument& doc, NodeId child,
                                                       std::uint64_t block_index, std::string location) {
  model::DocumentUnsupportedBlock block;
  block.block_index = block_index;
  const std::string_view name = element_local_name(doc, child);
  block.element_name = std::string(name);
  block.support_markers.push_back(make_support_marker(
      "unmodeled-block", location, fmt::format("block child <{}> is present but not modeled in D1", name)));

  const bool is_start = name == "bookmarkStart";
  if (is_start || name == "bookmarkEnd") {
    const std::optional<std::string_view> id = get_attr_by_local_name(doc, child, "id");
    const std::optional<std::string_view> bookmark_name = get_attr_by_local_name(doc, child, "name");
    block.support_markers.push_back(make_support_marker(
        "bookmark-body-boundary-preserved", std::move(location),
        fmt::format("body-level {} bookmark id={} name={} is preserved as structural boundary metadata for adjacent "
                    "content classification without bookmark UX, range geometry, or cross-reference behavior claim",
                    name, id.value_or("unknown"), bookmark_name.value_or("unknown"))));
    if (id) block.bookmark_id = std::string(*id);
    // An end carries no name of its own even when it has the attribute.
    if (is_start && bookmark_name) block.bookmark_name = std::string(*bookmark_name);
  }
  return block;
}

model::DocumentBlock read_body_block_children(const PartReadContext& part, const XmlDocument& doc, NodeId child,
                                              std::uint64_t block_index, std::string_view location_prefix,
                                              ModelBuildContext& context) {
  std::string location = fmt::format("{}.block[{}]", location_prefix, block_index);
  const std::string_view name = element_local_name(doc, child);
  if (name == "tbl") return read_table_block(part, doc, child, block_index, std::move(location), context);
  if (name == "p") return read_paragraph(part, doc, child, block_index, std::move(location), true, context);
  return read_unsupported_block(doc, child, block_index, std::move(location));
}

model::DocumentSection build_document_section(const PartReadContext& part, const XmlDocument& doc, NodeId sect_pr,
                                              std::uint64_t section_index, std::uint64_t block_range_start,
                                              std::uint64_t block_range_end, ModelBuildContext& context) {
  model::DocumentSection section = read_section_properties(part, doc, sect_pr, section_index);
  const NodeId change = find_child_element_by_local_name(doc, sect_pr, "sectPrChange");
  if (change != platform::xml::kNoNode) {
    read_property_change_revision(doc, change, "section-properties-change", "sectPr",
                                  fmt::format("section[{}]", section_index), context);
  }
  section.section_index = section_index;
  section.block_range_start = block_range_start;
  section.block_range_end = block_range_end;
  section.source_section_style_name.reset();
  section.source_master_page_name.reset();
  section.source_page_layout_name.reset();
  return section;
}

}  // namespace penlark::ooxml
