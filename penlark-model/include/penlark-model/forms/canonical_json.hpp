#pragma once
// JSON of the canonical document model and its model hash.
//
// Every record has four forms, all made from its one key table
// (record_tables.hpp), with the same keys, values and absence rules:
// readable (two-space indentation, keys in declaration order, no final line
// break), compact (no whitespace, declaration order), canonical (no
// whitespace, the keys of every object at every depth in byte order) and the
// value tree. Counts and every other member are written as stored; nothing
// is recomputed. Any form reads back into an equal record, except for the
// members kept only in memory.
//
// Reading accepts a record as an object (keys in any order, unknown keys
// skipped with their value, a repeated key refused) or as an array of its
// members in key-table order. Errors carry the message and, when read from
// text, the line and column where reading stopped. Nesting is bounded at
// 127 open objects and arrays, value trees included.
//
// The model hash is FNV-1a 64 over the canonical form of the document
// without the document's own support markers of kind
// "track-revisions-default-off" and "track-revisions-enabled" and without the
// "revision-group" markers of its tracked changes. It is streamed into the
// hash state; the document's JSON is never built.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/canonical_document.hpp"
#include "platform/json/json.hpp"
#include "platform/json/decode.hpp"

namespace penlark::model {

// A model that could not be written or hashed. Writing into memory cannot
// fail, so no operation here produces one today; it keeps the callers' error
// paths, which add their own prefix (see `message`).
class CanonicalJsonError {
 public:
  explicit CanonicalJsonError(std::string detail) : detail_(std::move(detail)) {}
  const std::string& detail() const { return detail_; }
  // "unable to serialize D1 canonical document model: " and the detail.
  std::string message() const;

 private:
  std::string detail_;
};

// ---------------------------------------------------------------- the document

// The readable form of a document as UTF-8 bytes, without a final line break.
std::expected<std::string, CanonicalJsonError> write_readable_canonical_document(const CanonicalDocument& document);

// The same readable bytes, for callers that have no error path.
std::string write_canonical_document_json(const CanonicalDocument& document);

// "fnv1a64:" and 16 lower-case hexadecimal digits.
std::expected<std::string, CanonicalJsonError> hash_canonical_document(const CanonicalDocument& document);

// The hash state itself (the FNV-1a 64 state after the last byte).
std::uint64_t canonical_document_hash_state(const CanonicalDocument& document);

// The kinds of support marker the model hash leaves out.
inline constexpr std::string_view kTrackRevisionsDefaultOffKind = "track-revisions-default-off";
inline constexpr std::string_view kTrackRevisionsEnabledKind = "track-revisions-enabled";
inline constexpr std::string_view kRevisionGroupKind = "revision-group";

// ---------------------------------------------------------------- any record

// T is `CanonicalDocument`, any record below it that has a key table, a
// `DocumentBlock`, or a list of `DocumentSupportMarker` or
// `DocumentTableCellBorder`.

// Readable form (no final line break).
template <class T>
std::string write_record_readable(const T& record);

// Compact form.
template <class T>
std::string write_record_compact(const T& record);

// Canonical form, appended to `out`.
template <class T>
void write_canonical_record(std::string& out, const T& record);
template <class T>
std::string write_record_canonical(const T& record);

// Value form.
template <class T>
platform::json::Value record_to_json_value(const T& record);

// Feeds the canonical form into an FNV-1a 64 state, without building it.
template <class T>
void hash_canonical_record(std::uint64_t& state, const T& record);

// One JSON value of type T, surrounded by blanks only.
template <class T>
platform::json::Decoded<T> read_record_json(std::string_view text);

// T from a value tree. A tree nested deeper than the text reader allows is
// refused with "recursion limit exceeded".
template <class T>
platform::json::Decoded<T> read_record_value(const platform::json::Value& value);

}  // namespace penlark::model
