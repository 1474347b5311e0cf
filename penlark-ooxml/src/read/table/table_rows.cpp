// Rows and cells of a table: the row properties of <w:trPr> and <w:tblPrEx>,
// the cell properties of <w:tcPr>, grid placement and the content-control
// test of a cell. Absent, unreadable and unaccepted values are none; what is
// present but not read is named in a "-present" marker.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>

#include "xml/borders_shading.hpp"
#include "read/revisions/property_revisions.hpp"
#include "read/table/table_reader.hpp"
#include "penlark-ooxml/styles/table_style.hpp"
#include "read/revisions/text_revisions.hpp"
#include "read/table/table_reading.hpp"

namespace penlark::ooxml {

namespace {

using platform::xml::kNoNode;

std::optional<bool> on_off_child(const XmlDocument& doc, NodeId properties, std::string_view name) {
  const NodeId child = find_child_element_by_local_name(doc, properties, name);
  if (child == kNoNode) return std::nullopt;
  return is_on_off_element_enabled(doc, child);
}

std::optional<std::uint32_t> u32_of_child(const XmlDocument& doc, NodeId properties, std::string_view child_name,
                                          std::string_view attribute) {
  const NodeId child = find_child_element_by_local_name(doc, properties, child_name);
  if (child == kNoNode) return std::nullopt;
  return parse_attr_u32(doc, child, attribute);
}

// The first "val" of the named child when it is one of `accepted`.
template <std::size_t N>
std::optional<std::string> accepted_val(const XmlDocument& doc, NodeId properties, std::string_view child_name,
                                        const std::array<std::string_view, N>& accepted) {
  const NodeId child = find_child_element_by_local_name(doc, properties, child_name);
  if (child == kNoNode) return std::nullopt;
  const std::optional<std::string_view> value = get_attr_by_local_name(doc, child, "val");
  if (!value || std::find(accepted.begin(), accepted.end(), *value) == accepted.end()) return std::nullopt;
  return std::string(*value);
}

const std::string kWrappedCellDetail =
    "Word omits the paragraph mark before this cell's end-of-cell marker because the cell              is wrapped in "
    "a w:sdt content control; measured on live Word over 1966 cells";

}  // namespace

std::optional<bool> read_row_repeat_header(const XmlDocument& doc, NodeId tr_pr) {
  return on_off_child(doc, tr_pr, "tblHeader");
}

std::optional<bool> read_row_cant_split(const XmlDocument& doc, NodeId tr_pr) {
  return on_off_child(doc, tr_pr, "cantSplit");
}

std::optional<std::uint32_t> read_row_height(const XmlDocument& doc, NodeId tr_pr) {
  return u32_of_child(doc, tr_pr, "trHeight", "val");
}

std::optional<std::string> read_row_height_rule(const XmlDocument& doc, NodeId tr_pr) {
  const NodeId height = find_child_element_by_local_name(doc, tr_pr, "trHeight");
  if (height == kNoNode) return std::nullopt;
  const std::optional<std::string_view> rule = get_attr_by_local_name(doc, height, "hRule");
  if (!rule || (*rule != "auto" && *rule != "exact" && *rule != "atLeast")) return std::nullopt;
  return std::string(*rule);
}

std::optional<std::uint32_t> read_row_grid_before(const XmlDocument& doc, NodeId tr_pr) {
  return u32_of_child(doc, tr_pr, "gridBefore", "val");
}

std::optional<std::uint32_t> read_row_grid_after(const XmlDocument& doc, NodeId tr_pr) {
  return u32_of_child(doc, tr_pr, "gridAfter", "val");
}

std::optional<std::uint32_t> read_row_grid_span(const XmlDocument& doc, NodeId tc_pr) {
  return u32_of_child(doc, tc_pr, "gridSpan", "val");
}

std::optional<std::string> read_cell_text_direction(const XmlDocument& doc, NodeId tc_pr) {
  static constexpr std::array<std::string_view, 5> kDirections{"lrTb", "tbRl", "btLr", "lrTbV", "tbRlV"};
  return accepted_val(doc, tc_pr, "textDirection", kDirections);
}

std::optional<std::string> read_cell_vertical_merge(const XmlDocument& doc, NodeId tc_pr) {
  const NodeId merge = find_child_element_by_local_name(doc, tc_pr, "vMerge");
  if (merge == kNoNode) return std::nullopt;
  const std::optional<std::string_view> value = get_attr_by_local_name(doc, merge, "val");
  if (!value) return "continue";
  if (*value == "restart" || *value == "continue") return std::string(*value);
  return std::nullopt;
}

std::optional<std::string> read_cell_vertical_alignment(const XmlDocument& doc, NodeId tc_pr) {
  static constexpr std::array<std::string_view, 3> kAlignments{"top", "center", "bottom"};
  return accepted_val(doc, tc_pr, "vAlign", kAlignments);
}

namespace table_reading {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

void read_row_properties(const XmlDocument& doc, NodeId tr_pr, model::DocumentTableRow& row,
                         const std::string& row_location, std::uint64_t& grid_cursor, ModelBuildContext& context) {
  row.repeat_header = read_row_repeat_header(doc, tr_pr);
  row.cant_split = read_row_cant_split(doc, tr_pr);
  row.cell_spacing_twips = read_table_cell_spacing(doc, tr_pr);
  row.height_twips = read_row_height(doc, tr_pr);
  row.height_rule = read_row_height_rule(doc, tr_pr);
  row.conditional_formatting = read_table_conditional_formatting(doc, tr_pr);
  row.grid_before_columns = read_row_grid_before(doc, tr_pr);
  row.grid_after_columns = read_row_grid_after(doc, tr_pr);

  if (row.conditional_formatting) {
    row.support_markers.push_back(make_support_marker(
        "table-row-conditional-formatting-active", row_location,
        fmt::format("D37 models row-level w:cnfStyle table conditions {} for table style material resolution",
                    format_table_conditional_formatting(*row.conditional_formatting))));
  }
  if (row.grid_before_columns || row.grid_after_columns) {
    row.support_markers.push_back(make_support_marker(
        "table-row-grid-before-after-active", row_location,
        fmt::format("D37 models row-level omitted grid slots before={} after={} so cells map to the declared table "
                    "grid",
                    row.grid_before_columns.value_or(0), row.grid_after_columns.value_or(0))));
  }

  std::vector<std::string_view> modelled{"trHeight"};
  if (row.cant_split) modelled.push_back("cantSplit");
  if (row.repeat_header) modelled.push_back("tblHeader");
  if (row.cell_spacing_twips) modelled.push_back("tblCellSpacing");
  if (row.conditional_formatting) modelled.push_back("cnfStyle");
  if (row.grid_before_columns) modelled.push_back("gridBefore");
  if (row.grid_after_columns) modelled.push_back("gridAfter");

  if (const NodeId change = find_child_element_by_local_name(doc, tr_pr, "trPrChange"); change != kNoNode) {
    read_property_change_revision(doc, change, "table-row-properties-change", "trPr", row_location, context);
    modelled.push_back("trPrChange");
  }
  if (const NodeId ins = find_child_element_by_local_name(doc, tr_pr, "ins"); ins != kNoNode) {
    mark_field_instruction_only_revision(doc, ins, "table-row-insertion", row_location, context);
    modelled.push_back("ins");
  }
  if (const NodeId del = find_child_element_by_local_name(doc, tr_pr, "del"); del != kNoNode) {
    mark_field_instruction_only_revision(doc, del, "table-row-deletion", row_location, context);
    modelled.push_back("del");
  }
  if (const std::optional<std::string> names = list_unmodeled_child_names(doc, tr_pr, modelled)) {
    row.support_markers.push_back(make_support_marker(
        "table-row-properties-present", row_location,
        fmt::format("table row properties {} are present but remain unresolved until later layout tiles", *names)));
  }
  grid_cursor = row.grid_before_columns.value_or(0);
}

void read_row_property_exceptions(const XmlDocument& doc, NodeId tbl_pr_ex, model::DocumentTableRow& row,
                                  const std::string& row_location) {
  row.cell_margin_exceptions = read_cell_margins(doc, tbl_pr_ex, "tblCellMar");
  std::vector<std::string_view> excluded;
  if (row.cell_margin_exceptions) excluded.push_back("tblCellMar");
  if (const std::optional<std::string> names = list_unmodeled_child_names(doc, tbl_pr_ex, excluded)) {
    row.support_markers.push_back(make_support_marker(
        "table-row-property-exceptions-present", row_location,
        fmt::format("table row property exceptions {} remain outside the current bounded row-layout subset",
                    *names)));
  }
}

std::uint64_t read_cell_grid_span(const XmlDocument& doc, NodeId tc) {
  const NodeId tc_pr = find_child_element_by_local_name(doc, tc, "tcPr");
  if (tc_pr == kNoNode) return 1;
  const std::optional<std::uint32_t> span = read_row_grid_span(doc, tc_pr);
  return span && *span != 0 ? *span : 1;
}

SdtIndex::SdtIndex(const XmlDocument& doc, NodeId root) : doc_(&doc), first_(root) {
  const NodeId end = doc.subtree_end(root);
  if (end <= root) return;
  before_.reserve(static_cast<std::size_t>(end - root) + 1);
  std::uint32_t count = 0;
  before_.push_back(0);
  for (NodeId node = root; node < end; ++node) {
    if (doc.is_element(node) && doc.local_name(node) == "sdt") ++count;
    before_.push_back(count);
  }
}

bool SdtIndex::has_sdt_inside(NodeId element) const {
  // Ids of a subtree are contiguous, so counts at its two ends answer.
  const NodeId end = doc_->subtree_end(element);
  if (element < first_ || end <= element) return false;
  const std::size_t inner = static_cast<std::size_t>(element - first_) + 1;
  const std::size_t last = static_cast<std::size_t>(end - first_);
  if (last >= before_.size()) return false;
  return before_[last] > before_[inner];
}

namespace {

// Walking up from the cell, a content control comes before the row, table
// or body that holds it.
bool has_content_control_ancestor(const XmlDocument& doc, NodeId tc) {
  for (NodeId node = doc.parent(tc); node != kNoNode && doc.is_element(node); node = doc.parent(node)) {
    const std::string_view name = doc.local_name(node);
    if (name == "sdt" || name == "sdtContent") return true;
    if (name == "tr" || name == "tbl" || name == "body") return false;
  }
  return false;
}

void read_cell_property_element(const XmlDocument& doc, NodeId tc_pr, model::DocumentTableCell& cell,
                                const std::string& cell_location, ModelBuildContext& context) {
  const ThemeColorMap& theme = context.theme_colors;
  cell.width_twips.reset();
  if (const NodeId width = find_child_element_by_local_name(doc, tc_pr, "tcW"); width != kNoNode) {
    const std::optional<std::string_view> type = get_attr_by_local_name(doc, width, "type");
    if (!type || *type == "dxa") cell.width_twips = parse_attr_u32(doc, width, "w");
  }
  cell.fill_color_rgb = read_cell_fill_color(doc, tc_pr, theme);
  cell.shading_pattern = read_cell_shading_pattern(doc, tc_pr);
  cell.shading_foreground_color_rgb = read_cell_shading_color(doc, tc_pr, theme);
  cell.borders = read_cell_borders(doc, tc_pr, theme);
  cell.margins = read_cell_margins(doc, tc_pr, "tcMar");
  cell.vertical_alignment = read_cell_vertical_alignment(doc, tc_pr);
  cell.vertical_merge = read_cell_vertical_merge(doc, tc_pr);
  cell.text_wrapping.reset();
  if (const NodeId no_wrap = find_child_element_by_local_name(doc, tc_pr, "noWrap"); no_wrap != kNoNode) {
    cell.text_wrapping = !is_on_off_element_enabled(doc, no_wrap);
  }
  cell.hide_mark.reset();
  if (const NodeId hide = find_child_element_by_local_name(doc, tc_pr, "hideMark"); hide != kNoNode) {
    const std::optional<std::string_view> value = get_attr_by_local_name(doc, hide, "val");
    cell.hide_mark = value ? parse_ooxml_bool(*value) : std::optional<bool>(true);
  }
  cell.text_direction = read_cell_text_direction(doc, tc_pr);
  cell.conditional_formatting = read_table_conditional_formatting(doc, tc_pr);
  if (cell.conditional_formatting) {
    cell.support_markers.push_back(make_support_marker(
        "table-cell-conditional-formatting-active", cell_location,
        fmt::format("D37 models cell-level w:cnfStyle table conditions {} for table style material resolution",
                    format_table_conditional_formatting(*cell.conditional_formatting))));
  }
  std::vector<std::string_view> excluded;
  if (cell.conditional_formatting) excluded.push_back("cnfStyle");
  if (const std::optional<std::string> names = list_unmodeled_child_names(doc, tc_pr, excluded)) {
    cell.support_markers.push_back(make_support_marker(
        "table-cell-properties-present", cell_location,
        fmt::format("table cell properties {} are present but remain unresolved until later layout tiles", *names)));
  }
  if (const NodeId change = find_child_element_by_local_name(doc, tc_pr, "tcPrChange"); change != kNoNode) {
    read_property_change_revision(doc, change, "table-cell-properties-change", "tcPr", cell_location, context);
  }
}

}  // namespace

model::DocumentTableCell read_table_cell_properties(const XmlDocument& doc, NodeId tc, std::uint64_t cell_index,
                                                    std::uint64_t grid_start, std::uint64_t grid_span,
                                                    const std::string& cell_location, const SdtIndex& sdts,
                                                    ModelBuildContext& context) {
  model::DocumentTableCell cell;
  cell.cell_index = cell_index;
  cell.grid_column_start = grid_start;
  cell.grid_column_span = grid_span;
  cell.grid_column_end = saturating_add(grid_start, grid_span);
  if (sdts.has_sdt_inside(tc) || has_content_control_ancestor(doc, tc)) {
    cell.support_markers.push_back(
        make_support_marker("table-cell-wrapped-in-content-control", cell_location, kWrappedCellDetail));
  }
  for (const NodeId child : element_children(doc, tc)) {
    if (doc.local_name(child) == "tcPr") read_cell_property_element(doc, child, cell, cell_location, context);
  }
  return cell;
}

std::vector<NodeId> table_cell_content_children(const XmlDocument& doc, NodeId tc) {
  std::vector<NodeId> children = collect_element_children_through_sdt(doc, tc);
  std::erase_if(children, [&](NodeId child) { return doc.local_name(child) == "tcPr"; });
  return children;
}

bool is_moved_away_paragraph(const XmlDocument& doc, NodeId p) {
  const NodeId p_pr = find_child_element_by_local_name(doc, p, "pPr");
  if (p_pr == kNoNode) return false;
  const NodeId r_pr = find_child_element_by_local_name(doc, p_pr, "rPr");
  return r_pr != kNoNode && find_child_element_by_local_name(doc, r_pr, "moveFrom") != kNoNode;
}

}  // namespace table_reading

}  // namespace penlark::ooxml
