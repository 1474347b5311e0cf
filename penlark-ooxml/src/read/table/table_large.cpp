// Tables read one piece at a time. A single streaming pass lists the
// table's outline: the table's children, the children of its rows, and the
// content controls (<w:sdt> with <w:sdtContent>) that wrap either, at any
// depth. Everything else is opaque to the scan. Each piece is then parsed as
// a small tree inside the text of its enclosing start tags (and the <w:sdtPr>
// of every content control around it) and read by the same steps as the tree
// reader. A cell is parsed whole: its blocks, nested tables included, are
// read from that tree, so no byte is parsed as a cell more than once. The
// enclosing text is repeated for every piece; its total is bounded
// (LargeTableLimits).

#include "read/table/table_large.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "read/body/body_blocks.hpp"
#include "read/table/table_reader.hpp"
#include "penlark-ooxml/styles/table_style.hpp"
#include "platform/xml/lexer.hpp"
#include "platform/xml/stream.hpp"
#include "read/table/table_reading.hpp"

namespace penlark::ooxml {
namespace {

namespace xml = platform::xml;
using namespace table_reading;

constexpr std::uint32_t kNoOutline = std::numeric_limits<std::uint32_t>::max();

// One element of the outline; offsets are into the table's text.
struct OutlineElement {
  std::string_view local;
  std::size_t start = 0;
  std::size_t start_tag_end = 0;
  std::size_t end_tag_start = 0;
  std::size_t end = 0;
  std::vector<std::uint32_t> children;  // listed for containers only

  std::size_t length() const { return end - start; }
};

// What the children of an open element are to the scan.
enum class Role : std::uint8_t {
  TableChildren,  // <w:tbl>, or the content of a content control among its children
  TableControl,   // <w:sdt> among the table's children
  RowChildren,    // <w:tr>, or the content of a content control among its children
  RowControl,     // <w:sdt> among a row's children
  Opaque,         // children not listed
};

struct Outline {
  std::vector<OutlineElement> elements;  // [0] is the table
};

std::uint64_t saturating_multiply(std::uint64_t a, std::uint64_t b) {
  if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) return std::numeric_limits<std::uint64_t>::max();
  return a * b;
}

// Structure check of the table's text alone, for the two faults a cut
// slice shows: an end tag before any start, and a text that ends open.
std::expected<void, std::string> check_table_source_closes(std::string_view source) {
  xml::XmlLexer lexer(source, {.check_end_names = false, .check_references = false});
  std::size_t depth = 0;
  xml::LexEvent event;
  while (lexer.advance(event)) {
    if (event.kind == xml::LexKind::Eof) return std::unexpected(std::string("incomplete table source"));
    if (event.kind == xml::LexKind::StartTag) {
      ++depth;
    } else if (event.kind == xml::LexKind::EmptyTag) {
      if (depth == 0) return {};
    } else if (event.kind == xml::LexKind::EndTag) {
      if (depth == 0) return std::unexpected(std::string("table source end without start"));
      if (--depth == 0) return {};
    }
  }
  return std::unexpected(lexer.error());
}

class OutlineScan final : public xml::XmlStreamVisitor {
 public:
  OutlineScan(Outline& outline, std::size_t base) : outline_(outline), base_(base) {}

  std::expected<void, std::string> visit(const xml::XmlStreamEvent& event) override {
    if (const auto* start = std::get_if<xml::stream_event::StartElement>(&event)) {
      open(start->name.local, start->start, start->end);
    } else if (const auto* end = std::get_if<xml::stream_event::EndElement>(&event)) {
      close(end->end_tag_start, end->element_end);
    }
    return {};
  }

 private:
  struct Open {
    std::uint32_t element = kNoOutline;
    Role role = Role::Opaque;
  };

  void open(std::string_view local, std::uint64_t start, std::uint64_t start_tag_end) {
    // Depth 0 is the scope element, depth 1 the table; elements after the
    // table are ignored, as the tree reader takes the first element only.
    if (!scope_open_) {
      scope_open_ = true;
      return;
    }
    if (stack_.empty()) {
      if (table_done_) {
        stack_.push_back({kNoOutline, Role::Opaque});
        return;
      }
      stack_.push_back({add(local, start, start_tag_end, kNoOutline), Role::TableChildren});
      return;
    }
    const Open parent = stack_.back();
    if (parent.role == Role::Opaque) {
      stack_.push_back({kNoOutline, Role::Opaque});
      return;
    }
    const std::uint32_t element = add(local, start, start_tag_end, parent.element);
    stack_.push_back({element, child_role(parent.role, local)});
  }

  static Role child_role(Role parent, std::string_view local) {
    switch (parent) {
      case Role::TableChildren:
        if (local == "tr") return Role::RowChildren;
        return local == "sdt" ? Role::TableControl : Role::Opaque;
      case Role::TableControl:
        return local == "sdtContent" ? Role::TableChildren : Role::Opaque;
      case Role::RowChildren:
        return local == "sdt" ? Role::RowControl : Role::Opaque;
      case Role::RowControl:
        return local == "sdtContent" ? Role::RowChildren : Role::Opaque;
      case Role::Opaque:
        break;
    }
    return Role::Opaque;
  }

  std::uint32_t add(std::string_view local, std::uint64_t start, std::uint64_t start_tag_end, std::uint32_t parent) {
    const auto index = static_cast<std::uint32_t>(outline_.elements.size());
    OutlineElement& element = outline_.elements.emplace_back();
    element.local = local;
    element.start = static_cast<std::size_t>(start) - base_;
    element.start_tag_end = static_cast<std::size_t>(start_tag_end) - base_;
    if (parent != kNoOutline) outline_.elements[parent].children.push_back(index);
    return index;
  }

  void close(std::uint64_t end_tag_start, std::uint64_t element_end) {
    if (stack_.empty()) return;  // the scope element
    const Open closed = stack_.back();
    stack_.pop_back();
    if (stack_.empty()) table_done_ = true;
    if (closed.element == kNoOutline) return;
    OutlineElement& element = outline_.elements[closed.element];
    element.end_tag_start = static_cast<std::size_t>(end_tag_start) - base_;
    element.end = static_cast<std::size_t>(element_end) - base_;
  }

  Outline& outline_;
  std::size_t base_;
  bool scope_open_ = false;
  bool table_done_ = false;
  std::vector<Open> stack_;
};

// Names in the outline view the scanned text, which the reader keeps.
std::expected<Outline, std::string> scan_table_outline(std::string_view scoped, std::size_t table_offset,
                                                      bool xml11) {
  Outline outline;
  OutlineScan scan(outline, table_offset);
  xml::XmlLimits limits;
  // A long text run only costs the scan its length; the part is bounded.
  limits.max_xml_text_bytes = std::numeric_limits<std::uint64_t>::max();
  auto scanned = xml::stream_xml_events(scoped, limits, static_cast<xml::XmlStreamVisitor&>(scan), xml11);
  if (!scanned) return std::unexpected(scanned.error());
  if (outline.elements.empty()) return std::unexpected(std::string("incomplete table source"));
  return outline;
}

// The reading of one table: the enclosing text of the piece at hand and the
// records being filled.
class LargeTableReading {
 public:
  LargeTableReading(const PartReadContext& part, std::string_view source, std::string_view scope_opening,
                    std::string_view scope_closing,
                    std::span<const std::pair<std::uint64_t, std::uint32_t>> move_positions, std::string location,
                    ModelBuildContext& context, const LargeTableLimits& limits)
      : part_(part),
        source_(source),
        location_(std::move(location)),
        context_(context),
        moves_(move_positions.begin(), move_positions.end()),
        budget_(saturating_add(saturating_multiply(limits.enclosing_factor, source.size()),
                               limits.enclosing_allowance)) {
    std::ranges::sort(moves_);
    prefix_.assign(scope_opening);
    suffix_.assign(scope_closing);
  }

  std::expected<model::DocumentTable, std::string> read(const Outline& outline, std::uint64_t block_index) {
    outline_ = &outline;
    table_.block_index = block_index;
    table_.style_look = default_table_style_look();
    const OutlineElement& tbl = outline.elements.front();
    enter(tbl);
    auto visited = visit_children(tbl, [&](const OutlineElement& child, bool) -> std::expected<void, std::string> {
      if (child.local == "tr") return read_row(child);
      return read_piece(child, [&](const XmlDocument& doc, NodeId node) {
        read_table_non_row_child(doc, node, table_, location_, grid_, context_);
      });
    });
    if (!visited) return std::unexpected(visited.error());
    return finish_read_table(table_, grid_, location_, context_);
  }

 private:
  struct Saved {
    std::size_t prefix = 0;
    std::size_t suffix = 0;
  };

  std::string_view text_of(std::size_t start, std::size_t end) const { return source_.substr(start, end - start); }

  // Puts the element's start tag (and `inner`) before the pieces and its
  // end tag after them.
  Saved enter(const OutlineElement& element, std::string_view inner = {}) {
    const Saved saved{prefix_.size(), suffix_.size()};
    prefix_.append(text_of(element.start, element.start_tag_end)).append(inner);
    suffix_.insert(0, text_of(element.end_tag_start, element.end));
    return saved;
  }

  void leave(const Saved& saved) {
    prefix_.resize(saved.prefix);
    suffix_.erase(0, suffix_.size() - saved.suffix);
  }

  const OutlineElement* first_child_named(const OutlineElement& element, std::string_view local) const {
    for (const std::uint32_t child : element.children) {
      if (outline_->elements[child].local == local) return &outline_->elements[child];
    }
    return nullptr;
  }

  // Calls `visit(child, wrapped)` for each child of `container`, with each
  // content control that has content replaced by that content's children,
  // at any depth; `wrapped` tells a child found inside such a control.
  template <class Visit>
  std::expected<void, std::string> visit_children(const OutlineElement& container, Visit&& visit) {
    struct Frame {
      const OutlineElement* container;
      std::size_t next = 0;
      Saved saved;
    };
    std::vector<Frame> frames{{&container, 0, {prefix_.size(), suffix_.size()}}};
    while (!frames.empty()) {
      Frame& frame = frames.back();
      if (frame.next == frame.container->children.size()) {
        leave(frame.saved);
        frames.pop_back();
        continue;
      }
      const OutlineElement& child = outline_->elements[frame.container->children[frame.next++]];
      if (child.local == "sdt") {
        if (const OutlineElement* content = first_child_named(child, "sdtContent")) {
          const OutlineElement* properties = first_child_named(child, "sdtPr");
          std::string_view properties_text;
          if (properties) properties_text = text_of(properties->start, properties->end);
          const Saved saved = enter(child, properties_text);
          enter(*content);
          frames.push_back({content, 0, saved});  // `frame` now dangles
          continue;
        }
      }
      if (auto visited = visit(child, frames.size() > 1); !visited) return visited;
    }
    return {};
  }

  // Parses the element inside the enclosing text and hands its node to
  // `handle`, with the table's move positions that fall inside it.
  template <class Handle>
  std::expected<void, std::string> read_piece(const OutlineElement& element, Handle&& handle) {
    const std::uint64_t enclosing = prefix_.size() + suffix_.size();
    if (enclosing > budget_) {
      return std::unexpected(std::string("table pieces repeat more enclosing markup than the table holds"));
    }
    budget_ -= enclosing;
    std::string text;
    text.reserve(prefix_.size() + element.length() + suffix_.size());
    text.append(prefix_).append(text_of(element.start, element.end)).append(suffix_);
    auto doc = xml::parse_xml_tree(text, xml::XmlParseOptions{.xml11 = part_.xml11});
    if (!doc) return std::unexpected(doc.error().describe());
    NodeId node = xml::kNoNode;
    for (NodeId id = 0; id < doc->node_count(); ++id) {
      if (doc->is_element(id) && doc->range(id).start == prefix_.size()) {
        node = id;
        break;
      }
    }
    if (node == xml::kNoNode) return std::unexpected(std::string("scoped table child lost its source position"));

    std::map<std::size_t, std::uint32_t> piece_moves;
    auto at = std::ranges::lower_bound(moves_, std::pair<std::uint64_t, std::uint32_t>{element.start, 0});
    for (; at != moves_.end() && at->first < element.end; ++at) {
      piece_moves.emplace(prefix_.size() + static_cast<std::size_t>(at->first - element.start), at->second);
    }
    std::swap(context_.move_revision_ids, piece_moves);
    handle(*doc, node);
    std::swap(context_.move_revision_ids, piece_moves);
    return {};
  }

  std::expected<void, std::string> read_row(const OutlineElement& tr) {
    model::DocumentTableRow row;
    row.row_index = table_.rows.size();
    const std::string row_location = fmt::format("{}.row[{}]", location_, row.row_index);
    std::uint64_t grid_cursor = 0;
    const Saved saved = enter(tr);
    auto visited = visit_children(tr, [&](const OutlineElement& child, bool wrapped) {
      if (child.local == "tc") {
        return read_piece(child, [&](const XmlDocument& doc, NodeId tc) {
          read_cell(doc, tc, row, row_location, grid_cursor);
        });
      }
      return read_piece(child, [&](const XmlDocument& doc, NodeId node) {
        // The tree reader names the row's own bookmarks on the table.
        if (!wrapped && doc.local_name(node) == "bookmarkStart") {
          record_bookmark_anchor_identity(doc, node, location_, table_.support_markers);
        }
        read_row_non_cell_child(doc, node, row, row_location, grid_cursor, context_);
      });
    });
    leave(saved);
    if (!visited) return visited;
    finish_table_row(row, grid_cursor);
    table_.rows.push_back(std::move(row));
    return {};
  }

  void read_cell(const XmlDocument& doc, NodeId tc, model::DocumentTableRow& row, const std::string& row_location,
                 std::uint64_t& grid_cursor) {
    const std::uint64_t span = read_cell_grid_span(doc, tc);
    const std::uint64_t start = grid_cursor;
    grid_cursor = saturating_add(start, span);
    const std::uint64_t cell_index = row.cells.size();
    const std::string cell_location = fmt::format("{}.cell[{}]", row_location, cell_index);
    model::DocumentTableCell cell =
        read_table_cell_properties(doc, tc, cell_index, start, span, cell_location, SdtIndex(doc, tc), context_);
    for (const NodeId child : table_cell_content_children(doc, tc)) {
      const std::string_view name = doc.local_name(child);
      if (name == "moveFromRangeEnd" || name == "moveToRangeEnd") continue;
      const std::uint64_t index = cell.blocks.size();
      if (name == "tbl") {
        std::string nested_location = fmt::format("{}.block[{}]", cell_location, index);
        cell.support_markers.push_back(
            make_support_marker("table-nested-structure-present", nested_location, std::string(kNestedTableDetail)));
        // Already parsed with the cell: the tree reader walks it without
        // recursion, and the outline scan bounds its depth.
        cell.blocks.emplace_back(read_table_block(part_, doc, child, index, std::move(nested_location), context_));
        continue;
      }
      model::DocumentBlock block = read_body_block_children(part_, doc, child, index, cell_location, context_);
      if (name == "p" && is_moved_away_paragraph(doc, child)) continue;
      cell.blocks.push_back(std::move(block));
    }
    row.cells.push_back(std::move(cell));
  }

  const PartReadContext& part_;
  std::string_view source_;
  std::string location_;
  ModelBuildContext& context_;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> moves_;
  std::uint64_t budget_;
  const Outline* outline_ = nullptr;
  std::string prefix_;
  std::string suffix_;
  model::DocumentTable table_;
  DeclaredTableGrid grid_;
};

}  // namespace

std::expected<model::DocumentTable, std::string> read_large_document_table(
    const PartReadContext& part, std::string_view source, std::string_view scope_opening,
    std::string_view scope_closing, std::span<const std::pair<std::uint64_t, std::uint32_t>> move_positions,
    std::uint64_t block_index, std::string location, ModelBuildContext& context, const LargeTableLimits& limits) {
  if (auto closes = check_table_source_closes(source); !closes) return std::unexpected(closes.error());
  std::string scoped;
  scoped.reserve(scope_opening.size() + source.size() + scope_closing.size());
  scoped.append(scope_opening).append(source).append(scope_closing);
  auto outline = scan_table_outline(scoped, scope_opening.size(), part.xml11);
  if (!outline) return std::unexpected(outline.error());
  // Names in the outline view `scoped`; offsets are into `source`.
  LargeTableReading reading(part, source, scope_opening, scope_closing, move_positions, std::move(location), context,
                            limits);
  return reading.read(*outline, block_index);
}

}  // namespace penlark::ooxml
