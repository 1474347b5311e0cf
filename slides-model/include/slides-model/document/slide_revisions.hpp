#pragma once
// Per-slide revision counts: how many operations changed what a slide shows.
// After each changing operation the session compares revision tokens (the
// compact JSON of every ingredient of a slide's picture: the slide without
// its notes, comments, animations, transition and hidden flag, its layout,
// its master with the master's theme, the page size and table styles) with
// fresh ones and raises the count of every slide whose ingredients moved.

#include <map>
#include <optional>
#include <string>

#include "platform/json/json.hpp"
#include "slides-model/records/deck.hpp"

namespace q7::model {

struct RevisionTokens {
  std::string deck;
  std::map<std::string, std::string> layouts, masters, slides;
};

struct SlideRevisionState {
  std::optional<RevisionTokens> tokens;
  std::map<std::string, u64> revisions;
};

RevisionTokens make_revision_tokens(const Deck& deck);
void init_slide_revisions(SlideRevisionState& state, const Deck& deck);
void update_slide_revisions(SlideRevisionState& state, const Deck& deck);
// The same, told by the change patch of the operation (taken without slide
// revisions) which slides changed: the tokens of the others are kept.
void update_slide_revisions(SlideRevisionState& state, const Deck& deck, const platform::json::Value* change_patch);
// Writes the "slideRevisions" object's value.
void write_slide_revisions_value(const SlideRevisionState& state, const Deck& deck, platform::json::Writer& writer);
// Sets "slideRevisions" of a snapshot object: slide id -> count, for the
// deck's slides whose count is above 0.
void write_slide_revisions(const SlideRevisionState& state, const Deck& deck, platform::json::Value& snapshot);
// The entries of the after snapshot's "slideRevisions" that are new or
// differ from the before snapshot's; none when there are none.
std::optional<platform::json::Value> diff_slide_revisions(const platform::json::Value& before,
                                                          const platform::json::Value& after);

}  // namespace q7::model
