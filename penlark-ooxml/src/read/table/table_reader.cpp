// The table reader. A table, its rows, its cells and the tables nested in
// those cells are read by one loop over an explicit stack of open tables:
// meeting a <w:tbl> inside a cell pushes a frame, finishing a table pops it
// into its parent's cell, so nesting never grows the call stack. Nesting is
// bounded (kMaxTableNestingDepth): every level repeats its parents' location
// in its own, so the model of a deeper chain would grow with the square of
// its depth. Also the readers of <w:tblPr>.

#include "read/table/table_reader.hpp"

#include <fmt/format.h>

#include <type_traits>
#include <utility>

#include "read/body/body_blocks.hpp"
#include "xml/borders_shading.hpp"
#include "read/paragraph/paragraph_reader.hpp"
#include "read/revisions/property_revisions.hpp"
#include "read/run/run_anchors.hpp"
#include "penlark-ooxml/styles/table_style.hpp"
#include "read/table/table_reading.hpp"

namespace penlark::ooxml {

namespace {

using platform::xml::kNoNode;

// "type" absent or exactly "dxa"; any other unit drops the value.
bool is_twips_measure(const XmlDocument& doc, NodeId element) {
  const std::optional<std::string_view> type = get_attr_by_local_name(doc, element, "type");
  return !type || *type == "dxa";
}

std::optional<std::string> attr_text(const XmlDocument& doc, NodeId element, std::string_view name) {
  const std::optional<std::string_view> value = get_attr_by_local_name(doc, element, name);
  if (!value) return std::nullopt;
  return std::string(*value);
}

}  // namespace

std::vector<NodeId> collect_element_children_through_sdt(const XmlDocument& doc, NodeId element) {
  std::vector<NodeId> children;
  // Siblings still to visit in the content controls being unwrapped.
  std::vector<NodeId> resume;
  NodeId node = doc.first_child(element);
  while (true) {
    if (node == kNoNode) {
      if (resume.empty()) break;
      node = resume.back();
      resume.pop_back();
      continue;
    }
    const NodeId next = doc.next_sibling(node);
    if (!doc.is_element(node)) {
      node = next;
      continue;
    }
    if (doc.local_name(node) == "sdt") {
      const NodeId content = find_child_element_by_local_name(doc, node, "sdtContent");
      if (content != kNoNode) {
        resume.push_back(next);
        node = doc.first_child(content);
        continue;
      }
    }
    children.push_back(node);
    node = next;
  }
  return children;
}

std::optional<std::string> read_child_val_text(const XmlDocument& doc, NodeId element, std::string_view child_name) {
  return owned_text(child_val(doc, element, child_name));
}

std::optional<std::string> read_table_style_id(const XmlDocument& doc, NodeId tbl_pr) {
  return read_child_val_text(doc, tbl_pr, "tblStyle");
}

std::optional<std::int32_t> read_table_indent(const XmlDocument& doc, NodeId tbl_pr) {
  const NodeId indent = find_child_element_by_local_name(doc, tbl_pr, "tblInd");
  if (indent == kNoNode || !is_twips_measure(doc, indent)) return std::nullopt;
  return parse_attr_i32(doc, indent, "w");
}

std::optional<std::string> read_table_alignment(const XmlDocument& doc, NodeId tbl_pr) {
  const std::optional<std::string> value = read_child_val_text(doc, tbl_pr, "jc");
  if (!value) return std::nullopt;
  const std::optional<std::string_view> normalized = normalize_frame_alignment(*value);
  if (!normalized) return std::nullopt;
  return std::string(*normalized);
}

std::optional<std::string> read_table_layout_type(const XmlDocument& doc, NodeId tbl_pr) {
  const NodeId layout = find_child_element_by_local_name(doc, tbl_pr, "tblLayout");
  if (layout == kNoNode) return std::nullopt;
  return attr_text(doc, layout, "type");
}

TableWidth read_table_width(const XmlDocument& doc, NodeId tbl_pr) {
  const NodeId width = find_child_element_by_local_name(doc, tbl_pr, "tblW");
  if (width == kNoNode) return {};
  const std::optional<std::string_view> type = get_attr_by_local_name(doc, width, "type");
  if (type == "dxa") return {.width_twips = parse_attr_u32(doc, width, "w"), .width_percent_x50 = std::nullopt};
  if (type == "pct") return {.width_twips = std::nullopt, .width_percent_x50 = parse_attr_u32(doc, width, "w")};
  return {};
}

std::optional<std::uint32_t> read_table_cell_spacing(const XmlDocument& doc, NodeId properties) {
  const NodeId spacing = find_child_element_by_local_name(doc, properties, "tblCellSpacing");
  if (spacing == kNoNode || !is_twips_measure(doc, spacing)) return std::nullopt;
  return parse_attr_u32(doc, spacing, "w");
}

std::optional<std::string> read_table_wrapping_style(const XmlDocument& doc, NodeId tbl_pr) {
  if (find_child_element_by_local_name(doc, tbl_pr, "tblpPr") == kNoNode) return std::nullopt;
  return "floating";
}

std::optional<model::DocumentTableFloatingPlacement> read_table_floating_placement(const XmlDocument& doc,
                                                                                  NodeId tbl_pr) {
  const NodeId position = find_child_element_by_local_name(doc, tbl_pr, "tblpPr");
  if (position == kNoNode) return std::nullopt;
  model::DocumentTableFloatingPlacement placement;
  placement.left_from_text_twips = parse_attr_u32(doc, position, "leftFromText");
  placement.right_from_text_twips = parse_attr_u32(doc, position, "rightFromText");
  placement.top_from_text_twips = parse_attr_u32(doc, position, "topFromText");
  placement.bottom_from_text_twips = parse_attr_u32(doc, position, "bottomFromText");
  placement.position_x_twips = parse_attr_i32(doc, position, "tblpX");
  placement.position_y_twips = parse_attr_i32(doc, position, "tblpY");
  placement.position_x_spec = attr_text(doc, position, "tblpXSpec");
  placement.position_y_spec = attr_text(doc, position, "tblpYSpec");
  placement.horizontal_anchor = attr_text(doc, position, "horzAnchor");
  placement.vertical_anchor = attr_text(doc, position, "vertAnchor");
  placement.overlap = read_child_val_text(doc, tbl_pr, "tblOverlap");
  return placement;
}

std::optional<bool> read_bidi_visual(const XmlDocument& doc, NodeId tbl_pr) {
  const NodeId bidi = find_child_element_by_local_name(doc, tbl_pr, "bidiVisual");
  if (bidi == kNoNode) return std::nullopt;
  return is_on_off_element_enabled(doc, bidi);
}

void record_bookmark_anchor_identity(const XmlDocument& doc, NodeId bookmark_start, const std::string& table_location,
                                     std::vector<model::DocumentSupportMarker>& markers) {
  const std::optional<std::string_view> name = get_attr_by_local_name(doc, bookmark_start, "name");
  if (!name) return;
  const std::string_view id = get_attr_by_local_name(doc, bookmark_start, "id").value_or("");
  markers.push_back(
      make_support_marker("bookmark-anchor-identity", table_location, fmt::format("id={} name={}", id, *name)));
}

void record_row_bookmark_anchors(const XmlDocument& doc, NodeId tr, const std::string& table_location,
                                 std::vector<model::DocumentSupportMarker>& markers) {
  for (const NodeId child : element_children(doc, tr)) {
    if (doc.local_name(child) == "bookmarkStart") record_bookmark_anchor_identity(doc, child, table_location, markers);
  }
}

namespace {

using namespace table_reading;

struct CellWork {
  model::DocumentTableCell cell;
  std::string location;
  std::vector<NodeId> children;
  std::size_t next = 0;
};

struct RowWork {
  model::DocumentTableRow row;
  std::string location;
  std::vector<NodeId> children;
  std::size_t next = 0;
  std::uint64_t grid_cursor = 0;
};

// One open table: the record being filled, where its walk stands, and the
// row and cell being read.
struct TableWork {
  model::DocumentTable table;
  std::string location;
  std::vector<NodeId> children;
  std::size_t next = 0;
  DeclaredTableGrid grid;
  std::optional<RowWork> row;
  std::optional<CellWork> cell;
};

// Frames move when the stack grows; a copy would copy every nested table.
static_assert(std::is_nothrow_move_constructible_v<TableWork>);

TableWork open_table(const XmlDocument& doc, NodeId tbl, std::uint64_t block_index, std::string location) {
  TableWork work;
  work.table.block_index = block_index;
  work.table.style_look = default_table_style_look();
  work.location = std::move(location);
  work.children = collect_element_children_through_sdt(doc, tbl);
  return work;
}

// A later <w:tblPr> replaces every table property of an earlier one.
void read_table_properties(const XmlDocument& doc, NodeId tbl_pr, model::DocumentTable& table,
                           const std::string& location, ModelBuildContext& context) {
  table.bidi_visual = read_bidi_visual(doc, tbl_pr);
  table.style_id = read_table_style_id(doc, tbl_pr);
  table.borders = read_table_borders(doc, tbl_pr, context.theme_colors);
  table.indent_twips = read_table_indent(doc, tbl_pr);
  table.alignment_mode = read_table_alignment(doc, tbl_pr);
  table.layout_type = read_table_layout_type(doc, tbl_pr);
  const TableWidth width = read_table_width(doc, tbl_pr);
  table.width_twips = width.width_twips;
  table.width_percent_x50 = width.width_percent_x50;
  table.cell_spacing_twips = read_table_cell_spacing(doc, tbl_pr);
  table.default_cell_margins = read_cell_margins(doc, tbl_pr, "tblCellMar");
  table.wrapping_style = read_table_wrapping_style(doc, tbl_pr);
  table.floating_placement = read_table_floating_placement(doc, tbl_pr);
  table.alt_text_title = read_child_val_text(doc, tbl_pr, "tblCaption");
  table.alt_text_description = read_child_val_text(doc, tbl_pr, "tblDescription");
  table.style_look = read_table_style_look(doc, tbl_pr);
  if (const NodeId change = find_child_element_by_local_name(doc, tbl_pr, "tblPrChange"); change != kNoNode) {
    read_property_change_revision(doc, change, "table-properties-change", "tblPr", location, context);
  }
  if (const std::optional<std::string> names =
          list_unmodeled_child_names(doc, tbl_pr, {"tblCellSpacing", "tblPrChange"})) {
    table.support_markers.push_back(make_support_marker(
        "table-properties-present", location,
        fmt::format("table properties {} are present but remain unresolved until later D2/D4 tiles", *names)));
  }
}

}  // namespace

namespace table_reading {

void read_table_non_row_child(const XmlDocument& doc, NodeId child, model::DocumentTable& table,
                              const std::string& location, DeclaredTableGrid& grid, ModelBuildContext& context) {
  const std::string_view name = doc.local_name(child);
  std::vector<model::DocumentSupportMarker>& markers = table.support_markers;
  if (name == "tblPr") {
    read_table_properties(doc, child, table, location, context);
  } else if (name == "tblGrid") {
    grid.has_tbl_grid = true;
    grid.columns = read_table_grid_columns(doc, child, location, markers);
    markers.push_back(make_support_marker(
        "table-grid-present", location,
        fmt::format("D37 table grid model records {} declared column definitions; width/layout compute remains "
                    "outside this bounded D1 table-grid slice",
                    grid.columns.size())));
  } else if (name == "bookmarkStart") {
    record_bookmark_anchor_identity(doc, child, location, markers);
  } else {
    markers.push_back(make_support_marker("unmodeled-table-child", location,
                                          fmt::format("table child <{}> is present but not modeled in D1.3", name)));
  }
}

void read_row_non_cell_child(const XmlDocument& doc, NodeId child, model::DocumentTableRow& row,
                             const std::string& row_location, std::uint64_t& grid_cursor, ModelBuildContext& context) {
  const std::string_view name = doc.local_name(child);
  if (name == "trPr") {
    read_row_properties(doc, child, row, row_location, grid_cursor, context);
  } else if (name == "tblPrEx") {
    read_row_property_exceptions(doc, child, row, row_location);
  } else if (name == "commentRangeStart" || name == "commentRangeEnd") {
    record_element_id_location(doc, child, row_location, context);
    record_comment_range_location(doc, child, row_location, context);
  } else if (name == "commentReference") {
    record_element_id_location(doc, child, row_location, context);
  } else {
    row.support_markers.push_back(
        make_support_marker("unmodeled-table-row-child", row_location,
                            fmt::format("table row child <{}> is present but not modeled in D1.3", name)));
  }
}

void finish_table_row(model::DocumentTableRow& row, std::uint64_t grid_cursor) {
  const std::optional<std::uint64_t> after = row.grid_after_columns;
  row.occupied_grid_column_count = after ? saturating_add(grid_cursor, *after) : grid_cursor;
}

model::DocumentTable finish_read_table(model::DocumentTable& table, DeclaredTableGrid& grid,
                                       const std::string& location, const ModelBuildContext& context) {
  table.grid_model =
      finish_table_grid_model(table.rows, std::move(grid.columns), grid.has_tbl_grid, location, table.support_markers);
  apply_table_style_to_table(table, context.table_styles, context.default_table_style_id);
  return std::move(table);
}

}  // namespace table_reading

namespace {

void read_table_child(const XmlDocument& doc, NodeId child, TableWork& work, ModelBuildContext& context) {
  if (doc.local_name(child) != "tr") {
    read_table_non_row_child(doc, child, work.table, work.location, work.grid, context);
    return;
  }
  record_row_bookmark_anchors(doc, child, work.location, work.table.support_markers);
  RowWork& row = work.row.emplace();
  row.row.row_index = work.table.rows.size();
  row.location = fmt::format("{}.row[{}]", work.location, row.row.row_index);
  row.children = collect_element_children_through_sdt(doc, child);
}

void read_row_child(const XmlDocument& doc, NodeId child, TableWork& work, const SdtIndex& sdts,
                    ModelBuildContext& context) {
  RowWork& row = *work.row;
  if (doc.local_name(child) != "tc") {
    read_row_non_cell_child(doc, child, row.row, row.location, row.grid_cursor, context);
    return;
  }
  const std::uint64_t span = read_cell_grid_span(doc, child);
  const std::uint64_t start = row.grid_cursor;
  row.grid_cursor = saturating_add(start, span);
  const std::uint64_t cell_index = row.row.cells.size();
  CellWork& cell = work.cell.emplace();
  cell.location = fmt::format("{}.cell[{}]", row.location, cell_index);
  cell.cell = read_table_cell_properties(doc, child, cell_index, start, span, cell.location, sdts, context);
  cell.children = table_cell_content_children(doc, child);
}

model::DocumentBlock too_deep_table(const XmlDocument& doc, NodeId tbl, std::uint64_t block_index,
                                    std::string location) {
  model::DocumentUnsupportedBlock block = read_unsupported_block(doc, tbl, block_index, location);
  block.support_markers.push_back(make_support_marker(
      "table-nesting-limit-exceeded", std::move(location),
      fmt::format("table nested more than {} levels deep is kept as an unsupported block; its rows and cells are "
                  "not read into D1",
                  kMaxTableNestingDepth)));
  return block;
}

model::DocumentTable finish_table(TableWork& work, const ModelBuildContext& context) {
  return finish_read_table(work.table, work.grid, work.location, context);
}

}  // namespace

model::DocumentTable read_table_block(const PartReadContext& part, const XmlDocument& doc, NodeId tbl,
                                      std::uint64_t block_index, std::string location, ModelBuildContext& context) {
  const SdtIndex sdts(doc, tbl);
  std::vector<TableWork> open;
  open.push_back(open_table(doc, tbl, block_index, std::move(location)));
  while (true) {
    TableWork& work = open.back();
    if (work.cell) {
      CellWork& cell = *work.cell;
      if (cell.next == cell.children.size()) {
        work.row->row.cells.push_back(std::move(cell.cell));
        work.cell.reset();
        continue;
      }
      const NodeId child = cell.children[cell.next++];
      const std::string_view name = doc.local_name(child);
      if (name == "moveFromRangeEnd" || name == "moveToRangeEnd") continue;
      const std::uint64_t index = cell.cell.blocks.size();
      if (name == "tbl") {
        std::string nested_location = fmt::format("{}.block[{}]", cell.location, index);
        cell.cell.support_markers.push_back(
            make_support_marker("table-nested-structure-present", nested_location, std::string(kNestedTableDetail)));
        if (open.size() < kMaxTableNestingDepth) {
          open.push_back(open_table(doc, child, index, std::move(nested_location)));  // `work` now dangles
        } else {
          cell.cell.blocks.push_back(too_deep_table(doc, child, index, std::move(nested_location)));
        }
        continue;
      }
      model::DocumentBlock block = read_body_block_children(part, doc, child, index, cell.location, context);
      // A paragraph whose mark moved away gives up its place to the next block.
      if (name == "p" && is_moved_away_paragraph(doc, child)) continue;
      cell.cell.blocks.push_back(std::move(block));
      continue;
    }
    if (work.row) {
      RowWork& row = *work.row;
      if (row.next < row.children.size()) {
        read_row_child(doc, row.children[row.next++], work, sdts, context);
        continue;
      }
      finish_table_row(row.row, row.grid_cursor);
      work.table.rows.push_back(std::move(row.row));
      work.row.reset();
      continue;
    }
    if (work.next < work.children.size()) {
      read_table_child(doc, work.children[work.next++], work, context);
      continue;
    }
    model::DocumentTable finished = finish_table(work, context);
    open.pop_back();
    if (open.empty()) return finished;
    open.back().cell->cell.blocks.emplace_back(std::move(finished));
  }
}

}  // namespace penlark::ooxml
