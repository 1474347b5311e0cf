// The writers of the model's JSON forms and the model hash, all driven by
// the key tables of record_tables.hpp (the readers are in
// canonical_json_read_text.cpp and canonical_json_read_value.cpp).
//
// The hash never holds the document's text: a compact writer over the
// FNV-1a 64 state takes every record's keys in byte order, which makes its
// bytes the canonical form, and the two filtered marker lists are walked in
// place (a tracked change is copied only when it carries a marker to drop).

#include "penlark-model/forms/canonical_json.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "forms/model_json_types.hpp"
#include "penlark-model/records/record_tables.hpp"
#include "platform/json/record.hpp"

namespace penlark::model {

namespace json = platform::json;

std::string CanonicalJsonError::message() const {
  return "unable to serialize D1 canonical document model: " + detail_;
}

namespace {

using CanonicalHashWriter = json::CanonicalHashWriter;

bool left_out_of_document_hash(const DocumentSupportMarker& marker) {
  return marker.kind == kTrackRevisionsDefaultOffKind || marker.kind == kTrackRevisionsEnabledKind;
}

bool is_revision_group(const DocumentSupportMarker& marker) { return marker.kind == kRevisionGroupKind; }

void hash_document_support_marker_list(CanonicalHashWriter& w, const std::vector<DocumentSupportMarker>& markers) {
  w.begin_array();
  for (const DocumentSupportMarker& marker : markers)
    if (!left_out_of_document_hash(marker)) json::write_json(w, marker);
  w.end_array();
}

void hash_tracked_change_list(CanonicalHashWriter& w, const std::vector<DocumentTrackedChange>& changes) {
  w.begin_array();
  for (const DocumentTrackedChange& change : changes) {
    if (std::none_of(change.support_markers.begin(), change.support_markers.end(), is_revision_group)) {
      json::write_json(w, change);
      continue;
    }
    DocumentTrackedChange copy = change;
    std::erase_if(copy.support_markers, is_revision_group);
    json::write_json(w, copy);
  }
  w.end_array();
}

using DocumentTraits = json::RecordTraits<CanonicalDocument>;

template <std::size_t I>
void hash_document_member(CanonicalHashWriter& w, const CanonicalDocument& document) {
  constexpr const auto& f = json::get_field<I>(DocumentTraits::fields);
  if constexpr (f.key == "support_markers") {
    w.key(f.key);
    hash_document_support_marker_list(w, document.support_markers);
  } else if constexpr (f.key == "tracked_changes") {
    w.key(f.key);
    hash_tracked_change_list(w, document.tracked_changes);
  } else {
    json::detail::write_field(w, document, f);
  }
}

template <std::size_t... K>
void hash_document_members(CanonicalHashWriter& w, const CanonicalDocument& document, std::index_sequence<K...>) {
  constexpr const auto& order = json::detail::SortedKeys<CanonicalDocument>::order;
  (hash_document_member<order[K]>(w, document), ...);
}

}  // namespace

// ---------------------------------------------------------------- the document

std::expected<std::string, CanonicalJsonError> write_readable_canonical_document(const CanonicalDocument& document) {
  return json::write_readable(document);
}

std::string write_canonical_document_json(const CanonicalDocument& document) {
  return json::write_readable(document);
}

std::uint64_t canonical_document_hash_state(const CanonicalDocument& document) {
  CanonicalHashWriter w(json::kFnv1a64Offset);
  w.begin_object();
  hash_document_members(w, document, std::make_index_sequence<json::detail::field_count<CanonicalDocument>()>{});
  w.end_object();
  return w.state();
}

std::expected<std::string, CanonicalJsonError> hash_canonical_document(const CanonicalDocument& document) {
  return json::format_model_hash(canonical_document_hash_state(document));
}

// ---------------------------------------------------------------- any record

template <class T>
std::string write_record_readable(const T& record) {
  return json::write_readable(record);
}

template <class T>
std::string write_record_compact(const T& record) {
  return json::write_compact(record);
}

template <class T>
void write_canonical_record(std::string& out, const T& record) {
  json::write_canonical(out, record);
}

template <class T>
std::string write_record_canonical(const T& record) {
  return json::write_canonical(record);
}

template <class T>
json::Value record_to_json_value(const T& record) {
  return json::to_value(record);
}

template <class T>
void hash_canonical_record(std::uint64_t& state, const T& record) {
  CanonicalHashWriter w(state);
  json::write_json(w, record);
  state = w.state();
}

#define PENLARK_MODEL_FORM_WRITERS(T)                               \
  template std::string write_record_readable<T>(const T&);          \
  template std::string write_record_compact<T>(const T&);           \
  template void write_canonical_record<T>(std::string&, const T&);  \
  template std::string write_record_canonical<T>(const T&);         \
  template json::Value record_to_json_value<T>(const T&);           \
  template void hash_canonical_record<T>(std::uint64_t&, const T&);

PENLARK_MODEL_JSON_TYPES(PENLARK_MODEL_FORM_WRITERS)

}  // namespace penlark::model
