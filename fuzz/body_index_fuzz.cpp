// Builds the body source index of arbitrary bytes and checks what the index
// promises: every range inside the text and on its markup, blocks and markers
// in order inside the body, content-control parts nested as they should be,
// the same index with a second visitor riding along, and that visitor's
// refusal passed through. The move pairing then runs on the index and its
// numbers must belong to moved runs. The first byte picks tight or default
// limits.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "penlark-ooxml/scan/move_pairing.hpp"
#include "penlark-ooxml/scan/streaming_source_index.hpp"

namespace {

using namespace penlark::ooxml;
namespace xml = platform::xml;

void require(bool condition) {
  if (!condition) std::abort();
}

void require_element(std::string_view text, std::uint64_t start, std::uint64_t end) {
  require(start < end && end <= text.size());
  require(text[start] == '<' && text[end - 1] == '>');
}

bool within(std::uint64_t start, std::uint64_t end, const SourceRange& range) {
  return range.start <= start && end <= range.end;
}

class CountingFacts final : public BodyScanVisitor {
 public:
  std::expected<void, std::string> on(const xml::XmlStreamEvent&, const BodyStructure&) override {
    if (++events == refuse_at) return std::unexpected(std::string("facts refused"));
    return {};
  }
  std::uint64_t events = 0;
  std::uint64_t refuse_at = 0;  // 0: never
};

void check_index(std::string_view text, const BodySourceIndex& index) {
  require_element(text, index.document_range.start, index.document_range.end);
  require_element(text, index.body_range.start, index.body_range.end);
  require(within(index.body_range.start, index.body_range.end, index.document_range));
  if (index.page_background_color) require(index.page_background_color->size() == 6);

  auto by_start = [](const auto& a, const auto& b) { return a.start < b.start; };
  require(std::is_sorted(index.blocks.begin(), index.blocks.end(), by_start));
  require(std::is_sorted(index.move_markers.begin(), index.move_markers.end(), by_start));
  for (const BodyBlockRecord& block : index.blocks) {
    require_element(text, block.start, block.end);
    require(within(block.start, block.end, index.body_range) && block.start > index.body_range.start);
    require(block.element_count >= 1 && block.namespace_scope != nullptr);
    require(block.enclosing_control.has_value() == !block.control_starts.empty());
    if (block.enclosing_control) {
      require(block.enclosing_control->first == block.control_starts.back());
      require(index.content_controls.contains(block.enclosing_control->first));
    }
  }
  for (const MoveMarkerRecord& marker : index.move_markers) {
    require_element(text, marker.start, marker.end);
    require(within(marker.start, marker.end, index.body_range));
    require(marker.local_name.starts_with("move"));
  }
  for (const auto& [start, control] : index.content_controls) {
    require(start == control.control_start);
    require_element(text, control.control_start, control.control_end);
    require_element(text, control.content_start, control.content_end);
    require(control.control_start < control.content_start && control.content_end <= control.control_end);
    require(control.content_open_start == control.content_start && control.content_open_end <= control.content_end);
    require(control.content_open_end <= control.content_close_start &&
            control.content_close_start <= control.content_close_end && control.content_close_end == control.content_end);
    require(control.content_element_count >= 1);
  }
  for (const FieldResultRecord& record : index.field_results) {
    require(record.location.starts_with("body"));
    require(!record.result_text.empty());
  }
}

void check_pairing(const BodySourceIndex& index) {
  MoveRangePairing pairing = pair_tracked_move_ranges(index);
  for (const auto& [start, number] : pairing.move_number_by_start) {
    require(number != 0);
    auto marker = std::find_if(index.move_markers.begin(), index.move_markers.end(),
                               [&](const MoveMarkerRecord& m) { return m.start == start; });
    require(marker != index.move_markers.end() && marker->in_paragraph);
    require(marker->local_name == "moveFrom" || marker->local_name == "moveTo");
  }
  for (const auto& moves : {pairing.from_range_moves, pairing.to_range_moves})
    for (const auto& [id, number] : moves) require(number != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  opc::UnpackLimits limits;
  if (size > 0 && (data[0] & 1)) {
    limits.max_xml_depth = 8;
    limits.max_xml_attributes = 4;
    limits.max_xml_name_bytes = 16;
    limits.max_xml_text_bytes = 32;
  }
  auto index = build_body_source_index(text, limits);

  CountingFacts facts;
  auto with_facts = build_body_source_index_with(text, limits, {&facts});
  require(index.has_value() == with_facts.has_value());
  if (!index) {
    require(!index.error().empty() && index.error() == with_facts.error());
    return 0;
  }
  check_index(text, *index);
  require(index->blocks.size() == with_facts->blocks.size());
  require(index->move_markers == with_facts->move_markers);
  require(index->field_results == with_facts->field_results);
  require(index->content_controls == with_facts->content_controls);
  check_pairing(*index);

  // A visitor that refuses some event stops the scan with its message.
  CountingFacts refusing;
  refusing.refuse_at = 1 + size % facts.events;
  auto refused = build_body_source_index_with(text, limits, {&refusing});
  require(!refused && refused.error() == "facts refused");
  return 0;
}
