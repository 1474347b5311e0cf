#include <gtest/gtest.h>

#include "penlark-model/edit/body_text_mutation.hpp"

namespace penlark::model {
namespace {

TEST(BodyTextMutationSnapshot, BuilderFixesStageAndWritebackAndStoresTheRest) {
  BodyTextMutationOutcome outcome;
  outcome.result_kind = "applied";
  outcome.paragraph_location = "body.block[2]";
  outcome.original_paragraph_text = "ab";
  outcome.mutated_paragraph_text = "aXb";
  outcome.secondary_paragraph_index = 3;
  outcome.paragraph_count_delta = -1;
  outcome.normalization_applied = true;
  outcome.normalized_boundary_kind = "none";
  outcome.undo_delta = BodyTextUndoDelta{"delete-text", 2, "body.block[2]", 1, "X"};
  outcome.dirty_frontier_markers = {"dirty-paragraph:body.block[2]"};
  outcome.support_markers = {{"k1", "l1", "d1"}, {"k2", "l2", "d2"}};

  const auto snapshot = build_d7_body_text_mutation_snapshot(
      "body-paragraph-text-only", BodyTextOperation{"insert-text", "X", 2, 1, 0}, outcome);

  EXPECT_EQ(snapshot.model_version, "penlark-d7-body-text-mutation-snapshot-v1");
  EXPECT_EQ(snapshot.stage_id, "D7");
  EXPECT_EQ(snapshot.stage_name, "Editing Mutations + Undo Delta");
  EXPECT_EQ(snapshot.mutation_mode, "body-paragraph-text-only");
  EXPECT_EQ(snapshot.operation_kind, "insert-text");
  EXPECT_EQ(snapshot.request_text, "X");
  EXPECT_EQ(snapshot.paragraph_index, 2u);
  EXPECT_EQ(snapshot.offset, 1u);
  EXPECT_EQ(snapshot.delete_count, 0u);
  EXPECT_EQ(snapshot.result_kind, "applied");
  EXPECT_EQ(snapshot.paragraph_location, "body.block[2]");
  EXPECT_EQ(snapshot.mutated_paragraph_text, "aXb");
  EXPECT_EQ(snapshot.secondary_paragraph_index, 3u);
  EXPECT_EQ(snapshot.paragraph_count_delta, -1);
  EXPECT_TRUE(snapshot.normalization_applied);
  EXPECT_EQ(snapshot.undo_delta, outcome.undo_delta);
  EXPECT_EQ(snapshot.dirty_frontier_markers, outcome.dirty_frontier_markers);
  EXPECT_EQ(snapshot.support_markers, outcome.support_markers);
  EXPECT_EQ(snapshot.support_marker_count, 2u);

  EXPECT_FALSE(snapshot.match_count);
  EXPECT_EQ(snapshot.writeback_mode, "body-paragraph-document-xml-only");
  EXPECT_EQ(snapshot.writeback_result_kind, "not-requested");
  EXPECT_FALSE(snapshot.writeback_target_part);
  EXPECT_EQ(snapshot.writeback_changed_part_count, 0u);
  EXPECT_EQ(snapshot.writeback_preserved_part_count, 0u);
  EXPECT_FALSE(snapshot.writeback_detail);
}

}  // namespace
}  // namespace penlark::model
