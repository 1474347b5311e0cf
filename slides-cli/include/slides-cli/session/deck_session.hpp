#pragma once
// The object behind a presentation session handle: one deck document being
// edited, what the engine keeps of the package it came from, the bookkeeping
// of revision checks and rebases, and settings fixed when it is built.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/json.hpp"
#include "slides-model/document/session_document.hpp"

namespace q7::cli {

struct SourcePackage {
  std::vector<std::uint8_t> bytes;
};

// The last revision at which each change key, and each slide, changed.
struct ChangeLog {
  std::map<std::string, std::uint64_t> keys;
  std::map<std::string, std::uint64_t> slides;
};

// Per element id, the texts it had at recent revisions, oldest first.
struct TextMergeTracker {
  static constexpr std::size_t kRecordsPerElement = 256;
  bool initialised = false;
  std::map<std::string, std::deque<std::pair<std::uint64_t, std::string>>> texts;
};

struct DeckSession {
  model::SessionDocument document;
  bool rebase_pending = false;
  std::uint64_t rebase_base_revision = 0;
  std::vector<std::string> open_warnings;
  std::optional<SourcePackage> source;
  std::optional<std::string> document_key;
  TextMergeTracker text_merge_tracker;
  ChangeLog change_log;
  std::uint64_t save_size_limit = 67108864;
  bool macros_enabled = false;
};

// A session without a deck. Reads J3OFFICE_MACROS: macros are on only when
// it holds exactly "on".
DeckSession new_deck_session();

// The last "/"-separated component of a file name without its final
// extension; "presentation" when there is none.
std::string session_document_name(std::string_view file_name);

// "doc-" and 32 lower-case hexadecimal digits from a random source.
std::string make_document_key();

// The handshake: the protocol descriptor with the implemented names, and
// "documentKey" when the session has one.
platform::json::Object build_session_handshake(const DeckSession& session);

}  // namespace q7::cli
