#pragma once
// Which support markers do not block editing or checkpoint writeback: the
// run-level and paragraph-level kinds that record a feature the model
// represents, the two unmodelled-child markers that are passed over, and the
// wrapper detail of "content-control-run-member" markers with its writer and
// parser. Kinds and details compare as exact bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "penlark-model/records/shared.hpp"

namespace penlark::model {

// The closed set of 22 run-level kinds that are not unresolved content.
bool is_benign_run_marker_kind(std::string_view kind);
// The closed set of 18 paragraph-level kinds that are not unresolved content;
// disjoint from the run-level set.
bool is_benign_support_marker_kind(std::string_view kind);

// An "unmodeled-paragraph-child" marker whose detail holds "<proofErr>".
bool is_proof_err_unmodeled_child_marker(const DocumentSupportMarker& marker);
// An "unmodeled-paragraph-child" marker whose detail begins "paragraph child
// <fldSimple> is recorded as field inventory".
bool is_fld_simple_inventory_marker(const DocumentSupportMarker& marker);

// The detail of a run inside an inline content control:
// wrapper=<n>;open_len=<bytes of opening>;<opening><remainder>
struct WrapperMarkerDetail {
  std::string opening;  // the wrapper's opening markup as read
  std::string remainder;
  // Number of the wrapper within its paragraph, from 0 in document order.
  std::uint64_t wrapper = 0;

  bool operator==(const WrapperMarkerDetail&) const = default;
};

std::string format_wrapper_marker_detail(const WrapperMarkerDetail& detail);
// The opening is taken by its length, so it may hold ";" and "="; absent for
// a malformed detail or a length that would split a UTF-8 character.
std::optional<WrapperMarkerDetail> parse_wrapper_marker_detail(std::string_view text);

}  // namespace penlark::model
