#pragma once
// Run records made from the canonical model alone: every run (and the mark of
// an empty paragraph) of the body, headers, footers and notes with its direct
// formatting, the application fallback font and a measurement plan; the same
// locations mapped back to the model's runs; and the run properties each
// paragraph mark declares.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "penlark-model/records/canonical_document.hpp"
#include "styles/snapshot/run_property_set.hpp"
#include "styles/snapshot/snapshot_common.hpp"

namespace penlark::ooxml {

using ModelRunIndex = std::map<std::string, const model::DocumentRun*, std::less<>>;
using ParagraphMarkIndex = std::map<std::string, RunPropertySet, std::less<>>;

// The explicit size of a legacy check box, from its run's marker.
std::optional<std::uint16_t> checkbox_size_from_marker(const std::vector<model::DocumentSupportMarker>& markers);

// Appends the records of `blocks` under `container` ("word/document.xml:body").
void build_canonical_run_snapshots(std::span<const model::DocumentBlock> blocks, std::string_view container,
                                   std::vector<StyleRunSnapshot>& output,
                                   const std::optional<std::string>& default_paragraph_style_id);

void index_canonical_runs_by_location(std::span<const model::DocumentBlock> blocks, std::string_view container,
                                      ModelRunIndex& index);

void collect_paragraph_mark_properties(std::span<const model::DocumentBlock> blocks, std::string_view container,
                                       ParagraphMarkIndex& index);

StyleSnapshot build_model_style_snapshot(const model::CanonicalDocument& model,
                                         const std::optional<std::set<std::uint64_t>>& window);

}  // namespace penlark::ooxml
