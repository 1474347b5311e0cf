// The run records of one paragraph: the paragraph style and the paragraph
// mark's own properties, the runs reported (directly, inside insertions,
// moves, hyperlinks and simple fields), and the decision whether the
// paragraph mark is reported as well.

#include "styles/snapshot/story_walk.hpp"

#include "platform/text/case_mapping.hpp"
#include "styles/snapshot/font_slots.hpp"
#include "xml/xml_lookups.hpp"

namespace penlark::ooxml {
namespace {

std::optional<std::string> style_val(const XmlDocument& doc, NodeId parent, std::string_view child) {
  return owned_text(attribute_ignoring_case(doc, find_child_element(doc, parent, child), "val"));
}

std::vector<NodeId> collect_runs(const XmlDocument& doc, NodeId paragraph) {
  std::vector<NodeId> runs;
  auto direct_runs = [&](NodeId parent) {
    for (NodeId child = doc.first_child(parent); child != kNoNode; child = doc.next_sibling(child))
      if (doc.is_element(child) && doc.local_name(child) == "r") runs.push_back(child);
  };
  for (NodeId child = doc.first_child(paragraph); child != kNoNode; child = doc.next_sibling(child)) {
    if (!doc.is_element(child)) continue;
    const std::string_view name = doc.local_name(child);
    if (name == "r") {
      runs.push_back(child);
    } else if (name == "ins" || name == "moveTo") {
      for (NodeId inner = doc.first_child(child); inner != kNoNode; inner = doc.next_sibling(inner)) {
        if (!doc.is_element(inner)) continue;
        if (doc.local_name(inner) == "r") runs.push_back(inner);
        if (doc.local_name(inner) == "hyperlink") direct_runs(inner);
      }
    } else if (name == "hyperlink" || name == "fldSimple") {
      direct_runs(child);
    }
  }
  return runs;
}

bool vanish_on(const XmlDocument& doc, NodeId r_pr) {
  const NodeId vanish = find_child_element(doc, r_pr, "vanish");
  return vanish != kNoNode && on_off_value(doc, vanish);
}

bool has_field_markup(const XmlDocument& doc, NodeId run) {
  const NodeId end = doc.subtree_end(run);
  for (NodeId node = run; node < end; ++node) {
    if (!doc.is_element(node)) continue;
    const std::string_view name = doc.local_name(node);
    if (name == "fldChar" || name == "instrText" || name == "delInstrText") return true;
  }
  return false;
}

bool only_tabs(std::string_view text) {
  for (const char c : text)
    if (c != '\t') return false;
  return true;
}

// Fills the formatting fields every record takes from its effective set.
void fill_formatting(StyleRunSnapshot& record, const RunPropertySet& e) {
  record.bold = e.bold == kToggleOn;
  record.italic = e.italic == kToggleOn;
  fill_colour_fields(record, e);
  record.font_underline_color_rgb = e.underline_color_rgb.if_set();
  record.character_scale_percent = e.scale_percent;
  record.character_spacing_twips = e.spacing_twips;
  record.character_position_half_points = e.position_half_points;
  record.character_kerning_half_points = e.kern_half_points;
}

// Candidates, status, fallback chain and plan of a record.
void resolve_fonts_and_plan(StyleRunSnapshot& record, const RunPropertySet& effective, std::string_view text,
                            bool complex_script, StyleWalkContext& context) {
  record.font_candidates = resolve_run_font_candidates(effective, context.theme.theme_font_map, context.font_table,
                                                       record.location, text, record.support_markers);
  record.font_status = font_resolution_status(record.font_candidates, record.support_markers);
  record.fallback_chain = group_font_candidates(record.font_candidates);
  record.measurement_plan =
      plan_run_measurement(record.location, text, record.font_status, record.font_candidates, record.fallback_chain,
                           effective.size_half_points, record.support_markers, complex_script);
  sort_style_markers(record.support_markers);
}

}  // namespace

void snapshot_paragraph_style_runs(const XmlDocument& doc, NodeId paragraph, std::string_view part_name,
                                   std::string_view paragraph_location, StyleWalkContext& context,
                                   const RunPropertySet* table_style) {
  const StylesPartIndex& styles = context.styles;
  const NodeId p_pr = find_child_element(doc, paragraph, "pPr");
  std::optional<std::string> paragraph_style_id = style_val(doc, p_pr, "pStyle");
  if (!paragraph_style_id) paragraph_style_id = styles.default_paragraph_style_id;
  const StyleChainResolution paragraph_style =
      resolve_style_reference(paragraph_style_id, paragraph_location, "paragraph-style", styles, context.cache);

  // Everything below the paragraph style: table style, document defaults.
  const RunPropertySet below_paragraph =
      merge_run_properties(table_style ? *table_style : RunPropertySet{}, styles.doc_defaults);
  const RunPropertySet from_paragraph = merge_run_properties(paragraph_style.run_properties, below_paragraph);

  const NodeId mark_r_pr = find_child_element(doc, p_pr, "rPr");
  const std::vector<NodeId> runs = collect_runs(doc, paragraph);
  const std::string base = std::string(part_name) + ":" + std::string(paragraph_location);

  bool report_mark = runs.empty();
  bool report_runs = !runs.empty();
  if (!runs.empty()) {
    const bool main_document = part_name == "word/document.xml";
    bool any_own_text = false, any_visible_text = false, any_break = false, any_field = false;
    bool every_text_hidden = true, all_tabs = true;
    for (const NodeId run : runs) {
      const std::string own = collect_run_own_text(doc, run);
      if (!own.empty()) {
        any_own_text = true;
        every_text_hidden = every_text_hidden && vanish_on(doc, find_child_element(doc, run, "rPr"));
      }
      all_tabs = all_tabs && only_tabs(own);
      any_visible_text = any_visible_text || !collect_run_visible_text(doc, run).empty();
      any_break = any_break || has_page_or_column_break(doc, run);
      any_field = any_field || has_field_markup(doc, run);
    }
    const bool hidden_paragraph =
        main_document && !vanish_on(doc, mark_r_pr) && any_own_text && every_text_hidden && !any_break;
    const bool no_text = main_document ? (!any_own_text && !any_break) || hidden_paragraph : all_tabs;
    const bool runs_wanted = (!any_own_text && any_visible_text) || any_field || hidden_paragraph || any_break;
    report_mark = no_text;
    report_runs = !no_text || runs_wanted;
  }

  if (report_mark) {
    StyleRunSnapshot record;
    record.location = base + ".run[paragraph-mark]";
    record.text = " ";
    record.paragraph_style_id = paragraph_style_id;
    record.character_style_id = style_val(doc, mark_r_pr, "rStyle");
    const RunPropertySet mark_direct = read_run_properties(doc, mark_r_pr, "paragraph.pPr.rPr", context.theme.theme_colors);
    const RunPropertySet mark_character =
        resolve_style_reference(record.character_style_id, paragraph_location, "character-style", styles, context.cache)
            .run_properties;
    const RunPropertySet effective =
        merge_run_properties(mark_direct, merge_run_properties(mark_character, from_paragraph));
    fill_formatting(record, effective);
    record.support_markers = paragraph_style.support_markers;
    resolve_fonts_and_plan(record, effective, " ", false, context);
    context.output.push_back(std::move(record));
  }
  if (!report_runs) return;

  for (std::size_t i = 0; i < runs.size(); ++i) {
    const NodeId run = runs[i];
    const NodeId r_pr = find_child_element(doc, run, "rPr");
    StyleRunSnapshot record;
    record.location = base + ".run[" + std::to_string(i) + "]";
    record.paragraph_style_id = paragraph_style_id;
    record.character_style_id = style_val(doc, r_pr, "rStyle");
    if (const NodeId rtl = find_child_element(doc, r_pr, "rtl"); rtl != kNoNode)
      record.run_direction = on_off_value(doc, rtl) ? "rtl" : "ltr";
    const RunPropertySet direct = read_run_properties(doc, r_pr, "run.rPr", context.theme.theme_colors);
    const StyleChainResolution character =
        resolve_style_reference(record.character_style_id, record.location, "character-style", styles, context.cache);
    const RunPropertySet effective =
        merge_run_properties(direct, merge_run_properties(character.run_properties, from_paragraph));

    record.support_markers = paragraph_style.support_markers;
    record.support_markers.insert(record.support_markers.end(), character.support_markers.begin(),
                                  character.support_markers.end());
    const std::string visible = collect_run_visible_text(doc, run);
    if (has_page_or_column_break(doc, run))
      record.support_markers.push_back(
          {"run-carries-structural-break", record.location,
           "run carries a page or column break; Word counts such a run in the paragraph's Range.Font even though it "
           "contributes no text"});
    if (!visible.empty() && collect_run_own_text(doc, run).empty())
      record.support_markers.push_back(
          {"run-text-only-from-textbox", record.location,
           "run carries no text of its own; all collected text comes from a w:txbxContent inside its drawing, which "
           "Word treats as a separate story and excludes from the anchoring paragraph's Range.Text and Range.Font"});

    fill_formatting(record, effective);
    record.text_highlight_color = effective.highlight.if_set();
    record.text_shading_color_rgb = effective.shading_fill_rgb.if_set();
    record.font_strikethrough = effective.strike.if_set();
    record.font_vertical_align = effective.vertical_align.if_set();
    record.font_all_caps = effective.all_caps == kToggleOn;
    record.font_small_caps = effective.small_caps == kToggleOn;
    record.font_hidden = effective.hidden == kToggleOn;
    record.text = record.font_hidden     ? std::string()
                  : record.font_all_caps ? platform::text::to_upper_full(visible)
                                         : visible;
    resolve_fonts_and_plan(record, effective, visible, record.run_direction == "rtl", context);
    context.output.push_back(std::move(record));
  }
}

}  // namespace penlark::ooxml
