// The D7 body text mutation snapshot builder.

#include "penlark-model/edit/body_text_mutation.hpp"

#include <utility>

namespace penlark::model {

BodyTextMutationSnapshot build_d7_body_text_mutation_snapshot(std::string mutation_mode,
                                                              BodyTextOperation operation,
                                                              BodyTextMutationOutcome outcome) {
  BodyTextMutationSnapshot snapshot;
  snapshot.model_version = kBodyTextMutationSnapshotVersion;
  snapshot.stage_id = "D7";
  snapshot.stage_name = "Editing Mutations + Undo Delta";
  snapshot.mutation_mode = std::move(mutation_mode);
  snapshot.operation_kind = std::move(operation.operation_kind);
  snapshot.result_kind = std::move(outcome.result_kind);
  snapshot.paragraph_index = operation.paragraph_index;
  snapshot.paragraph_location = std::move(outcome.paragraph_location);
  snapshot.offset = operation.offset;
  snapshot.delete_count = operation.delete_count;
  snapshot.request_text = std::move(operation.request_text);
  snapshot.original_paragraph_text = std::move(outcome.original_paragraph_text);
  snapshot.mutated_paragraph_text = std::move(outcome.mutated_paragraph_text);
  snapshot.secondary_paragraph_index = outcome.secondary_paragraph_index;
  snapshot.secondary_paragraph_location = std::move(outcome.secondary_paragraph_location);
  snapshot.secondary_original_paragraph_text = std::move(outcome.secondary_original_paragraph_text);
  snapshot.secondary_mutated_paragraph_text = std::move(outcome.secondary_mutated_paragraph_text);
  snapshot.paragraph_count_delta = outcome.paragraph_count_delta;
  snapshot.normalization_applied = outcome.normalization_applied;
  snapshot.normalized_boundary_kind = std::move(outcome.normalized_boundary_kind);
  snapshot.normalized_boundary_location = std::move(outcome.normalized_boundary_location);
  snapshot.normalization_detail = std::move(outcome.normalization_detail);
  snapshot.writeback_mode = "body-paragraph-document-xml-only";
  snapshot.writeback_result_kind = "not-requested";
  snapshot.undo_delta = std::move(outcome.undo_delta);
  snapshot.dirty_frontier_markers = std::move(outcome.dirty_frontier_markers);
  snapshot.support_marker_count = outcome.support_markers.size();
  snapshot.support_markers = std::move(outcome.support_markers);
  return snapshot;
}

}  // namespace penlark::model
