// Revision grouping: the streaming pass keeps one frame per open element and
// adds an element's characters to the running offset when it ends, so every
// element's range covers everything inside it. The open paragraphs, runs and
// paragraph-property frames are kept on side stacks, so recording a revision
// never walks the element stack.

#include "penlark-ooxml/scan/revision_groups.hpp"

#include <algorithm>
#include <variant>

#include "scan/analysis_text.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

namespace xml = platform::xml;
namespace event = platform::xml::stream_event;
using Frame = RevisionGroupScan::Frame;

bool is_one_character_element(BodyName name) {
  switch (name) {
    case BodyName::Br:
    case BodyName::Cr:
    case BodyName::Tab:
    case BodyName::Sym:
    case BodyName::Ptab:
    case BodyName::FldChar:
    case BodyName::SoftHyphen:
    case BodyName::NoBreakHyphen: return true;
    default: return false;
  }
}

std::optional<RevisionKind> revision_kind_of(BodyName name) {
  if (name == BodyName::Ins) return RevisionKind::insertion;
  if (name == BodyName::Del) return RevisionKind::deletion;
  if (name == BodyName::RPrChange || name == BodyName::PPrChange) return RevisionKind::property_change;
  return std::nullopt;
}

// Decimal, one optional '+', at most 4294967295.
std::optional<std::uint32_t> parse_revision_id(std::string_view text) {
  if (!analysis_text::is_u32_decimal(text)) return std::nullopt;
  if (text[0] == '+') text.remove_prefix(1);
  std::uint32_t value = 0;
  for (char c : text) value = value * 10 + static_cast<std::uint32_t>(c - '0');
  return value;
}

void start(RevisionGroupScan& scan, const event::StartElement& element, BodyName name) {
  if (!scan.frames.empty()) scan.frames.back().has_content = true;

  Frame frame;
  frame.start_offset = scan.running_offset;
  frame.own_count = is_one_character_element(name) ? 1 : 0;
  frame.is_paragraph = name == BodyName::P;
  frame.is_run = name == BodyName::R;
  frame.is_paragraph_properties = name == BodyName::PPr;
  frame.is_text = name == BodyName::T || name == BodyName::DelText || name == BodyName::InstrText ||
                  name == BodyName::DelInstrText;
  if (frame.is_paragraph) {
    frame.paragraph_index = scan.paragraphs.size();
    scan.paragraphs.push_back({scan.running_offset, 0});
  }
  // The nearest run below the new frame, before the frame joins the stack.
  const std::optional<std::size_t> nearest_run =
      scan.open_runs.empty() ? std::nullopt : std::optional(scan.open_runs.back());

  const std::size_t index = scan.frames.size();
  scan.frames.push_back(std::move(frame));
  Frame& pushed = scan.frames.back();
  if (pushed.is_paragraph) scan.open_paragraphs.push_back(pushed.paragraph_index);
  if (pushed.is_run) scan.open_runs.push_back(index);
  if (pushed.is_paragraph_properties) ++scan.open_paragraph_properties;

  const std::optional<RevisionKind> kind = revision_kind_of(name);
  if (!kind) return;
  std::optional<std::uint32_t> id;
  for (const xml::XmlStreamAttribute& attribute : element.attributes) {
    if (attribute.local != "id") continue;
    id = parse_revision_id(attribute.value);
    break;
  }
  if (!id || scan.open_paragraphs.empty()) return;

  RevisionGroupScan::Element record;
  record.id = *id;
  record.kind = *kind;
  record.position = element.start;
  for (const xml::XmlStreamAttribute& attribute : element.attributes) {
    if (attribute.local != "author") continue;
    record.author = attribute.value;
    break;
  }
  const std::size_t enclosing = std::min(scan.open_paragraphs.size(), kMaxEnclosingParagraphs);
  record.enclosing_paragraphs.assign(scan.open_paragraphs.begin(), scan.open_paragraphs.begin() + enclosing);
  record.in_paragraph_properties = scan.open_paragraph_properties > 0;

  std::optional<std::size_t> range_frame;
  if (!record.in_paragraph_properties) {
    if (*kind == RevisionKind::property_change) {
      range_frame = nearest_run;
    } else {
      range_frame = index;
    }
  }
  if (range_frame) scan.frames[*range_frame].attached.push_back(scan.elements.size());
  scan.elements.push_back(std::move(record));
}

void end(RevisionGroupScan& scan) {
  Frame frame = std::move(scan.frames.back());
  scan.frames.pop_back();
  const std::uint64_t end_offset = scan.running_offset + frame.own_count;
  scan.running_offset = end_offset;
  for (std::size_t element : frame.attached)
    scan.elements[element].range.emplace(frame.start_offset, end_offset - frame.start_offset);
  if (frame.is_paragraph) {
    scan.paragraphs[frame.paragraph_index].length = end_offset - frame.start_offset;
    scan.open_paragraphs.pop_back();
  }
  if (frame.is_run) scan.open_runs.pop_back();
  if (frame.is_paragraph_properties) --scan.open_paragraph_properties;
}

}  // namespace

std::expected<void, std::string> RevisionGroupScan::on(const xml::XmlStreamEvent& event, const BodyStructure& body) {
  std::visit(Overloaded{
                 [&](const event::StartElement& element) { start(*this, element, body.top().name); },
                 [&](const event::EndElement&) { end(*this); },
                 [&](const event::Text& text) {
                   if (!frames.empty() && frames.back().is_text && !frames.back().has_content)
                     frames.back().own_count += platform::text::count_scalars(text.text);
                 },
                 [&](const event::CommentOrInstruction&) {
                   if (!frames.empty()) frames.back().has_content = true;
                 },
             },
             event);
  return {};
}

std::vector<RevisionItem> collect_revision_group_spans(const RevisionGroupScan& scan) {
  std::vector<std::uint64_t> document_offsets(scan.paragraphs.size());
  std::uint64_t offset = 0;
  for (std::size_t i = 0; i < scan.paragraphs.size(); ++i) {
    document_offsets[i] = offset;
    offset += scan.paragraphs[i].length + 1;
  }

  struct Keyed {
    std::uint64_t paragraph;
    std::uint64_t position;
    RevisionItem item;
  };
  std::vector<Keyed> keyed;
  for (const RevisionGroupScan::Element& element : scan.elements) {
    for (std::uint64_t paragraph_index : element.enclosing_paragraphs) {
      const RevisionGroupScan::Paragraph& paragraph = scan.paragraphs[paragraph_index];
      const std::uint64_t base = document_offsets[paragraph_index];
      RevisionItem item{.author = element.author, .id = element.id, .kind = element.kind};
      if (element.range) {
        const auto [range_start, range_length] = *element.range;
        item.start = base + (range_start > paragraph.start_offset ? range_start - paragraph.start_offset : 0);
        item.end = item.start + range_length;
      } else {
        item.start = base + paragraph.length;
        item.end = item.start + (element.in_paragraph_properties ? 1 : 0);
      }
      keyed.push_back({paragraph_index, element.position, std::move(item)});
    }
  }
  std::ranges::stable_sort(keyed, [](const Keyed& a, const Keyed& b) {
    return std::tie(a.paragraph, a.position) < std::tie(b.paragraph, b.position);
  });
  std::vector<RevisionItem> items;
  items.reserve(keyed.size());
  for (Keyed& entry : keyed) items.push_back(std::move(entry.item));
  return items;
}

RevisionGroupMap build_revision_group_map(const std::vector<RevisionItem>& items) {
  RevisionGroupMap groups;
  for (RevisionKind kind : {RevisionKind::insertion, RevisionKind::deletion, RevisionKind::property_change}) {
    std::vector<const RevisionItem*> of_kind;
    for (const RevisionItem& item : items)
      if (item.kind == kind) of_kind.push_back(&item);
    std::ranges::stable_sort(of_kind, [](const RevisionItem* a, const RevisionItem* b) {
      return std::tie(a->start, a->end, a->id) < std::tie(b->start, b->end, b->id);
    });
    const RevisionItem* group = nullptr;  // the group's first member
    std::uint64_t group_end = 0;
    for (const RevisionItem* item : of_kind) {
      if (!group || item->author != group->author || item->start > group_end) {
        group = item;
        group_end = item->end;
      } else {
        group_end = std::max(group_end, item->end);
      }
      groups.insert_or_assign(item->id, group->id);
    }
  }
  return groups;
}

RevisionGroupMap scan_revision_groups(std::string_view text) {
  RevisionGroupScan scan;
  BodyScanPass pass({&scan});
  auto scanned = platform::xml::stream_xml_events(text, platform::xml::XmlLimits{}, pass);
  if (!scanned) return {};
  return build_revision_group_map(collect_revision_group_spans(scan));
}

}  // namespace penlark::ooxml
