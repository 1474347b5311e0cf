#pragma once
// The text merge of stale edits: the session keeps, per element, its texts
// at recent revisions, and moves a "text_splice" or a whole-text
// "element_update" based on an older revision over the text edits made
// since. All positions count UTF-16 code units.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/json.hpp"
#include "slides-cli/session/deck_session.hpp"

namespace q7::cli {

void init_element_text_history(TextMergeTracker& tracker,
                               const std::vector<std::pair<std::string, std::string>>& pairs, std::uint64_t revision);
void record_element_texts(TextMergeTracker& tracker, const platform::json::Value& summary, std::uint64_t revision);

struct SpliceAt {
  std::uint64_t at = 0, remove = 0;
  bool operator==(const SpliceAt&) const = default;
};
// Moves a splice over a change [start, old_end) -> [start, new_end); none
// when they overlap.
std::optional<SpliceAt> transform_splice(SpliceAt splice, std::uint64_t start, std::uint64_t old_end,
                                         std::uint64_t new_end);

// Rewritten params, or none when this cannot or need not merge.
std::optional<platform::json::Value> merge_stale_text_edit(const TextMergeTracker& tracker, std::string_view op,
                                                           const platform::json::Value& params, std::uint64_t base);

}  // namespace q7::cli
