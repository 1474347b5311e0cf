#pragma once
// The text profile of a body, gathered while the streaming body index walks
// the main document part: language tags, the first run language, the first
// bidirectional and East Asian languages and the majority script (the
// language facts tracker does the counting). Every 64 blocks the counters
// gathered so far are cut into a source fragment that also records, for its
// stretch of the part, the nesting depth, the highest bookmark id and which
// kinds of revision and permission markup it holds, so a later reader can
// deal with one stretch without scanning it again.
//
// The feed never fails: text it refuses drops the profile (and with it the
// fragments) for the rest of the pass, and the index goes on without them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "penlark-ooxml/scan/body_scan_limits.hpp"
#include "penlark-ooxml/scan/language_facts.hpp"
#include "platform/xml/stream.hpp"

namespace penlark::ooxml {

// The streaming state and the finished profile are the language facts
// tracker's.
using BodyTextProfileState = BodyIndexScanState;
using BodyTextProfile = LanguageTallySummary;

// A source fragment is cut after every this many blocks.
inline constexpr std::uint64_t kSourceFragmentBlocks = 64;

// The counters of one stretch of text, without the element stack.
struct TextProfileCounters {
  std::vector<std::pair<std::string, std::uint64_t>> languages;  // in order of first appearance
  // The language of the stretch's earliest run that shows text (outer
  // absent: no such run; inner absent: that run has no language).
  std::optional<std::optional<std::string>> first_run_language;
  std::optional<std::string> first_bidi_language;
  std::optional<std::string> first_east_asian_language;
  LetterCounters letters{};

  bool operator==(const TextProfileCounters&) const = default;
};

struct BodySourceFragment {
  TextProfileCounters text_profile;
  std::uint64_t source_end = 0;  // the next fragment starts here, the first at 0
  std::uint64_t end_depth = 0;   // element nesting depth at `source_end`
  std::uint64_t max_depth = 0;
  std::optional<std::uint32_t> highest_bookmark_id;
  bool has_revision_markup = false;
  bool has_insert_delete_markup = false;  // ins, del, cellIns, cellDel, rPrChange, pPrChange, sectPrChange
  bool has_permission_markup = false;     // permStart or permEnd

  bool operator==(const BodySourceFragment&) const = default;
};

// The feed state of one pass: the profile (absent once dropped) and the
// fragments cut so far (absent for good once a cut was impossible).
struct TextProfileFeed {
  std::optional<BodyTextProfileState> profile = BodyTextProfileState{};
  std::optional<std::vector<BodySourceFragment>> fragments = std::vector<BodySourceFragment>{};
  // Decoded text and decoded attribute values longer than this drop the
  // profile.
  std::uint64_t value_limit = BodyScanLimits{}.text_profile_value_bytes;
};

// Feeds one event of a body scan pass; never fails.
void feed_text_profile_event(TextProfileFeed& feed, const platform::xml::XmlStreamEvent& event,
                             const BodyStructure& body);

// Cuts a fragment ending at `block_end` when `total_blocks` (moved-from
// paragraphs included) is a multiple of 64. A cut while a run, text or run
// properties element is open drops the fragments.
void cut_source_fragment(TextProfileFeed& feed, std::uint64_t total_blocks, std::uint64_t block_end,
                         std::string_view text);
// The last fragment, to the end of `text`, cut whatever the block count.
void cut_tail_source_fragment(TextProfileFeed& feed, std::string_view text);

// Takes the counters gathered since the last cut out of `state`; its
// element stack stays.
TextProfileCounters take_text_profile_counters(BodyTextProfileState& state);

// The fragments' counters added up, in fragment order.
struct TextProfileMerge {
  TextProfileCounters counters;
  std::unordered_map<std::string, std::size_t> positions;  // tag -> index in counters.languages
};
// Sums the counters, adds language counts by tag (new tags appended) and
// takes the first languages from the first fragment that has them.
void merge_text_profile_fragment(TextProfileMerge& accumulator, const TextProfileCounters& fragment);
BodyTextProfile finish_text_profile_merge(TextProfileMerge accumulator);
BodyTextProfile merge_fragment_text_profiles(const std::vector<BodySourceFragment>& fragments);
// The profile of one whole pass, without fragments.
BodyTextProfile finish_text_profile(BodyTextProfileState state);

// Fragment scans (prefix ignored, text scanned as tags).
// Any tag named ins, del, cellIns, cellDel, cellMerge, beginning with
// moveFrom or moveTo, or ending in Change.
bool is_revision_markup_tag(std::string_view text);
// A tag named ins, del, cellIns, cellDel, rPrChange, pPrChange or
// sectPrChange.
bool has_insert_delete_markup_tag(std::string_view text);
// The highest id (a prefixed id such as w:id, else an unprefixed one;
// decimal, optional '+', 32 bits) among the start and empty-element tags
// named `element_name` under any prefix or none; absent when none has one.
std::optional<std::uint32_t> highest_bookmark_id_of_tags(std::string_view text, std::string_view element_name);

}  // namespace penlark::ooxml
