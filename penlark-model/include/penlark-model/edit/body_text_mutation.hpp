#pragma once
// The D7 body text mutation snapshot: the report of one paragraph text edit
// (which operation ran on which paragraph, the text before and after, the
// second paragraph of a split or merge, how the edit boundary was normalised,
// what undoes it and what it made stale), and its builder. The builder stores
// what it is given and fixes the stage and writeback members; callers that
// count matches or write the package back replace those afterwards.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/shared.hpp"

namespace penlark::model {

// One edit of the body text, as the edit request names it.
struct BodyTextOperation {
  std::string operation_kind;
  std::optional<std::string> request_text;
  std::uint64_t paragraph_index = 0;
  // Unicode scalar values from the start of the paragraph's text.
  std::uint64_t offset = 0;
  std::uint64_t delete_count = 0;

  bool operator==(const BodyTextOperation&) const = default;
};

// The operation that reverses an edit.
struct BodyTextUndoDelta {
  std::string operation_kind;
  std::uint64_t paragraph_index = 0;
  std::string paragraph_location;
  std::uint64_t offset = 0;
  std::string text;

  bool operator==(const BodyTextUndoDelta&) const = default;
};

// Members in writing order.
struct BodyTextMutationSnapshot {
  std::string model_version;
  std::string stage_id;
  std::string stage_name;
  std::string mutation_mode;
  std::string operation_kind;
  std::string result_kind;
  std::uint64_t paragraph_index = 0;
  std::optional<std::string> paragraph_location;
  std::uint64_t offset = 0;
  std::uint64_t delete_count = 0;
  std::optional<std::uint64_t> match_count;
  std::optional<std::string> request_text;
  std::optional<std::string> original_paragraph_text;
  std::optional<std::string> mutated_paragraph_text;
  std::optional<std::uint64_t> secondary_paragraph_index;
  std::optional<std::string> secondary_paragraph_location;
  std::optional<std::string> secondary_original_paragraph_text;
  std::optional<std::string> secondary_mutated_paragraph_text;
  std::int32_t paragraph_count_delta = 0;
  bool normalization_applied = false;
  std::string normalized_boundary_kind;
  std::optional<std::string> normalized_boundary_location;
  std::optional<std::string> normalization_detail;
  std::string writeback_mode;
  std::string writeback_result_kind;
  std::optional<std::string> writeback_target_part;
  std::uint64_t writeback_changed_part_count = 0;
  std::uint64_t writeback_preserved_part_count = 0;
  std::optional<std::string> writeback_detail;
  std::optional<BodyTextUndoDelta> undo_delta;
  std::vector<std::string> dirty_frontier_markers;
  std::uint64_t support_marker_count = 0;
  std::vector<DocumentSupportMarker> support_markers;

  bool operator==(const BodyTextMutationSnapshot&) const = default;
};

// What the edit computation reports about one edit, beside its operation.
struct BodyTextMutationOutcome {
  std::string result_kind;
  std::optional<std::string> paragraph_location;
  std::optional<std::string> original_paragraph_text;
  std::optional<std::string> mutated_paragraph_text;
  std::optional<std::uint64_t> secondary_paragraph_index;
  std::optional<std::string> secondary_paragraph_location;
  std::optional<std::string> secondary_original_paragraph_text;
  std::optional<std::string> secondary_mutated_paragraph_text;
  std::int32_t paragraph_count_delta = 0;
  bool normalization_applied = false;
  std::string normalized_boundary_kind;
  std::optional<std::string> normalized_boundary_location;
  std::optional<std::string> normalization_detail;
  std::optional<BodyTextUndoDelta> undo_delta;
  std::vector<std::string> dirty_frontier_markers;
  std::vector<DocumentSupportMarker> support_markers;
};

inline constexpr std::string_view kBodyTextMutationSnapshotVersion = "penlark-d7-body-text-mutation-snapshot-v1";

// Takes over the operation and the outcome: version "penlark-d7-body-text-
// mutation-snapshot-v1", stage "D7" "Editing Mutations + Undo Delta",
// writeback "body-paragraph-document-xml-only" / "not-requested" with no
// target part, counts or detail, no match count, and `support_marker_count`
// the number of support markers.
BodyTextMutationSnapshot build_d7_body_text_mutation_snapshot(std::string mutation_mode,
                                                              BodyTextOperation operation,
                                                              BodyTextMutationOutcome outcome);

}  // namespace penlark::model
