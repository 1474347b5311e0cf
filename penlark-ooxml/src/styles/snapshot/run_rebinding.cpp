#include "styles/snapshot/run_rebinding.hpp"

#include <algorithm>

#include "platform/text/ascii.hpp"
#include "platform/text/case_mapping.hpp"
#include "styles/snapshot/font_slots.hpp"
#include "xml/run_text_rules.hpp"
#include "xml/value_rules.hpp"
#include "xml/xml_lookups.hpp"

namespace penlark::ooxml {
namespace {

using platform::text::equals_ascii_case_insensitive;

bool same_styles(const StyleRunSnapshot& a, const StyleRunSnapshot& b) {
  return a.paragraph_style_id == b.paragraph_style_id && a.character_style_id == b.character_style_id;
}

std::size_t scalar_count(std::string_view text) { return platform::text::count_scalars(text); }

std::uint64_t text_score(std::string_view a, std::string_view b) {
  if (a == b) return 10000 + scalar_count(a);
  if (a.find(b) != std::string_view::npos || b.find(a) != std::string_view::npos)
    return 5000 + std::min(scalar_count(a), scalar_count(b));
  return common_prefix_char_count(a, b) + common_suffix_char_count(a, b);
}

bool same_paragraph(std::string_view a, std::string_view b) {
  const std::size_t x = a.rfind(".run["), y = b.rfind(".run[");
  return x != std::string_view::npos && y != std::string_view::npos && x == y && a.substr(0, x) == b.substr(0, y);
}

// The body table a run lies in: "word/document.xml:body.block[N].row[...".
std::optional<std::uint64_t> body_table_index(std::string_view location) {
  constexpr std::string_view prefix = "word/document.xml:body.block[";
  if (!location.starts_with(prefix)) return std::nullopt;
  location.remove_prefix(prefix.size());
  const std::size_t close = location.find(']');
  if (close == std::string_view::npos || !location.substr(close + 1).starts_with(".row[")) return std::nullopt;
  const std::string_view digits = location.substr(0, close);
  if (digits.size() == 1 && digits[0] == '+') return std::nullopt;
  return detail::parse_plain_integer<std::uint64_t>(digits);
}

template <class T>
std::optional<T> or_set(const std::optional<T>& value, const TriState<T>& fallback) {
  return value ? value : fallback.if_set();
}

bool caps_value(const std::optional<bool>& direct, std::uint8_t effective, bool current, bool in_table) {
  if (direct) return *direct;
  if (effective != kToggleUnspecified) return effective == kToggleOn;
  return in_table && current;
}

}  // namespace

const StyleRunSnapshot* find_exact_run_snapshot(const RunsByLocation& runs, const StyleRunSnapshot& target) {
  const auto found = runs.find(target.location);
  if (found == runs.end()) return nullptr;
  const StyleRunSnapshot& run = *found->second;
  const bool text_matches = run.text == target.text || ((run.font_all_caps || run.font_small_caps) &&
                                                        run.text == platform::text::to_upper_full(target.text));
  if (!text_matches || !same_styles(run, target)) return nullptr;
  return &run;
}

const StyleRunSnapshot* find_best_run_snapshot(const std::vector<StyleRunSnapshot>& candidates,
                                               const StyleRunSnapshot& target) {
  const StyleRunSnapshot* best = nullptr;
  std::uint64_t best_score = 0;
  for (const StyleRunSnapshot& candidate : candidates) {
    std::uint64_t score = text_score(candidate.text, target.text);
    if (candidate.paragraph_style_id == target.paragraph_style_id) score += 20000;
    if (candidate.character_style_id == target.character_style_id) score += 20000;
    if (same_paragraph(candidate.location, target.location)) score += 9000;
    if (candidate.location == target.location) score += 100;
    if (best == nullptr || score >= best_score) {
      best = &candidate;
      best_score = score;
    }
  }
  return best;
}

void apply_run_formatting_provider(StyleRunSnapshot& record, const model::DocumentRun& run,
                                   const RunPropertySet& e, const StyleDefinitionSnapshot* style,
                                   bool skip_story_intake) {
  const model::DocumentRunDirectFormat& f = run.direct_format;
  auto insert_front = [&](std::string slot, std::string family) {
    record.font_candidates.insert(record.font_candidates.begin(),
                                  {std::move(slot), std::move(family), "declared", "canonical-run-direct-format"});
  };
  if (f.font_family) {
    if (skip_story_intake) {
      insert_front("hAnsi", *f.font_family);
      insert_front("ascii", *f.font_family);
    } else {
      insert_front("direct", *f.font_family);
    }
    record.font_status = "declared";
  }
  if (!skip_story_intake) {
    bool added = false;
    const std::tuple<std::string_view, const std::optional<std::string>&, const std::optional<std::string>&> slots[] = {
        {"ascii", f.font_ascii, f.font_ascii_theme},
        {"hAnsi", f.font_hansi, f.font_hansi_theme},
        {"cs", f.font_cs, f.font_cs_theme},
        {"eastAsia", f.font_eastasia, f.font_eastasia_theme}};
    for (const auto& [slot, font, theme] : slots) {
      if (!font) continue;
      const std::string_view name = trim_unicode_white_space(*font);
      if (name.empty()) continue;
      auto from_run = [&](const FontCandidate& c) { return c.slot == slot && c.source_ref.starts_with("run.rPr"); };
      const bool found = std::any_of(record.font_candidates.begin(), record.font_candidates.end(), [&](const auto& c) {
        return from_run(c) && equals_ascii_case_insensitive(c.family_name, name);
      });
      const bool themed = std::any_of(record.font_candidates.begin(), record.font_candidates.end(),
                                      [&](const auto& c) { return from_run(c) && c.source_kind == "theme-resolved"; });
      const bool skip = themed ? (found && theme.has_value()) : found;
      if (skip) continue;
      insert_front(std::string(slot), std::string(name));
      added = true;
    }
    if (added) record.font_status = "declared";
  }

  record.bold = f.bold ? *f.bold
                : run.effective_table_style_bold ? *run.effective_table_style_bold
                : style                          ? style->bold
                                                 : e.bold == kToggleOn;
  record.italic = f.italic ? *f.italic
                  : run.effective_table_style_italic ? *run.effective_table_style_italic
                  : style                            ? style->italic
                                                     : e.italic == kToggleOn;
  if (f.font_color_rgb)
    record.font_color_rgb = normalize_rgb_hex_color(*f.font_color_rgb);
  else if (run.effective_table_style_font_color_rgb)
    record.font_color_rgb = normalize_rgb_hex_color(*run.effective_table_style_font_color_rgb);
  else
    record.font_color_rgb = e.color_rgb.if_set();
  record.font_color_theme = f.font_color_theme;
  record.font_color_theme_shade = f.font_color_theme_shade;
  record.font_color_theme_tint = f.font_color_theme_tint;
  record.font_underline = f.font_underline                     ? f.font_underline
                          : run.effective_table_style_font_underline ? run.effective_table_style_font_underline
                                                                     : e.underline.if_set();
  record.font_underline_color_rgb = or_set(f.font_underline_color_rgb, e.underline_color_rgb);
  record.text_highlight_color = or_set(f.text_highlight_color, e.highlight);
  record.text_shading_color_rgb = or_set(f.text_shading_color_rgb, e.shading_fill_rgb);

  std::optional<RunBorderSpec> border;
  if (f.text_border && !f.text_border->style.empty())
    border = RunBorderSpec{f.text_border->style, f.text_border->color_rgb, f.text_border->size_eighth_points,
                           f.text_border->space_points};
  else
    border = e.border.if_set();
  if (!border || border->style == "nil" || border->style == "none") {
    record.text_border_color_rgb.reset();
    record.text_border_size_eighth_points.reset();
    record.text_border_space_points.reset();
  } else {
    const std::string color =
        border->color && !equals_ascii_case_insensitive(*border->color, "auto") ? *border->color : "000000";
    record.text_border_color_rgb = platform::text::ascii_uppercase_copy(color);
    record.text_border_size_eighth_points = border->size_eighth_points.value_or(4);
    record.text_border_space_points = border->space_points.value_or(0);
  }

  if (f.font_strikethrough && *f.font_strikethrough != "none")
    record.font_strikethrough = f.font_strikethrough;
  else if (run.effective_table_style_font_strikethrough)
    record.font_strikethrough = run.effective_table_style_font_strikethrough;
  else
    record.font_strikethrough = e.strike.if_set();
  record.font_vertical_align = f.vertical_alignment                       ? f.vertical_alignment
                               : run.effective_table_style_vertical_alignment ? run.effective_table_style_vertical_alignment
                                                                              : e.vertical_align.if_set();
  record.character_scale_percent = f.character_scale_percent ? f.character_scale_percent : e.scale_percent;
  record.character_spacing_twips = f.character_spacing_twips ? f.character_spacing_twips : e.spacing_twips;
  record.character_position_half_points =
      f.character_position_half_points ? f.character_position_half_points : e.position_half_points;
  record.character_kerning_half_points =
      f.character_kerning_half_points ? f.character_kerning_half_points : e.kern_half_points;
  const bool in_table = record.location.find(".row[") != std::string::npos;
  record.font_all_caps = caps_value(f.font_all_caps, e.all_caps, record.font_all_caps, in_table);
  record.font_small_caps = caps_value(f.font_small_caps, e.small_caps, record.font_small_caps, in_table);
  record.font_hidden = caps_value(f.font_hidden, e.hidden, record.font_hidden, in_table);
  record.text_effect = f.text_effect;
}

std::vector<StyleRunSnapshot> rebind_model_run_snapshots(std::vector<StyleRunSnapshot> model_runs,
                                                         const RebindInputs& in) {
  const StylesPartIndex& styles = in.package.styles;
  std::vector<StyleRunSnapshot> out;
  out.reserve(model_runs.size());
  for (StyleRunSnapshot& r : model_runs) {
    const auto model_run_it = in.model_runs.find(r.location);
    const model::DocumentRun* model_run = model_run_it == in.model_runs.end() ? nullptr : model_run_it->second;

    const StyleRunSnapshot* match = find_exact_run_snapshot(in.intake_by_location, r);
    if (!match) {
      const auto keyed = in.intake_by_key.find(RunKey{r.text, r.paragraph_style_id, r.character_style_id});
      if (keyed != in.intake_by_key.end()) match = keyed->second;
    }
    if (!match) match = find_best_run_snapshot(in.intake_runs, r);
    StyleRunSnapshot w = match ? *match : r;

    const bool style_changed = r.paragraph_style_id && w.paragraph_style_id != r.paragraph_style_id;
    w.location = r.location;
    w.text = r.text;
    w.paragraph_style_id = r.paragraph_style_id;
    w.character_style_id = r.character_style_id;
    w.run_direction = r.run_direction;

    std::optional<RunPropertySet> table_style;
    if (const auto table = body_table_index(w.location)) {
      if (const auto id = in.table_styles.find(*table); id != in.table_styles.end())
        table_style = resolve_style_reference(id->second, w.location, "table-style", styles, in.cache).run_properties;
    }
    const RunPropertySet* direct = nullptr;
    if (w.location.ends_with(".run[paragraph-mark]")) {
      const std::string paragraph = w.location.substr(0, w.location.find(".run["));
      if (const auto mark = in.paragraph_marks.find(paragraph); mark != in.paragraph_marks.end()) direct = &mark->second;
    }
    const RunPropertySet effective = effective_run_properties(styles, in.cache, w.paragraph_style_id,
                                                              w.character_style_id, direct,
                                                              table_style ? &*table_style : nullptr);

    if (in.skip_story_intake) {
      std::vector<StyleSupportMarker> markers;
      auto candidates = resolve_run_font_candidates(effective, in.package.theme.theme_font_map, in.package.font_table,
                                                    w.location, w.text, markers);
      if (!candidates.empty()) {
        w.font_status = font_resolution_status(candidates, markers);
        w.font_candidates = std::move(candidates);
      }
      w.support_markers.insert(w.support_markers.end(), markers.begin(), markers.end());
      sort_style_markers(w.support_markers);
      w.support_markers.erase(std::unique(w.support_markers.begin(), w.support_markers.end()), w.support_markers.end());
    }

    const StyleDefinitionSnapshot* style_record = nullptr;
    if (style_changed) {
      const auto found = std::find_if(in.intake_styles.begin(), in.intake_styles.end(),
                                      [&](const auto& s) { return s.style_id == *w.paragraph_style_id; });
      if (found != in.intake_styles.end()) {
        style_record = &*found;
        if (!found->font_candidates.empty()) {
          w.font_candidates = found->font_candidates;
          w.font_status = found->font_status;
        }
      }
    }
    if (model_run) apply_run_formatting_provider(w, *model_run, effective, style_record, in.skip_story_intake);

    const std::string plan_text = w.text;
    if (w.font_hidden)
      w.text.clear();
    else if (w.font_all_caps)
      w.text = platform::text::to_upper_full(w.text);

    std::optional<std::uint16_t> size;
    if (model_run) size = checkbox_size_from_marker(model_run->support_markers);
    if (!size && model_run) size = model_run->direct_format.font_size_half_points;
    if (!size && style_record) size = style_record->measurement_plan.font_size_half_points;
    if (!size) {
      const bool body_outside_tables =
          w.location.find(":body.block[") != std::string::npos && w.location.find(".row[") == std::string::npos;
      if (body_outside_tables || in.skip_story_intake)
        size = effective.size_half_points.value_or(20);
      else
        size = w.measurement_plan.font_size_half_points ? w.measurement_plan.font_size_half_points
                                                        : std::optional(effective.size_half_points.value_or(20));
    }

    w.font_lookup_result.reset();
    w.measurement_result.reset();
    w.fallback_chain = group_font_candidates(w.font_candidates);
    w.measurement_plan = plan_run_measurement(w.location, plan_text, w.font_status, w.font_candidates, w.fallback_chain,
                                              size, w.support_markers, w.run_direction == "rtl");
    out.push_back(std::move(w));
  }
  return out;
}

}  // namespace penlark::ooxml
