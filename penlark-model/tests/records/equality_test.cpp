#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "penlark-model/records/canonical_document.hpp"

namespace penlark::model {
namespace {

template <class R>
struct Change {
  std::string_view name;
  std::function<void(R&)> apply;
};

// Each change alone, applied to `base`, must make the record unequal, while a
// copy of the changed record stays equal to it.
template <class R>
void expect_each_change_counts(const R& base, std::initializer_list<Change<R>> changes) {
  for (const Change<R>& change : changes) {
    SCOPED_TRACE(change.name);
    R changed = base;
    change.apply(changed);
    EXPECT_FALSE(changed == base);
    EXPECT_TRUE(R(changed) == changed);
  }
}

DocumentParagraph paragraph(std::uint64_t block_index, std::string text) {
  DocumentParagraph p{.block_index = block_index, .text = text};
  p.tab_stops = {TabStop{.position_twips = 720}, TabStop{.position_twips = 1440, .alignment = TabAlignment::Right}};
  p.runs = {DocumentRun{.run_index = 0, .text = std::move(text)}};
  p.support_markers = {DocumentSupportMarker{"bookmark", "word/document.xml:p[0]", "name=a"}};
  return p;
}

// A table whose one cell holds a paragraph and a table nested inside it.
DocumentTable table_with_nested(std::string inner_text) {
  DocumentTableCell inner_cell{.cell_index = 0};
  inner_cell.blocks = {paragraph(0, std::move(inner_text))};
  DocumentTable inner{.block_index = 1};
  inner.rows = {DocumentTableRow{.row_index = 0, .cells = {inner_cell}}};
  DocumentTableCell cell{.cell_index = 0};
  cell.blocks = {paragraph(0, "outer"), inner};
  DocumentTable table{.block_index = 3};
  table.rows = {DocumentTableRow{.row_index = 0, .cells = {cell}}};
  return table;
}

TEST(ModelEquality, BlocksCompareEveryPartExactly) {
  struct Case {
    std::string_view name;
    DocumentBlock left, right;
    bool equal;
  };
  DocumentParagraph coloured = paragraph(0, "a");
  coloured.runs[0].direct_format.font_color_rgb = "000000";
  DocumentParagraph other_detail = paragraph(0, "a");
  other_detail.support_markers[0].detail = "name=b";
  DocumentParagraph reordered_stops = paragraph(0, "a");
  std::swap(reordered_stops.tab_stops[0], reordered_stops.tab_stops[1]);
  DocumentParagraph moved_run = paragraph(0, "a");
  moved_run.runs[0].run_index = 1;
  for (const Case& c : std::initializer_list<Case>{
           {"equal copies", paragraph(0, "a"), paragraph(0, "a"), true},
           {"same content at another block index", paragraph(0, "a"), paragraph(1, "a"), false},
           {"detail of one support marker", paragraph(0, "a"), other_detail, false},
           {"absent against present default colour", paragraph(0, "a"), coloured, false},
           {"tab stops in another order", paragraph(0, "a"), reordered_stops, false},
           {"run index alone", paragraph(0, "a"), moved_run, false},
           {"trailing space", paragraph(0, "a"), paragraph(0, "a "), false},
           {"letter case", paragraph(0, "a"), paragraph(0, "A"), false},
           {"composed against decomposed", paragraph(0, "\xc3\xa9"), paragraph(0, "e\xcc\x81"), false},
           {"equal nested tables", table_with_nested("x"), table_with_nested("x"), true},
           {"one nested block differs", table_with_nested("x"), table_with_nested("y"), false},
           {"table against paragraph", DocumentTable{}, DocumentParagraph{}, false},
           {"paragraph against unsupported", DocumentParagraph{}, DocumentUnsupportedBlock{}, false},
           {"table against unsupported", DocumentTable{}, DocumentUnsupportedBlock{}, false},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.left == c.right, c.equal);
    EXPECT_EQ(c.right == c.left, c.equal);
  }
}

TEST(ModelEquality, PresentEmptyDiffersFromAbsent) {
  expect_each_change_counts<DocumentRunDirectFormat>(
      {}, {
              {"font_family", [](auto& f) { f.font_family = ""; }},
              {"font_ascii", [](auto& f) { f.font_ascii = ""; }},
              {"font_hansi", [](auto& f) { f.font_hansi = ""; }},
              {"font_cs", [](auto& f) { f.font_cs = ""; }},
              {"font_eastasia", [](auto& f) { f.font_eastasia = ""; }},
              {"font_ascii_theme", [](auto& f) { f.font_ascii_theme = ""; }},
              {"font_hansi_theme", [](auto& f) { f.font_hansi_theme = ""; }},
              {"font_cs_theme", [](auto& f) { f.font_cs_theme = ""; }},
              {"font_eastasia_theme", [](auto& f) { f.font_eastasia_theme = ""; }},
              {"font_size_half_points", [](auto& f) { f.font_size_half_points = 0; }},
              {"font_size_complex_half_points", [](auto& f) { f.font_size_complex_half_points = 0; }},
              {"bold", [](auto& f) { f.bold = false; }},
              {"bold_complex", [](auto& f) { f.bold_complex = false; }},
              {"italic", [](auto& f) { f.italic = false; }},
              {"italic_complex", [](auto& f) { f.italic_complex = false; }},
              {"font_color_rgb", [](auto& f) { f.font_color_rgb = ""; }},
              {"font_color_theme", [](auto& f) { f.font_color_theme = ""; }},
              {"font_color_theme_shade", [](auto& f) { f.font_color_theme_shade = ""; }},
              {"font_color_theme_tint", [](auto& f) { f.font_color_theme_tint = ""; }},
              {"font_underline", [](auto& f) { f.font_underline = ""; }},
              {"font_underline_color_rgb", [](auto& f) { f.font_underline_color_rgb = ""; }},
              {"text_highlight_color", [](auto& f) { f.text_highlight_color = ""; }},
              {"text_shading_color_rgb", [](auto& f) { f.text_shading_color_rgb = ""; }},
              {"text_border", [](auto& f) { f.text_border = DocumentRunTextBorder{}; }},
              {"font_strikethrough", [](auto& f) { f.font_strikethrough = ""; }},
              {"vertical_alignment", [](auto& f) { f.vertical_alignment = ""; }},
              {"character_spacing_twips", [](auto& f) { f.character_spacing_twips = 0; }},
              {"character_scale_percent", [](auto& f) { f.character_scale_percent = 0; }},
              {"character_position_half_points", [](auto& f) { f.character_position_half_points = 0; }},
              {"character_kerning_half_points", [](auto& f) { f.character_kerning_half_points = 0; }},
              {"text_effect", [](auto& f) { f.text_effect = ""; }},
              {"font_all_caps", [](auto& f) { f.font_all_caps = false; }},
              {"font_small_caps", [](auto& f) { f.font_small_caps = false; }},
              {"font_hidden", [](auto& f) { f.font_hidden = false; }},
              {"proofing_language", [](auto& f) { f.proofing_language = ""; }},
              {"no_proof", [](auto& f) { f.no_proof = false; }},
          });
  expect_each_change_counts<DocumentParagraphMarkFormat>(
      {}, {
              {"font_ascii", [](auto& f) { f.font_ascii = ""; }},
              {"font_hansi", [](auto& f) { f.font_hansi = ""; }},
              {"font_ascii_theme", [](auto& f) { f.font_ascii_theme = ""; }},
              {"font_hansi_theme", [](auto& f) { f.font_hansi_theme = ""; }},
              {"character_style_id", [](auto& f) { f.character_style_id = ""; }},
              {"font_size_half_points", [](auto& f) { f.font_size_half_points = 0; }},
              {"font_size_complex_half_points", [](auto& f) { f.font_size_complex_half_points = 0; }},
              {"bold", [](auto& f) { f.bold = false; }},
              {"bold_complex", [](auto& f) { f.bold_complex = false; }},
              {"italic", [](auto& f) { f.italic = false; }},
              {"italic_complex", [](auto& f) { f.italic_complex = false; }},
              {"hidden", [](auto& f) { f.hidden = false; }},
          });
  expect_each_change_counts<DocumentTableFloatingPlacement>(
      {}, {
              {"left_from_text_twips", [](auto& p) { p.left_from_text_twips = 0; }},
              {"right_from_text_twips", [](auto& p) { p.right_from_text_twips = 0; }},
              {"top_from_text_twips", [](auto& p) { p.top_from_text_twips = 0; }},
              {"bottom_from_text_twips", [](auto& p) { p.bottom_from_text_twips = 0; }},
              {"position_x_twips", [](auto& p) { p.position_x_twips = 0; }},
              {"position_y_twips", [](auto& p) { p.position_y_twips = 0; }},
              {"position_x_spec", [](auto& p) { p.position_x_spec = ""; }},
              {"position_y_spec", [](auto& p) { p.position_y_spec = ""; }},
              {"horizontal_anchor", [](auto& p) { p.horizontal_anchor = ""; }},
              {"vertical_anchor", [](auto& p) { p.vertical_anchor = ""; }},
              {"overlap", [](auto& p) { p.overlap = ""; }},
          });
  expect_each_change_counts<DocumentTableCellMargins>(
      {}, {
              {"top_twips", [](auto& m) { m.top_twips = 0; }},
              {"right_twips", [](auto& m) { m.right_twips = 0; }},
              {"bottom_twips", [](auto& m) { m.bottom_twips = 0; }},
              {"left_twips", [](auto& m) { m.left_twips = 0; }},
          });
  expect_each_change_counts<DocumentRunTextBorder>(
      {}, {
              {"style", [](auto& b) { b.style = "single"; }},
              {"color_rgb", [](auto& b) { b.color_rgb = ""; }},
              {"size_eighth_points", [](auto& b) { b.size_eighth_points = 0; }},
              {"space_points", [](auto& b) { b.space_points = 0; }},
          });
}

TEST(ModelEquality, TableRecordsCompareEveryField) {
  expect_each_change_counts<DocumentTableGridModel>(
      {.columns = {DocumentTableGridColumn{.column_index = 0, .width_twips = 2000}}},
      {
          {"has_tbl_grid", [](auto& g) { g.has_tbl_grid = true; }},
          {"declared_column_count", [](auto& g) { g.declared_column_count = 1; }},
          {"inferred_column_count", [](auto& g) { g.inferred_column_count = 1; }},
          {"max_occupied_column_count", [](auto& g) { g.max_occupied_column_count = 1; }},
          {"column width", [](auto& g) { g.columns[0].width_twips = 2001; }},
          {"column raw width", [](auto& g) { g.columns[0].raw_width = "2000"; }},
          {"one more column", [](auto& g) { g.columns.push_back(g.columns[0]); }},
      });
  expect_each_change_counts<DocumentTableStyleLook>(
      {}, {
              {"first_row", [](auto& l) { l.first_row = true; }},
              {"last_row", [](auto& l) { l.last_row = true; }},
              {"first_column", [](auto& l) { l.first_column = true; }},
              {"last_column", [](auto& l) { l.last_column = true; }},
              {"horizontal_banding", [](auto& l) { l.horizontal_banding = true; }},
              {"vertical_banding", [](auto& l) { l.vertical_banding = true; }},
          });
  expect_each_change_counts<DocumentUnsupportedBlock>(
      {.block_index = 2, .element_name = "w:customXml"},
      {
          {"block_index", [](auto& b) { b.block_index = 3; }},
          {"element_name", [](auto& b) { b.element_name = "w:customxml"; }},
          {"bookmark_id", [](auto& b) { b.bookmark_id = ""; }},
          {"bookmark_name", [](auto& b) { b.bookmark_name = ""; }},
          {"support_markers", [](auto& b) { b.support_markers.emplace_back(); }},
      });
  expect_each_change_counts<DocumentTable>(
      table_with_nested("x"),
      {
          {"alt_text_title", [](auto& t) { t.alt_text_title = ""; }},
          {"grid_model", [](auto& t) { t.grid_model = DocumentTableGridModel{}; }},
          {"style_look", [](auto& t) { t.style_look.first_row = true; }},
          {"cell_spacing_twips", [](auto& t) { t.cell_spacing_twips = 0; }},
          {"effective spacing before", [](auto& t) { t.effective_table_paragraph_spacing_before_twips = 0; }},
          {"floating_placement", [](auto& t) { t.floating_placement = DocumentTableFloatingPlacement{}; }},
          {"row conditional formatting",
           [](auto& t) { t.rows[0].conditional_formatting = DocumentTableConditionalFormatting{}; }},
          {"cell vertical merge", [](auto& t) { t.rows[0].cells[0].vertical_merge = "continue"; }},
          {"nested cell index",
           [](auto& t) { std::get<DocumentTable>(t.rows[0].cells[0].blocks[1]).rows[0].cells[0].cell_index = 1; }},
      });
}

TEST(ModelEquality, SectionsCompareTheirNoteProperties) {
  DocumentSection base{.section_index = 0};
  base.footnote_properties =
      DocumentNoteProperties{.note_kind = "footnote", .source_location = "word/document.xml:sectPr[0]"};
  expect_each_change_counts<DocumentSection>(
      base, {
                {"note_kind", [](auto& s) { s.footnote_properties->note_kind = "endnote"; }},
                {"num_format", [](auto& s) { s.footnote_properties->num_format = "decimal"; }},
                {"num_start", [](auto& s) { s.footnote_properties->num_start = 1; }},
                {"num_restart", [](auto& s) { s.footnote_properties->num_restart = "eachPage"; }},
                {"position", [](auto& s) { s.footnote_properties->position = "pageBottom"; }},
                {"source_location", [](auto& s) { s.footnote_properties->source_location += "x"; }},
                {"support_markers", [](auto& s) { s.footnote_properties->support_markers.emplace_back(); }},
                {"moved to endnotes", [](auto& s) { std::swap(s.footnote_properties, s.endnote_properties); }},
            });
  expect_each_change_counts<DocumentSupportMarker>(
      {"kind", "location", "detail"}, {
                                          {"kind", [](auto& m) { m.kind = "Kind"; }},
                                          {"location", [](auto& m) { m.location += " "; }},
                                          {"detail", [](auto& m) { m.detail.clear(); }},
                                      });
}

}  // namespace
}  // namespace penlark::model
