#pragma once
// The model part of a deck session: the open deck (whose `rev` is the
// document revision), the undo and redo stacks, the author of the request
// being served, the media store, the id counters and the slide revision
// counts. Copies are complete and independent (batch rollback, previews).
//
// Ids the engine invents: deck-wide ones ("deck", "slide", "sec", "anim",
// "cm", "layout", "track" followed by one session counter) and per-slide
// element ids ("{slide}-{n}", groups "{slide}-g{n}"). Counters only grow;
// undo never gives a number back.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "slides-model/document/history_step.hpp"
#include "slides-model/document/slide_revisions.hpp"
#include "slides-model/records/deck.hpp"

namespace q7::model {

// What the operation contract says of an operation name; the table itself
// belongs to the protocol layer, which hands its lookup to the model.
struct OperationFlags {
  bool writes = false;
  bool replicable = false;
  bool batchable = false;
};
using ContractLookup = std::optional<OperationFlags> (*)(std::string_view op);

struct MediaItem {
  std::string id;  // a part name under /ppt/media/
  std::vector<std::uint8_t> data;
  std::string content_type;
};

struct SessionDocument {
  ContractLookup contract = nullptr;
  std::optional<Deck> deck;
  std::vector<HistoryEntry> undo_stack, redo_stack;  // newest last
  std::optional<std::string> current_author;
  std::optional<u64> text_splice_mark;
  std::vector<MediaItem> media_store;
  u64 media_id_counter = 1;
  // Media parts of the source package, with the play lengths recorded.
  std::map<std::string, std::optional<u64>> package_media;
  u64 id_counter = 1;
  std::map<std::string, u64> element_id_counters;
  std::map<std::string, std::string> opaque_origin_map;
  std::optional<SlideRevisionState> slide_revisions;
  // The deck snapshot (with its slide revisions) taken after the last
  // writing operation; the next one starts from it instead of taking it
  // again. Every operation takes it out, and only puts it back while the
  // deck is known to be unchanged.
  std::optional<platform::json::Value> snapshot_cache;

  u64 revision() const { return deck ? deck->rev : 0; }
};

// A document for a deck (or none): counters seeded from the deck's ids,
// empty history and media.
SessionDocument new_model_state(ContractLookup contract, std::optional<Deck> deck);

void set_current_author(SessionDocument& document, std::optional<std::string> author);

// "{prefix}{n}" from the session counter, which then rises by one.
std::string next_generated_id(SessionDocument& document, std::string_view prefix);
std::string next_element_id(SessionDocument& document, std::string_view slide_id, bool group);
// The number of an element or group id of that slide ("{slide}-{n}",
// "{slide}-g{n}", an optional "+", digits within 64 bits).
std::optional<u64> parse_element_number(std::string_view slide_id, std::string_view id);
u64 highest_element_number(const Slide& slide);
// The slide with fresh slide, element, group, animation and comment ids.
Slide rekey_slide_copy(SessionDocument& document, Slide slide);

std::vector<std::string> slide_ids(const SessionDocument& document);
// The (element id, text) of every shape and text element, in deck order.
std::vector<std::pair<std::string, std::string>> collect_element_texts(const SessionDocument& document);
// A copy of the text of the first element with that id on the first slide
// with that id, when it is a shape or text element.
std::optional<std::string> element_text_by_id(const SessionDocument& document, std::string_view slide_id,
                                              std::string_view element_id);

}  // namespace q7::model
