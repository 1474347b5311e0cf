#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "penlark-model/records/canonical_document.hpp"
#include "penlark-testing/sample_model.hpp"

namespace penlark::model {
namespace {

DocumentTable& body_table(CanonicalDocument& document) {
  return std::get<DocumentTable>(document.body.blocks.at(1));
}

// The paragraph in the innermost table of the body's three-deep nesting.
DocumentParagraph& innermost_paragraph(CanonicalDocument& document) {
  DocumentTable* table = &body_table(document);
  for (int level = 1; level < 3; ++level) {
    table = &std::get<DocumentTable>(table->rows.at(0).cells.at(1).blocks.at(1));
  }
  return std::get<DocumentParagraph>(table->rows.at(0).cells.at(1).blocks.at(0));
}

DocumentRun& rich_body_run(CanonicalDocument& document) {
  return std::get<DocumentParagraph>(document.body.blocks.at(0)).runs.at(1);
}

TEST(RecordDefaults, HoldNothing) {
  EXPECT_TRUE(is_default_paragraph_mark_format(DocumentParagraph{}.paragraph_mark_format));
  EXPECT_EQ(DocumentRun{}.direct_format, DocumentRunDirectFormat{});
  EXPECT_FALSE(DocumentRun{}.authored_simple_field);

  const DocumentSection section;
  EXPECT_FALSE(section.title_page);
  EXPECT_FALSE(section.suppress_endnotes);
  EXPECT_TRUE(section.header_references.empty());

  // An absent chart list is not an empty one.
  const DocumentObject object;
  EXPECT_FALSE(object.chart_categories.has_value());
  EXPECT_FALSE(object.target_part_name.has_value());
  EXPECT_FALSE(object.chart_scene_value_axis_title_rotated);

  const DocumentBlock block;
  EXPECT_EQ(document_block_kind(block), "paragraph");
  EXPECT_EQ(std::get<DocumentParagraph>(block), DocumentParagraph{});

  const CanonicalDocument document;
  EXPECT_TRUE(document.model_version.empty());
  EXPECT_FALSE(document.document_protection.has_value());
  EXPECT_FALSE(document.document_default_language.has_value());
  EXPECT_EQ(document.document_design, DocumentDesign{});
  EXPECT_EQ(document.support_marker_count, 0u);
}

TEST(RecordCopies, AreDeep) {
  const CanonicalDocument original = sample::make_sample_document();
  CanonicalDocument copy = original;
  ASSERT_TRUE(copy == original);

  innermost_paragraph(copy).text = "changed";
  rich_body_run(copy).direct_format.text_border->style = "dashed";
  copy.objects.front().chart_series_values->at(0).at(0) = "9";

  EXPECT_FALSE(copy == original);
  CanonicalDocument reread = original;
  EXPECT_EQ(innermost_paragraph(reread).text, "inner \xe2\x80\x94 text");
  EXPECT_EQ(rich_body_run(reread).direct_format.text_border->style, "single");
  EXPECT_EQ(original.objects.front().chart_series_values->at(0).at(0), "1");

  // Assignment over a different value replaces it whole.
  copy = original;
  EXPECT_TRUE(copy == original);
  CanonicalDocument moved = std::move(copy);
  EXPECT_TRUE(moved == original);
}

TEST(RecordEquality, EveryMemberTakesPart) {
  struct Case {
    std::string_view name;
    std::function<void(CanonicalDocument&)> change;
  };
  const CanonicalDocument original = sample::make_sample_document();
  for (const Case& c : std::initializer_list<Case>{
           {"block index alone",
            [](auto& d) { std::get<DocumentParagraph>(d.body.blocks[0]).block_index = 7; }},
           {"run index alone", [](auto& d) { rich_body_run(d).run_index = 0; }},
           {"detail of one marker",
            [](auto& d) { std::get<DocumentParagraph>(d.body.blocks[0]).support_markers[0].detail += " "; }},
           {"absent colour made present",
            [](auto& d) {
              std::get<DocumentParagraph>(d.body.blocks[0]).runs[0].direct_format.font_color_rgb = "000000";
            }},
           {"absent text made present and empty", [](auto& d) { d.comments[1].author = ""; }},
           {"letter case", [](auto& d) { innermost_paragraph(d).text[0] = 'I'; }},
           {"composed accent made decomposed",
            [](auto& d) {
              std::string& text = rich_body_run(d).text;
              text.replace(text.find("caf\xc3\xa9"), 5, "cafe\xcc\x81");
            }},
           {"block three tables deep", [](auto& d) { innermost_paragraph(d).runs.clear(); }},
           {"table replaced by a paragraph",
            [](auto& d) { d.body.blocks[1] = DocumentParagraph{.block_index = 1}; }},
           {"tab stops reordered",
            [](auto& d) {
              auto& stops = std::get<DocumentParagraph>(d.body.blocks[0]).tab_stops;
              std::swap(stops[0], stops[1]);
            }},
           {"markers reordered", [](auto& d) { std::swap(d.support_markers[0], d.support_markers[1]); }},
           {"enumerator",
            [](auto& d) { rich_body_run(d).positional_tabs[1].alignment = TabAlignment::Char; }},
           {"empty chart list made absent", [](auto& d) { d.objects[0].chart_scene_categories.reset(); }},
           {"nested text box table cell",
            [](auto& d) { d.objects[1].drawing_textbox_tables[0].rows[0].cells[1].paragraph_count = 1; }},
           {"cell margins of a row",
            [](auto& d) { body_table(d).rows[0].cell_margin_exceptions->top_twips = 0; }},
           {"section note properties",
            [](auto& d) { d.sections[0].endnote_properties->support_markers.clear(); }},
           {"memory-only run flag", [](auto& d) { rich_body_run(d).authored_simple_field = false; }},
           {"memory-only default language", [](auto& d) { d.document_default_language = "en-GB"; }},
           {"memory-only style run format",
            [](auto& d) { d.style_definitions[0].style_run_format->bold = false; }},
           {"memory-only style paragraph format",
            [](auto& d) { d.style_definitions[0].style_paragraph_format->space_after_twips = 61; }},
           {"stored count", [](auto& d) { d.support_marker_count -= 1; }},
           {"password metadata",
            [](auto& d) { d.document_protection->password_metadata.salt_value.reset(); }},
       }) {
    SCOPED_TRACE(c.name);
    CanonicalDocument changed = original;
    c.change(changed);
    EXPECT_FALSE(changed == original);
    EXPECT_TRUE(changed != original);
  }
}

TEST(RecordEquality, BlockVariantsDifferWhateverTheirContent) {
  const std::vector<DocumentBlock> blocks{DocumentParagraph{}, DocumentTable{}, DocumentUnsupportedBlock{}};
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    for (std::size_t j = 0; j < blocks.size(); ++j) {
      EXPECT_EQ(blocks[i] == blocks[j], i == j) << i << " against " << j;
    }
  }
  EXPECT_EQ(DocumentBlock{DocumentTable{.block_index = 2}}, DocumentBlock{DocumentTable{.block_index = 2}});
}

TEST(BlockKinds, NameEachVariant) {
  EXPECT_EQ(document_block_kind(DocumentParagraph{}), "paragraph");
  EXPECT_EQ(document_block_kind(DocumentTable{}), "table");
  EXPECT_EQ(document_block_kind(DocumentUnsupportedBlock{}), "unsupported");
}

template <class E>
void expect_names_round_trip(std::initializer_list<std::pair<E, std::string_view>> cases) {
  ASSERT_EQ(cases.size(), EnumJsonNames<E>::names.size());
  for (const auto& [value, name] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(enum_json_name(value), name);
    EXPECT_EQ(enum_from_json_name<E>(name), value);
  }
}

TEST(EnumJsonNames, RoundTripEveryEnumerator) {
  expect_names_round_trip<TabAlignment>({{TabAlignment::Left, "left"},
                                         {TabAlignment::Center, "center"},
                                         {TabAlignment::Right, "right"},
                                         {TabAlignment::Char, "char"}});
  expect_names_round_trip<PositionalTabRelativeTo>(
      {{PositionalTabRelativeTo::Margin, "margin"}, {PositionalTabRelativeTo::Indent, "indent"}});
  expect_names_round_trip<ParagraphDirectionality>(
      {{ParagraphDirectionality::RtlExplicitDirect, "rtl_explicit_direct"},
       {ParagraphDirectionality::LtrExplicitDirect, "ltr_explicit_direct"}});
  expect_names_round_trip<RunDirectionality>(
      {{RunDirectionality::RtlExplicitRunProperties, "rtl_explicit_run_properties"},
       {RunDirectionality::LtrExplicitRunProperties, "ltr_explicit_run_properties"}});
  expect_names_round_trip<StyleParagraphDirectionality>(
      {{StyleParagraphDirectionality::RtlExplicitStyleDefinition, "rtl_explicit_style_definition"},
       {StyleParagraphDirectionality::LtrExplicitStyleDefinition, "ltr_explicit_style_definition"}});
}

TEST(EnumJsonNames, RefuseOtherTexts) {
  for (std::string_view name : {"Left", "left ", "", "justify", "RtlExplicitDirect"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(enum_from_json_name<TabAlignment>(name).has_value());
    EXPECT_FALSE(enum_from_json_name<ParagraphDirectionality>(name).has_value());
  }
  EXPECT_EQ(enum_json_name(static_cast<TabAlignment>(4)), "");
}

TEST(ParagraphMarkFormat, DefaultOnlyWhenNothingIsSet) {
  EXPECT_TRUE(is_default_paragraph_mark_format({}));
  struct Case {
    std::string_view name;
    std::function<void(DocumentParagraphMarkFormat&)> set;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"font_ascii empty", [](auto& f) { f.font_ascii = ""; }},
           {"font_hansi", [](auto& f) { f.font_hansi = "Arial"; }},
           {"font_ascii_theme", [](auto& f) { f.font_ascii_theme = "minorHAnsi"; }},
           {"font_hansi_theme", [](auto& f) { f.font_hansi_theme = "minorHAnsi"; }},
           {"font_size_half_points zero", [](auto& f) { f.font_size_half_points = 0; }},
           {"font_size_complex_half_points", [](auto& f) { f.font_size_complex_half_points = 22; }},
           {"bold false", [](auto& f) { f.bold = false; }},
           {"bold_complex", [](auto& f) { f.bold_complex = true; }},
           {"italic false", [](auto& f) { f.italic = false; }},
           {"italic_complex", [](auto& f) { f.italic_complex = false; }},
           {"character_style_id", [](auto& f) { f.character_style_id = "Strong"; }},
           {"hidden false", [](auto& f) { f.hidden = false; }},
       }) {
    SCOPED_TRACE(c.name);
    DocumentParagraphMarkFormat format;
    c.set(format);
    EXPECT_FALSE(is_default_paragraph_mark_format(format));
  }
}

// Later JSON tests rely on the sample reaching every block variant at the top
// and inside cells, and on tables nested three deep.
TEST(SampleModel, ReachesEveryVariantAndNesting) {
  const CanonicalDocument document = sample::make_sample_document();
  std::set<std::string_view> body_kinds;
  std::set<std::string_view> cell_kinds;
  std::size_t deepest_table = 0;

  struct Pending {
    const DocumentBlock* block;
    std::size_t table_depth;  // tables around the block
  };
  std::vector<Pending> stack;
  for (const DocumentBlock& block : document.body.blocks) {
    body_kinds.insert(document_block_kind(block));
    stack.push_back({&block, 0});
  }
  while (!stack.empty()) {
    const Pending pending = stack.back();
    stack.pop_back();
    const auto* table = std::get_if<DocumentTable>(pending.block);
    if (table == nullptr) continue;
    deepest_table = std::max(deepest_table, pending.table_depth + 1);
    for (const DocumentTableRow& row : table->rows) {
      for (const DocumentTableCell& cell : row.cells) {
        for (const DocumentBlock& block : cell.blocks) {
          cell_kinds.insert(document_block_kind(block));
          stack.push_back({&block, pending.table_depth + 1});
        }
      }
    }
  }
  const std::set<std::string_view> all{"paragraph", "table", "unsupported"};
  EXPECT_EQ(body_kinds, all);
  EXPECT_EQ(cell_kinds, all);
  EXPECT_EQ(deepest_table, 3u);
  EXPECT_EQ(document.document_default_language, "en-US");
  EXPECT_TRUE(std::get<DocumentParagraph>(document.body.blocks.at(0)).runs.at(1).authored_simple_field);
}

}  // namespace
}  // namespace penlark::model
