#include "penlark-ooxml/scan/body_structure.hpp"

#include "scan/local_name_table.hpp"

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <iterator>
#include <variant>

namespace penlark::ooxml {
namespace {

namespace xml = platform::xml;
namespace event = platform::xml::stream_event;

using Named = NamedTag<BodyName>;

constexpr LocalNameTable kNames(std::array{
    Named{"document", BodyName::Document},
    Named{"body", BodyName::Body},
    Named{"background", BodyName::Background},
    Named{"sectPr", BodyName::SectPr},
    Named{"p", BodyName::P},
    Named{"pPr", BodyName::PPr},
    Named{"r", BodyName::R},
    Named{"rPr", BodyName::RPr},
    Named{"lang", BodyName::Lang},
    Named{"t", BodyName::T},
    Named{"delText", BodyName::DelText},
    Named{"instrText", BodyName::InstrText},
    Named{"delInstrText", BodyName::DelInstrText},
    Named{"tab", BodyName::Tab},
    Named{"ptab", BodyName::Ptab},
    Named{"br", BodyName::Br},
    Named{"cr", BodyName::Cr},
    Named{"sym", BodyName::Sym},
    Named{"softHyphen", BodyName::SoftHyphen},
    Named{"noBreakHyphen", BodyName::NoBreakHyphen},
    Named{"fldChar", BodyName::FldChar},
    Named{"tbl", BodyName::Tbl},
    Named{"tr", BodyName::Tr},
    Named{"tc", BodyName::Tc},
    Named{"tcPr", BodyName::TcPr},
    Named{"sdt", BodyName::Sdt},
    Named{"sdtContent", BodyName::SdtContent},
    Named{"ins", BodyName::Ins},
    Named{"del", BodyName::Del},
    Named{"rPrChange", BodyName::RPrChange},
    Named{"pPrChange", BodyName::PPrChange},
    Named{"permStart", BodyName::PermStart},
    Named{"permEnd", BodyName::PermEnd},
    Named{"moveFrom", BodyName::MoveFrom},
    Named{"moveTo", BodyName::MoveTo},
    Named{"moveFromRangeStart", BodyName::MoveFromRangeStart},
    Named{"moveFromRangeEnd", BodyName::MoveFromRangeEnd},
    Named{"moveToRangeStart", BodyName::MoveToRangeStart},
    Named{"moveToRangeEnd", BodyName::MoveToRangeEnd},
});

constexpr std::size_t kNoFrame = static_cast<std::size_t>(-1);

enum LocationKind : std::uint8_t { kBlockKind, kRowKind, kCellKind };

void append_escaped_uri(std::string& out, std::string_view uri) {
  for (char c : uri) {
    switch (c) {
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      default: out += c;
    }
  }
}

}  // namespace

BodyName classify_body_name(std::string_view local) { return kNames.find(local, BodyName::Other); }

namespace {

constexpr std::size_t kNearest = static_cast<std::size_t>(LocationPolicy::NearestTable);
constexpr std::size_t kDirect = static_cast<std::size_t>(LocationPolicy::DirectChildren);

}  // namespace

BodyStructure::BodyStructure() {
  for (Tree& tree : trees_) tree.push_back({});
  body_entry_.location = kBodyLocation;
}

LocationId BodyStructure::add_location(Tree& tree, LocationId parent, std::uint8_t kind, std::uint64_t index) {
  tree.push_back({parent, index, kind});
  return static_cast<LocationId>(tree.size() - 1);
}

std::string BodyStructure::location_text(LocationPolicy policy, LocationId location) const {
  const Tree& tree = trees_[static_cast<std::size_t>(policy)];
  std::vector<LocationId> chain;
  for (LocationId at = location; at != kBodyLocation && at != kNoLocation; at = tree[at].parent) chain.push_back(at);
  std::string out = "body";
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const LocationNode& node = tree[*it];
    const char* kind = node.kind == kBlockKind ? "block" : node.kind == kRowKind ? "row" : "cell";
    fmt::format_to(std::back_inserter(out), ".{}[{}]", kind, node.index);
  }
  return out;
}

void BodyStructure::place_nearest_table(BodyFrame& frame, const BodyFrame* parent) {
  Tree& tree = trees_[kNearest];
  BodyPlacement& placement = frame.placements[kNearest];
  const std::size_t index = frames_.size();
  if (frame.name == BodyName::Tr) {
    if (open_tables_.empty()) return;
    BodyPlacement& table = frames_[open_tables_.back()].placements[kNearest];
    placement.location = add_location(tree, table.location, kRowKind, table.next_child++);
    placement.flags |= BodyPlacement::Row;
    open_rows_.push_back(index);
    return;
  }
  if (frame.name == BodyName::Tc) {
    if (open_rows_.empty()) return;
    BodyPlacement& row = frames_[open_rows_.back()].placements[kNearest];
    placement.location = add_location(tree, row.location, kCellKind, row.next_child++);
    placement.flags |= BodyPlacement::Cell | BodyPlacement::Container;
    open_containers_.push_back(index);
    return;
  }
  if (!parent) return;
  const BodyPlacement& above = parent->placements[kNearest];
  if (!above.has(BodyPlacement::Container)) {
    // Not numbered: the paragraph state goes down unchanged.
    placement.flags |= above.flags & BodyPlacement::InParagraph;
    placement.paragraph_index = above.paragraph_index;
    placement.paragraph_container = above.paragraph_container;
    return;
  }
  if (frame.name == BodyName::Sdt || frame.name == BodyName::TcPr) return;
  BodyPlacement& entry = open_containers_.empty() ? body_entry_ : frames_[open_containers_.back()].placements[kNearest];
  const std::uint64_t block = entry.next_child++;
  if (frame.name == BodyName::Tbl) {
    placement.location = add_location(tree, entry.location, kBlockKind, block);
    placement.flags |= BodyPlacement::Table;
    open_tables_.push_back(index);
  } else if (frame.name == BodyName::P) {
    placement.flags |= BodyPlacement::Paragraph | BodyPlacement::InParagraph;
    placement.paragraph_index = block;
    placement.paragraph_container = entry.location;
  }
}

void BodyStructure::leave_nearest_table(const BodyFrame& frame) {
  const BodyPlacement& placement = frame.placements[kNearest];
  if (placement.has(BodyPlacement::Cell)) open_containers_.pop_back();
  if (placement.has(BodyPlacement::Row)) open_rows_.pop_back();
  if (placement.has(BodyPlacement::Table)) open_tables_.pop_back();
  if (placement.location != kNoLocation) trees_[kNearest].pop_back();
}

void BodyStructure::place_direct_children(BodyFrame& frame) {
  BodyPlacement& placement = frame.placements[kDirect];
  const BodyFrame* parent = frames_.empty() ? nullptr : &frames_.back();
  if (frame.name == BodyName::SdtContent) {
    // The first content of a control is transparent: its children are
    // numbered where the control is.
    if (parent && parent->name == BodyName::Sdt && !parent->has(BodyFrame::ContentSeen))
      frame.container = parent->container;
  } else if (frame.name == BodyName::Sdt) {
    if (parent) frame.container = parent->container;
    // Numbered, when it stays without content, as it ends.
  } else if (parent && parent->name != BodyName::Sdt && parent->container != kNoFrame) {
    BodyFrame& owner = frames_[parent->container];
    BodyPlacement& numbering = owner.placements[kDirect];
    const bool in_body = owner.has(BodyFrame::BodyRole);
    const LocationId owner_location = in_body ? kBodyLocation : numbering.location;
    Tree& tree = trees_[kDirect];
    if (owner_location == kNoLocation) {
    } else if (in_body || numbering.has(BodyPlacement::Cell)) {
      const bool skipped = in_body ? frame.name == BodyName::SectPr || is_move_range_end(frame.name)
                                   : frame.name == BodyName::TcPr;
      if (!skipped) {
        const std::uint64_t index = numbering.next_child++;
        placement.location = add_location(tree, owner_location, kBlockKind, index);
        if (frame.name == BodyName::P) {
          placement.flags |= BodyPlacement::Paragraph | BodyPlacement::InParagraph;
          placement.paragraph_index = index;
          placement.paragraph_container = owner_location;
        }
      }
    } else if (owner.name == BodyName::Tbl && frame.name == BodyName::Tr) {
      placement.location = add_location(tree, owner_location, kRowKind, numbering.next_child++);
      placement.flags |= BodyPlacement::Row;
    } else if (numbering.has(BodyPlacement::Row) && frame.name == BodyName::Tc) {
      placement.location = add_location(tree, owner_location, kCellKind, numbering.next_child++);
      placement.flags |= BodyPlacement::Cell | BodyPlacement::Container;
    }
  }
  if (frame.has(BodyFrame::BodyRole) || frame.name == BodyName::Tbl || frame.name == BodyName::Tr ||
      frame.name == BodyName::Tc)
    frame.container = frames_.size();
  if (parent && !placement.has(BodyPlacement::InParagraph) && placement.location == kNoLocation) {
    const BodyPlacement& above = parent->placements[kDirect];
    placement.flags |= above.flags & BodyPlacement::InParagraph;
    placement.paragraph_index = above.paragraph_index;
    placement.paragraph_container = above.paragraph_container;
  }
}

void BodyStructure::enter(const event::StartElement& start) {
  BodyFrame frame;
  frame.start = start.start;
  frame.tag_end = start.end;
  frame.ordinal = element_count_++;
  frame.name = classify_body_name(start.name.local);
  BodyFrame* parent = frames_.empty() ? nullptr : &frames_.back();

  if (!document_seen_ && frame.name == BodyName::Document) {
    document_seen_ = true;
    frame.roles |= BodyFrame::Document;
  }
  if (!body_seen_ && frame.name == BodyName::Body && parent && parent->has(BodyFrame::Document)) {
    body_seen_ = true;
    body_open_ = true;
    frame.roles |= BodyFrame::BodyRole | BodyFrame::BlockContext;
    frame.placements[kNearest].flags |= BodyPlacement::Container;
  }
  if (parent && parent->has(BodyFrame::BlockContext)) {
    if (frame.name == BodyName::Sdt) frame.roles |= BodyFrame::BlockControl;
    if (!is_move_range_end(frame.name)) frame.roles |= BodyFrame::Block;
  }
  if (frame.name == BodyName::SdtContent && parent && parent->has(BodyFrame::BlockControl) &&
      !parent->has(BodyFrame::ContentSeen)) {
    frame.roles |= BodyFrame::RecordedContent | BodyFrame::BlockContext;
    frame.placements[kNearest].flags |= BodyPlacement::Container;
  }

  place_nearest_table(frame, parent);
  place_direct_children(frame);
  if (frame.name == BodyName::SdtContent && parent && parent->name == BodyName::Sdt) parent->roles |= BodyFrame::ContentSeen;
  frames_.push_back(frame);
}

std::expected<void, std::string> BodyStructure::leave() {
  if (frames_.empty()) return std::unexpected(std::string("body structure stack underflow"));
  const BodyFrame frame = frames_.back();
  frames_.pop_back();
  leave_nearest_table(frame);
  if (frame.placements[kDirect].location != kNoLocation) trees_[kDirect].pop_back();
  if (frame.has(BodyFrame::BodyRole)) body_open_ = false;
  // DirectChildren: a control without content counts as one block of its
  // container.
  if (frame.name == BodyName::Sdt && !frame.has(BodyFrame::ContentSeen) && frame.container != kNoFrame &&
      frame.container < frames_.size()) {
    BodyFrame& owner = frames_[frame.container];
    if (owner.has(BodyFrame::BodyRole) || owner.placements[kDirect].has(BodyPlacement::Cell))
      ++owner.placements[kDirect].next_child;
  }
  return {};
}

std::string namespace_declaration_text(const xml::XmlNamespaceScope& scope) {
  std::string text;
  for (const xml::XmlNamespaceScope::Declaration& binding : scope.bindings()) {
    if (binding.prefix == "xml" || binding.prefix == "xmlns") continue;
    text += " xmlns";
    if (!binding.prefix.empty()) {
      text += ':';
      text += binding.prefix;
    }
    text += "=\"";
    append_escaped_uri(text, binding.uri);
    text += '"';
  }
  return text;
}

std::optional<SharedNamespaceText> NamespaceTexts::text_of(const xml::XmlNamespaceScope& scope) {
  auto [cached, inserted] = texts_.try_emplace(&scope);
  if (!inserted) return cached->second.text;
  cached->second.scope = scope.share();
  cached->second.text = std::make_shared<const std::string>(namespace_declaration_text(scope));
  used_ += cached->second.text->size();
  if (used_ > budget_) return std::nullopt;
  return cached->second.text;
}

std::expected<void, std::string> BodyScanPass::visit(const xml::XmlStreamEvent& event) {
  if (const auto* start = std::get_if<event::StartElement>(&event)) body_.enter(*start);
  const bool ends = std::holds_alternative<event::EndElement>(event);
  if (ends && body_.empty()) return body_.leave();
  for (BodyScanVisitor* visitor : visitors_)
    if (auto seen = visitor->on(event, body_); !seen) return seen;
  if (ends) return body_.leave();
  return {};
}

}  // namespace penlark::ooxml
