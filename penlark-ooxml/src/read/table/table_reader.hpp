#pragma once
// The table reader: one <w:tbl> of a parsed part becomes a `DocumentTable`
// with its rows, cells, column grid, table properties, floating placement and
// table-property revisions, and then takes what its table style fills in.
// Cells hold blocks read as the body's are; tables nested in cells, to any
// depth, are read with an explicit stack of open tables, never by recursion.
// Nothing in a table makes the reader fail: what it meets and does not model
// becomes a support marker.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/blocks.hpp"
#include "penlark-ooxml/read/read_context.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

// Tables nest at most this deep. A table met deeper than that inside a cell
// becomes an unsupported block with a "table-nesting-limit-exceeded" marker:
// each level's location repeats its parents', so the model of a deeper chain
// grows with the square of its depth.
inline constexpr std::size_t kMaxTableNestingDepth = 1000;

// Reads the table at `location` (for example "body.block[3]").
model::DocumentTable read_table_block(const PartReadContext& part, const XmlDocument& doc, NodeId tbl,
                                      std::uint64_t block_index, std::string location, ModelBuildContext& context);

// The element children of `element` in document order, each "sdt" that has an
// "sdtContent" child replaced in place by that content's children, collected
// the same way at any depth.
std::vector<NodeId> collect_element_children_through_sdt(const XmlDocument& doc, NodeId element);

// Readers of one <w:tblPr>.
std::optional<std::string> read_table_style_id(const XmlDocument& doc, NodeId tbl_pr);
std::optional<std::int32_t> read_table_indent(const XmlDocument& doc, NodeId tbl_pr);
std::optional<std::string> read_table_alignment(const XmlDocument& doc, NodeId tbl_pr);
std::optional<std::string> read_table_layout_type(const XmlDocument& doc, NodeId tbl_pr);
struct TableWidth {
  std::optional<std::uint32_t> width_twips;
  std::optional<std::uint32_t> width_percent_x50;
};
TableWidth read_table_width(const XmlDocument& doc, NodeId tbl_pr);
// Also used on <w:trPr>.
std::optional<std::uint32_t> read_table_cell_spacing(const XmlDocument& doc, NodeId properties);
std::optional<std::string> read_table_wrapping_style(const XmlDocument& doc, NodeId tbl_pr);
std::optional<model::DocumentTableFloatingPlacement> read_table_floating_placement(const XmlDocument& doc,
                                                                                  NodeId tbl_pr);
std::optional<bool> read_bidi_visual(const XmlDocument& doc, NodeId tbl_pr);
// The "val" of the named child, as written.
std::optional<std::string> read_child_val_text(const XmlDocument& doc, NodeId element, std::string_view child_name);

// A "bookmark-anchor-identity" marker for a named <w:bookmarkStart>.
void record_bookmark_anchor_identity(const XmlDocument& doc, NodeId bookmark_start, const std::string& table_location,
                                     std::vector<model::DocumentSupportMarker>& markers);
void record_row_bookmark_anchors(const XmlDocument& doc, NodeId tr, const std::string& table_location,
                                 std::vector<model::DocumentSupportMarker>& markers);

// Readers of one <w:trPr> and <w:tcPr>.
std::optional<bool> read_row_repeat_header(const XmlDocument& doc, NodeId tr_pr);
std::optional<bool> read_row_cant_split(const XmlDocument& doc, NodeId tr_pr);
std::optional<std::uint32_t> read_row_height(const XmlDocument& doc, NodeId tr_pr);
std::optional<std::string> read_row_height_rule(const XmlDocument& doc, NodeId tr_pr);
std::optional<std::uint32_t> read_row_grid_before(const XmlDocument& doc, NodeId tr_pr);
std::optional<std::uint32_t> read_row_grid_after(const XmlDocument& doc, NodeId tr_pr);
std::optional<std::uint32_t> read_row_grid_span(const XmlDocument& doc, NodeId tc_pr);
std::optional<std::string> read_cell_text_direction(const XmlDocument& doc, NodeId tc_pr);
std::optional<std::string> read_cell_vertical_merge(const XmlDocument& doc, NodeId tc_pr);
std::optional<std::string> read_cell_vertical_alignment(const XmlDocument& doc, NodeId tc_pr);

// The column grid: <w:tblGrid> columns (markers for missing or malformed
// widths go to `markers`), and the finishing step that counts occupied slots
// and appends the grid diagnostics.
std::vector<model::DocumentTableGridColumn> read_table_grid_columns(const XmlDocument& doc, NodeId tbl_grid,
                                                                    const std::string& table_location,
                                                                    std::vector<model::DocumentSupportMarker>& markers);
std::optional<model::DocumentTableGridModel> finish_table_grid_model(
    const std::vector<model::DocumentTableRow>& rows, std::vector<model::DocumentTableGridColumn> columns,
    bool has_tbl_grid, const std::string& table_location, std::vector<model::DocumentSupportMarker>& markers);

}  // namespace penlark::ooxml
