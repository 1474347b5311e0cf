// The body text profile feed and its source fragments. The counting itself
// is the language facts tracker's; this module guards what it is fed, cuts
// the counters into fragments every 64 blocks and merges them back.

#include "penlark-ooxml/scan/body_text_profile.hpp"

#include <algorithm>
#include <limits>
#include <variant>

#include "opc/package_parts.hpp"
#include "scan/raw_tag_scanner.hpp"

namespace penlark::ooxml {
namespace {

namespace event = platform::xml::stream_event;
using FrameKind = BodyIndexScanState::FrameKind;

// Values the feed refuses: the profile is dropped, the pass goes on.
bool exceeds_profile_limits(const platform::xml::XmlStreamEvent& e, const BodyStructure& body, std::uint64_t limit) {
  if (const auto* text = std::get_if<event::Text>(&e)) return text->text.size() > limit;
  if (const auto* start = std::get_if<event::StartElement>(&e)) {
    if (body.top().name != BodyName::Lang) return false;
    return std::ranges::any_of(start->attributes, [limit](const platform::xml::XmlStreamAttribute& attribute) {
      return attribute.value.size() > limit;
    });
  }
  return false;
}

bool has_open_run_content(const BodyTextProfileState& state) {
  return std::ranges::any_of(state.frames, [](const BodyIndexScanState::Frame& frame) {
    return frame.kind != FrameKind::other;
  });
}

void cut_fragment(TextProfileFeed& feed, std::uint64_t end, std::string_view text) {
  std::vector<BodySourceFragment>& fragments = *feed.fragments;
  const std::uint64_t start = fragments.empty() ? 0 : fragments.back().source_end;
  const std::uint64_t start_depth = fragments.empty() ? 0 : fragments.back().end_depth;
  end = std::clamp<std::uint64_t>(end, start, text.size());
  const std::string_view slice = text.substr(start, end - start);
  const opc::NestingDepth depth = opc::measure_xml_nesting_depth(slice, start_depth);
  auto opening = highest_bookmark_id_of_tags(slice, "bookmarkStart");
  auto closing = highest_bookmark_id_of_tags(slice, "bookmarkEnd");
  std::optional<std::uint32_t> highest = opening;
  if (closing && (!highest || *closing > *highest)) highest = closing;
  fragments.push_back({
      .text_profile = take_text_profile_counters(*feed.profile),
      .source_end = end,
      .end_depth = depth.depth,
      .max_depth = depth.greatest,
      .highest_bookmark_id = highest,
      .has_revision_markup = is_revision_markup_tag(slice),
      .has_insert_delete_markup = has_insert_delete_markup_tag(slice),
      .has_permission_markup =
          slice.find("permStart") != std::string_view::npos || slice.find("permEnd") != std::string_view::npos,
  });
}

bool is_name_end(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/' || c == '>'; }

// Calls `visit` with the local name of every start and end tag of `text`
// (declarations, comments and instructions skipped) until it returns true.
template <class Visit>
bool any_tag_name(std::string_view text, Visit visit) {
  std::size_t at = text.find('<');
  while (at != std::string_view::npos) {
    std::size_t name_start = at + 1;
    if (name_start < text.size() && text[name_start] == '/') ++name_start;
    std::size_t name_end = name_start;
    while (name_end < text.size() && !is_name_end(text[name_end])) ++name_end;
    std::string_view name = text.substr(name_start, name_end - name_start);
    if (!name.empty() && name.front() != '!' && name.front() != '?') {
      if (std::size_t colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
      if (visit(name)) return true;
    }
    at = text.find('<', name_end);
  }
  return false;
}

bool is_insert_delete_name(std::string_view name) {
  return name == "ins" || name == "del" || name == "cellIns" || name == "cellDel" || name == "rPrChange" ||
         name == "pPrChange" || name == "sectPrChange";
}

std::optional<std::uint32_t> parse_decimal_u32(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

void feed_text_profile_event(TextProfileFeed& feed, const platform::xml::XmlStreamEvent& e,
                             const BodyStructure& body) {
  if (!feed.profile) return;
  if (exceeds_profile_limits(e, body, feed.value_limit)) {
    feed.profile.reset();
    return;
  }
  (void)feed.profile->on(e, body);
}

void cut_source_fragment(TextProfileFeed& feed, std::uint64_t total_blocks, std::uint64_t block_end,
                         std::string_view text) {
  if (total_blocks == 0 || total_blocks % kSourceFragmentBlocks != 0) return;
  if (!feed.profile || !feed.fragments || has_open_run_content(*feed.profile)) {
    feed.fragments.reset();
    return;
  }
  cut_fragment(feed, block_end, text);
}

void cut_tail_source_fragment(TextProfileFeed& feed, std::string_view text) {
  if (!feed.profile || !feed.fragments) return;
  cut_fragment(feed, text.size(), text);
}

TextProfileCounters take_text_profile_counters(BodyTextProfileState& state) {
  TextProfileCounters counters;
  counters.languages = std::move(state.tally.languages);
  state.tally.languages.clear();
  state.tally.positions.clear();
  if (state.earliest_text_run) counters.first_run_language = std::move(state.earliest_text_run->second);
  state.earliest_text_run.reset();
  counters.first_bidi_language = std::exchange(state.tally.first_bidi_language, std::nullopt);
  counters.first_east_asian_language = std::exchange(state.tally.first_east_asian_language, std::nullopt);
  counters.letters = std::exchange(state.letters, LetterCounters{});
  return counters;
}

void merge_text_profile_fragment(TextProfileMerge& accumulator, const TextProfileCounters& fragment) {
  TextProfileCounters& total = accumulator.counters;
  for (std::size_t i = 0; i < total.letters.size(); ++i) {
    const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - total.letters[i];
    total.letters[i] += std::min(room, fragment.letters[i]);
  }
  for (const auto& [tag, count] : fragment.languages) {
    auto [at, inserted] = accumulator.positions.try_emplace(tag, total.languages.size());
    if (inserted) {
      total.languages.emplace_back(tag, count);
    } else {
      total.languages[at->second].second += count;
    }
  }
  if (!total.first_run_language) total.first_run_language = fragment.first_run_language;
  if (!total.first_bidi_language) total.first_bidi_language = fragment.first_bidi_language;
  if (!total.first_east_asian_language) total.first_east_asian_language = fragment.first_east_asian_language;
}

BodyTextProfile finish_text_profile_merge(TextProfileMerge accumulator) {
  TextProfileCounters& total = accumulator.counters;
  return {
      .languages = std::move(total.languages),
      .first_text_run_language = total.first_run_language.value_or(std::nullopt),
      .first_bidi_language = std::move(total.first_bidi_language),
      .first_east_asian_language = std::move(total.first_east_asian_language),
      .dominant_script = choose_dominant_script(total.letters),
  };
}

BodyTextProfile merge_fragment_text_profiles(const std::vector<BodySourceFragment>& fragments) {
  TextProfileMerge accumulator;
  for (const BodySourceFragment& fragment : fragments) merge_text_profile_fragment(accumulator, fragment.text_profile);
  return finish_text_profile_merge(std::move(accumulator));
}

BodyTextProfile finish_text_profile(BodyTextProfileState state) {
  return finish_streaming_body_index(std::move(state));
}

bool is_revision_markup_tag(std::string_view text) {
  return any_tag_name(text, [](std::string_view name) {
    return is_insert_delete_name(name) || name == "cellMerge" || name.starts_with("moveFrom") ||
           name.starts_with("moveTo") || name.ends_with("Change");
  });
}

bool has_insert_delete_markup_tag(std::string_view text) { return any_tag_name(text, is_insert_delete_name); }

std::optional<std::uint32_t> highest_bookmark_id_of_tags(std::string_view text, std::string_view element_name) {
  std::optional<std::uint32_t> highest;
  RawTagScanner tags(text);
  while (auto tag = tags.next()) {
    if (tag->kind == RawTagKind::End || tag->local_name != element_name) continue;
    // A prefixed id is the main namespace's (w:id); an unprefixed one has
    // no namespace and counts only without it.
    std::optional<std::string_view> prefixed;
    std::optional<std::string_view> unprefixed;
    for_each_raw_attribute(tag->text, [&](std::string_view key, std::string_view value) {
      if (key == "id") {
        if (!unprefixed) unprefixed = value;
      } else if (key.ends_with(":id") && !prefixed) {
        prefixed = value;
      }
    });
    const std::optional<std::string_view> value = prefixed ? prefixed : unprefixed;
    if (auto id = value ? parse_decimal_u32(*value) : std::nullopt; id && (!highest || *id > *highest)) highest = id;
  }
  return highest;
}

}  // namespace penlark::ooxml
