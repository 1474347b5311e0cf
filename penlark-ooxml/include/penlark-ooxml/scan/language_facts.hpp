#pragma once
// The language facts of a main document, gathered while its events stream
// past: how often each `lang` tag is declared, the language of the earliest
// run that shows text, the first bidirectional and East Asian tags, and which
// script holds a strict majority of the letters of the text. No event makes
// the tracker fail; frames left open by an unbalanced part are dropped.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "penlark-ooxml/scan/body_structure.hpp"
#include "platform/xml/stream.hpp"

namespace penlark::ooxml {

enum class DominantScript : std::uint8_t { right_to_left = 0, east_asian = 1, other = 2 };

// Letters counted by script: right-to-left, East Asian, other.
using LetterCounters = std::array<std::uint64_t, 3>;

struct LanguageTally {
  // One entry per distinct normalised tag, in order of first appearance.
  std::vector<std::pair<std::string, std::uint64_t>> languages;
  std::optional<std::string> first_bidi_language;
  std::optional<std::string> first_east_asian_language;
  // Index of each tag in `languages`.
  std::unordered_map<std::string, std::size_t> positions;
};

struct LanguageTallySummary {
  std::vector<std::pair<std::string, std::uint64_t>> languages;
  std::optional<std::string> first_text_run_language;
  std::optional<std::string> first_bidi_language;
  std::optional<std::string> first_east_asian_language;
  DominantScript dominant_script = DominantScript::other;

  bool operator==(const LanguageTallySummary&) const = default;
};

// The tracker, a visitor of a body scan pass; starts empty. Its frames hold
// the counts of the open text, run and run-properties elements.
struct BodyIndexScanState final : BodyScanVisitor {
  enum class FrameKind : std::uint8_t { text, run, run_properties, other };
  struct Frame {
    FrameKind kind = FrameKind::other;
    // text: collecting, and whether any text arrived while collecting.
    bool collecting = false;
    bool has_collected_text = false;
    LetterCounters letters{};
    // run: language not yet set (outer absent), set to none, or set to a tag.
    std::optional<std::optional<std::string>> language;
    std::uint64_t ordinal = 0;
    bool has_text = false;
    bool run_properties_seen = false;
    // run properties
    bool first_run_properties = false;
    bool lang_seen = false;
  };

  std::vector<Frame> frames;
  LanguageTally tally;
  std::uint64_t ordinal_counter = 0;
  // (run ordinal, its language) of the earliest run with text so far.
  std::optional<std::pair<std::uint64_t, std::optional<std::string>>> earliest_text_run;
  LetterCounters letters{};

  std::expected<void, std::string> on(const platform::xml::XmlStreamEvent& event, const BodyStructure& body) override;
};

LanguageTallySummary finish_streaming_body_index(BodyIndexScanState&& state);

// Trimmed; empty, "zxx" and "x-none" (any ASCII case) give none.
std::optional<std::string> normalize_language_tag(std::optional<std::string_view> value);
void count_letters_by_script(LetterCounters& counters, std::string_view text);
// The attributes of one `lang` start element.
void record_language_attributes(LanguageTally& tally, std::span<const platform::xml::XmlStreamAttribute> attributes);
// 0 when twice the right-to-left count exceeds the total, else 1 when twice
// the East Asian count does, else 2 (also for no letters).
DominantScript choose_dominant_script(const LetterCounters& counters);

}  // namespace penlark::ooxml
