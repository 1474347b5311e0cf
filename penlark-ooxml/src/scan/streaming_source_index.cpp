#include "penlark-ooxml/scan/streaming_source_index.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>

#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

using platform::text::is_unicode_white_space;
using platform::xml::XmlStreamAttribute;
using platform::xml::XmlStreamEvent;
using platform::xml::XmlStreamVisitor;
namespace stream_event = platform::xml::stream_event;

constexpr std::string_view kMainNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// ---------------------------------------------------------------------------
// Field text collector.

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes the sequence [from, to) that UTF-8 text holds; anything malformed
// counts as a non-space character.
char32_t decode_sequence(std::string_view text, std::size_t from, std::size_t to) {
  auto b0 = static_cast<unsigned char>(text[from]);
  std::size_t length = to - from;
  auto at = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[from + i]) & 0x3Fu); };
  if (length == 1) return b0 < 0x80 ? b0 : 0xFFFD;
  if (length == 2 && (b0 & 0xE0) == 0xC0) return (static_cast<char32_t>(b0 & 0x1Fu) << 6) | at(1);
  if (length == 3 && (b0 & 0xF0) == 0xE0) return (static_cast<char32_t>(b0 & 0x0Fu) << 12) | (at(1) << 6) | at(2);
  return 0xFFFD;
}

// End of the scalar that starts at `pos`.
std::size_t scalar_end(std::string_view text, std::size_t pos) {
  std::size_t end = pos + 1;
  while (end < text.size() && end - pos < 4 && is_continuation(static_cast<unsigned char>(text[end]))) ++end;
  return end;
}

std::string_view trim_unicode_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = scalar_end(text, begin);
    if (!is_unicode_white_space(decode_sequence(text, begin, next))) break;
    begin = next;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t lead = end - 1;
    while (lead > begin && end - lead < 4 && is_continuation(static_cast<unsigned char>(text[lead]))) --lead;
    if (!is_unicode_white_space(decode_sequence(text, lead, end))) break;
    end = lead;
  }
  return text.substr(begin, end - begin);
}

// A trimmed instruction whose first word is "toc" in any ASCII case.
bool is_table_of_contents(std::string_view trimmed) {
  std::size_t end = 0;
  while (end < trimmed.size() && end <= 3) {
    std::size_t next = scalar_end(trimmed, end);
    if (is_unicode_white_space(decode_sequence(trimmed, end, next))) break;
    end = next;
  }
  return platform::text::equals_ascii_case_insensitive(trimmed.substr(0, end), "toc");
}

// The steps every piece of result text takes before it is appended: the
// first result paragraph, and one CR per paragraph boundary crossed since
// the last piece.
void begin_result_text(FieldTextCollector& collector, std::uint64_t paragraph) {
  if (!collector.first_result_paragraph) collector.first_result_paragraph = paragraph;
  if (collector.text_emitted && collector.paragraphs_at_last_text < collector.paragraph_count)
    collector.result_text.append(collector.paragraph_count - collector.paragraphs_at_last_text, '\r');
  collector.text_emitted = true;
  collector.paragraphs_at_last_text = collector.paragraph_count;
}

void reset_field(FieldTextCollector& collector) {
  collector.instruction.clear();
  collector.result_text.clear();
  collector.collecting_result = false;
  collector.text_emitted = false;
  collector.first_result_paragraph.reset();
  collector.begin_paragraph.reset();
  collector.depth = 0;
}

void end_outermost_field(FieldTextCollector& collector, std::uint64_t paragraph) {
  if (collector.collecting_result && collector.text_emitted &&
      collector.paragraphs_at_last_text != collector.paragraph_count)
    collector.result_text += '\r';
  if (collector.collecting_result && !trim_unicode_white_space(collector.result_text).empty() &&
      (is_table_of_contents(trim_unicode_white_space(collector.instruction)) ||
       collector.result_text.find('\r') != std::string::npos)) {
    collector.records.push_back({
        .instruction = collector.instruction,
        .result_text = collector.result_text,
        .location = collector.begin_location,
        .first_result_paragraph = collector.first_result_paragraph.value_or(paragraph),
        .begin_paragraph = collector.begin_paragraph.value_or(paragraph),
    });
  }
  reset_field(collector);
}

}  // namespace

void apply_field_char(FieldTextCollector& collector, std::string_view fld_char_type, std::uint64_t paragraph,
                      std::string_view location) {
  if (fld_char_type == "begin") {
    bool outermost = collector.depth == 0;
    if (collector.depth != std::numeric_limits<std::uint64_t>::max()) ++collector.depth;
    if (!outermost) return;
    collector.instruction.clear();
    collector.result_text.clear();
    collector.collecting_result = false;
    collector.text_emitted = false;
    collector.first_result_paragraph.reset();
    collector.begin_paragraph = paragraph;
    collector.begin_location.assign(location);
  } else if (fld_char_type == "separate") {
    if (collector.depth != 1) return;
    std::string_view trimmed = trim_unicode_white_space(collector.instruction);
    collector.collecting_result = is_table_of_contents(trimmed) ? trimmed.find("\\c") == std::string_view::npos
                                                                : !trimmed.empty();
  } else if (fld_char_type == "end") {
    if (collector.depth == 1) {
      end_outermost_field(collector, paragraph);
    } else if (collector.depth > 0) {
      --collector.depth;
    }
  }
}

void append_field_result_tab(FieldTextCollector& collector, std::uint64_t paragraph) {
  if (!collector.collecting_result || collector.depth == 0) return;
  begin_result_text(collector, paragraph);
  collector.result_text += '\t';
}

void append_field_text_run(FieldTextCollector& collector, std::string_view local_name, std::string_view text,
                           std::uint64_t paragraph) {
  if (collector.collecting_result) {
    if (collector.depth > 0 && (local_name == "t" || local_name == "delText") && !text.empty()) {
      begin_result_text(collector, paragraph);
      collector.result_text += text;
    }
    return;
  }
  if (collector.depth == 1 && (local_name == "instrText" || local_name == "delInstrText"))
    collector.instruction += text;
}

// ---------------------------------------------------------------------------
// The scan.

namespace {

enum ElementFlag : std::uint32_t {
  kDocument = 1u << 0,
  kBody = 1u << 1,
  kBlockContext = 1u << 2,     // the body or a recorded content
  kContentControl = 1u << 3,   // an `sdt` whose parent is a block context
  kRecordedContent = 1u << 4,  // the first `sdtContent` of a content control
  kNamedP = 1u << 5,
  kLocatedCell = 1u << 6,
  kContainer = 1u << 7,  // its children are numbered blocks
  kInParagraph = 1u << 8,
  kHasTable = 1u << 9,  // owns a slot of `tables_`
  kHasRow = 1u << 10,   // owns a slot of `rows_`
  kHasBlock = 1u << 11, // owns a slot of `pending_blocks_`
  kHasMove = 1u << 12,  // owns a slot of `pending_moves_`
};

// One open element. What only some elements need lives in side stacks that
// grow and shrink with the element stack, so the common entry stays small.
struct OpenElement {
  std::uint64_t start = 0;    // the start tag's '<'
  std::uint64_t ordinal = 0;  // the element counter when it started
  std::uint64_t paragraph_index = 0;
  std::uint32_t flags = 0;
};

// Locations are a tree of (parent, kind, index) nodes rendered to text only
// when a field needs one, so deep nesting costs one node per level rather
// than a string as long as the path.
enum class LocationKind : std::uint8_t { Body, Block, Row, Cell };

struct LocationNode {
  std::size_t parent = 0;
  LocationKind kind = LocationKind::Body;
  std::uint64_t index = 0;
};

struct LocationEntry {
  std::size_t node = 0;
  std::uint64_t next_block = 0;
  std::uint64_t paragraph_count = 0;
};

struct TableSlot {
  std::size_t node = 0;
  std::uint64_t next_row = 0;
};

struct RowSlot {
  std::size_t node = 0;
  std::uint64_t next_cell = 0;
};

struct ControlSlot {
  std::optional<std::uint64_t> content_start;
  std::optional<SourceRange> content_open;
  std::optional<SourceRange> content_close;
  std::optional<SourceRange> content_element;
  std::uint64_t content_element_count = 0;
};

struct OpenContentControl {
  std::uint64_t control_start = 0;
  std::uint64_t content_start = 0;
};

// The local names the scan acts on. Every start tag is classified once, by
// length first, so the common elements it ignores cost one or two compares.
enum class Name : std::uint8_t {
  Other,
  P,
  T,
  Tr,
  Tc,
  Tbl,
  Tab,
  Sdt,
  TcPr,
  Body,
  FldChar,
  DelText,
  Document,
  InstrText,
  DelInstrText,
  SdtContent,
  Background,
  MoveFrom,
  MoveTo,
  MoveFromRangeStart,
  MoveFromRangeEnd,
  MoveToRangeStart,
  MoveToRangeEnd,
};

template <std::size_t N>
bool is(std::string_view name, const char (&literal)[N]) {
  return std::memcmp(name.data(), literal, N - 1) == 0;
}

Name classify(std::string_view name) {
  switch (name.size()) {
    case 1:
      return name[0] == 'p' ? Name::P : name[0] == 't' ? Name::T : Name::Other;
    case 2:
      return is(name, "tr") ? Name::Tr : is(name, "tc") ? Name::Tc : Name::Other;
    case 3:
      return is(name, "tbl") ? Name::Tbl : is(name, "tab") ? Name::Tab : is(name, "sdt") ? Name::Sdt : Name::Other;
    case 4:
      return is(name, "tcPr") ? Name::TcPr : is(name, "body") ? Name::Body : Name::Other;
    case 6:
      return is(name, "moveTo") ? Name::MoveTo : Name::Other;
    case 7:
      return is(name, "fldChar") ? Name::FldChar : is(name, "delText") ? Name::DelText : Name::Other;
    case 8:
      return is(name, "document") ? Name::Document : is(name, "moveFrom") ? Name::MoveFrom : Name::Other;
    case 9:
      return is(name, "instrText") ? Name::InstrText : Name::Other;
    case 10:
      return is(name, "sdtContent") ? Name::SdtContent : is(name, "background") ? Name::Background : Name::Other;
    case 12:
      return is(name, "delInstrText") ? Name::DelInstrText : Name::Other;
    case 14:
      return is(name, "moveToRangeEnd") ? Name::MoveToRangeEnd : Name::Other;
    case 16:
      return is(name, "moveFromRangeEnd")   ? Name::MoveFromRangeEnd
             : is(name, "moveToRangeStart") ? Name::MoveToRangeStart
                                            : Name::Other;
    case 18:
      return is(name, "moveFromRangeStart") ? Name::MoveFromRangeStart : Name::Other;
    default:
      return Name::Other;
  }
}

bool is_move_name(Name name) { return name >= Name::MoveFrom; }

// Decimal digits with one optional leading '+', at most 4294967295.
std::optional<std::uint32_t> parse_marker_id(std::string_view value) {
  if (value.starts_with('+')) value.remove_prefix(1);
  if (value.empty()) return std::nullopt;
  std::uint64_t number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
    if (number > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  return static_cast<std::uint32_t>(number);
}

const XmlStreamAttribute* find_attribute(const stream_event::StartElement& element, std::string_view local) {
  for (const XmlStreamAttribute& attribute : element.attributes)
    if (attribute.local == local) return &attribute;
  return nullptr;
}

}  // namespace

struct BodyIndexScan::State {
  std::vector<OpenElement> elements;
  std::vector<LocationNode> location_nodes{LocationNode{}};
  // The bottom entry, the body, is never removed.
  std::vector<LocationEntry> locations{LocationEntry{}};
  std::vector<TableSlot> tables;
  std::vector<RowSlot> rows;
  std::vector<ControlSlot> controls;
  std::vector<OpenContentControl> open_content_controls;  // those with a content start, outermost first
  // Their starts as one shared list, rebuilt only after they change.
  PositionList control_starts;
  bool control_starts_stale = false;
  std::vector<BodyBlockRecord> pending_blocks;
  std::vector<MoveMarkerRecord> pending_moves;

  // Only the innermost open element can hold pending text: every start tag
  // flushes its parent's first.
  bool has_pending_text = false;
  std::string_view pending_name;  // one of four constant names
  std::string pending_text;
  std::uint64_t pending_paragraph = 0;

  FieldTextCollector collector;
  std::vector<FieldTextCollector> saved_collectors;

  bool document_seen = false;
  bool body_seen = false;
  bool background_seen = false;
  bool document_ended = false;
  bool body_ended = false;
  bool body_open = false;
  std::uint64_t element_counter = 0;

  BodySourceIndex index;
  std::vector<std::size_t> render_chain;

  std::expected<void, std::string> apply(const XmlStreamEvent& event) {
    switch (event.index()) {
      case 0:
        start_element(*std::get_if<stream_event::StartElement>(&event));
        return {};
      case 1:
        return end_element(*std::get_if<stream_event::EndElement>(&event));
      case 2:
        if (has_pending_text) pending_text += std::get_if<stream_event::Text>(&event)->text;
        return {};
      default:
        flush_pending_text();
        return {};
    }
  }

  void flush_pending_text() {
    if (!has_pending_text) return;
    has_pending_text = false;
    append_field_text_run(collector, pending_name, pending_text, pending_paragraph);
  }

  const PositionList& current_control_starts() {
    if (control_starts_stale) {
      std::vector<std::uint64_t> starts;
      starts.reserve(open_content_controls.size());
      for (const OpenContentControl& control : open_content_controls) starts.push_back(control.control_start);
      control_starts = PositionList(std::move(starts));
      control_starts_stale = false;
    }
    return control_starts;
  }

  std::string render_location(std::size_t node) {
    render_chain.clear();
    for (std::size_t n = node; n != 0; n = location_nodes[n].parent) render_chain.push_back(n);
    std::string out = "body";
    for (auto it = render_chain.rbegin(); it != render_chain.rend(); ++it) {
      const LocationNode& part = location_nodes[*it];
      const char* kind = part.kind == LocationKind::Block ? "block" : part.kind == LocationKind::Row ? "row" : "cell";
      fmt::format_to(std::back_inserter(out), ".{}[{}]", kind, part.index);
    }
    return out;
  }

  std::size_t add_location_node(std::size_t parent, LocationKind kind, std::uint64_t index) {
    location_nodes.push_back({parent, kind, index});
    return location_nodes.size() - 1;
  }

  void enter_row(OpenElement& element) {
    if (tables.empty()) return;
    TableSlot& table = tables.back();
    rows.push_back({add_location_node(table.node, LocationKind::Row, table.next_row++), 0});
    element.flags |= kHasRow;
  }

  void enter_cell(OpenElement& element) {
    if (rows.empty()) return;
    RowSlot& row = rows.back();
    locations.push_back({add_location_node(row.node, LocationKind::Cell, row.next_cell++), 0, 0});
    // The cell collects its own fields; records keep accumulating in one list.
    std::vector<FieldResultRecord> records = std::move(collector.records);
    saved_collectors.push_back(std::move(collector));
    saved_collectors.back().records.clear();
    collector = FieldTextCollector{};
    collector.records = std::move(records);
    element.flags |= kLocatedCell | kContainer;
  }

  void leave_cell() {
    locations.pop_back();
    location_nodes.pop_back();
    FieldTextCollector restored = std::move(saved_collectors.back());
    saved_collectors.pop_back();
    restored.records = std::move(collector.records);
    collector = std::move(restored);
  }

  void number_block(OpenElement& element, const OpenElement& parent, Name name) {
    if (!(parent.flags & kContainer)) {
      element.flags |= parent.flags & kInParagraph;
      element.paragraph_index = parent.paragraph_index;
      return;
    }
    if (name == Name::Sdt || name == Name::TcPr) return;
    LocationEntry& top = locations.back();
    std::uint64_t block = top.next_block++;
    if (name == Name::Tbl) {
      tables.push_back({add_location_node(top.node, LocationKind::Block, block), 0});
      element.flags |= kHasTable;
    } else if (name == Name::P) {
      element.flags |= kInParagraph;
      element.paragraph_index = block;
    }
  }

  void in_paragraph(const stream_event::StartElement& start, Name name, std::uint64_t paragraph) {
    if (name == Name::P) {
      collector.paragraph_count = ++locations.back().paragraph_count;
    } else if (name == Name::Tab) {
      if (start.attributes.empty()) append_field_result_tab(collector, paragraph);
    } else if (name == Name::FldChar) {
      auto type = platform::xml::find_attribute_named_fld_char_type(start);
      std::string_view value = type ? type->value : std::string_view();
      // The location is only read when an outermost field begins; rendering
      // it costs the nesting depth, so it is skipped otherwise.
      std::string location;
      if (collector.depth == 0 && value == "begin") location = render_location(locations.back().node);
      apply_field_char(collector, value, paragraph, location);
    }
    std::string_view text_name;
    if (collector.collecting_result) {
      if (collector.depth > 0) text_name = name == Name::T ? "t" : name == Name::DelText ? "delText" : "";
    } else if (collector.depth == 1) {
      text_name = name == Name::InstrText ? "instrText" : name == Name::DelInstrText ? "delInstrText" : "";
    }
    if (!text_name.empty()) {
      has_pending_text = true;
      pending_name = text_name;
      pending_text.clear();
      pending_paragraph = paragraph;
    }
  }

  void prepare_move(OpenElement& element, const OpenElement* parent, const stream_event::StartElement& start) {
    MoveMarkerRecord& move = pending_moves.emplace_back();
    move.local_name.assign(start.name.local);
    move.control_starts = current_control_starts();
    if (const XmlStreamAttribute* name = find_attribute(start, "name")) move.name.emplace(name->value);
    if (const XmlStreamAttribute* id = find_attribute(start, "id")) move.id = parse_marker_id(id->value);
    move.start = start.start;
    move.end = start.end;
    move.in_paragraph = parent && (parent->flags & kNamedP);
    move.in_main_namespace = start.name.namespace_uri == kMainNamespace;
    move.at_block_level = parent && (parent->flags & kBlockContext);
    element.flags |= kHasMove;
  }

  void prepare_block(OpenElement& element, const stream_event::StartElement& start) {
    BodyBlockRecord& block = pending_blocks.emplace_back();
    if (!open_content_controls.empty())
      block.enclosing_control.emplace(open_content_controls.back().control_start,
                                      open_content_controls.back().content_start);
    block.local_name.assign(start.name.local);
    block.control_starts = current_control_starts();
    block.namespace_scope = start.scope->share();
    block.start = start.start;
    block.end = start.end;
    element.flags |= kHasBlock;
  }

  void start_element(const stream_event::StartElement& start) {
    flush_pending_text();
    Name name = classify(start.name.local);
    OpenElement* parent = elements.empty() ? nullptr : &elements.back();
    OpenElement element{.start = start.start, .ordinal = element_counter};
    if (name == Name::P) element.flags |= kNamedP;

    if (!background_seen && name == Name::Background && parent && (parent->flags & kDocument)) {
      background_seen = true;
      index.page_background_color.reset();
      if (auto color = platform::xml::find_attribute_named_color(start)) {
        std::string_view value = color->value;
        while (value.starts_with('#')) value.remove_prefix(1);
        if (value.size() == 6) index.page_background_color = platform::text::ascii_uppercase_copy(value);
      }
    }

    if (name == Name::Tr) {
      enter_row(element);
    } else if (name == Name::Tc) {
      enter_cell(element);
    } else if (parent) {
      number_block(element, *parent, name);
    }

    if (element.flags & kInParagraph) in_paragraph(start, name, element.paragraph_index);

    if (body_open && is_move_name(name)) prepare_move(element, parent, start);

    if (!document_seen && name == Name::Document) {
      document_seen = true;
      element.flags |= kDocument;
    }
    if (!body_seen && name == Name::Body && parent && (parent->flags & kDocument)) {
      body_seen = true;
      body_open = true;
      element.flags |= kBody | kBlockContext | kContainer;
    }
    if (name == Name::SdtContent && parent && (parent->flags & kContentControl) && !controls.back().content_start) {
      ControlSlot& control = controls.back();
      control.content_start = start.start;
      control.content_open = SourceRange{start.start, start.end};
      open_content_controls.push_back({parent->start, start.start});
      control_starts_stale = true;
      element.flags |= kRecordedContent | kBlockContext | kContainer;
    }
    if (parent && (parent->flags & kBlockContext)) {
      if (name == Name::Sdt) {
        controls.emplace_back();
        element.flags |= kContentControl;
      }
      if (name != Name::MoveToRangeEnd && name != Name::MoveFromRangeEnd) prepare_block(element, start);
    }

    // Field by field: a whole-struct copy of the entry assembled in
    // registers stalls on store forwarding, one element at a time.
    OpenElement& pushed = elements.emplace_back();
    pushed.start = element.start;
    pushed.ordinal = element.ordinal;
    pushed.paragraph_index = element.paragraph_index;
    pushed.flags = element.flags;
    ++element_counter;
  }

  std::expected<void, std::string> end_element(const stream_event::EndElement& end) {
    if (elements.empty()) return std::unexpected(std::string("body index stack underflow"));
    OpenElement element = elements.back();
    elements.pop_back();
    SourceRange range{end.element_start, end.element_end};

    if (element.flags & kLocatedCell) leave_cell();
    if (element.flags & kHasRow) {
      rows.pop_back();
      location_nodes.pop_back();
    }
    if (element.flags & kHasTable) {
      tables.pop_back();
      location_nodes.pop_back();
    }

    if ((element.flags & kRecordedContent) && !elements.empty() && (elements.back().flags & kContentControl) &&
        !controls.back().content_element) {
      ControlSlot& control = controls.back();
      control.content_element = range;
      control.content_close = SourceRange{end.end_tag_start, end.end_tag_end};
      control.content_element_count = element_counter - element.ordinal;
    }

    bool content_started = false;
    if (element.flags & kContentControl) {
      ControlSlot control = std::move(controls.back());
      controls.pop_back();
      content_started = control.content_start.has_value();
      if (content_started) {
        open_content_controls.pop_back();
        control_starts_stale = true;
      }
      if (control.content_element) {
        if (!control.content_open) return std::unexpected(std::string("SDT content range has no opening range"));
        if (!control.content_close) return std::unexpected(std::string("SDT content range has no closing range"));
        index.content_controls.insert_or_assign(
            element.start, ContentControlRange{
                               .control_start = range.start,
                               .control_end = range.end,
                               .content_start = control.content_element->start,
                               .content_end = control.content_element->end,
                               .content_open_start = control.content_open->start,
                               .content_open_end = control.content_open->end,
                               .content_close_start = control.content_close->start,
                               .content_close_end = control.content_close->end,
                               .content_element_count = control.content_element_count,
                           });
      }
    }

    flush_pending_text();

    if (element.flags & kHasMove) {
      MoveMarkerRecord& move = pending_moves.back();
      move.start = range.start;
      move.end = range.end;
      index.move_markers.push_back(std::move(move));
      pending_moves.pop_back();
    }

    if (element.flags & kDocument) {
      index.document_range = range;
      document_ended = true;
    }
    if (element.flags & kBody) {
      index.body_range = range;
      body_ended = true;
      body_open = false;
    }

    if (element.flags & kHasBlock) {
      BodyBlockRecord& block = pending_blocks.back();
      if (!content_started) {
        block.start = range.start;
        block.end = range.end;
        block.element_count = element_counter - element.ordinal;
        index.blocks.push_back(std::move(block));
      }
      pending_blocks.pop_back();
    }
    return {};
  }

  std::expected<BodySourceIndex, std::string> finish() {
    auto by_start = [](const auto& a, const auto& b) { return a.start < b.start; };
    // Records were appended at their end tags: only nesting puts them out of
    // order, and most documents have none at these levels.
    if (!std::is_sorted(index.blocks.begin(), index.blocks.end(), by_start))
      std::stable_sort(index.blocks.begin(), index.blocks.end(), by_start);
    if (!std::is_sorted(index.move_markers.begin(), index.move_markers.end(), by_start))
      std::stable_sort(index.move_markers.begin(), index.move_markers.end(), by_start);
    if (!document_ended) return std::unexpected(std::string("missing <w:document> root"));
    if (!body_ended) return std::unexpected(std::string("missing <w:body>"));
    index.field_results = std::move(collector.records);
    return std::move(index);
  }
};

BodyIndexScan::BodyIndexScan() : state_(std::make_unique<State>()) {}
BodyIndexScan::~BodyIndexScan() = default;
BodyIndexScan::BodyIndexScan(BodyIndexScan&&) noexcept = default;
BodyIndexScan& BodyIndexScan::operator=(BodyIndexScan&&) noexcept = default;

std::expected<void, std::string> BodyIndexScan::apply(const XmlStreamEvent& event) { return state_->apply(event); }

std::expected<BodySourceIndex, std::string> BodyIndexScan::finish() { return state_->finish(); }

std::expected<void, std::string> apply_body_index_event(BodyIndexScan& scan, const XmlStreamEvent& event) {
  return scan.apply(event);
}

std::expected<void, std::string> apply_body_index_event_with_facts(BodyIndexScan& scan, XmlStreamVisitor& facts,
                                                                   const XmlStreamEvent& event) {
  if (auto forwarded = facts.visit(event); !forwarded) return forwarded;
  return scan.apply(event);
}

platform::xml::XmlLimits xml_limits_of(const opc::UnpackLimits& limits) {
  return {
      .max_xml_depth = limits.max_xml_depth,
      .max_xml_attributes = limits.max_xml_attributes,
      .max_xml_name_bytes = limits.max_xml_name_bytes,
      .max_xml_text_bytes = limits.max_xml_text_bytes,
  };
}

namespace {

class IndexVisitor final : public XmlStreamVisitor {
 public:
  IndexVisitor(BodyIndexScan& scan, XmlStreamVisitor* facts) : scan_(scan), facts_(facts) {}
  std::expected<void, std::string> visit(const XmlStreamEvent& event) override {
    return facts_ ? apply_body_index_event_with_facts(scan_, *facts_, event) : apply_body_index_event(scan_, event);
  }

 private:
  BodyIndexScan& scan_;
  XmlStreamVisitor* facts_;
};

std::expected<BodySourceIndex, std::string> run_scan(std::string_view text, const opc::UnpackLimits& limits,
                                                     XmlStreamVisitor* facts) {
  BodyIndexScan scan;
  IndexVisitor visitor(scan, facts);
  auto summary = platform::xml::stream_xml_events(text, xml_limits_of(limits), visitor);
  if (!summary) return std::unexpected(std::move(summary.error()));
  return scan.finish();
}

}  // namespace

std::expected<BodySourceIndex, std::string> build_body_source_index(std::string_view text,
                                                                    const opc::UnpackLimits& limits) {
  return run_scan(text, limits, nullptr);
}

std::expected<BodySourceIndex, std::string> build_body_source_index_with_facts(std::string_view text,
                                                                               const opc::UnpackLimits& limits,
                                                                               XmlStreamVisitor& facts) {
  return run_scan(text, limits, &facts);
}

}  // namespace penlark::ooxml
