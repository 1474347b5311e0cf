#pragma once
// Model runs re-bound to the package's own run records: each model run takes
// over the resolved facts of the intake record that describes it (by
// location, by text and style ids, else the best-scoring one), then the
// style cascade, the model's direct formatting, its measurement size, its
// fallback chain and plan are worked out again for what the model may have
// changed. Font lookup and metrics are left for the measurement stage.

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "styles/snapshot/model_runs.hpp"
#include "styles/snapshot/style_intake.hpp"

namespace penlark::ooxml {

using RunsByLocation = std::map<std::string, const StyleRunSnapshot*, std::less<>>;
using RunKey = std::tuple<std::string, std::optional<std::string>, std::optional<std::string>>;
using RunsByKey = std::map<RunKey, const StyleRunSnapshot*>;
using TableStyleIndex = std::map<std::uint64_t, std::string>;

const StyleRunSnapshot* find_exact_run_snapshot(const RunsByLocation& runs, const StyleRunSnapshot& target);
const StyleRunSnapshot* find_best_run_snapshot(const std::vector<StyleRunSnapshot>& candidates,
                                               const StyleRunSnapshot& target);

// The model's direct formatting over the resolved facts of `record`.
void apply_run_formatting_provider(StyleRunSnapshot& record, const model::DocumentRun& run,
                                   const RunPropertySet& effective, const StyleDefinitionSnapshot* style,
                                   bool skip_story_intake);

struct RebindInputs {
  const RunsByLocation& intake_by_location;
  const RunsByKey& intake_by_key;
  const std::vector<StyleRunSnapshot>& intake_runs;
  const ModelRunIndex& model_runs;
  const ParagraphMarkIndex& paragraph_marks;
  const std::vector<StyleDefinitionSnapshot>& intake_styles;
  const TableStyleIndex& table_styles;
  const PackageStyleContext& package;
  StyleChainCache& cache;
  bool skip_story_intake;
};

std::vector<StyleRunSnapshot> rebind_model_run_snapshots(std::vector<StyleRunSnapshot> model_runs,
                                                         const RebindInputs& inputs);

}  // namespace penlark::ooxml
