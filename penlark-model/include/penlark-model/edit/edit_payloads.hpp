#pragma once
// Edit payload records: the parameters of single body-text edits, passed from
// the command layer to the writeback as JSON texts, and the table, row and
// cell geometry carried through the ODT round trip.
//
// Each record has one decoder. It accepts the object form (keys in any order,
// unknown keys skipped with their values, a repeated key refused) and the
// array form (fields in declared order, defaulted fields may be left off the
// end), and nothing but whitespace after the record. A failure is one
// `PayloadError`: the reader's message and the line and column where the
// fault was noticed, e.g. "missing field `find` at line 1 column 2".
// Decoding checks types and presence only; what the values mean is the
// consuming operation's business. Decoders are pure and keep no state.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "penlark-model/records/table.hpp"
#include "platform/json/decode.hpp"

namespace penlark::model {

using PayloadError = platform::json::DecodeError;
template <class T>
using PayloadResult = std::expected<T, PayloadError>;

// ---------------------------------------------------------------- body-text edits

// "replace-all-text", "replace-first-text".
struct ReplaceTextPayload {
  std::string find;
  std::string replace;

  bool operator==(const ReplaceTextPayload&) const = default;
};

// "insert-bookmark". An id of 0 decodes; the writeback refuses it.
struct BookmarkPayload {
  std::string name;
  std::uint32_t id = 0;

  bool operator==(const BookmarkPayload&) const = default;
};

// "auto-hyperlink-first-url".
struct AutoHyperlinkPayload {
  std::string url;
  std::string relationship_id;

  bool operator==(const AutoHyperlinkPayload&) const = default;
};

// "create-relative-file-hyperlink".
struct RelativeFileHyperlinkPayload {
  std::string target;
  std::string relationship_id;

  bool operator==(const RelativeFileHyperlinkPayload&) const = default;
};

// "insert-table-caption".
struct TableCaptionPayload {
  std::string label;
  std::string caption_text;
  std::string caption_position = "above-selected-item";

  bool operator==(const TableCaptionPayload&) const = default;
};

// "insert-cross-reference".
struct CrossReferencePayload {
  std::string field_kind;
  std::string target_bookmark;
  std::string result_text;
  std::string target_kind = "bookmark";
  std::optional<std::string> caption_label;
  std::optional<std::uint64_t> caption_paragraph_index;
  std::string reference_kind = "stored-result";

  bool operator==(const CrossReferencePayload&) const = default;
};

// "update-date-field-result". `target_location` is carried unchanged for the
// consuming operation; the command layer does not write it.
struct DateFieldResultUpdatePayload {
  std::string field_kind;
  std::string current_result;
  std::string updated_result;
  std::optional<std::string> picture;
  std::optional<std::string> target_location;

  bool operator==(const DateFieldResultUpdatePayload&) const = default;
};

// "update-sequence-field-result".
struct SequenceFieldResultUpdatePayload {
  std::string field_label;
  std::string current_result;
  std::string updated_result;

  bool operator==(const SequenceFieldResultUpdatePayload&) const = default;
};

// "update-cross-reference-field-result".
struct CrossReferenceFieldResultUpdatePayload {
  std::string field_kind;
  std::string target_bookmark;
  std::string current_result;
  std::string updated_result;

  bool operator==(const CrossReferenceFieldResultUpdatePayload&) const = default;
};

// ---------------------------------------------------------------- ODT geometry

// The geometry of a table; each field is the same-named field of
// `DocumentTable`, lengths in twips.
struct TableGeometryPayload {
  std::optional<std::string> style_id;
  std::vector<DocumentTableCellBorder> borders;
  std::optional<std::string> layout_type;
  std::optional<std::uint32_t> cell_spacing_twips;
  std::optional<DocumentTableCellMargins> default_cell_margins;
  std::optional<std::uint32_t> effective_table_paragraph_spacing_after_twips;
  // The one field the array form cannot leave off.
  std::optional<std::uint32_t> effective_table_paragraph_spacing_before_twips;
  std::optional<std::uint32_t> effective_table_paragraph_line_spacing_twips;
  std::optional<std::string> effective_table_paragraph_line_spacing_rule;
  std::optional<std::string> wrapping_style;
  std::optional<DocumentTableFloatingPlacement> floating_placement;

  bool operator==(const TableGeometryPayload&) const = default;
};

// Six fields of `DocumentTableRow`; every one may be missing.
struct RowGeometryPayload {
  std::optional<std::uint64_t> grid_before_columns;
  std::optional<std::uint64_t> grid_after_columns;
  std::optional<bool> repeat_header;
  std::optional<bool> cant_split;
  std::optional<DocumentTableConditionalFormatting> conditional_formatting;
  std::optional<DocumentTableCellMargins> cell_margin_exceptions;

  bool operator==(const RowGeometryPayload&) const = default;
};

// Six fields of `DocumentTableCell` and its borders as written; every one
// may be missing.
struct CellGeometryPayload {
  std::optional<std::string> shading_pattern;
  std::optional<std::string> shading_foreground_color_rgb;
  std::optional<DocumentTableCellMargins> margins;
  std::optional<bool> text_wrapping;
  std::optional<DocumentTableConditionalFormatting> conditional_formatting;
  std::optional<std::uint32_t> width_twips;
  std::optional<std::vector<DocumentTableCellBorder>> borders_verbatim;

  bool operator==(const CellGeometryPayload&) const = default;
};

// ---------------------------------------------------------------- decoding

PayloadResult<ReplaceTextPayload> decode_replace_text_payload(std::string_view json);
PayloadResult<BookmarkPayload> decode_bookmark_payload(std::string_view json);
PayloadResult<AutoHyperlinkPayload> decode_auto_hyperlink_payload(std::string_view json);
PayloadResult<RelativeFileHyperlinkPayload> decode_relative_file_hyperlink_payload(std::string_view json);
PayloadResult<TableCaptionPayload> decode_table_caption_payload(std::string_view json);
PayloadResult<CrossReferencePayload> decode_cross_reference_payload(std::string_view json);
PayloadResult<DateFieldResultUpdatePayload> decode_date_field_result_update_payload(std::string_view json);
PayloadResult<SequenceFieldResultUpdatePayload> decode_sequence_field_result_update_payload(std::string_view json);
PayloadResult<CrossReferenceFieldResultUpdatePayload> decode_cross_reference_field_result_update_payload(
    std::string_view json);
// The geometry payloads arrive as the bytes of a base64-decoded attribute.
PayloadResult<TableGeometryPayload> decode_table_geometry_payload(std::span<const std::uint8_t> json);
PayloadResult<RowGeometryPayload> decode_row_geometry_payload(std::span<const std::uint8_t> json);
PayloadResult<CellGeometryPayload> decode_cell_geometry_payload(std::span<const std::uint8_t> json);

// The field number (declared order) of a key, matched by exact bytes; none
// for a key the record does not have, which the decoder skips.
std::optional<std::size_t> match_cross_reference_payload_key(std::string_view key);
std::optional<std::size_t> match_table_geometry_payload_key(std::string_view key);

// ---------------------------------------------------------------- writing

// Compact JSON objects, keys in declared order, absent optional values left
// out. The geometry forms are what the ODT export stores: a table payload
// always writes "effective_table_paragraph_spacing_before_twips" (null when
// absent) and leaves out an empty border list; a row or cell payload without
// values is "{}".
std::string write_payload_json(const ReplaceTextPayload& payload);
std::string write_payload_json(const BookmarkPayload& payload);
std::string write_payload_json(const AutoHyperlinkPayload& payload);
std::string write_payload_json(const RelativeFileHyperlinkPayload& payload);
std::string write_payload_json(const TableCaptionPayload& payload);
std::string write_payload_json(const CrossReferencePayload& payload);
std::string write_payload_json(const DateFieldResultUpdatePayload& payload);
std::string write_payload_json(const SequenceFieldResultUpdatePayload& payload);
std::string write_payload_json(const CrossReferenceFieldResultUpdatePayload& payload);
std::string write_payload_json(const TableGeometryPayload& payload);
std::string write_payload_json(const RowGeometryPayload& payload);
std::string write_payload_json(const CellGeometryPayload& payload);

// ---------------------------------------------------------------- body-text operations

using BodyTextPayload =
    std::variant<ReplaceTextPayload, BookmarkPayload, AutoHyperlinkPayload, RelativeFileHyperlinkPayload,
                 TableCaptionPayload, CrossReferencePayload, DateFieldResultUpdatePayload,
                 SequenceFieldResultUpdatePayload, CrossReferenceFieldResultUpdatePayload>;

// Whether a body-text operation of this kind carries a JSON payload.
bool body_text_operation_takes_payload(std::string_view operation_kind);

// Decodes the value text of a body-text operation that carries a payload, or
// gives the operation's own failure message: one for an absent value text,
// one wrapping the decoding error (an empty text is present and fails to
// decode). A kind without payload fails with "unknown payload operation
// kind `{}`".
std::expected<BodyTextPayload, std::string> decode_body_text_operation_payload(
    std::string_view operation_kind, std::optional<std::string_view> value_text);

}  // namespace penlark::model
