// The language facts tracker. Letters are counted as text arrives, into the
// text element's frame, and added to the totals when the element ends: the
// same counts as counting the collected text at the end, without keeping it.

#include "penlark-ooxml/scan/language_facts.hpp"

#include <unicode/uchar.h>

#include <variant>

#include "scan/analysis_text.hpp"
#include "platform/text/ascii.hpp"

namespace penlark::ooxml {
namespace {

namespace xml = platform::xml;
namespace event = platform::xml::stream_event;
using Frame = BodyIndexScanState::Frame;
using FrameKind = BodyIndexScanState::FrameKind;

std::optional<std::string_view> first_attribute(std::span<const xml::XmlStreamAttribute> attributes,
                                                std::string_view local) {
  for (const xml::XmlStreamAttribute& attribute : attributes)
    if (attribute.local == local) return attribute.value;
  return std::nullopt;
}

void stop_collecting_top_text(BodyIndexScanState& state) {
  if (!state.frames.empty() && state.frames.back().kind == FrameKind::text) state.frames.back().collecting = false;
}

void open_element(BodyIndexScanState& state, BodyName name) {
  stop_collecting_top_text(state);
  Frame frame;
  frame.ordinal = state.ordinal_counter++;
  if (name == BodyName::T) {
    frame.kind = FrameKind::text;
    frame.collecting = true;
  } else if (name == BodyName::R) {
    frame.kind = FrameKind::run;
  } else if (name == BodyName::RPr) {
    frame.kind = FrameKind::run_properties;
    if (!state.frames.empty() && state.frames.back().kind == FrameKind::run &&
        !state.frames.back().run_properties_seen) {
      state.frames.back().run_properties_seen = true;
      frame.first_run_properties = true;
    }
  }
  state.frames.push_back(std::move(frame));
}

void open_lang_element(BodyIndexScanState& state, std::span<const xml::XmlStreamAttribute> attributes) {
  stop_collecting_top_text(state);
  ++state.ordinal_counter;
  record_language_attributes(state.tally, attributes);
  if (!state.frames.empty()) {
    Frame& top = state.frames.back();
    if (top.kind == FrameKind::run_properties && top.first_run_properties && !top.lang_seen) {
      top.lang_seen = true;
      const std::size_t n = state.frames.size();
      if (n >= 2 && state.frames[n - 2].kind == FrameKind::run)
        state.frames[n - 2].language = normalize_language_tag(first_attribute(attributes, "val"));
    }
  }
  state.frames.emplace_back();
}

void append_text(BodyIndexScanState& state, std::string_view text) {
  if (state.frames.empty()) return;
  Frame& top = state.frames.back();
  if (top.kind != FrameKind::text || !top.collecting) return;
  count_letters_by_script(top.letters, text);
  if (!text.empty()) top.has_collected_text = true;
}

void close_element(BodyIndexScanState& state) {
  if (state.frames.empty()) return;
  Frame frame = std::move(state.frames.back());
  state.frames.pop_back();
  if (frame.kind == FrameKind::run) {
    if (frame.has_text && (!state.earliest_text_run || frame.ordinal < state.earliest_text_run->first))
      state.earliest_text_run.emplace(frame.ordinal, frame.language.value_or(std::nullopt));
  } else if (frame.kind == FrameKind::text) {
    for (std::size_t i = 0; i < state.letters.size(); ++i) state.letters[i] += frame.letters[i];
    if (frame.has_collected_text && !state.frames.empty() && state.frames.back().kind == FrameKind::run)
      state.frames.back().has_text = true;
  }
}

bool is_counted_letter(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (c <= 0xA9) return false;
  if (c == 0x401 || (c >= 0x410 && c <= 0x44F) || c == 0x451) return true;
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

std::size_t script_of(char32_t c) {
  if ((c >= 0x590 && c <= 0x8FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) return 0;
  if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
      (c >= 0xAC00 && c <= 0xD7AF))
    return 1;
  return 2;
}

}  // namespace

std::expected<void, std::string> BodyIndexScanState::on(const xml::XmlStreamEvent& event, const BodyStructure& body) {
  std::visit(Overloaded{
                 [&](const event::StartElement& start) {
                   if (body.top().name == BodyName::Lang) {
                     open_lang_element(*this, start.attributes);
                   } else {
                     open_element(*this, body.top().name);
                   }
                 },
                 [&](const event::EndElement&) { close_element(*this); },
                 [&](const event::Text& text) { append_text(*this, text.text); },
                 [&](const event::CommentOrInstruction&) { stop_collecting_top_text(*this); },
             },
             event);
  return {};
}

LanguageTallySummary finish_streaming_body_index(BodyIndexScanState&& state) {
  LanguageTallySummary summary;
  summary.languages = std::move(state.tally.languages);
  if (state.earliest_text_run) summary.first_text_run_language = std::move(state.earliest_text_run->second);
  summary.first_bidi_language = std::move(state.tally.first_bidi_language);
  summary.first_east_asian_language = std::move(state.tally.first_east_asian_language);
  summary.dominant_script = choose_dominant_script(state.letters);
  state.frames.clear();
  return summary;
}

std::optional<std::string> normalize_language_tag(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  std::string_view trimmed = analysis_text::trim_white_space(*value);
  if (trimmed.empty() || platform::text::equals_ascii_case_insensitive(trimmed, "zxx") ||
      platform::text::equals_ascii_case_insensitive(trimmed, "x-none"))
    return std::nullopt;
  return std::string(trimmed);
}

void count_letters_by_script(LetterCounters& counters, std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      if ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z') ++counters[2];
      ++pos;
      continue;
    }
    analysis_text::Scalar scalar = analysis_text::scalar_at(text, pos);
    pos += scalar.length;
    if (is_counted_letter(scalar.value)) ++counters[script_of(scalar.value)];
  }
}

void record_language_attributes(LanguageTally& tally, std::span<const xml::XmlStreamAttribute> attributes) {
  if (auto tag = normalize_language_tag(first_attribute(attributes, "val"))) {
    auto [at, inserted] = tally.positions.try_emplace(*tag, tally.languages.size());
    if (inserted) {
      tally.languages.emplace_back(std::move(*tag), 1);
    } else {
      ++tally.languages[at->second].second;
    }
  }
  if (!tally.first_bidi_language)
    tally.first_bidi_language = normalize_language_tag(first_attribute(attributes, "bidi"));
  if (!tally.first_east_asian_language)
    tally.first_east_asian_language = normalize_language_tag(first_attribute(attributes, "eastAsia"));
}

DominantScript choose_dominant_script(const LetterCounters& counters) {
  // Halves are compared without overflow: 2 * c > total  <=>  c > total - c.
  const std::uint64_t total = counters[0] + counters[1] + counters[2];
  if (total == 0) return DominantScript::other;
  if (counters[0] > total - counters[0]) return DominantScript::right_to_left;
  if (counters[1] > total - counters[1]) return DominantScript::east_asian;
  return DominantScript::other;
}

}  // namespace penlark::ooxml
