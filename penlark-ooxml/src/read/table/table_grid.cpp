// The column grid of a table: the columns <w:tblGrid> declares, and the
// counts and diagnostics once every row has been placed. Widths are only ever
// those the document declares; nothing is repaired or inferred beyond the
// column count.

#include <fmt/format.h>

#include <algorithm>

#include "read/table/table_reader.hpp"

namespace penlark::ooxml {

std::vector<model::DocumentTableGridColumn> read_table_grid_columns(const XmlDocument& doc, NodeId tbl_grid,
                                                                    const std::string& table_location,
                                                                    std::vector<model::DocumentSupportMarker>& markers) {
  std::vector<model::DocumentTableGridColumn> columns;
  for (const NodeId child : element_children(doc, tbl_grid)) {
    if (doc.local_name(child) != "gridCol") continue;
    model::DocumentTableGridColumn column;
    column.column_index = columns.size();
    const std::optional<std::string_view> raw = get_attr_by_local_name(doc, child, "w");
    if (!raw) {
      markers.push_back(make_support_marker(
          "table-grid-column-width-missing", table_location,
          fmt::format("D37 table grid column {} is missing @w:w; width inference remains diagnostic only",
                      column.column_index)));
    } else {
      column.raw_width = std::string(*raw);
      column.width_twips = parse_plain_u32_text(*raw);
      if (!column.width_twips) {
        markers.push_back(make_support_marker(
            "table-grid-column-width-malformed", table_location,
            fmt::format("D37 table grid column {} has non-numeric @w:w={}; negative fixture remains diagnostic and no "
                        "width repair/layout claim is made",
                        column.column_index, *raw)));
      }
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

std::optional<model::DocumentTableGridModel> finish_table_grid_model(
    const std::vector<model::DocumentTableRow>& rows, std::vector<model::DocumentTableGridColumn> columns,
    bool has_tbl_grid, const std::string& table_location, std::vector<model::DocumentSupportMarker>& markers) {
  std::uint64_t max_occupied = 0;
  for (const model::DocumentTableRow& row : rows) max_occupied = std::max(max_occupied, row.occupied_grid_column_count);
  const std::uint64_t declared = columns.size();
  const std::uint64_t inferred = declared > 0 ? declared : max_occupied;

  if (max_occupied > 0 && !has_tbl_grid) {
    markers.push_back(make_support_marker(
        "table-grid-missing-inferred", table_location,
        fmt::format("D37 table grid model found no <tblGrid>; inferred {} occupied column slot(s) from row/cell "
                    "structure without claiming layout widths",
                    inferred)));
  } else if (has_tbl_grid && declared == 0 && max_occupied > 0) {
    markers.push_back(make_support_marker(
        "table-grid-empty-with-cells-diagnostic", table_location,
        fmt::format("D37 table grid diagnostics found an empty <tblGrid> while rows occupy {} column slot(s); "
                    "negative fixture stays diagnostic, not a render failure",
                    max_occupied)));
  }
  if (declared > 0 && declared < max_occupied) {
    markers.push_back(make_support_marker(
        "table-grid-underdeclared-diagnostic", table_location,
        fmt::format("D37 table grid diagnostics found {} declared column(s) but row occupancy reaches {}; layout "
                    "repair remains unclaimed",
                    declared, max_occupied)));
  }

  if (!has_tbl_grid && max_occupied == 0) return std::nullopt;
  model::DocumentTableGridModel grid;
  grid.has_tbl_grid = has_tbl_grid;
  grid.declared_column_count = declared;
  grid.inferred_column_count = inferred;
  grid.max_occupied_column_count = max_occupied;
  grid.columns = std::move(columns);
  return grid;
}

}  // namespace penlark::ooxml
