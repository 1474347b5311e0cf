#include "styles/snapshot/model_runs.hpp"

#include "penlark-model/records/marker_details.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"
#include "styles/snapshot/font_slots.hpp"
#include "styles/snapshot/run_font_metrics.hpp"
#include "xml/run_text_rules.hpp"
#include "xml/xml_lookups.hpp"

namespace penlark::ooxml {
namespace {

constexpr std::string_view kBody = "word/document.xml:body";

FontCandidate fallback_candidate(std::string slot) {
  return {std::move(slot), "Aptos", "application-fallback", "canonical-provider-default"};
}

// Walks blocks and the blocks of table cells with an explicit stack, calling
// `paragraph(p, container)` for every paragraph in document order.
template <class F>
void for_each_paragraph(std::span<const model::DocumentBlock> blocks, std::string_view container, F&& paragraph) {
  struct Open {
    std::span<const model::DocumentBlock> blocks;
    std::size_t next;
    std::string container;
  };
  std::vector<Open> stack{{blocks, 0, std::string(container)}};
  while (!stack.empty()) {
    Open& top = stack.back();
    if (top.next == top.blocks.size()) {
      stack.pop_back();
      continue;
    }
    const model::DocumentBlock& block = top.blocks[top.next++];
    if (const auto* p = std::get_if<model::DocumentParagraph>(&block)) {
      paragraph(*p, std::string_view(top.container));
    } else if (const auto* table = std::get_if<model::DocumentTable>(&block)) {
      const std::string base = top.container + ".block[" + std::to_string(table->block_index) + "]";
      // Cells pushed last first, so that they are walked in order.
      std::vector<Open> cells;
      for (const auto& row : table->rows)
        for (const auto& cell : row.cells)
          cells.push_back({cell.blocks, 0,
                           base + ".row[" + std::to_string(row.row_index) + "].cell[" + std::to_string(cell.cell_index) +
                               "]"});
      for (auto it = cells.rbegin(); it != cells.rend(); ++it) stack.push_back(std::move(*it));
    }
  }
}

bool is_symbol_font(std::string_view font) {
  for (const std::string_view name : {"symbol", "webdings", "wingdings", "wingdings 2", "wingdings 3"})
    if (platform::text::equals_ascii_case_insensitive(font, name)) return true;
  return false;
}

std::string measured_text(const model::DocumentRun& run) {
  for (const auto& marker : run.support_markers) {
    if (marker.kind != "field-checkbox-state-modeled") continue;
    if (const auto detail = model::parse_checkbox_marker_detail(marker.detail))
      return detail->checked ? "\u2611" : "\u2610";
    break;
  }
  for (const auto& marker : run.support_markers) {
    if (marker.kind != "field-dropdown-state-modeled") continue;
    if (const auto detail = model::parse_dropdown_marker_detail(marker.detail)) return detail->selected;
    break;
  }
  const auto& f = run.direct_format;
  const auto& font = f.font_family ? f.font_family : f.font_ascii ? f.font_ascii : f.font_hansi;
  if (!font || !is_symbol_font(*font)) return run.text;
  std::string out;
  std::string_view text = run.text;
  std::string valid;
  if (!platform::text::validate_utf8(text)) {
    valid = platform::text::decode_utf8_lossy(platform::text::as_bytes(text));
    text = valid;
  }
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = platform::text::next_scalar(text, pos);
    if (c == 0xF009 || c == 0xF00A || c == 0xF00C || c == 0xF00D || c == 0xF020) c -= 0xF000;
    platform::text::append_utf8(out, c);
  }
  return out;
}

bool only_tabs(std::string_view text) {
  for (const char c : text)
    if (c != '\t') return false;
  return true;
}

}  // namespace

std::optional<std::uint16_t> checkbox_size_from_marker(const std::vector<model::DocumentSupportMarker>& markers) {
  for (const auto& marker : markers) {
    if (marker.kind != "field-checkbox-state-modeled") continue;
    const auto detail = model::parse_checkbox_marker_detail(marker.detail);
    if (!detail) return std::nullopt;
    const std::string wrapped = "<root xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" +
                                detail->ff_data + "</root>";
    const auto doc = platform::xml::parse_xml_tree(wrapped, platform::xml::XmlParseOptions{});
    if (!doc) return std::nullopt;
    for (NodeId node = 0; node < doc->node_count(); ++node) {
      if (!doc->is_element(node) || doc->local_name(node) != "size") continue;
      const NodeId parent = doc->parent(node);
      if (!doc->is_element(parent) || doc->local_name(parent) != "checkBox") continue;
      const auto val = attribute_ignoring_case(*doc, node, "val");
      if (!val) return std::nullopt;
      const auto size = detail::parse_plain_integer<std::uint16_t>(*val);
      if (!size || *size == 0) return std::nullopt;
      return size;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

void build_canonical_run_snapshots(std::span<const model::DocumentBlock> blocks, std::string_view container,
                                   std::vector<StyleRunSnapshot>& output,
                                   const std::optional<std::string>& default_paragraph_style_id) {
  const std::vector<FontCandidate> run_candidates = {fallback_candidate("ascii"), fallback_candidate("hAnsi"),
                                                     fallback_candidate("cs"), fallback_candidate("eastAsia")};
  const std::vector<FontCandidate> mark_candidates = {fallback_candidate("ascii")};
  const std::vector<FontFallbackEntry> run_chain = group_font_candidates(run_candidates);
  const std::vector<FontFallbackEntry> mark_chain = group_font_candidates(mark_candidates);
  for_each_paragraph(blocks, container, [&](const model::DocumentParagraph& p, std::string_view base) {
    const std::string paragraph = std::string(base) + ".block[" + std::to_string(p.block_index) + "]";
    const std::optional<std::string> paragraph_style =
        p.style_ref ? std::optional(p.style_ref->style_id) : default_paragraph_style_id;
    bool mark_wanted = true;
    for (const model::DocumentRun& run : p.runs) {
      const std::string text = measured_text(run);
      mark_wanted = mark_wanted && (base == kBody ? run.text.empty() : only_tabs(run.text));
      StyleRunSnapshot record;
      record.location = paragraph + ".run[" + std::to_string(run.run_index) + "]";
      record.font_candidates = run_candidates;
      record.fallback_chain = run_chain;
      record.font_status = "fallback-pending";
      record.paragraph_style_id = paragraph_style;
      if (run.style_ref) record.character_style_id = run.style_ref->style_id;
      if (run.run_directionality)
        record.run_direction =
            *run.run_directionality == model::RunDirectionality::RtlExplicitRunProperties ? "rtl" : "ltr";
      const auto& f = run.direct_format;
      record.bold = f.bold.value_or(false);
      record.italic = f.italic.value_or(false);
      record.font_all_caps = f.font_all_caps.value_or(false);
      record.font_small_caps = f.font_small_caps.value_or(false);
      record.font_hidden = f.font_hidden.value_or(false);
      record.character_spacing_twips = f.character_spacing_twips;
      record.character_scale_percent = f.character_scale_percent;
      record.character_position_half_points = f.character_position_half_points;
      record.character_kerning_half_points = f.character_kerning_half_points;
      record.font_color_rgb = f.font_color_rgb;
      record.font_color_theme = f.font_color_theme;
      record.font_color_theme_shade = f.font_color_theme_shade;
      record.font_color_theme_tint = f.font_color_theme_tint;
      record.font_underline = f.font_underline;
      record.font_underline_color_rgb = f.font_underline_color_rgb;
      record.text_highlight_color = f.text_highlight_color;
      record.text_shading_color_rgb = f.text_shading_color_rgb;
      record.text_effect = f.text_effect;
      record.font_vertical_align = f.vertical_alignment;
      if (f.font_strikethrough && *f.font_strikethrough != "none") record.font_strikethrough = f.font_strikethrough;
      const std::uint16_t size =
          checkbox_size_from_marker(run.support_markers).value_or(f.font_size_half_points.value_or(20));
      record.measurement_plan =
          plan_run_measurement(record.location, text, record.font_status, record.font_candidates, record.fallback_chain,
                               size, {}, record.run_direction == "rtl");
      record.text = text;
      output.push_back(std::move(record));
    }
    if (!mark_wanted && !p.runs.empty()) return;
    StyleRunSnapshot mark;
    mark.location = paragraph + ".run[paragraph-mark]";
    mark.text = " ";
    mark.font_candidates = mark_candidates;
    mark.fallback_chain = mark_chain;
    mark.font_status = "fallback-pending";
    mark.paragraph_style_id = paragraph_style;
    mark.character_style_id = p.paragraph_mark_format.character_style_id;
    mark.bold = p.paragraph_mark_format.bold.value_or(false);
    mark.italic = p.paragraph_mark_format.italic.value_or(false);
    mark.measurement_plan = plan_run_measurement(mark.location, " ", mark.font_status, mark.font_candidates,
                                                 mark.fallback_chain,
                                                 p.paragraph_mark_format.font_size_half_points.value_or(20), {}, false);
    output.push_back(std::move(mark));
  });
}

void index_canonical_runs_by_location(std::span<const model::DocumentBlock> blocks, std::string_view container,
                                      ModelRunIndex& index) {
  for_each_paragraph(blocks, container, [&](const model::DocumentParagraph& p, std::string_view base) {
    const std::string paragraph = std::string(base) + ".block[" + std::to_string(p.block_index) + "]";
    for (const model::DocumentRun& run : p.runs)
      index.insert_or_assign(paragraph + ".run[" + std::to_string(run.run_index) + "]", &run);
  });
}

void collect_paragraph_mark_properties(std::span<const model::DocumentBlock> blocks, std::string_view container,
                                       ParagraphMarkIndex& index) {
  for_each_paragraph(blocks, container, [&](const model::DocumentParagraph& p, std::string_view base) {
    const model::DocumentParagraphMarkFormat& mark = p.paragraph_mark_format;
    RunPropertySet set;
    auto slot = [](const std::optional<std::string>& font, const std::optional<std::string>& theme) {
      FontSlotSpec spec{font, theme, std::nullopt};
      if (spec.has_font()) spec.source = "paragraph.pPr.rPr";
      return spec;
    };
    set.ascii_slot = slot(mark.font_ascii, mark.font_ascii_theme);
    set.h_ansi_slot = slot(mark.font_hansi, mark.font_hansi_theme);
    set.size_half_points = mark.font_size_half_points;
    auto toggle = [](const std::optional<bool>& plain, const std::optional<bool>& complex) {
      const std::optional<bool>& value = plain ? plain : complex;
      return value ? (*value ? kToggleOn : kToggleOff) : kToggleUnspecified;
    };
    set.bold = toggle(mark.bold, mark.bold_complex);
    set.italic = toggle(mark.italic, mark.italic_complex);
    index.insert_or_assign(std::string(base) + ".block[" + std::to_string(p.block_index) + "]", std::move(set));
  });
}

StyleSnapshot build_model_style_snapshot(const model::CanonicalDocument& model,
                                         const std::optional<std::set<std::uint64_t>>& window) {
  std::optional<std::string> default_style;
  for (const auto& style : model.style_definitions) {
    if (style.style_type == "paragraph" && style.is_default) {
      default_style = style.style_id;
      break;
    }
  }
  std::vector<StyleRunSnapshot> runs;
  if (!window) {
    build_canonical_run_snapshots(model.body.blocks, kBody, runs, default_style);
  } else {
    for (const model::DocumentBlock& block : model.body.blocks) {
      std::optional<std::uint64_t> index;
      if (const auto* p = std::get_if<model::DocumentParagraph>(&block)) index = p->block_index;
      if (const auto* t = std::get_if<model::DocumentTable>(&block)) index = t->block_index;
      if (!index || !window->contains(*index)) continue;
      build_canonical_run_snapshots(std::span(&block, 1), kBody, runs, default_style);
    }
  }
  for (const auto& header : model.headers) build_canonical_run_snapshots(header.blocks, header.part_name + ":header", runs, default_style);
  for (const auto& footer : model.footers) build_canonical_run_snapshots(footer.blocks, footer.part_name + ":footer", runs, default_style);
  for (const auto& note : model.footnotes)
    build_canonical_run_snapshots(note.blocks, "word/footnotes.xml:footnote[" + std::to_string(note.note_id) + "]", runs,
                                  default_style);
  for (const auto& note : model.endnotes)
    build_canonical_run_snapshots(note.blocks, "word/endnotes.xml:endnote[" + std::to_string(note.note_id) + "]", runs,
                                  default_style);
  return style::new_style_snapshot(
      {}, std::move(runs), {{"Aptos"}}, {}, {}, {},
      {{"canonical-provider-default-font-cascade", "canonical-model",
        "format provider supplied resolved run formatting; Aptos 12pt is the declared fallback where the canonical "
        "model has no font-size/family field"}});
}

}  // namespace penlark::ooxml
