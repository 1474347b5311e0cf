// Block numbering and locations of the story walk, and the table-style run
// properties of every cell. One loop over an explicit stack of open
// containers (story bodies, content controls, table cells) walks any nesting
// without growing the call stack.

#include "styles/snapshot/story_walk.hpp"

#include <deque>

#include "platform/text/ascii.hpp"
#include "xml/xml_lookups.hpp"

namespace penlark::ooxml {
namespace {

bool is_moved_away_paragraph(const XmlDocument& doc, NodeId element) {
  if (doc.local_name(element) != "p") return false;
  const NodeId r_pr = find_child_element(doc, find_child_element(doc, element, "pPr"), "rPr");
  return find_child_element(doc, r_pr, "moveFrom") != kNoNode;
}

bool is_move_range_end(std::string_view name) { return name == "moveToRangeEnd" || name == "moveFromRangeEnd"; }

// Children of `parent` with content controls replaced by their content.
std::vector<NodeId> flatten_content_control_children(const XmlDocument& doc, NodeId parent) {
  std::vector<NodeId> out;
  std::vector<NodeId> pending;  // next sibling to look at, innermost last
  pending.push_back(doc.first_child(parent));
  while (!pending.empty()) {
    const NodeId node = pending.back();
    if (node == kNoNode) {
      pending.pop_back();
      continue;
    }
    pending.back() = doc.next_sibling(node);
    if (!doc.is_element(node)) continue;
    if (doc.local_name(node) == "sdt") {
      if (const NodeId content = find_child_element(doc, node, "sdtContent"); content != kNoNode) {
        pending.push_back(doc.first_child(content));
        continue;
      }
    }
    out.push_back(node);
  }
  return out;
}

struct TableLook {
  bool first_row = true;
  bool first_column = true;
};

TableLook read_table_look(const XmlDocument& doc, NodeId tbl_pr) {
  const NodeId look = find_child_element(doc, tbl_pr, "tblLook");
  if (look == kNoNode) return {};
  if (doc.attributes(look).empty()) return {false, false};
  std::optional<std::uint32_t> legacy;
  if (auto val = attribute_ignoring_case(doc, look, "val")) {
    std::string_view digits = *val;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    legacy = platform::text::parse_unsigned_hex(digits);
  }
  auto flag = [&](std::string_view name, std::uint32_t bit) {
    if (const auto value = attribute_ignoring_case(doc, look, name)) return *value == "1" || *value == "true";
    return legacy && (*legacy & bit) != 0;
  };
  return {flag("firstRow", 0x20), flag("firstColumn", 0x80)};
}

// Lays `overlay` over `current` (taken alone when there is no current set).
void lay_over(std::optional<RunPropertySet>& current, const RunPropertySet& overlay) {
  current = current ? merge_run_properties(overlay, *current) : overlay;
}

template <class Map>
const RunPropertySet* conditional(const Map& map, const std::optional<std::string>& id) {
  if (!id) return nullptr;
  const auto it = map.find(*id);
  return it == map.end() ? nullptr : &it->second;
}

class StoryWalker {
 public:
  StoryWalker(const XmlDocument& doc, std::string_view part_name, StyleWalkContext& context)
      : doc_(doc), part_name_(part_name), context_(context) {}

  void walk_container(NodeId container, std::string container_location, const BlockFilter* filter) {
    counters_.push_back(0);
    frames_.push_back({doc_.first_child(container), std::move(container_location), counters_.size() - 1, false,
                       nullptr, 0, filter});
    run();
  }

  void walk_table(NodeId table, const std::string& location, std::size_t depth) {
    push_table(table, location, depth);
    run();
  }

 private:
  struct Frame {
    NodeId next;
    std::string container;
    std::size_t counter;  // index into counters_
    bool cell;
    const RunPropertySet* table_style;
    std::size_t depth;  // tables around the container
    const BlockFilter* filter;
  };

  void run() {
    while (!frames_.empty()) {
      Frame& frame = frames_.back();
      const NodeId node = frame.next;
      if (node == kNoNode) {
        frames_.pop_back();
        continue;
      }
      frame.next = doc_.next_sibling(node);
      if (doc_.is_element(node)) visit(node, frames_.size() - 1);
    }
  }

  void visit(NodeId element, std::size_t frame_index) {
    // Copies: pushing frames may move the frame vector.
    const Frame frame = frames_[frame_index];
    const std::string_view name = doc_.local_name(element);
    std::uint64_t& counter = counters_[frame.counter];
    if (frame.cell && name == "tcPr") return;
    if (is_move_range_end(name) || is_moved_away_paragraph(doc_, element)) return;
    if (name == "sdt") {
      if (const NodeId content = find_child_element(doc_, element, "sdtContent"); content != kNoNode) {
        frames_.push_back({doc_.first_child(content), frame.container, frame.counter, frame.cell, frame.table_style,
                           frame.depth, frame.filter});
        return;
      }
    }
    if (frame.filter && !frame.filter->contains(counter)) {
      ++counter;
      return;
    }
    const std::string location = frame.container + ".block[" + std::to_string(counter) + "]";
    if (name == "p") {
      snapshot_paragraph_style_runs(doc_, element, part_name_, location, context_, frame.table_style);
      ++counter;
    } else if (name == "tbl") {
      ++counter;
      push_table(element, location, frame.depth + 1);
    } else if (frame.cell || frame.container == "body") {
      ++counter;
    }
  }

  // The cells of a table, each with the table-style properties of its row
  // and column, pushed so that they are walked in document order.
  void push_table(NodeId table, const std::string& location, std::size_t depth) {
    if (depth > kMaxStyleTableNesting) return;
    const NodeId tbl_pr = find_child_element(doc_, table, "tblPr");
    const auto style_id = owned_text(attribute_ignoring_case(doc_, find_child_element(doc_, tbl_pr, "tblStyle"), "val"));
    const StylesPartIndex& styles = context_.styles;
    std::optional<RunPropertySet> whole_table;
    if (style_id)
      whole_table = resolve_style_reference(style_id, location, "table-style", styles, context_.cache).run_properties;
    const RunPropertySet* first_row = conditional(styles.first_row_run_properties, style_id);
    const RunPropertySet* first_column = conditional(styles.first_column_run_properties, style_id);
    const RunPropertySet* band1 = conditional(styles.band1_horizontal_run_properties, style_id);
    const RunPropertySet* band2 = conditional(styles.band2_horizontal_run_properties, style_id);
    const TableLook look = read_table_look(doc_, tbl_pr);

    struct Cell {
      NodeId node;
      std::string location;
      const RunPropertySet* properties;
    };
    std::vector<Cell> cells;
    std::size_t row_index = 0;
    for (const NodeId row : flatten_content_control_children(doc_, table)) {
      if (doc_.local_name(row) != "tr") continue;
      const NodeId cnf = find_child_element(doc_, find_child_element(doc_, row, "trPr"), "cnfStyle");
      bool row_first = false;
      if (cnf != kNoNode) {
        if (const auto attribute = attribute_ignoring_case(doc_, cnf, "firstRow"); attribute && *attribute == "1")
          row_first = true;
        else if (const auto val = attribute_ignoring_case(doc_, cnf, "val"); val && val->starts_with('1'))
          row_first = true;
      }
      std::optional<RunPropertySet> row_properties = whole_table;
      if (cnf_style_flag(doc_, cnf, "oddHBand", 6)) {
        if (band1) lay_over(row_properties, *band1);
      } else if (cnf_style_flag(doc_, cnf, "evenHBand", 7) && band2) {
        lay_over(row_properties, *band2);
      }
      if ((row_first || (row_index == 0 && look.first_row)) && first_row) lay_over(row_properties, *first_row);

      std::size_t cell_index = 0;
      for (const NodeId cell : flatten_content_control_children(doc_, row)) {
        if (doc_.local_name(cell) != "tc") continue;
        std::optional<RunPropertySet> cell_properties = row_properties;
        if (cell_index == 0 && look.first_column && first_column) lay_over(cell_properties, *first_column);
        const RunPropertySet* stored = nullptr;
        if (cell_properties) stored = &properties_.emplace_back(std::move(*cell_properties));
        cells.push_back({cell, location + ".row[" + std::to_string(row_index) + "].cell[" +
                                   std::to_string(cell_index) + "]",
                         stored});
        ++cell_index;
      }
      ++row_index;
    }
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
      counters_.push_back(0);
      frames_.push_back({doc_.first_child(it->node), std::move(it->location), counters_.size() - 1, true,
                         it->properties, depth, nullptr});
    }
  }

  const XmlDocument& doc_;
  std::string_view part_name_;
  StyleWalkContext& context_;
  std::vector<Frame> frames_;
  std::deque<std::uint64_t> counters_;
  std::deque<RunPropertySet> properties_;  // cell properties, alive for the walk
};

}  // namespace

bool cnf_style_flag(const XmlDocument& doc, NodeId cnf_style, std::string_view attribute, std::size_t index) {
  if (cnf_style == kNoNode) return false;
  if (const auto value = attribute_ignoring_case(doc, cnf_style, attribute); value && *value == "1") return true;
  const auto val = attribute_ignoring_case(doc, cnf_style, "val");
  return val && val->size() > index && (*val)[index] == '1';
}

void visit_child_elements(const XmlDocument& doc, NodeId container, std::string_view part_name,
                          std::string_view container_location, StyleWalkContext& context,
                          const BlockFilter* filter) {
  StoryWalker(doc, part_name, context).walk_container(container, std::string(container_location), filter);
}

void walk_note_blocks_for_styles(const XmlDocument& doc, NodeId root, std::string_view part_name,
                                 std::string_view note_element, StyleWalkContext& context) {
  for (NodeId note = doc.first_child(root); note != kNoNode; note = doc.next_sibling(note)) {
    if (!doc.is_element(note) || doc.local_name(note) != note_element) continue;
    const std::string id(attribute_ignoring_case(doc, note, "id").value_or("unknown"));
    const std::string base = std::string(note_element) + "[" + id + "]";
    std::uint64_t counter = 0;
    for (NodeId block = doc.first_child(note); block != kNoNode; block = doc.next_sibling(block)) {
      if (!doc.is_element(block)) continue;
      const std::string_view name = doc.local_name(block);
      if (name != "p" && name != "tbl") continue;
      const std::string location = base + ".block[" + std::to_string(counter++) + "]";
      if (name == "p")
        snapshot_paragraph_style_runs(doc, block, part_name, location, context, nullptr);
      else
        StoryWalker(doc, part_name, context).walk_table(block, location, 1);
    }
  }
}

}  // namespace penlark::ooxml
