#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/forms/debug_form.hpp"
#include "penlark-testing/block_fixtures.hpp"
#include "penlark-testing/sample_model.hpp"

namespace penlark::model {
namespace {

TEST(DebugForm, SmallRecordsExactly) {
  struct Case {
    std::string_view name;
    std::string text, expected;
  };
  DocumentTrackedChange change{.change_id = 12, .change_kind = "insert", .author = "Ann", .location = "p[0]",
                               .text = "a\"b\n"};
  change.prior_run_property_names = {"b", "i"};
  for (const Case& c : std::initializer_list<Case>{
           {"marker with an empty detail",
            debug_text(DocumentSupportMarker{.kind = "a", .location = "b", .detail = ""}),
            R"(DocumentSupportMarker { kind: "a", location: "b", detail: "" })"},
           {"numbering reference", debug_text(DocumentNumberingRef{.num_id = 3, .ilvl = 0}),
            "DocumentNumberingRef { num_id: 3, ilvl: 0 }"},
           {"tab stop with a negative position and absent leader",
            debug_text(TabStop{.position_twips = -720, .alignment = TabAlignment::Char}),
            "TabStop { position_twips: -720, alignment: Char, leader: None }"},
           {"positional tab",
            debug_text(DocumentPositionalTab{.char_offset = 2,
                                             .alignment = TabAlignment::Center,
                                             .relative_to = PositionalTabRelativeTo::Indent,
                                             .leader = "dot"}),
            R"(DocumentPositionalTab { char_offset: 2, alignment: Center, relative_to: Indent, leader: Some("dot") })"},
           {"margins partly set", debug_text(DocumentTableCellMargins{.top_twips = 0, .left_twips = 108}),
            "DocumentTableCellMargins { top_twips: Some(0), right_twips: None, bottom_twips: None, "
            "left_twips: Some(108) }"},
           {"tracked change with lists", debug_text(change),
            R"(DocumentTrackedChange { change_id: Some(12), change_kind: "insert", author: Some("Ann"), )"
            R"(date: None, location: "p[0]", text: "a\"b\n", prior_run_properties: None, )"
            R"(prior_run_property_names: ["b", "i"], support_markers: [] })"},
           {"unsupported block",
            debug_text(DocumentBlock{DocumentUnsupportedBlock{
                .block_index = 4,
                .element_name = "w:sdt",
                .bookmark_name = "x",
                .support_markers = {sample::marker("k", "l", "d")}}}),
            R"(Unsupported(DocumentUnsupportedBlock { block_index: 4, element_name: "w:sdt", bookmark_id: None, )"
            R"(bookmark_name: Some("x"), support_markers: [DocumentSupportMarker { kind: "k", location: "l", )"
            R"(detail: "d" }] }))"},
           {"lists of lists",
            debug_text(std::optional<std::vector<std::vector<std::string>>>{{{"1", "2"}, {}}}),
            R"(Some([["1", "2"], []]))"},
           {"integer limits and an 8-bit integer",
            debug_text(DocumentWatermark{.font_size_points = std::numeric_limits<std::uint32_t>::max(),
                                         .transparency_percent = 200,
                                         .washout = false}),
            R"(DocumentWatermark { watermark_kind: "", header_part_name: "", text: None, font_family: None, )"
            R"(font_size_points: Some(4294967295), color_rgb: None, transparency_percent: Some(200), )"
            R"(orientation: None, relationship_id: None, media_part_name: None, scale_percent: None, )"
            R"(washout: Some(false) })"},
           {"text box table",
            debug_text(DocumentDrawingTextboxTable{.grid_column_widths_twips = {1440, 0},
                                                   .rows = {DocumentDrawingTextboxTableRow{}}}),
            "DocumentDrawingTextboxTable { grid_column_widths_twips: [1440, 0], rows: "
            "[DocumentDrawingTextboxTableRow { height_twips: None, cells: [] }] }"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.text, c.expected);
  }
}

TEST(DebugForm, MemoryOnlyFieldsShowInTheirPlace) {
  DocumentStyleDefinition style{.style_id = "H1", .style_type = "paragraph", .custom_style = true};
  style.style_paragraph_directionality = StyleParagraphDirectionality::RtlExplicitStyleDefinition;
  style.style_paragraph_format = DocumentStyleParagraphFormat{.left_indent_twips = -5};
  EXPECT_EQ(debug_text(style),
            R"(DocumentStyleDefinition { style_id: "H1", style_type: "paragraph", name: None, based_on: None, )"
            R"(linked: None, is_default: false, next: None, style_paragraph_directionality: )"
            R"(Some(RtlExplicitStyleDefinition), style_numbering_ref: None, aliases: None, custom_style: true, )"
            R"(style_run_format: None, style_paragraph_format: Some(DocumentStyleParagraphFormat { )"
            R"(left_indent_twips: Some(-5), right_indent_twips: None, first_line_indent_twips: None, )"
            R"(space_before_twips: None, space_after_twips: None }) })");

  DocumentRun run{.run_index = 1, .text = "x", .simple_field_child_index = 0, .authored_simple_field = true};
  const std::string run_text = debug_text(run);
  EXPECT_TRUE(run_text.starts_with(R"(DocumentRun { run_index: 1, text: "x", positional_tabs: [], style_ref: None, )"
                                   R"(run_directionality: None, direct_format: DocumentRunDirectFormat { )"
                                   R"(font_family: None, )"))
      << run_text;
  EXPECT_TRUE(run_text.ends_with(", note_references: [], support_markers: [], simple_field_child_index: Some(0), "
                                 "authored_simple_field: true }"))
      << run_text;

  CanonicalDocument document;
  document.document_language = "de-DE";
  document.document_default_language = "en-US";
  const std::string document_text = debug_text(document);
  EXPECT_TRUE(document_text.starts_with(R"(CanonicalDocument { model_version: "", stage_id: "", stage_name: "", )"
                                        "block_count: 0, "));
  EXPECT_NE(document_text.find(R"(document_protection: None, document_language: Some("de-DE"), )"
                               R"(document_default_language: Some("en-US"), document_design: DocumentDesign { )"),
            std::string::npos);
  EXPECT_NE(document_text.find("body: DocumentBody { blocks: [] }, sections: [], "), std::string::npos);
  EXPECT_TRUE(document_text.ends_with("numbering_definitions: [], support_markers: [] }"));
}

TEST(DebugForm, BlocksNameTheirVariantAndNest) {
  DocumentTableCell cell{.cell_index = 0};
  cell.blocks = {DocumentParagraph{.block_index = 0, .text = "x"}};
  DocumentTable table{.block_index = 1};
  table.rows = {DocumentTableRow{.cells = {cell}}};
  const std::string text = debug_text(DocumentBlock{table});
  EXPECT_TRUE(text.starts_with("Table(DocumentTable { block_index: 1, alt_text_title: None, "
                               "alt_text_description: None, rows: [DocumentTableRow { row_index: 0, "))
      << text;
  EXPECT_NE(text.find(R"(blocks: [Paragraph(DocumentParagraph { block_index: 0, text: "x", style_ref: None, )"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("style_look: DocumentTableStyleLook { first_row: false, "), std::string::npos);
  EXPECT_TRUE(text.ends_with("floating_placement: None, support_markers: [] })")) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '{'), std::count(text.begin(), text.end(), '}'));
}

TEST(DebugForm, DeepNestingNeedsNoDeepStack) {
  std::vector<DocumentBlock> blocks;
  blocks.emplace_back(fixtures::deep_table(fixtures::kDeepNesting));
  std::string text;
  fixtures::run_on_small_stack([&] { text = debug_text(blocks.front()); });
  fixtures::destroy_iteratively(blocks);

  std::size_t tables = 0;
  for (std::size_t at = text.find("Table(DocumentTable {"); at != std::string::npos;
       at = text.find("Table(DocumentTable {", at + 1))
    ++tables;
  EXPECT_EQ(tables, fixtures::kDeepNesting);
  EXPECT_EQ(std::count(text.begin(), text.end(), '{'), std::count(text.begin(), text.end(), '}'));
  EXPECT_TRUE(text.starts_with("Table(DocumentTable { block_index: 0, alt_text_title: None, ")) << text.substr(0, 200);
  EXPECT_TRUE(text.ends_with("support_markers: [DocumentSupportMarker { kind: \"m\", location: \"loc\", "
                             "detail: \"\" }] })"))
      << text.substr(text.size() - 200);
  // The innermost paragraph comes before the text after its table closes.
  const std::size_t innermost = text.find(R"(blocks: [Paragraph(DocumentParagraph { block_index: 0, text: "word")");
  ASSERT_NE(innermost, std::string::npos);
  EXPECT_EQ(text.find("Paragraph(", 0), innermost + 9);
}

TEST(DebugForm, EnumerationsPrintMemberNames) {
  struct Case {
    std::string_view name, expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {debug_name(ParagraphDirectionality::RtlExplicitDirect), "RtlExplicitDirect"},
           {debug_name(ParagraphDirectionality::LtrExplicitDirect), "LtrExplicitDirect"},
           {debug_name(RunDirectionality::RtlExplicitRunProperties), "RtlExplicitRunProperties"},
           {debug_name(RunDirectionality::LtrExplicitRunProperties), "LtrExplicitRunProperties"},
           {debug_name(StyleParagraphDirectionality::LtrExplicitStyleDefinition), "LtrExplicitStyleDefinition"},
           {debug_name(PositionalTabRelativeTo::Margin), "Margin"},
           {debug_name(TabAlignment::Left), "Left"},
           {debug_name(TabAlignment::Right), "Right"},
       }) {
    EXPECT_EQ(c.name, c.expected);
  }
  EXPECT_EQ(debug_text(std::optional<ParagraphDirectionality>{ParagraphDirectionality::RtlExplicitDirect}),
            "Some(RtlExplicitDirect)");
}

TEST(DebugForm, TextsEscapeWhatIsNotPrintable) {
  struct Case {
    std::string_view name, text, expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"quote, backslash and line feed", "a\"b\\c\nd", R"("a\"b\\c\nd")"},
           {"tab, carriage return and NUL", std::string_view("\t\r\0", 3), R"("\t\r\0")"},
           {"other control characters", "\x1f\x7f", R"("\u{1f}\u{7f}")"},
           {"apostrophe and letters stay", "l'\xc3\xa9t\xc3\xa9 \xd0\x96", "\"l'\xc3\xa9t\xc3\xa9 \xd0\x96\""},
           {"combining mark", "e\xcc\x81", R"("e\u{301}")"},
           {"no-break space and zero-width space", "\xc2\xa0\xe2\x80\x8b", R"("\u{a0}\u{200b}")"},
           {"private use", "\xee\x80\x80", R"("\u{e000}")"},
           {"line separator", "\xe2\x80\xa8", R"("\u{2028}")"},
           {"emoji stays", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(debug_text(std::string(c.text)), c.expected);
  }
}

// The checkpoint writeback orders tracked changes by their debug texts.
TEST(DebugForm, TrackedChangesSortByTheirText) {
  auto change = [](std::optional<std::uint32_t> id) {
    return DocumentTrackedChange{.change_id = id, .change_kind = "insert", .location = "p", .text = "t"};
  };
  std::vector<DocumentTrackedChange> changes{change(5), change(12), change(std::nullopt)};
  std::ranges::sort(changes, {}, [](const DocumentTrackedChange& c) { return debug_text(c); });
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].change_id, std::nullopt);
  EXPECT_EQ(changes[1].change_id, 12u);
  EXPECT_EQ(changes[2].change_id, 5u);
}

// Equal records give equal texts and every difference shows, memory-only
// fields included.
TEST(DebugForm, FollowsEquality) {
  struct Case {
    std::string_view name;
    std::function<void(CanonicalDocument&)> change;
  };
  const CanonicalDocument original = sample::make_sample_document();
  const std::string original_text = debug_text(original);
  EXPECT_EQ(debug_text(CanonicalDocument(original)), original_text);
  for (const Case& c : std::initializer_list<Case>{
           {"run text line feed against space",
            [](auto& d) { std::get<DocumentParagraph>(d.body.blocks[0]).runs[0].text += "\n"; }},
           {"nested paragraph text",
            [](auto& d) {
              auto& table = std::get<DocumentTable>(d.body.blocks[1]);
              auto& inner = std::get<DocumentTable>(table.rows[0].cells[1].blocks[1]);
              std::get<DocumentParagraph>(inner.rows[0].cells[1].blocks[0]).text += "'";
            }},
           {"memory-only default language", [](auto& d) { d.document_default_language.reset(); }},
           {"memory-only run flag",
            [](auto& d) {
              auto& run = std::get<DocumentParagraph>(d.body.blocks[0]).runs[1];
              run.authored_simple_field = !run.authored_simple_field;
            }},
           {"memory-only style paragraph format",
            [](auto& d) { d.style_definitions[0].style_paragraph_format.reset(); }},
           {"object chart value", [](auto& d) { d.objects[0].chart_series_values->at(0).at(0) = "2"; }},
           {"empty chart list made absent", [](auto& d) { d.objects[0].chart_scene_categories.reset(); }},
           {"block variant", [](auto& d) { d.body.blocks[1] = DocumentUnsupportedBlock{.block_index = 1}; }},
       }) {
    SCOPED_TRACE(c.name);
    CanonicalDocument changed = original;
    c.change(changed);
    ASSERT_NE(changed, original);
    EXPECT_NE(debug_text(changed), original_text);
  }
}

TEST(DebugForm, StructBuilderServesOtherRecords) {
  std::string out;
  DebugStruct(out, "StructuralBlockDelta")
      .field("start", std::uint64_t{3})
      .field("removed", std::uint64_t{1})
      .field("inserted", std::uint64_t{2})
      .finish();
  EXPECT_EQ(out, "StructuralBlockDelta { start: 3, removed: 1, inserted: 2 }");
}

}  // namespace
}  // namespace penlark::model
