// Decodes the input as every edit payload kind. A failure must name where it
// was noticed; a payload that decodes must write JSON that decodes back to an
// equal payload.

#include "penlark-model/edit/edit_payloads.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace {

namespace model = penlark::model;

void check(bool condition) {
  if (!condition) std::abort();
}

std::span<const std::uint8_t> bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

template <class Decode>
void text_kind(std::string_view text, Decode decode) {
  auto payload = decode(text);
  if (!payload) {
    check(payload.error().position().has_value());
    return;
  }
  auto again = decode(model::write_payload_json(*payload));
  check(again.has_value() && *again == *payload);
}

template <class Decode>
void byte_kind(std::string_view text, Decode decode) {
  auto payload = decode(bytes(text));
  if (!payload) {
    check(payload.error().position().has_value());
    return;
  }
  const std::string written = model::write_payload_json(*payload);
  auto again = decode(bytes(written));
  check(again.has_value() && *again == *payload);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  text_kind(text, model::decode_replace_text_payload);
  text_kind(text, model::decode_bookmark_payload);
  text_kind(text, model::decode_auto_hyperlink_payload);
  text_kind(text, model::decode_relative_file_hyperlink_payload);
  text_kind(text, model::decode_table_caption_payload);
  text_kind(text, model::decode_cross_reference_payload);
  text_kind(text, model::decode_date_field_result_update_payload);
  text_kind(text, model::decode_sequence_field_result_update_payload);
  text_kind(text, model::decode_cross_reference_field_result_update_payload);
  byte_kind(text, model::decode_table_geometry_payload);
  byte_kind(text, model::decode_row_geometry_payload);
  byte_kind(text, model::decode_cell_geometry_payload);
  // The writeback's wrapper gives a message either way.
  auto wrapped = model::decode_body_text_operation_payload("insert-cross-reference", text);
  check(wrapped.has_value() || !wrapped.error().empty());
  return 0;
}
