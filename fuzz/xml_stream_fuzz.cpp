// Streams arbitrary bytes through the tokenizer and checks what the events
// promise: positions in order and inside the text, end events matching their
// start events, depth and attribute counts within the limits, a balanced
// stack on success. The first byte picks tight or default limits. The lexical
// routines also run on the raw bytes, which must never crash them.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/lexical.hpp"
#include "platform/xml/stream.hpp"

namespace {

using namespace platform::xml;

void require(bool condition) {
  if (!condition) std::abort();
}

struct Open {
  std::string local;
  std::uint64_t start;
};

void check_stream(std::string_view text, const XmlLimits& limits) {
  std::vector<Open> open;
  std::uint64_t last_position = 0;
  std::uint64_t starts = 0;
  std::vector<std::shared_ptr<const XmlNamespaceScope>> kept;
  auto result = stream_xml_events(text, limits, [&](const XmlStreamEvent& event) {
    if (auto* start = std::get_if<stream_event::StartElement>(&event)) {
      require(start->start >= last_position && start->start < start->end && start->end <= text.size());
      require(text[start->start] == '<' && text[start->end - 1] == '>');
      require(start->attributes.size() <= limits.max_xml_attributes);
      require(start->scope != nullptr);
      if (start->name.prefix) require(start->scope->find(*start->name.prefix) == start->name.namespace_uri);
      for (const XmlStreamAttribute& attribute : start->attributes) {
        require(!attribute.local.empty());
        require(attribute.prefix.has_value() == attribute.namespace_uri.has_value());
      }
      if (kept.size() < 64) kept.push_back(start->scope->share());
      open.push_back({std::string(start->name.local), start->start});
      require(open.size() <= limits.max_xml_depth);
      last_position = start->start;
      ++starts;
    } else if (auto* end = std::get_if<stream_event::EndElement>(&event)) {
      require(!open.empty());
      require(open.back().local == end->name.local && open.back().start == end->element_start);
      require(end->end_tag_start <= end->end_tag_end && end->end_tag_end == end->element_end);
      require(end->element_end <= text.size() && text[end->element_end - 1] == '>');
      require(end->end_tag_start >= last_position);
      last_position = end->end_tag_start;
      open.pop_back();
    } else if (auto* chars = std::get_if<stream_event::Text>(&event)) {
      require(!open.empty());
      volatile std::size_t touched = 0;
      for (char c : chars->text) touched = touched + static_cast<unsigned char>(c);
    }
  });
  if (result) {
    require(open.empty());
    require(result->element_count == starts && starts > 0);
    require(result->max_depth <= limits.max_xml_depth);
  }
  for (const auto& scope : kept) require(scope->find("xml").has_value());
}

void check_lexical(std::string_view text) {
  XmlStartTag tag;
  (void)parse_xml_start_tag(text, text.size() % 2 == 0, 32, 64, tag, 8);
  for (const XmlRawAttribute& attribute : tag.attributes) {
    volatile std::size_t touched = attribute.value.size() + attribute.local.size();
    (void)touched;
  }
  (void)parse_xml_declaration(text, 16, 32);
  (void)check_xml_processing_instruction(text, false, 16, 32);
  (void)check_xml_markup_content(text, true, 32);
  std::string out;
  (void)validate_xml_char_data(text, text.size() % 3 == 0, 48, out);
  out.clear();
  (void)decode_xml_attribute_value(text, false, 48, out);
  std::size_t cursor = 0;
  (void)decode_xml_reference(text, cursor, true);
  require(cursor <= text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  XmlLimits limits;
  if (size > 0 && (data[0] & 1)) limits = {.max_xml_depth = 6, .max_xml_attributes = 3, .max_xml_name_bytes = 8,
                                           .max_xml_text_bytes = 16};
  check_stream(text, limits);
  check_lexical(text);
  return 0;
}
