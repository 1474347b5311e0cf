#pragma once
// The operation handlers the dispatcher branches to. Each receives the
// document (with an open deck, except deck_new) and the whole params value,
// and takes the members it needs itself.

#include "platform/json/json.hpp"
#include "slides-model/document/operations.hpp"


namespace q7::model::handlers {

using Params = platform::json::Value;

OpResult deck_new(SessionDocument& document, const Params& params);
OpResult slide_add(SessionDocument& document, const Params& params);
OpResult notes_set(SessionDocument& document, const Params& params);
OpResult slide_reset(SessionDocument& document, const Params& params);
OpResult slide_remove(SessionDocument& document, const Params& params);
OpResult slide_reorder(SessionDocument& document, const Params& params);
OpResult slide_duplicate(SessionDocument& document, const Params& params);
OpResult slide_number_start(SessionDocument& document, const Params& params);
OpResult slide_set_background(SessionDocument& document, const Params& params);
OpResult section_add(SessionDocument& document, const Params& params);
OpResult section_rename(SessionDocument& document, const Params& params);
OpResult section_remove(SessionDocument& document, const Params& params);
OpResult section_move(SessionDocument& document, const Params& params);
OpResult history_undo(SessionDocument& document, const Params& params);
OpResult history_redo(SessionDocument& document, const Params& params);
OpResult history_batch(SessionDocument& document, const Params& params);
OpResult text_splice(SessionDocument& document, const Params& params);

// The first slide whose id is the string `slide_id`; "slide-not-found" with
// "no slide {js_display}" otherwise.
std::expected<std::size_t, OpError> find_slide_index(const SessionDocument& document,
                                                     const platform::json::Value* slide_id);
std::optional<std::size_t> find_slide_position(const SessionDocument& document, const platform::json::Value* slide_id);

// `slideIds`: a non-empty list of strings (else "invalid-params" with
// `message`), each naming a slide (else "slide-not-found" for the first that
// does not), repeats kept.
std::expected<std::vector<std::string>, OpError> read_slide_ids_param(const SessionDocument& document,
                                                                      const Params& params, std::string_view message);

}  // namespace q7::model::handlers
