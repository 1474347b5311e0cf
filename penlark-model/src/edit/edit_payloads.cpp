// Edit payload records read and written through their key tables; the nested
// table records use the model's own tables, so they read with their own
// messages. The presence of each key decides both forms: required keys must
// be there, defaulted ones may be missing or left off the end of an array,
// and optional (not defaulted) ones must still have an array element.

#include "penlark-model/edit/edit_payloads.hpp"

#include <array>
#include <tuple>

#include <fmt/format.h>

#include "penlark-model/records/record_tables.hpp"
#include "platform/json/record.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::model {
namespace {

// An optional key that may be missing in either form and is written only
// when set.
template <class T, class M>
constexpr platform::json::Field<T, M> optional_key(std::string_view key, M T::*member) {
  return platform::json::field(key, member, platform::json::Absent::Omit).defaulted();
}

}  // namespace
}  // namespace penlark::model

namespace platform::json {

using penlark::model::optional_key;

template <>
struct RecordTraits<penlark::model::ReplaceTextPayload> {
  using R = penlark::model::ReplaceTextPayload;
  static constexpr std::string_view name = "ReplaceTextPayload";
  static constexpr auto fields = Fields{field("find", &R::find), field("replace", &R::replace)};
};

template <>
struct RecordTraits<penlark::model::BookmarkPayload> {
  using R = penlark::model::BookmarkPayload;
  static constexpr std::string_view name = "BookmarkPayload";
  static constexpr auto fields = Fields{field("name", &R::name), field("id", &R::id)};
};

template <>
struct RecordTraits<penlark::model::AutoHyperlinkPayload> {
  using R = penlark::model::AutoHyperlinkPayload;
  static constexpr std::string_view name = "AutoHyperlinkPayload";
  static constexpr auto fields = Fields{field("url", &R::url), field("relationship_id", &R::relationship_id)};
};

template <>
struct RecordTraits<penlark::model::RelativeFileHyperlinkPayload> {
  using R = penlark::model::RelativeFileHyperlinkPayload;
  static constexpr std::string_view name = "RelativeFileHyperlinkPayload";
  static constexpr auto fields =
      Fields{field("target", &R::target), field("relationship_id", &R::relationship_id)};
};

template <>
struct RecordTraits<penlark::model::TableCaptionPayload> {
  using R = penlark::model::TableCaptionPayload;
  static constexpr std::string_view name = "TableCaptionPayload";
  static constexpr auto fields = Fields{field("label", &R::label), field("caption_text", &R::caption_text),
                                            field("caption_position", &R::caption_position).defaulted()};
};

template <>
struct RecordTraits<penlark::model::CrossReferencePayload> {
  using R = penlark::model::CrossReferencePayload;
  static constexpr std::string_view name = "CrossReferencePayload";
  static constexpr auto fields = Fields{
      field("field_kind", &R::field_kind),
      field("target_bookmark", &R::target_bookmark),
      field("result_text", &R::result_text),
      field("target_kind", &R::target_kind).defaulted(),
      optional_key("caption_label", &R::caption_label),
      optional_key("caption_paragraph_index", &R::caption_paragraph_index).usize(),
      field("reference_kind", &R::reference_kind).defaulted()};
};

template <>
struct RecordTraits<penlark::model::DateFieldResultUpdatePayload> {
  using R = penlark::model::DateFieldResultUpdatePayload;
  static constexpr std::string_view name = "DateFieldResultUpdatePayload";
  static constexpr auto fields = Fields{field("field_kind", &R::field_kind),
                                            field("current_result", &R::current_result),
                                            field("updated_result", &R::updated_result),
                                            optional_key("picture", &R::picture),
                                            optional_key("target_location", &R::target_location)};
};

template <>
struct RecordTraits<penlark::model::SequenceFieldResultUpdatePayload> {
  using R = penlark::model::SequenceFieldResultUpdatePayload;
  static constexpr std::string_view name = "SequenceFieldResultUpdatePayload";
  static constexpr auto fields = Fields{field("field_label", &R::field_label),
                                            field("current_result", &R::current_result),
                                            field("updated_result", &R::updated_result)};
};

template <>
struct RecordTraits<penlark::model::CrossReferenceFieldResultUpdatePayload> {
  using R = penlark::model::CrossReferenceFieldResultUpdatePayload;
  static constexpr std::string_view name = "CrossReferenceFieldResultUpdatePayload";
  static constexpr auto fields =
      Fields{field("field_kind", &R::field_kind), field("target_bookmark", &R::target_bookmark),
                 field("current_result", &R::current_result), field("updated_result", &R::updated_result)};
};

template <>
struct RecordTraits<penlark::model::TableGeometryPayload> {
  using R = penlark::model::TableGeometryPayload;
  static constexpr std::string_view name = "TableGeometryPayload";
  static constexpr auto fields = Fields{
      optional_key("style_id", &R::style_id),
      field("borders", &R::borders, Absent::OmitEmpty),
      optional_key("layout_type", &R::layout_type),
      optional_key("cell_spacing_twips", &R::cell_spacing_twips),
      optional_key("default_cell_margins", &R::default_cell_margins),
      optional_key("effective_table_paragraph_spacing_after_twips",
                                 &R::effective_table_paragraph_spacing_after_twips),
      // Always written, null when absent; the array form needs its element.
      field("effective_table_paragraph_spacing_before_twips", &R::effective_table_paragraph_spacing_before_twips,
            Absent::Null),
      optional_key("effective_table_paragraph_line_spacing_twips",
                                 &R::effective_table_paragraph_line_spacing_twips),
      optional_key("effective_table_paragraph_line_spacing_rule",
                                 &R::effective_table_paragraph_line_spacing_rule),
      optional_key("wrapping_style", &R::wrapping_style),
      optional_key("floating_placement", &R::floating_placement)};
};

template <>
struct RecordTraits<penlark::model::RowGeometryPayload> {
  using R = penlark::model::RowGeometryPayload;
  static constexpr std::string_view name = "RowGeometryPayload";
  static constexpr auto fields =
      Fields{optional_key("grid_before_columns", &R::grid_before_columns),
                 optional_key("grid_after_columns", &R::grid_after_columns),
                 optional_key("repeat_header", &R::repeat_header),
                 optional_key("cant_split", &R::cant_split),
                 optional_key("conditional_formatting", &R::conditional_formatting),
                 optional_key("cell_margin_exceptions", &R::cell_margin_exceptions)};
};

template <>
struct RecordTraits<penlark::model::CellGeometryPayload> {
  using R = penlark::model::CellGeometryPayload;
  static constexpr std::string_view name = "CellGeometryPayload";
  static constexpr auto fields =
      Fields{optional_key("shading_pattern", &R::shading_pattern),
                 optional_key("shading_foreground_color_rgb", &R::shading_foreground_color_rgb),
                 optional_key("margins", &R::margins),
                 optional_key("text_wrapping", &R::text_wrapping),
                 optional_key("conditional_formatting", &R::conditional_formatting),
                 optional_key("width_twips", &R::width_twips),
                 optional_key("borders_verbatim", &R::borders_verbatim)};
};

}  // namespace platform::json

namespace penlark::model {

namespace json = platform::json;

namespace {

template <class T>
PayloadResult<T> decode(std::string_view text) {
  // Values under unknown keys are only scanned: they are not held to the
  // nesting limit and their escapes are not decoded.
  return json::decode_from_text<T>(text, json::TextReader::SkipMode::Scan);
}

template <class T>
std::optional<std::size_t> match_key(std::string_view key) {
  static constexpr auto keys = json::RecordTraits<T>::fields.apply(
      [](const auto&... f) { return std::array<std::string_view, sizeof...(f)>{f.key...}; });
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i].size() == key.size() && keys[i] == key) return i;
  return std::nullopt;
}

}  // namespace

PayloadResult<ReplaceTextPayload> decode_replace_text_payload(std::string_view json) {
  return decode<ReplaceTextPayload>(json);
}
PayloadResult<BookmarkPayload> decode_bookmark_payload(std::string_view json) {
  return decode<BookmarkPayload>(json);
}
PayloadResult<AutoHyperlinkPayload> decode_auto_hyperlink_payload(std::string_view json) {
  return decode<AutoHyperlinkPayload>(json);
}
PayloadResult<RelativeFileHyperlinkPayload> decode_relative_file_hyperlink_payload(std::string_view json) {
  return decode<RelativeFileHyperlinkPayload>(json);
}
PayloadResult<TableCaptionPayload> decode_table_caption_payload(std::string_view json) {
  return decode<TableCaptionPayload>(json);
}
PayloadResult<CrossReferencePayload> decode_cross_reference_payload(std::string_view json) {
  return decode<CrossReferencePayload>(json);
}
PayloadResult<DateFieldResultUpdatePayload> decode_date_field_result_update_payload(std::string_view json) {
  return decode<DateFieldResultUpdatePayload>(json);
}
PayloadResult<SequenceFieldResultUpdatePayload> decode_sequence_field_result_update_payload(std::string_view json) {
  return decode<SequenceFieldResultUpdatePayload>(json);
}
PayloadResult<CrossReferenceFieldResultUpdatePayload> decode_cross_reference_field_result_update_payload(
    std::string_view json) {
  return decode<CrossReferenceFieldResultUpdatePayload>(json);
}
PayloadResult<TableGeometryPayload> decode_table_geometry_payload(std::span<const std::uint8_t> json) {
  return decode<TableGeometryPayload>(platform::text::as_text(json));
}
PayloadResult<RowGeometryPayload> decode_row_geometry_payload(std::span<const std::uint8_t> json) {
  return decode<RowGeometryPayload>(platform::text::as_text(json));
}
PayloadResult<CellGeometryPayload> decode_cell_geometry_payload(std::span<const std::uint8_t> json) {
  return decode<CellGeometryPayload>(platform::text::as_text(json));
}

std::optional<std::size_t> match_cross_reference_payload_key(std::string_view key) {
  return match_key<CrossReferencePayload>(key);
}
std::optional<std::size_t> match_table_geometry_payload_key(std::string_view key) {
  return match_key<TableGeometryPayload>(key);
}

std::string write_payload_json(const ReplaceTextPayload& payload) { return json::write_compact(payload); }
std::string write_payload_json(const BookmarkPayload& payload) { return json::write_compact(payload); }
std::string write_payload_json(const AutoHyperlinkPayload& payload) { return json::write_compact(payload); }
std::string write_payload_json(const RelativeFileHyperlinkPayload& payload) { return json::write_compact(payload); }
std::string write_payload_json(const TableCaptionPayload& payload) { return json::write_compact(payload); }
std::string write_payload_json(const CrossReferencePayload& payload) { return json::write_compact(payload); }
std::string write_payload_json(const DateFieldResultUpdatePayload& payload) { return json::write_compact(payload); }
std::string write_payload_json(const SequenceFieldResultUpdatePayload& payload) {
  return json::write_compact(payload);
}
std::string write_payload_json(const CrossReferenceFieldResultUpdatePayload& payload) {
  return json::write_compact(payload);
}
std::string write_payload_json(const TableGeometryPayload& payload) { return json::write_compact(payload); }
std::string write_payload_json(const RowGeometryPayload& payload) { return json::write_compact(payload); }
std::string write_payload_json(const CellGeometryPayload& payload) { return json::write_compact(payload); }

namespace {

// The failure texts of one body-text operation; "{}" in `absent` is the
// operation kind, the last "{}" in `invalid` the decoding error.
struct OperationMessages {
  std::string_view kind;
  std::string_view absent;
  std::string_view invalid;
  bool kind_in_messages = false;
  PayloadResult<BodyTextPayload> (*decode)(std::string_view);
};

template <class T, PayloadResult<T> (*Decode)(std::string_view)>
PayloadResult<BodyTextPayload> decode_as_body_payload(std::string_view text) {
  auto payload = Decode(text);
  if (!payload) return std::unexpected(std::move(payload.error()));
  return BodyTextPayload(std::move(*payload));
}

constexpr auto kReplace = &decode_as_body_payload<ReplaceTextPayload, &decode_replace_text_payload>;

constexpr std::array<OperationMessages, 10> kOperations{{
    {"replace-all-text", "D7.4 {} writeback requires a JSON payload",
     "D7.4 {} payload must be JSON with find/replace strings: {}", true, kReplace},
    {"replace-first-text", "D7.4 {} writeback requires a JSON payload",
     "D7.4 {} payload must be JSON with find/replace strings: {}", true, kReplace},
    {"insert-bookmark", "D7.4 insert-bookmark writeback requires a JSON payload",
     "D7.4 insert-bookmark payload must be JSON with name/id values: {}", false,
     &decode_as_body_payload<BookmarkPayload, &decode_bookmark_payload>},
    {"auto-hyperlink-first-url", "D7.4 auto-hyperlink-first-url writeback requires a JSON payload",
     "D7.4 auto-hyperlink-first-url payload must be JSON with url/relationship_id strings: {}", false,
     &decode_as_body_payload<AutoHyperlinkPayload, &decode_auto_hyperlink_payload>},
    {"create-relative-file-hyperlink", "D7.4 relative file hyperlink writeback requires a JSON payload",
     "D7.4 relative file hyperlink payload must be JSON with target/relationship_id strings: {}", false,
     &decode_as_body_payload<RelativeFileHyperlinkPayload, &decode_relative_file_hyperlink_payload>},
    {"update-date-field-result",
     "D7.4 update-date-field-result writeback requires a JSON payload with field_kind, current_result, and "
     "updated_result",
     "D7.4 update-date-field-result payload must be valid JSON: {}", false,
     &decode_as_body_payload<DateFieldResultUpdatePayload, &decode_date_field_result_update_payload>},
    {"update-sequence-field-result",
     "D7.4 update-sequence-field-result writeback requires a JSON payload with field_label, current_result, and "
     "updated_result",
     "D7.4 update-sequence-field-result payload must be valid JSON: {}", false,
     &decode_as_body_payload<SequenceFieldResultUpdatePayload, &decode_sequence_field_result_update_payload>},
    {"update-cross-reference-field-result",
     "D7.4 update-cross-reference-field-result writeback requires a JSON payload with field_kind, "
     "target_bookmark, current_result, and updated_result",
     "D7.4 update-cross-reference-field-result payload must be valid JSON: {}", false,
     &decode_as_body_payload<CrossReferenceFieldResultUpdatePayload,
                             &decode_cross_reference_field_result_update_payload>},
    {"insert-table-caption", "D34 insert caption writeback requires a JSON payload",
     "D34 insert caption payload must be valid JSON: {}", false,
     &decode_as_body_payload<TableCaptionPayload, &decode_table_caption_payload>},
    {"insert-cross-reference", "D33 insert cross-reference writeback requires a JSON payload",
     "D33 insert cross-reference payload must be valid JSON: {}", false,
     &decode_as_body_payload<CrossReferencePayload, &decode_cross_reference_payload>},
}};

const OperationMessages* find_operation(std::string_view kind) {
  for (const OperationMessages& operation : kOperations)
    if (operation.kind == kind) return &operation;
  return nullptr;
}

}  // namespace

bool body_text_operation_takes_payload(std::string_view operation_kind) {
  return find_operation(operation_kind) != nullptr;
}

std::expected<BodyTextPayload, std::string> decode_body_text_operation_payload(
    std::string_view operation_kind, std::optional<std::string_view> value_text) {
  const OperationMessages* operation = find_operation(operation_kind);
  if (!operation) return std::unexpected(fmt::format("unknown payload operation kind `{}`", operation_kind));
  if (!value_text) {
    if (operation->kind_in_messages) return std::unexpected(fmt::format(fmt::runtime(operation->absent), operation_kind));
    return std::unexpected(std::string(operation->absent));
  }
  auto payload = operation->decode(*value_text);
  if (payload) return std::move(*payload);
  const std::string error = payload.error().display();
  if (operation->kind_in_messages)
    return std::unexpected(fmt::format(fmt::runtime(operation->invalid), operation_kind, error));
  return std::unexpected(fmt::format(fmt::runtime(operation->invalid), error));
}

}  // namespace penlark::model
