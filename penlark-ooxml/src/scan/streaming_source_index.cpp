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

bool is_move_name(BodyName name) {
  switch (name) {
    case BodyName::MoveFrom:
    case BodyName::MoveTo:
    case BodyName::MoveFromRangeStart:
    case BodyName::MoveFromRangeEnd:
    case BodyName::MoveToRangeStart:
    case BodyName::MoveToRangeEnd: return true;
    default: return false;
  }
}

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

// The index's own facts; the structure (roles, locations, paragraphs) is the
// body structure's. Records that wait for their end tag live on side stacks
// that grow and shrink with the elements that own them.
struct BodyIndexScan::State {
  std::vector<ControlSlot> controls;                      // one per open block-level content control
  std::vector<OpenContentControl> open_content_controls;  // those with a content start, outermost first
  // Their starts as one shared list, rebuilt only after they change.
  PositionList control_starts;
  bool control_starts_stale = false;
  std::vector<BodyBlockRecord> pending_blocks;  // one per open block
  std::vector<MoveMarkerRecord> pending_moves;  // one per open move marker in the body

  // Only the innermost open element can hold pending text: every start tag
  // flushes its parent's first.
  bool has_pending_text = false;
  std::string_view pending_name;  // one of four constant names
  std::string pending_text;
  std::uint64_t pending_paragraph = 0;

  FieldTextCollector collector;
  std::vector<FieldTextCollector> saved_collectors;  // one per open located cell

  bool background_seen = false;
  bool document_ended = false;
  bool body_ended = false;

  BodySourceIndex index;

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

  // A located cell collects its own fields; records keep accumulating in one
  // list.
  void enter_cell() {
    std::vector<FieldResultRecord> records = std::move(collector.records);
    saved_collectors.push_back(std::move(collector));
    saved_collectors.back().records.clear();
    collector = FieldTextCollector{};
    collector.records = std::move(records);
  }

  void leave_cell() {
    FieldTextCollector restored = std::move(saved_collectors.back());
    saved_collectors.pop_back();
    restored.records = std::move(collector.records);
    collector = std::move(restored);
  }

  void in_paragraph(const stream_event::StartElement& start, const BodyFrame& frame, const BodyStructure& body) {
    const BodyPlacement& placement = frame.placement(LocationPolicy::NearestTable);
    const std::uint64_t paragraph = placement.paragraph_index;
    if (frame.name == BodyName::P) {
      ++collector.paragraph_count;
    } else if (frame.name == BodyName::Tab) {
      if (start.attributes.empty()) append_field_result_tab(collector, paragraph);
    } else if (frame.name == BodyName::FldChar) {
      auto type = platform::xml::find_attribute_named_fld_char_type(start);
      std::string_view value = type ? type->value : std::string_view();
      // The location is only read when an outermost field begins; rendering
      // it costs the nesting depth, so it is skipped otherwise.
      std::string location;
      if (collector.depth == 0 && value == "begin")
        location = body.location_text(LocationPolicy::NearestTable, placement.paragraph_container);
      apply_field_char(collector, value, paragraph, location);
    }
    std::string_view text_name;
    if (collector.collecting_result) {
      if (collector.depth > 0)
        text_name = frame.name == BodyName::T ? "t" : frame.name == BodyName::DelText ? "delText" : "";
    } else if (collector.depth == 1) {
      text_name = frame.name == BodyName::InstrText      ? "instrText"
                  : frame.name == BodyName::DelInstrText ? "delInstrText"
                                                         : "";
    }
    if (!text_name.empty()) {
      has_pending_text = true;
      pending_name = text_name;
      pending_text.clear();
      pending_paragraph = paragraph;
    }
  }

  void prepare_move(const stream_event::StartElement& start, const BodyFrame* parent) {
    MoveMarkerRecord& move = pending_moves.emplace_back();
    move.local_name.assign(start.name.local);
    move.control_starts = current_control_starts();
    if (const XmlStreamAttribute* name = find_attribute(start, "name")) move.name.emplace(name->value);
    if (const XmlStreamAttribute* id = find_attribute(start, "id")) move.id = parse_marker_id(id->value);
    move.start = start.start;
    move.end = start.end;
    move.in_paragraph = parent && parent->name == BodyName::P;
    move.in_main_namespace = start.name.namespace_uri == kMainNamespace;
    move.at_block_level = parent && parent->has(BodyFrame::BlockContext);
  }

  void prepare_block(const stream_event::StartElement& start) {
    BodyBlockRecord& block = pending_blocks.emplace_back();
    if (!open_content_controls.empty())
      block.enclosing_control.emplace(open_content_controls.back().control_start,
                                      open_content_controls.back().content_start);
    block.local_name.assign(start.name.local);
    block.control_starts = current_control_starts();
    block.namespace_scope = start.scope->share();
    block.start = start.start;
    block.end = start.end;
  }

  void start_element(const stream_event::StartElement& start, const BodyStructure& body) {
    flush_pending_text();
    const BodyFrame& frame = body.top();
    const BodyFrame* parent = body.parent();

    if (!background_seen && frame.name == BodyName::Background && parent && parent->has(BodyFrame::Document)) {
      background_seen = true;
      index.page_background_color.reset();
      if (auto color = platform::xml::find_attribute_named_color(start)) {
        std::string_view value = color->value;
        while (value.starts_with('#')) value.remove_prefix(1);
        if (value.size() == 6) index.page_background_color = platform::text::ascii_uppercase_copy(value);
      }
    }

    const BodyPlacement& placement = frame.placement(LocationPolicy::NearestTable);
    if (placement.has(BodyPlacement::Cell)) enter_cell();
    if (placement.has(BodyPlacement::InParagraph)) in_paragraph(start, frame, body);
    if (body.in_body() && is_move_name(frame.name)) prepare_move(start, parent);

    if (frame.has(BodyFrame::RecordedContent)) {
      ControlSlot& control = controls.back();
      control.content_start = start.start;
      control.content_open = SourceRange{start.start, start.end};
      open_content_controls.push_back({parent->start, start.start});
      control_starts_stale = true;
    }
    if (frame.has(BodyFrame::BlockControl)) controls.emplace_back();
    if (frame.has(BodyFrame::Block)) prepare_block(start);
  }

  std::expected<void, std::string> end_element(const stream_event::EndElement& end, const BodyStructure& body) {
    const BodyFrame& frame = body.top();
    const SourceRange range{end.element_start, end.element_end};

    if (frame.placement(LocationPolicy::NearestTable).has(BodyPlacement::Cell)) leave_cell();

    if (frame.has(BodyFrame::RecordedContent) && !controls.back().content_element) {
      ControlSlot& control = controls.back();
      control.content_element = range;
      control.content_close = SourceRange{end.end_tag_start, end.end_tag_end};
      control.content_element_count = body.element_count() - frame.ordinal;
    }

    bool content_started = false;
    if (frame.has(BodyFrame::BlockControl)) {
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
            frame.start, ContentControlRange{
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

    if (body.in_body() && is_move_name(frame.name)) {
      MoveMarkerRecord& move = pending_moves.back();
      move.start = range.start;
      move.end = range.end;
      index.move_markers.push_back(std::move(move));
      pending_moves.pop_back();
    }

    if (frame.has(BodyFrame::Document)) {
      index.document_range = range;
      document_ended = true;
    }
    if (frame.has(BodyFrame::BodyRole)) {
      index.body_range = range;
      body_ended = true;
    }

    if (frame.has(BodyFrame::Block)) {
      BodyBlockRecord& block = pending_blocks.back();
      if (!content_started) {
        block.start = range.start;
        block.end = range.end;
        block.element_count = body.element_count() - frame.ordinal;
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

std::expected<void, std::string> BodyIndexScan::on(const XmlStreamEvent& event, const BodyStructure& body) {
  using Result = std::expected<void, std::string>;
  State& state = *state_;
  return std::visit(Overloaded{
                        [&](const stream_event::StartElement& start) -> Result {
                          state.start_element(start, body);
                          return {};
                        },
                        [&](const stream_event::EndElement& end) { return state.end_element(end, body); },
                        [&](const stream_event::Text& text) -> Result {
                          if (state.has_pending_text) state.pending_text += text.text;
                          return {};
                        },
                        [&](const stream_event::CommentOrInstruction&) -> Result {
                          state.flush_pending_text();
                          return {};
                        },
                    },
                    event);
}

std::expected<BodySourceIndex, std::string> BodyIndexScan::finish() { return state_->finish(); }

platform::xml::XmlLimits xml_limits_of(const opc::UnpackLimits& limits) {
  return {
      .max_xml_depth = limits.max_xml_depth,
      .max_xml_attributes = limits.max_xml_attributes,
      .max_xml_name_bytes = limits.max_xml_name_bytes,
      .max_xml_text_bytes = limits.max_xml_text_bytes,
  };
}

std::expected<BodySourceIndex, std::string> build_body_source_index(std::string_view text,
                                                                    const opc::UnpackLimits& limits) {
  return build_body_source_index_with(text, limits, {});
}

std::expected<BodySourceIndex, std::string> build_body_source_index_with(std::string_view text,
                                                                         const opc::UnpackLimits& limits,
                                                                         std::vector<BodyScanVisitor*> riders) {
  BodyIndexScan scan;
  riders.push_back(&scan);
  BodyScanPass pass(std::move(riders));
  auto summary = platform::xml::stream_xml_events(text, xml_limits_of(limits), pass);
  if (!summary) return std::unexpected(std::move(summary.error()));
  return scan.finish();
}

}  // namespace penlark::ooxml
