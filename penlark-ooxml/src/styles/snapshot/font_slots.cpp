#include "styles/snapshot/font_slots.hpp"

#include <algorithm>

#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

using platform::text::equals_ascii_case_insensitive;

template <class F>
void for_each_char(std::string_view text, F&& f) {
  std::string valid;
  if (!platform::text::validate_utf8(text)) {
    valid = platform::text::decode_utf8_lossy(platform::text::as_bytes(text));
    text = valid;
  }
  for (std::size_t pos = 0; pos < text.size();) f(platform::text::next_scalar(text, pos));
}

template <class Pred>
bool any_char(std::string_view text, Pred pred) {
  bool found = false;
  for_each_char(text, [&](char32_t c) { found = found || pred(c); });
  return found;
}

bool in(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

void push_unique_family(std::vector<std::string>& chain, const std::string& family) {
  if (family.empty() || std::find(chain.begin(), chain.end(), family) != chain.end()) return;
  chain.push_back(family);
}

}  // namespace

void push_font_table_alternates(std::string_view family, std::string_view slot,
                                const std::map<std::string, std::vector<std::string>, std::less<>>& map,
                                std::string_view source_kind, std::string_view label,
                                std::vector<FontCandidate>& candidates) {
  const auto entry = std::find_if(map.begin(), map.end(),
                                  [&](const auto& e) { return equals_ascii_case_insensitive(e.first, family); });
  if (entry == map.end()) return;
  for (const std::string& name : entry->second) {
    if (name.empty() || equals_ascii_case_insensitive(name, family)) continue;
    const bool known = std::any_of(candidates.begin(), candidates.end(), [&](const FontCandidate& c) {
      return c.slot == slot && equals_ascii_case_insensitive(c.family_name, name);
    });
    if (known) continue;
    candidates.push_back({std::string(slot), name, std::string(source_kind),
                          "word/fontTable.xml:font[" + entry->first + "]." + std::string(label) + " -> " + name});
  }
}

void push_font_source_with_table_alternates(FontCandidate candidate, const DeclaredFontTable& table,
                                            std::vector<FontCandidate>& candidates) {
  const std::string family = candidate.family_name;
  const std::string slot = candidate.slot;
  candidates.push_back(std::move(candidate));
  push_font_table_alternates(family, slot, table.alternate_names, "font-table-alternate", "altName", candidates);
  push_font_table_alternates(family, slot, table.legacy_substitutes, "font-table-legacy-substitute",
                             "notTrueType+family", candidates);
}

void resolve_font_slot(std::string_view slot, const FontSlotSpec& spec, const ThemeFontMap& theme,
                       const DeclaredFontTable& table, std::string_view location, std::string_view text,
                       std::vector<StyleSupportMarker>& markers, std::vector<FontCandidate>& candidates) {
  const std::string reference = spec.source ? *spec.source : std::string("rFonts");
  auto push = [&](std::string family, std::string_view kind, std::string ref) {
    push_font_source_with_table_alternates({std::string(slot), std::move(family), std::string(kind), std::move(ref)},
                                           table, candidates);
  };
  if (!spec.theme_font) {
    if (spec.font_name) push(*spec.font_name, "declared", reference);
    return;
  }
  const std::string& theme_font = *spec.theme_font;
  std::optional<std::string_view> typeface;
  if (slot == "eastAsia") {
    std::optional<std::string_view> script;
    if (any_char(text, [](char32_t c) { return in(c, 0x3040, 0x30FF); }))
      script = "Jpan";
    else if (any_char(text, [](char32_t c) { return in(c, 0xAC00, 0xD7AF); }))
      script = "Hang";
    if (script) typeface = lookup_theme_font(theme, theme_font + ":" + std::string(*script));
  }
  if (!typeface) typeface = lookup_theme_font(theme, theme_font);
  if (typeface && !typeface->empty()) {
    push(std::string(*typeface), "theme-resolved", reference + " -> " + theme_font);
    if (spec.font_name && !equals_ascii_case_insensitive(*spec.font_name, *typeface))
      push(*spec.font_name, "declared-theme-secondary", reference);
    return;
  }
  if (spec.font_name) {
    push(*spec.font_name, "declared", reference);
    return;
  }
  const bool latin = theme_font_key_matches(theme_font, "minorHAnsi") || theme_font_key_matches(theme_font, "majorHAnsi") ||
                     equals_ascii_case_insensitive(theme_font, "minorAscii") ||
                     equals_ascii_case_insensitive(theme_font, "majorAscii");
  if (latin) {
    push("Aptos", "word-application-default", reference + " -> " + theme_font);
    markers.push_back({"word-implicit-latin-theme-font-fallback-active", std::string(location),
                       "font slot " + std::string(slot) + " references unresolvable Latin theme font " + theme_font +
                           "; theme part is missing or incomplete, so D2 uses bounded Word application default Aptos "
                           "fallback to keep body text measurable without Word font parity claim; live Word reports "
                           "the same register for this case (40-paragraph ladder, 19.09.2026)"});
    return;
  }
  markers.push_back({"theme-font-unresolved", std::string(location),
                     "font slot " + std::string(slot) + " references unresolved theme font " + theme_font});
}

std::vector<FontCandidate> resolve_run_font_candidates(const RunPropertySet& properties, const ThemeFontMap& theme,
                                                       const DeclaredFontTable& table, std::string_view location,
                                                       std::string_view text,
                                                       std::vector<StyleSupportMarker>& markers) {
  std::vector<FontCandidate> candidates;
  if (properties.font_hint && equals_ascii_case_insensitive(*properties.font_hint, "eastAsia") &&
      any_char(text, [](char32_t c) { return c > 0x7F; }))
    resolve_font_slot("eastAsia", properties.east_asia_slot, theme, table, location, text, markers, candidates);
  resolve_font_slot("ascii", properties.ascii_slot, theme, table, location, text, markers, candidates);
  resolve_font_slot("hAnsi", properties.h_ansi_slot, theme, table, location, text, markers, candidates);
  resolve_font_slot("eastAsia", properties.east_asia_slot, theme, table, location, text, markers, candidates);
  resolve_font_slot("cs", properties.complex_script_slot, theme, table, location, text, markers, candidates);
  return candidates;
}

std::vector<FontFallbackEntry> group_font_candidates(const std::vector<FontCandidate>& candidates) {
  std::vector<FontFallbackEntry> entries;
  for (const FontCandidate& candidate : candidates) {
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const FontFallbackEntry& e) { return e.family_name == candidate.family_name; });
    if (entry == entries.end()) {
      entries.push_back({candidate.family_name, candidate.source_kind, candidate.source_ref, {candidate.slot}});
    } else if (std::find(entry->slots.begin(), entry->slots.end(), candidate.slot) == entry->slots.end()) {
      entry->slots.push_back(candidate.slot);
    }
  }
  return entries;
}

std::string font_resolution_status(const std::vector<FontCandidate>& candidates,
                                   const std::vector<StyleSupportMarker>& markers) {
  auto has_marker = [&](std::string_view kind) {
    return std::any_of(markers.begin(), markers.end(), [&](const StyleSupportMarker& m) { return m.kind == kind; });
  };
  if (has_marker("style-cycle-detected") || has_marker("missing-style-reference")) return "missing-reference";
  if (candidates.empty()) return has_marker("theme-font-unresolved") ? "missing-reference" : "fallback-pending";
  const bool themed = std::any_of(candidates.begin(), candidates.end(),
                                  [](const FontCandidate& c) { return c.source_kind == "theme-resolved"; });
  return themed ? "theme-resolved" : "declared";
}

MeasurementPlan plan_run_measurement(std::string_view location, std::string_view text, std::string_view font_status,
                                     const std::vector<FontCandidate>& candidates,
                                     const std::vector<FontFallbackEntry>& fallback_chain,
                                     std::optional<std::uint16_t> size_half_points,
                                     const std::vector<StyleSupportMarker>& markers, bool complex_script) {
  std::vector<std::string_view> slots;
  bool latin = false;
  if (any_char(text, [](char32_t c) {
        return in(c, 0x3040, 0x30FF) || in(c, 0x3400, 0x4DBF) || in(c, 0x4E00, 0x9FFF) || in(c, 0xAC00, 0xD7AF);
      })) {
    slots = {"eastAsia"};
  } else if (complex_script || any_char(text, [](char32_t c) {
               return in(c, 0x0590, 0x06FF) || in(c, 0x0750, 0x077F) || in(c, 0x08A0, 0x08FF) ||
                      in(c, 0x0900, 0x0DFF) || in(c, 0x0E00, 0x0E7F) || in(c, 0x200C, 0x200F);
             })) {
    slots = {"cs"};
  } else {
    latin = true;
    const bool ascii = !any_char(text, [](char32_t c) { return c >= 0x80; });
    slots = ascii ? std::vector<std::string_view>{"ascii", "hAnsi"} : std::vector<std::string_view>{"hAnsi", "ascii"};
  }
  MeasurementPlan plan;
  for (const std::string_view slot : slots)
    for (const FontCandidate& candidate : candidates)
      if (candidate.slot == slot) push_unique_family(plan.family_chain, candidate.family_name);
  if (latin && any_char(text, [](char32_t c) { return in(c, 0x2500, 0x2BFF); }))
    for (const FontCandidate& candidate : candidates)
      if (candidate.slot == "eastAsia") push_unique_family(plan.family_chain, candidate.family_name);
  if (plan.family_chain.empty())
    for (const FontFallbackEntry& entry : fallback_chain) push_unique_family(plan.family_chain, entry.family_name);

  bool shaping = complex_script;
  if (!shaping) {
    for_each_char(text, [&](char32_t c) {
      if (shaping) return;
      if (c == 0x200C || c == 0x200D || c == 0xFE0E || c == 0xFE0F || c == 0x2060) {
        shaping = true;
      } else if (c >= 0x80 && !(in(c, 0x00A0, 0x024F) || in(c, 0x0400, 0x0482) || in(c, 0x048A, 0x052F) ||
                                in(c, 0x2000, 0x206F) || in(c, 0x1E00, 0x1EFF))) {
        shaping = true;
      }
    });
  }
  plan.shaping_status = shaping ? "shaping-required" : "unshaped-latin-safe";

  const bool unresolved_reference =
      font_status == "missing-reference" &&
      std::any_of(markers.begin(), markers.end(), [](const StyleSupportMarker& m) {
        return m.kind == "style-cycle-detected" || m.kind == "missing-style-reference";
      });
  plan.font_size_half_points = size_half_points;
  plan.status = "not-measured";
  if (text.empty()) {
    plan.reason = "run-has-no-measurable-text";
  } else if (fallback_chain.empty()) {
    plan.reason = "font-chain-unavailable";
  } else if (!size_half_points) {
    plan.reason = "font-size-unavailable";
  } else if (unresolved_reference) {
    plan.reason = "font-references-unresolved";
  } else {
    plan.status = "pending-native-metrics";
    plan.reason = shaping ? "native-complex-shaping-metrics-required" : "native-metrics-required";
    plan.request_id = "measure:" + std::string(location);
  }
  return plan;
}

}  // namespace penlark::ooxml
