// The canonical document report and the statistics report: exact lines,
// quoting, indentation of nested tables, placeholders for absent values.

#include "penlark-model/forms/canonical_report.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-testing/block_fixtures.hpp"

namespace penlark::model {
namespace {

using testing::HasSubstr;

// The lines of `text`, which must end with a line feed.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "text does not end with a line feed";
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The lines between `heading` and the next empty line.
std::vector<std::string> section_of(const std::string& report, std::string_view heading) {
  const std::vector<std::string> lines = lines_of(report);
  std::vector<std::string> body;
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (inside) {
      if (lines[i].empty()) break;
      body.push_back(lines[i]);
    } else if (lines[i] == heading && i > 0 && lines[i - 1].empty()) {
      inside = true;
    }
  }
  return body;
}

TEST(CanonicalReport, EmptyDocument) {
  CanonicalDocument document;
  document.stage_id = "D1";
  document.stage_name = "Canonical Model";
  document.word_count_source = "body";
  document.block_count = 3;  // stored counts are printed, never recounted
  EXPECT_EQ(render_canonical_document_report(document),
            "Penlark D1 Canonical Document\n"
            "Stage: D1 \u2014 Canonical Model\n"
            "Blocks: 3\n"
            "Paragraphs: 0\n"
            "Runs: 0\n"
            "Sections: 0\n"
            "Tables: 0\n"
            "Table Rows: 0\n"
            "Table Cells: 0\n"
            "Body Words: 0 (body)\n"
            "Headers: 0\n"
            "Footers: 0\n"
            "Footnotes: 0\n"
            "Endnotes: 0\n"
            "Fields: 0\n"
            "Comments: 0\n"
            "Tracked Changes: 0\n"
            "Objects: 0\n"
            "Style Definitions: 0\n"
            "Numbering Definitions: 0\n"
            "Support Markers: 0\n"
            "\nBody\n"
            "\nSections\n"
            "\nHeaders\n- none\n"
            "\nFooters\n- none\n"
            "\nFootnotes\n- none\n"
            "\nEndnotes\n- none\n"
            "\nFields\n- none\n"
            "\nComments\n- none\n"
            "\nTracked Changes\n- none\n"
            "\nObjects\n- none\n"
            "\nStyle Definitions\n- none\n"
            "\nNumbering Definitions\n- none\n"
            "\nSupport Markers\n- none\n");
}

TEST(CanonicalReport, ParagraphLines) {
  struct Case {
    std::string_view label;
    DocumentParagraph paragraph;
    std::string_view line;
  };
  DocumentParagraph quoted = fixtures::text_paragraph("say \"hi\"\nnow\t\\ caf\u00e9");
  quoted.block_index = 4;
  DocumentParagraph numbered = fixtures::text_paragraph("item");
  numbered.block_index = 1;
  numbered.style_ref = DocumentStyleRef{.style_id = "ListParagraph"};
  numbered.numbering_ref = DocumentNumberingRef{.num_id = 3, .ilvl = 0};
  DocumentParagraph controls = fixtures::text_paragraph(std::string("a\0b\x1f\re\u0301", 8));
  controls.block_index = 2;
  DocumentParagraph empty;
  for (const Case& c : std::initializer_list<Case>{
           {"controls and combining marks", controls,
            R"(- paragraph[2] runs=1 style=- numbering=- text="a\0b\u{1f}\re\u{301}")"},
           {"escapes", quoted, R"(- paragraph[4] runs=1 style=- numbering=- text="say \"hi\"\nnow\t\\ café")"},
           {"style and numbering", numbered, R"(- paragraph[1] runs=1 style=ListParagraph numbering=3:0 text="item")"},
           {"nothing", empty, R"(- paragraph[0] runs=0 style=- numbering=- text="")"},
       }) {
    SCOPED_TRACE(c.label);
    std::string out;
    render_report_block(out, DocumentBlock(c.paragraph), 0);
    EXPECT_EQ(out, std::string(c.line) + "\n");
  }
}

TEST(CanonicalReport, NestedTablesIndentByLevel) {
  DocumentTable inner = fixtures::table({fixtures::row({fixtures::cell({fixtures::text_paragraph("in")})})});
  inner.block_index = 0;
  DocumentTable outer = fixtures::wrap_in_table(std::move(inner), fixtures::text_paragraph("after"));
  outer.block_index = 7;
  CanonicalDocument document;
  document.body.blocks.emplace_back(std::move(outer));
  document.body.blocks.emplace_back(DocumentUnsupportedBlock{.block_index = 8, .element_name = "customXml"});
  EXPECT_EQ(section_of(render_canonical_document_report(document), "Body"),
            (std::vector<std::string>{
                "- table[7] rows=1 cells=1 markers=1",
                "  - row[0] cells=1 markers=1",
                "    - cell[0] blocks=2 markers=1",
                "      - table[0] rows=1 cells=1 markers=0",
                "        - row[0] cells=1 markers=0",
                "          - cell[0] blocks=1 markers=0",
                "            - paragraph[0] runs=1 style=- numbering=- text=\"in\"",
                "      - paragraph[0] runs=1 style=- numbering=- text=\"after\"",
                "- unsupported[8] element=<customXml> markers=0",
            }));
}

TEST(CanonicalReport, DeepNestingIsWalkedWithoutRecursion) {
  // The report indents every level, so its size grows with the square of the
  // depth; 2,000 levels still overflow a small stack when walked recursively.
  constexpr std::size_t kDepth = 2'000;
  std::vector<DocumentBlock> blocks;
  blocks.emplace_back(fixtures::deep_table(kDepth));
  std::string out;
  fixtures::run_on_small_stack([&] { render_report_block(out, blocks.front(), 0); });
  // Per level: table, row and cell lines, then the paragraph in the cell.
  const std::vector<std::string> lines = lines_of(out);
  ASSERT_EQ(lines.size(), 4 * kDepth);
  const std::string innermost = std::string(6 * (kDepth - 1), ' ') + "- table[0] rows=1 cells=1 markers=1";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), innermost), 1);
  EXPECT_EQ(lines.back(), "      - paragraph[0] runs=1 style=- numbering=- text=\"word\"");
  fixtures::destroy_iteratively(blocks);
}

TEST(CanonicalReport, PlaceholdersForAbsentValues) {
  CanonicalDocument document;
  document.sections.push_back(DocumentSection{.section_index = 0, .block_range_start = 0, .block_range_end = 4});
  DocumentSection next_page{.section_index = 1, .block_range_start = 4, .block_range_end = 9};
  next_page.section_type = "nextPage";
  document.sections.push_back(next_page);
  document.fields.push_back(DocumentField{.field_index = 0, .field_kind = "PAGE", .instruction_text = " PAGE ",
                                          .result_text = "1", .paragraph_index = 2});
  DocumentField note_reference{.field_index = 1, .field_kind = "NOTEREF", .paragraph_index = 5};
  note_reference.target_bookmark = "_Ref1";
  note_reference.target_note_id = 2;
  document.fields.push_back(note_reference);
  DocumentField argument_first{.field_index = 2, .field_kind = "REF", .paragraph_index = 6};
  argument_first.field_argument = "_Ref2";
  argument_first.target_bookmark = "_Ref3";
  argument_first.target_note_kind = "endnote";
  argument_first.target_note_id = -1;
  document.fields.push_back(argument_first);

  const std::string report = render_canonical_document_report(document);
  EXPECT_EQ(section_of(report, "Sections"), (std::vector<std::string>{
                                                 "- section[0] blocks=0..4 type=default headers=0 footers=0",
                                                 "- section[1] blocks=4..9 type=nextPage headers=0 footers=0",
                                             }));
  EXPECT_EQ(section_of(report, "Fields"),
            (std::vector<std::string>{
                R"(- field[0] kind=PAGE paragraph=2 bookmark=- target=- result="1" instruction=" PAGE ")",
                R"(- field[1] kind=NOTEREF paragraph=5 bookmark=_Ref1 target=note:2 result="" instruction="")",
                R"(- field[2] kind=REF paragraph=6 bookmark=_Ref2 target=endnote:-1 result="" instruction="")",
            }));
}

TEST(CanonicalReport, ListsMarkersSortedFromEveryStory) {
  CanonicalDocument document;
  DocumentParagraph paragraph = fixtures::text_paragraph("x");
  paragraph.support_markers = {{.kind = "b-kind", .location = "body.block[0]", .detail = "two"}};
  paragraph.runs[0].support_markers = {{.kind = "a-kind", .location = "body.block[0].run[0]", .detail = "one"}};
  document.body.blocks.emplace_back(std::move(paragraph));
  document.support_markers = {{.kind = "c-kind", .location = "word/settings.xml", .detail = "three"}};
  EXPECT_EQ(section_of(render_canonical_document_report(document), "Support Markers"),
            (std::vector<std::string>{
                "- a-kind | body.block[0].run[0] | one",
                "- b-kind | body.block[0] | two",
                "- c-kind | word/settings.xml | three",
            }));
}

TEST(StatisticsReport, PrintsEveryCountAndTheClaimsLast) {
  DocumentStatisticsSnapshot statistics;
  statistics.stage_id = "TEXT-245";
  statistics.stage_name = "Document statistics";
  statistics.count_scope = "document";
  statistics.page_count = 2;
  statistics.page_count_source = "layout";
  statistics.word_count = 17;
  statistics.word_count_source = "body";
  const std::vector<std::string> lines = lines_of(render_statistics_report(statistics));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "Penlark TEXT-245 Document Statistics");
  EXPECT_EQ(lines[1], "Stage: TEXT-245 - Document statistics");
  EXPECT_EQ(lines[2], "Scope: document");
  EXPECT_EQ(lines[3], "Pages: 2 (layout)");
  EXPECT_EQ(lines[6], "Words: 17 (body)");
  EXPECT_EQ(lines[19], "Support Markers: 0");
  EXPECT_EQ(lines[20], "Word Surface Identity Accepted: false");
  EXPECT_EQ(lines[24], "Shell Status Bar UI Accepted: false");
}

TEST(StatisticsReport, JsonEndsWithTheClaims) {
  DocumentStatisticsSnapshot statistics;
  statistics.schema = "penlark.statistics.v1";
  statistics.claims.word_surface_identity = true;
  const std::string json = render_statistics_json(statistics);
  EXPECT_EQ(json.rfind("{\n  \"schema\": \"penlark.statistics.v1\",\n", 0), 0u);
  EXPECT_THAT(json, testing::EndsWith("  \"claims\": {\n"
                                      "    \"shell_status_bar_ui\": false,\n"
                                      "    \"word_surface_identity\": true,\n"
                                      "    \"word_page_count_parity\": false,\n"
                                      "    \"word_line_count_parity\": false,\n"
                                      "    \"word_word_count_parity\": false\n"
                                      "  }\n"
                                      "}"));
}

}  // namespace
}  // namespace penlark::model
