#pragma once
// The deck operations of the model. `apply_session_operation` is the one
// entry of the session engine: around `dispatch_model_operation` it checks
// and previews batches, keeps the slide revision counts, moves recorded text
// splices over other edits of their text and adds the change summary
// "changed" to the reply of every writing operation.
//
// `dispatch_model_operation` answers, in this order: "unknown-operation" for
// a name outside the contract, `deck_new` with or without a deck, "no-deck"
// for any other name without a deck, the branch of the name, and
// "operation-not-implemented" for a contract name without a branch. A
// handler validates everything before it changes anything; every recorded
// change is one history step and one new revision.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json.hpp"
#include "slides-model/document/op_result.hpp"
#include "slides-model/document/session_document.hpp"

namespace q7::model {

OpResult apply_session_operation(SessionDocument& document, std::string_view op, platform::json::Value params);
OpResult dispatch_model_operation(SessionDocument& document, std::string_view op, const platform::json::Value& params);

// True for the names whose branch does the operation's work (the fixed
// refusals of the session-served names do not count).
bool model_operation_has_branch(std::string_view op);

// {"mark", "redoDepth", "undoDepth"}, counted over the current author's
// entries when a request names one.
platform::json::Object history_summary(const SessionDocument& document);

// Commits: each applies its step forwards, raises the revision by one,
// records the entry with the current author and empties the redo stack.
u64 record_history_step(SessionDocument& document, HistoryStep step);
// An element-changes step when only elements differ, else a slide-replaced
// step.
u64 commit_slide_edit(SessionDocument& document, std::size_t index, Slide edited);

// Which section an inserted slide joins: the one that held `anchor`.
struct Placement {
  std::string slide_id;
  std::optional<std::string> anchor;
};
// Commits a step that changes the slide list, with the sections and custom
// shows carried along.
u64 commit_slide_list_step(SessionDocument& document, HistoryStep step, const std::vector<Placement>& placements);
u64 commit_sections_and_order(SessionDocument& document, std::vector<Section> sections,
                              std::optional<std::vector<Text>> order);
std::vector<Section> regroup_slides_into_sections(const std::vector<Section>& sections,
                                                  const std::vector<Text>& order,
                                                  const std::vector<Placement>& placements);

// A slide on a layout with an empty element for each title, subtitle, body
// and picture placeholder the layout offers; a missing layout gives none.
Slide new_slide_from_layout(SessionDocument& document, std::string_view layout_id);

// The change between two deck snapshots: changed top-level members, the
// slide order, removed slides, replaced slides, per-slide element puts and
// removals, slide revision changes and the revision it starts from.
std::optional<platform::json::Value> deck_change_patch(const platform::json::Value& before,
                                                       const platform::json::Value& after);

// Slide-edge and contrast warnings over slide snapshots.
std::vector<std::string> deck_quality_warnings(const std::vector<const platform::json::Value*>& slides,
                                               double slide_width, double slide_height);

// Replaces "$ref" objects of batch step params by the answers they name.
std::expected<platform::json::Value, std::string> resolve_step_refs(const platform::json::Value& params,
                                                                    const std::vector<platform::json::Value>& answers);

}  // namespace q7::model
