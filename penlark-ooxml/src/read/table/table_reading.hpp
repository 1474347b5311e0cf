#pragma once
// Row and cell steps shared by the table readers: the properties of a row
// (<w:trPr>, <w:tblPrEx>) and of a cell (<w:tcPr>), the placement of cells on
// the row's grid, and the questions the cell reader asks of a cell's
// content. The walk itself, which holds the open tables on an explicit
// stack, lives in table_reader.cpp.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/blocks.hpp"
#include "penlark-ooxml/read/read_context.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml::table_reading {

// Reads one <w:trPr> into `row` (every value it names is replaced, absent
// ones included), appends the row's markers, records row revisions and
// property changes in `context`, and puts the grid cursor on the row's
// gridBefore.
void read_row_properties(const XmlDocument& doc, NodeId tr_pr, model::DocumentTableRow& row,
                         const std::string& row_location, std::uint64_t& grid_cursor, ModelBuildContext& context);

// Reads one <w:tblPrEx> of a row: its cell margins and the marker naming
// what else it holds.
void read_row_property_exceptions(const XmlDocument& doc, NodeId tbl_pr_ex, model::DocumentTableRow& row,
                                  const std::string& row_location);

// The grid span of a <w:tc>: gridSpan of its tcPr; absent, unreadable and 0
// give 1.
std::uint64_t read_cell_grid_span(const XmlDocument& doc, NodeId tc);

// Which elements of one table's subtree lie inside a content control: counts
// the "sdt" elements of the subtree once, so that asking about every cell of
// a deeply nested table stays linear.
class SdtIndex {
 public:
  SdtIndex(const XmlDocument& doc, NodeId root);
  // True when an element named "sdt" lies strictly inside `element`.
  bool has_sdt_inside(NodeId element) const;

 private:
  const XmlDocument* doc_ = nullptr;
  NodeId first_ = 0;
  std::vector<std::uint32_t> before_;  // sdt elements with ids below first_ + i
};

// A cell with everything but its blocks: location, the content-control
// marker, grid placement and the properties of each of its <w:tcPr>s.
model::DocumentTableCell read_table_cell_properties(const XmlDocument& doc, NodeId tc, std::uint64_t cell_index,
                                                    std::uint64_t grid_start, std::uint64_t grid_span,
                                                    const std::string& cell_location, const SdtIndex& sdts,
                                                    ModelBuildContext& context);

// The children of a cell that become blocks: collected through content
// controls, <w:tcPr> left out.
std::vector<NodeId> table_cell_content_children(const XmlDocument& doc, NodeId tc);

// True for a <w:p> whose paragraph mark was moved away (pPr/rPr/moveFrom).
bool is_moved_away_paragraph(const XmlDocument& doc, NodeId p);

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b);

// The grid a table declares, gathered while its children are read.
struct DeclaredTableGrid {
  std::vector<model::DocumentTableGridColumn> columns;
  bool has_tbl_grid = false;
};

// Reads one child of <w:tbl> that is not a row: <w:tblPr>, <w:tblGrid>,
// <w:bookmarkStart>, or an "unmodeled-table-child" marker for anything else.
void read_table_non_row_child(const XmlDocument& doc, NodeId child, model::DocumentTable& table,
                              const std::string& location, DeclaredTableGrid& grid, ModelBuildContext& context);

// Reads one child of <w:tr> that is not a cell: <w:trPr>, <w:tblPrEx>,
// comment anchors, or an "unmodeled-table-row-child" marker.
void read_row_non_cell_child(const XmlDocument& doc, NodeId child, model::DocumentTableRow& row,
                             const std::string& row_location, std::uint64_t& grid_cursor, ModelBuildContext& context);

// The row's occupied column count once its last cell is placed.
void finish_table_row(model::DocumentTableRow& row, std::uint64_t grid_cursor);

// The grid model and diagnostics once every row is read, then the table
// style; takes the table out of `table`.
model::DocumentTable finish_read_table(model::DocumentTable& table, DeclaredTableGrid& grid,
                                       const std::string& location, const ModelBuildContext& context);

inline constexpr std::string_view kNestedTableDetail =
    "D37 recognizes a nested table block inside this table cell; D5 may render only the bounded supported "
    "nested-table slice and must keep deeper or unsupported nested content explicitly deferred";

}  // namespace penlark::ooxml::table_reading
