#pragma once
// The body structure of a WordprocessingML part, followed event by event by
// the streaming scans. It holds what they share: one classification of the
// local names they act on, the roles of the open elements (the document, its
// body, the block containers, block-level content controls, blocks, located
// rows, cells and paragraphs), the block path of every located element
// ("body.block[3].row[0].cell[1].block[0]") and the namespace declarations
// in scope at a block as attribute text. The visitors keep only their own
// facts; several ride one tokenizer pass through `BodyScanPass`.
//
// Locations follow the body's reading order: a block-level content control
// with content is transparent (its content's children are numbered in the
// enclosing container), one without content counts as one block; the body's
// section properties and move range ends are not numbered; a table numbers
// its rows, a located row its cells, a located cell its blocks (cell
// properties aside). Memory is one frame per open element plus one location
// node per open located element.

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/xml/stream.hpp"

namespace penlark::ooxml {

// Namespace declarations in scope at a block, as attribute text for a
// wrapper start tag (" xmlns:w=\"...\""); shared by every block in the same
// scope. Never null in an index.
using SharedNamespaceText = std::shared_ptr<const std::string>;

// The local names the scans act on (exact and case-sensitive; the namespace
// is the visitor's to check).
enum class BodyName : std::uint8_t {
  Other,
  Document,
  Body,
  Background,
  SectPr,
  P,
  PPr,
  R,
  RPr,
  Lang,
  T,
  DelText,
  InstrText,
  DelInstrText,
  Tab,
  Ptab,
  Br,
  Cr,
  Sym,
  SoftHyphen,
  NoBreakHyphen,
  FldChar,
  Tbl,
  Tr,
  Tc,
  TcPr,
  Sdt,
  SdtContent,
  Ins,
  Del,
  RPrChange,
  PPrChange,
  PermStart,
  PermEnd,
  MoveFrom,
  MoveTo,
  MoveFromRangeStart,
  MoveFromRangeEnd,
  MoveToRangeStart,
  MoveToRangeEnd,
};

BodyName classify_body_name(std::string_view local);

inline bool is_move_range_end(BodyName name) {
  return name == BodyName::MoveFromRangeEnd || name == BodyName::MoveToRangeEnd;
}

// A node of a location tree; paths are rendered only when asked for.
using LocationId = std::uint32_t;
inline constexpr LocationId kNoLocation = 0xFFFFFFFF;
inline constexpr LocationId kBodyLocation = 0;  // "body"

// The two ways the scans number blocks, rows and cells; each pass follows
// both.
enum class LocationPolicy : std::uint8_t {
  // The body source index's: a `tr` anywhere takes the next row of the
  // innermost open located table, a `tc` the next cell of the innermost open
  // located row; the children of the body, of a located cell and of a
  // recorded content take the next block of the innermost located cell (or
  // the body), except `sdt` and `tcPr`; content controls in cells are not
  // looked into.
  NearestTable = 0,
  // The permission markers': only direct children are numbered (rows of a
  // located table, cells of a located row, blocks of the body or a located
  // cell); the first content of any content control is transparent and a
  // control without content counts as one block; the body's `sectPr` and
  // move range ends and a cell's `tcPr` take no number.
  DirectChildren = 1,
};

// Where an element stands under one policy.
struct BodyPlacement {
  enum Flag : std::uint8_t {
    Table = 1u << 0,          // a `tbl` with a location (NearestTable)
    Row = 1u << 1,            // a located row
    Cell = 1u << 2,           // a located cell: its children are numbered blocks
    Paragraph = 1u << 3,      // a `p` with a block location
    InParagraph = 1u << 4,    // a located paragraph or inside one
    Container = 1u << 5,      // its children take block numbers
  };
  // A located block (DirectChildren), table, row or cell: its own path.
  LocationId location = kNoLocation;
  // In a paragraph: the paragraph's block index and the path of the
  // container it is numbered in ("body" or a cell).
  std::uint64_t paragraph_index = 0;
  LocationId paragraph_container = kNoLocation;
  // Children numbered so far: blocks, rows or cells.
  std::uint64_t next_child = 0;
  std::uint8_t flags = 0;

  bool has(Flag flag) const { return (flags & flag) != 0; }
};

struct BodyFrame {
  enum Role : std::uint8_t {
    Document = 1u << 0,         // the first element named document
    BodyRole = 1u << 1,         // the first body child of the document
    BlockContext = 1u << 2,     // the body, or the recorded content of a block-level content control
    BlockControl = 1u << 3,     // an sdt whose parent is a block context
    RecordedContent = 1u << 4,  // the first sdtContent of a block-level content control
    Block = 1u << 5,            // a child of a block context other than a move range end
    ContentSeen = 1u << 6,      // an sdt whose first sdtContent has started
  };

  std::uint64_t start = 0;    // the start tag's '<'
  std::uint64_t tag_end = 0;  // just past the start tag
  std::uint64_t ordinal = 0;  // elements started before this one
  std::array<BodyPlacement, 2> placements;  // by LocationPolicy
  // DirectChildren: the frame whose numbering this element's children take
  // (itself for the body, tables, rows and cells; the control's container
  // for its first content); for an sdt, the container it sits in.
  std::size_t container = static_cast<std::size_t>(-1);
  BodyName name = BodyName::Other;
  std::uint8_t roles = 0;

  bool has(Role role) const { return (roles & role) != 0; }
  const BodyPlacement& placement(LocationPolicy policy) const {
    return placements[static_cast<std::size_t>(policy)];
  }
};

class BodyStructure {
 public:
  BodyStructure();

  // The new element becomes the top frame.
  void enter(const platform::xml::stream_event::StartElement& start);
  // Drops the top frame; without one fails with "body structure stack underflow".
  std::expected<void, std::string> leave();

  bool empty() const { return frames_.empty(); }
  std::size_t depth() const { return frames_.size(); }
  const BodyFrame& top() const { return frames_.back(); }
  // The frame below the top, or null.
  const BodyFrame* parent() const { return frames_.size() >= 2 ? &frames_[frames_.size() - 2] : nullptr; }
  const BodyFrame& frame(std::size_t index) const { return frames_[index]; }
  // Elements started so far.
  std::uint64_t element_count() const { return element_count_; }
  // Whether the body has started and not ended.
  bool in_body() const { return body_open_; }

  // "body.block[3].row[0].cell[1]" for a location of an open element.
  std::string location_text(LocationPolicy policy, LocationId location) const;

 private:
  struct LocationNode {
    LocationId parent = kNoLocation;
    std::uint64_t index = 0;
    std::uint8_t kind = 0;  // block, row, cell
  };
  using Tree = std::vector<LocationNode>;
  static LocationId add_location(Tree& tree, LocationId parent, std::uint8_t kind, std::uint64_t index);
  void place_nearest_table(BodyFrame& frame, const BodyFrame* parent);
  void place_direct_children(BodyFrame& frame);
  void leave_nearest_table(const BodyFrame& frame);

  std::vector<BodyFrame> frames_;
  std::array<Tree, 2> trees_;
  // NearestTable: the open located tables, rows and containers (the body at
  // the bottom, then located cells), innermost last, as frame indexes.
  std::vector<std::size_t> open_tables_;
  std::vector<std::size_t> open_rows_;
  std::vector<std::size_t> open_containers_;
  BodyPlacement body_entry_;  // NearestTable's bottom container
  std::uint64_t element_count_ = 0;
  bool document_seen_ = false;
  bool body_seen_ = false;
  bool body_open_ = false;
};

// The namespace declarations in scope at a place as attribute text for a
// wrapper start tag (" xmlns:w=\"...\"", values escaped), one shared text per
// scope. Each new text is charged to a byte budget.
class NamespaceTexts {
 public:
  explicit NamespaceTexts(std::uint64_t budget) : budget_(budget) {}
  // Absent once the texts made pass the budget.
  std::optional<SharedNamespaceText> text_of(const platform::xml::XmlNamespaceScope& scope);
  std::uint64_t budget() const { return budget_; }

 private:
  struct Entry {
    std::shared_ptr<const platform::xml::XmlNamespaceScope> scope;  // keeps the key's address unused
    SharedNamespaceText text;
  };
  std::unordered_map<const platform::xml::XmlNamespaceScope*, Entry> texts_;
  std::uint64_t budget_ = 0;
  std::uint64_t used_ = 0;
};

// The declarations of `scope` as attribute text, without the xml and xmlns
// bindings.
std::string namespace_declaration_text(const platform::xml::XmlNamespaceScope& scope);

// A visitor riding a body scan pass: it sees each start after the structure
// took it and each end before the structure drops it. An error stops the pass.
class BodyScanVisitor {
 public:
  virtual std::expected<void, std::string> on(const platform::xml::XmlStreamEvent& event,
                                              const BodyStructure& body) = 0;

 protected:
  ~BodyScanVisitor() = default;
};

// Handlers for std::visit written as several lambdas.
template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

// One tokenizer pass for several visitors over one body structure; they see
// every event in the order given.
class BodyScanPass final : public platform::xml::XmlStreamVisitor {
 public:
  explicit BodyScanPass(std::vector<BodyScanVisitor*> visitors) : visitors_(std::move(visitors)) {}
  std::expected<void, std::string> visit(const platform::xml::XmlStreamEvent& event) override;
  const BodyStructure& structure() const { return body_; }

 private:
  BodyStructure body_;
  std::vector<BodyScanVisitor*> visitors_;
};

}  // namespace penlark::ooxml
