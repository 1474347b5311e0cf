#include "penlark-model/census/assembly.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "penlark-testing/block_fixtures.hpp"
#include "penlark-model/census/word_count.hpp"
#include "penlark-testing/sample_model.hpp"

namespace penlark::model {
namespace {

using namespace fixtures;

// One row of two cells, each holding a paragraph of one run.
DocumentTable two_cell_table() {
  return table({row({cell({text_paragraph("left side")}), cell({text_paragraph("right")})})});
}

TEST(Assembly, EmptyDocumentHasNothingCounted) {
  const CanonicalDocument document = assemble_canonical_document({});

  EXPECT_EQ(document.model_version, "penlark-d1-document-model-v1");
  EXPECT_EQ(document.stage_id, "D1");
  EXPECT_EQ(document.stage_name, "Document Model Substrate");
  EXPECT_EQ(document.word_count_source,
            "penlark-word-like-body-visible-result-numbering-structural-glyph-run-count-v6");

  // Only the identification texts differ from a default document.
  CanonicalDocument expected;
  expected.model_version = document.model_version;
  expected.stage_id = document.stage_id;
  expected.stage_name = document.stage_name;
  expected.word_count_source = document.word_count_source;
  EXPECT_EQ(document, expected);
  EXPECT_EQ(document.document_design, DocumentDesign{});

  EXPECT_TRUE(collect_document_support_markers(document).empty());
  EXPECT_EQ(count_document_support_markers(document), 0u);
  EXPECT_EQ(derive_document_language(document), std::nullopt);
}

TEST(Assembly, TablesCountWithEverythingInside) {
  CanonicalDocument body_parts;
  body_parts.body.blocks.emplace_back(two_cell_table());
  const CanonicalDocument in_body = assemble_canonical_document(std::move(body_parts));
  EXPECT_EQ(in_body.block_count, 1u);
  EXPECT_EQ(in_body.paragraph_count, 2u);
  EXPECT_EQ(in_body.run_count, 2u);
  EXPECT_EQ(in_body.table_count, 1u);
  EXPECT_EQ(in_body.table_row_count, 1u);
  EXPECT_EQ(in_body.table_cell_count, 2u);
  EXPECT_EQ(in_body.body_word_count, 3u);

  // The same table in a header counts everywhere but in the body's counts.
  CanonicalDocument both_parts;
  both_parts.body.blocks.emplace_back(two_cell_table());
  DocumentHeader header{.part_name = "word/header1.xml"};
  header.blocks.emplace_back(two_cell_table());
  both_parts.headers.push_back(std::move(header));
  const CanonicalDocument with_header = assemble_canonical_document(std::move(both_parts));
  EXPECT_EQ(with_header.block_count, 1u);
  EXPECT_EQ(with_header.body_word_count, 3u);
  EXPECT_EQ(with_header.header_count, 1u);
  EXPECT_EQ(with_header.paragraph_count, 4u);
  EXPECT_EQ(with_header.run_count, 4u);
  EXPECT_EQ(with_header.table_count, 2u);
  EXPECT_EQ(with_header.table_row_count, 2u);
  EXPECT_EQ(with_header.table_cell_count, 4u);
}

TEST(Assembly, SeparatorNotesStayInTheListsButNotInTheCounts) {
  CanonicalDocument parts;
  for (const std::string_view type :
       {"separator", "continuationSeparator", "continuationNotice", "Separator", "normal", ""}) {
    parts.footnotes.push_back({.note_type = std::string(type)});
    parts.endnotes.push_back({.note_type = std::string(type)});
  }
  parts.endnotes.pop_back();
  const CanonicalDocument document = assemble_canonical_document(std::move(parts));
  EXPECT_EQ(document.footnotes.size(), 6u);
  EXPECT_EQ(document.footnote_count, 3u);
  EXPECT_EQ(document.endnote_count, 2u);
}

TEST(Assembly, SampleDocumentCounts) {
  const CanonicalDocument document = assemble_canonical_document(sample::make_sample_document());

  EXPECT_EQ(document.block_count, 5u);
  // Body 8 (three nested tables of two cells), header 3, footer, note, comment.
  EXPECT_EQ(document.paragraph_count, 14u);
  EXPECT_EQ(document.run_count, 15u);
  EXPECT_EQ(document.section_count, 2u);
  EXPECT_EQ(document.table_count, 4u);
  EXPECT_EQ(document.table_row_count, 4u);
  EXPECT_EQ(document.table_cell_count, 8u);
  // Rich paragraph 9, nested tables 3 x ("cell" + "inner - text"), text box 2.
  EXPECT_EQ(document.body_word_count, 20u);
  EXPECT_EQ(document.header_count, 1u);
  EXPECT_EQ(document.footer_count, 1u);
  EXPECT_EQ(document.footnote_count, 1u);
  EXPECT_EQ(document.endnote_count, 0u);
  EXPECT_EQ(document.field_count, 2u);
  EXPECT_EQ(document.comment_count, 2u);
  EXPECT_EQ(document.tracked_change_count, 2u);
  EXPECT_EQ(document.object_count, 3u);
  EXPECT_EQ(document.style_definition_count, 2u);
  EXPECT_EQ(document.numbering_definition_count, 2u);
  EXPECT_EQ(document.support_marker_count, 18u);
  EXPECT_EQ(count_document_support_markers(document), document.support_marker_count);

  // Stories and records stay as given; only the summary changes.
  const CanonicalDocument sample = sample::make_sample_document();
  EXPECT_EQ(document.body, sample.body);
  EXPECT_EQ(document.sections, sample.sections);
  EXPECT_EQ(document.bibliography, sample.bibliography);
  EXPECT_EQ(document.support_markers, sample.support_markers);
  EXPECT_EQ(document.document_protection, sample.document_protection);
  EXPECT_EQ(document.document_language, sample.document_language);
  EXPECT_EQ(document.document_default_language, sample.document_default_language);
  EXPECT_EQ(document.document_design, sample.document_design);
  EXPECT_NE(document.paragraph_count, sample.paragraph_count);
  // A complete document assembles to itself.
  EXPECT_EQ(assemble_canonical_document(document), document);
}

DocumentRun tagged_run(std::string text, std::optional<std::string> language) {
  DocumentRun result = run(std::move(text));
  result.direct_format.proofing_language = std::move(language);
  return result;
}

TEST(DocumentLanguage, NormalizesUsableTags) {
  struct Case {
    std::string_view tag;
    std::optional<std::string> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"en-US", "en-US"},
           {"  de-DE\t", "de-DE"},
           {"\u00A0fr\u3000", "fr"},
           {"EN-gb", "EN-gb"},
           {"", std::nullopt},
           {" \n ", std::nullopt},
           {"zxx", std::nullopt},
           {" ZXX ", std::nullopt},
           {"x-none", std::nullopt},
           {"X-None", std::nullopt},
           {"zxx-x", "zxx-x"},
       }) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(normalize_language_tag(c.tag), c.expected);
  }
}

TEST(DocumentLanguage, DerivedFromRunsThenDefaultThenTally) {
  struct Case {
    std::string_view name;
    std::vector<DocumentRun> runs;
    std::optional<std::string> default_language;
    std::optional<std::string> expected;
  };
  std::vector<Case> cases;
  cases.push_back({"first run with text, trimmed",
                   {tagged_run("", "it-IT"), tagged_run("a", " en-US "), tagged_run("b", "de-DE"),
                    tagged_run("c", "de-DE")},
                   "fr-FR",
                   "en-US"});
  cases.push_back({"unusable first tag: default decides",
                   {tagged_run("a", "ZXX"), tagged_run("b", "de-DE")},
                   " fr-FR ",
                   "fr-FR"});
  cases.push_back({"untagged first run: default decides", {tagged_run("a", std::nullopt)}, "fr-FR", "fr-FR"});
  cases.push_back({"no usable default: most frequent",
                   {tagged_run("a", "x-none"), tagged_run("b", "de-DE"), tagged_run("", "en-US"),
                    tagged_run("c", " de-DE"), tagged_run("d", "de-DE\t")},
                   "zxx",
                   "de-DE"});
  cases.push_back({"equal tallies: the one first seen later wins",
                   {tagged_run("a", "zxx"), tagged_run("b", "de-DE"), tagged_run("c", "en-US"),
                    tagged_run("d", "en-US"), tagged_run("e", "de-DE")},
                   std::nullopt,
                   "en-US"});
  cases.push_back({"tallies are case-sensitive",
                   {tagged_run("a", std::nullopt), tagged_run("b", "en-us"), tagged_run("c", "en-US"),
                    tagged_run("d", "en-US"), tagged_run("e", "en-us"), tagged_run("f", "EN-US")},
                   std::nullopt,
                   "en-US"});
  cases.push_back({"no run has text: default", {tagged_run("", "de-DE")}, "fr-FR", "fr-FR"});
  cases.push_back({"no run has text: tally counts runs without text", {tagged_run("", "de-DE")}, std::nullopt, "de-DE"});
  cases.push_back({"nothing usable", {tagged_run("a", ""), tagged_run("b", std::nullopt)}, " ", std::nullopt});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanonicalDocument document;
    document.body.blocks.emplace_back(paragraph(c.runs));
    document.document_default_language = c.default_language;
    EXPECT_EQ(derive_document_language(document), c.expected);
  }
}

TEST(DocumentLanguage, BodyRunsInDocumentOrder) {
  // Runs of nested cells come between the runs of the blocks around them.
  std::vector<DocumentBlock> nested;
  nested.emplace_back(paragraph({tagged_run("", "c")}));
  std::vector<DocumentBlock> body;
  body.emplace_back(paragraph({tagged_run("", "a")}));
  body.emplace_back(table({row({cell({paragraph({tagged_run("", "b")}), unsupported()}), cell(std::move(nested))}),
                           row({cell({paragraph({tagged_run("", "d")})})})}));
  body.emplace_back(unsupported());
  body.emplace_back(paragraph({tagged_run("", "e"), tagged_run("x", "f")}));

  std::string order;
  for (const DocumentRun* r : collect_body_runs(body)) order += *r->direct_format.proofing_language;
  EXPECT_EQ(order, "abcdef");

  // The first run with text sits after all the tagged runs without text.
  CanonicalDocument document;
  document.body.blocks = std::move(body);
  EXPECT_EQ(derive_document_language(document), "f");
}

TEST(SupportMarkerCensus, CoversEveryPlaceAndSorts) {
  const auto at = [](std::string kind, std::string location, std::string detail = {}) {
    return DocumentSupportMarker{.kind = std::move(kind), .location = std::move(location), .detail = std::move(detail)};
  };
  DocumentParagraph with_run = paragraph({run("x")});
  with_run.support_markers = {at("b", "body.block[0]")};
  with_run.runs[0].support_markers = {at("b", "body.block[0].run[0]")};
  DocumentTable body_table = table({row({cell({unsupported()})})});
  body_table.support_markers = {at("c", "t")};
  body_table.rows[0].support_markers = {at("c", "r")};
  body_table.rows[0].cells[0].support_markers = {at("c", "c")};
  std::get<DocumentUnsupportedBlock>(body_table.rows[0].cells[0].blocks[0]).support_markers = {at("c", "u")};

  CanonicalDocument parts;
  parts.support_markers = {at("z", "doc"), at("a", "doc", "2"), at("a", "doc", "10")};
  parts.body.blocks.emplace_back(std::move(with_run));
  parts.body.blocks.emplace_back(std::move(body_table));
  DocumentSection section{.support_markers = {at("s", "section")}};
  section.footnote_properties = DocumentNoteProperties{.support_markers = {at("s", "section.footnotePr")}};
  section.endnote_properties = DocumentNoteProperties{.support_markers = {at("s", "section.endnotePr")}};
  parts.sections.push_back(std::move(section));
  DocumentHeader header{.support_markers = {at("h", "header")}};
  header.blocks.emplace_back(paragraph({}, 1));
  parts.headers.push_back(std::move(header));
  parts.footers.push_back({.support_markers = {at("f", "footer")}});
  parts.footnotes.push_back({.note_type = "separator", .support_markers = {at("n", "footnote")}});
  parts.endnotes.push_back({.support_markers = {at("n", "endnote")}});
  parts.footnote_properties = DocumentNoteProperties{.support_markers = {at("p", "footnotePr")}};
  parts.endnote_properties = DocumentNoteProperties{.support_markers = {at("p", "endnotePr")}};
  DocumentComment comment{.support_markers = {at("k", "comment")}};
  comment.blocks.emplace_back(unsupported(1));
  parts.comments.push_back(std::move(comment));
  parts.tracked_changes.push_back({.support_markers = {at("t", "change")}});
  parts.objects.push_back({.support_markers = {at("o", "object")}});
  parts.fields.push_back({.support_markers = {at("d", "field")}});

  const CanonicalDocument document = assemble_canonical_document(std::move(parts));
  const std::vector<DocumentSupportMarker> expected{
      at("a", "doc", "10"),
      at("a", "doc", "2"),
      at("b", "body.block[0]"),
      at("b", "body.block[0].run[0]"),
      at("c", "c"),
      at("c", "r"),
      at("c", "t"),
      at("c", "u"),
      at("d", "field"),
      at("f", "footer"),
      at("h", "header"),
      at("k", "comment"),
      at("m", "loc"),
      at("m", "loc"),
      at("n", "endnote"),
      at("n", "footnote"),
      at("o", "object"),
      at("p", "endnotePr"),
      at("p", "footnotePr"),
      at("s", "section"),
      at("s", "section.endnotePr"),
      at("s", "section.footnotePr"),
      at("t", "change"),
      at("z", "doc"),
  };
  EXPECT_EQ(collect_document_support_markers(document), expected);
  EXPECT_EQ(count_document_support_markers(document), expected.size());
  EXPECT_EQ(document.support_marker_count, expected.size());
}

TEST(SupportMarkerCensus, BlockMarkersInDocumentOrder) {
  const auto named = [](std::string kind) { return DocumentSupportMarker{.kind = std::move(kind)}; };
  DocumentTable nested = table({row({cell({paragraph({run("x")})})})});
  nested.support_markers = {named("7 nested table")};
  nested.rows[0].support_markers = {named("8 nested row")};
  nested.rows[0].cells[0].support_markers = {named("9 nested cell")};
  std::get<DocumentParagraph>(nested.rows[0].cells[0].blocks[0]).runs[0].support_markers = {named("10 run")};
  std::vector<DocumentBlock> first_cell_blocks;
  first_cell_blocks.emplace_back(std::move(nested));
  first_cell_blocks.emplace_back(unsupported());
  std::get<DocumentUnsupportedBlock>(first_cell_blocks[1]).support_markers = {named("11 unsupported")};

  DocumentTable outer = table({row({cell(std::move(first_cell_blocks)), cell({})}), row({})});
  outer.support_markers = {named("1 table"), named("2 table")};
  outer.rows[0].support_markers = {named("3 row")};
  outer.rows[0].cells[0].support_markers = {named("4 cell")};
  outer.rows[0].cells[1].support_markers = {named("12 cell")};
  outer.rows[1].support_markers = {named("13 row")};
  // A row's markers come before its cells', a cell's before its blocks'.
  std::vector<DocumentSupportMarker> collected{named("0 already there")};
  collect_block_support_markers(DocumentBlock{std::move(outer)}, collected);

  std::vector<std::string> kinds;
  for (const DocumentSupportMarker& m : collected) kinds.push_back(m.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"0 already there", "1 table", "2 table", "3 row", "4 cell",
                                             "7 nested table", "8 nested row", "9 nested cell", "10 run",
                                             "11 unsupported", "12 cell", "13 row"}));

  DocumentParagraph lone = paragraph({run("a", 1), run("b")}, 1);
  lone.support_markers[0].kind = "paragraph";
  lone.runs[0].support_markers[0].kind = "run";
  collected.clear();
  collect_block_support_markers(DocumentBlock{lone}, collected);
  ASSERT_EQ(collected.size(), 2u);
  EXPECT_EQ(collected[0].kind, "paragraph");
  EXPECT_EQ(collected[1].kind, "run");
}

TEST(SupportMarkerCensus, SortIsBytewise) {
  // Upper case before lower case, a prefix before its extensions, bytes
  // above 0x7F after ASCII.
  CanonicalDocument document;
  document.support_markers = {
      {.kind = "k\xc3\xa9", .location = "", .detail = ""}, {.kind = "k", .location = "b", .detail = ""},
      {.kind = "kind", .location = "", .detail = ""},      {.kind = "K", .location = "z", .detail = "z"},
      {.kind = "k", .location = "a", .detail = "y"},       {.kind = "k", .location = "a", .detail = "x"},
  };
  std::vector<std::string> order;
  for (const DocumentSupportMarker& m : collect_document_support_markers(document)) {
    order.push_back(m.kind + "|" + m.location + "|" + m.detail);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"K|z|z", "k|a|x", "k|a|y", "k|b|", "kind||", "k\xc3\xa9||"}));
}

TEST(SupportMarkerCensus, ReconcileCarriesTheStoredSurplus) {
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    std::string_view name;
    std::uint64_t stored;
    std::uint64_t census_before;
    std::uint64_t expected;  // the census after the change is 3
  };
  for (const Case& c : std::initializer_list<Case>{
           {"stored equals the census", 5, 5, 3},
           {"two above the census stay two above", 7, 5, 5},
           {"stored below the census: the census", 4, 5, 3},
           {"surplus saturates", kMax - 2, 0, kMax},
           {"surplus just fits", kMax - 3, 0, kMax},
           {"stored at the limit", kMax, 1, kMax},
           {"nothing before", 0, 0, 3},
       }) {
    SCOPED_TRACE(c.name);
    CanonicalDocument document;
    document.support_markers = markers(3);
    document.support_marker_count = c.stored;
    EXPECT_EQ(reconcile_support_marker_count(document, c.census_before), c.expected);
    EXPECT_EQ(document.support_marker_count, c.expected);
  }
}

TEST(SupportMarkerCensus, ReconcileAfterAnEditThatRemovesMarkers) {
  CanonicalDocument document = assemble_canonical_document(sample::make_sample_document());
  // Two markers the census cannot see, such as ones counted by a reader.
  document.support_marker_count += 2;
  const std::uint64_t before = count_document_support_markers(document);

  auto& rich = std::get<DocumentParagraph>(document.body.blocks.at(0));
  rich.runs.at(1).support_markers.clear();
  const std::uint64_t after = count_document_support_markers(document);
  ASSERT_EQ(after, before - 2);

  EXPECT_EQ(reconcile_support_marker_count(document, before), after + 2);
  EXPECT_EQ(document.support_marker_count, after + 2);
}

TEST(Assembly, TenThousandNestedTablesWithoutRecursion) {
  CanonicalDocument parts;
  parts.body.blocks.emplace_back(deep_table(kDeepNesting, " de-CH "));
  DocumentHeader header;
  header.blocks.emplace_back(deep_table(kDeepNesting));
  parts.headers.push_back(std::move(header));
  CanonicalDocument document;
  run_on_small_stack([&] {
    document = assemble_canonical_document(std::move(parts));

    const std::uint64_t depth = kDeepNesting;
    EXPECT_EQ(document.block_count, 1u);
    EXPECT_EQ(document.paragraph_count, 2 * depth);
    EXPECT_EQ(document.run_count, 2 * depth);
    EXPECT_EQ(document.table_count, 2 * depth);
    EXPECT_EQ(document.table_row_count, 2 * depth);
    EXPECT_EQ(document.table_cell_count, 2 * depth);
    EXPECT_EQ(document.body_word_count, depth);
    EXPECT_EQ(document.support_marker_count, 2 * 5 * depth);
    EXPECT_EQ(count_document_support_markers(document), 2 * 5 * depth);
    EXPECT_EQ(collect_document_support_markers(document).size(), 2 * 5 * depth);
    // The innermost run is the first body run in document order.
    EXPECT_EQ(derive_document_language(document), "de-CH");
    EXPECT_EQ(collect_body_runs(document.body.blocks).size(), depth);
  });
  destroy_iteratively(document.body.blocks);
  destroy_iteratively(document.headers.front().blocks);
}

}  // namespace
}  // namespace penlark::model
