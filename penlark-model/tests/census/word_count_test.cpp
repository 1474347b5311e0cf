#include "penlark-model/census/word_count.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "penlark-testing/block_fixtures.hpp"

namespace penlark::model {
namespace {

using namespace fixtures;

constexpr std::string_view kCheckboxOpening =
    "<w:sdt><w:sdtPr><w14:checkbox><w14:checked w14:val=\"0\"/></w14:checkbox></w:sdtPr><w:sdtContent>";

std::string wrapper_detail(std::uint64_t wrapper, std::string_view opening) {
  return "wrapper=" + std::to_string(wrapper) + ";open_len=" + std::to_string(opening.size()) + ";" +
         std::string(opening) + "</w:sdtContent></w:sdt>";
}

DocumentRun run_with_markers(std::string text, std::vector<DocumentSupportMarker> run_markers) {
  DocumentRun result = run(std::move(text));
  result.support_markers = std::move(run_markers);
  return result;
}

DocumentRun font_run(std::string text, std::string font) {
  DocumentRun result = run(std::move(text));
  result.direct_format.font_family = std::move(font);
  return result;
}

DocumentRun checkbox_run(std::string text, std::uint64_t wrapper,
                         std::string_view opening = kCheckboxOpening) {
  return run_with_markers(std::move(text), {marker("content-control-run-member", wrapper_detail(wrapper, opening))});
}

DocumentRun glyph_run(std::string text, std::vector<std::string> details) {
  std::vector<DocumentSupportMarker> glyphs;
  for (std::string& detail : details) glyphs.push_back(marker("sym-glyph-mapped", std::move(detail)));
  return run_with_markers(std::move(text), std::move(glyphs));
}

TEST(WordRule, CountsTokensLikeTheWordProcessor) {
  struct Case {
    std::string_view text;
    std::uint64_t words;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", 0},
           {"   \t\n", 0},
           {"a b", 2},
           {"a\u00A0b", 2},
           {"a\u3000b\u2028c", 3},
           {"a\u200Bb", 1},  // zero width space is not white space
           // Dashes: a lone en or em dash is no word; a single hyphen joins.
           {"a \u2013 b", 2},
           {"a \u2013 \u2013 b", 2},
           {"a - b", 3},
           {"a -- b", 3},
           {"well-known", 1},
           {"well--known", 2},
           {"well---known", 2},
           {"a\u2014b", 2},
           {"\u2014", 0},
           {"\u2014\u2014", 1},
           {"\u2014b", 1},
           {"\u2014a\u2014", 1},
           {"--a", 1},
           {"a--", 1},
           // Section sign: a word only before a token that starts with a number.
           {"\u00A7 12", 2},
           {"\u00A7 a", 1},
           {"\u00A7", 0},
           {"a \u00A7", 1},
           {"\u00A712", 1},
           {"\u00A7 \u0661\u0662", 2},
           {"\u00A7 \u216B", 2},  // letter number
           {"\u00A7 \u00BD", 2},  // other number
           {"\u00A7 \u00A7 1", 2},
           // Bullets and punctuation.
           {"\u2022 item", 1},
           {"\u2022item", 1},
           {"... ...", 2},
           {"-", 1},
           {"--", 1},
           {"\u2610", 1},
           {"\u65E5\u672C\u8A9E", 1},
           {"caf\u00E9 na\u00EFve", 2},
           // Ill-formed bytes are characters of their own, never words.
           {"a\xff b", 2},
           {"\xff", 1},
           {"ab\xe2\x80", 1},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(count_words_word_compatible(c.text), c.words);
  }
}

TEST(ParagraphWords, FollowVisibleRunsAndGlyphs) {
  struct Case {
    std::string_view name;
    DocumentParagraph paragraph;
    std::uint64_t words;
  };
  DocumentParagraph without_runs;
  without_runs.text = "x y";
  DocumentRun shown = run("bar");
  shown.direct_format.font_hidden = false;
  DocumentRun symbol_ascii = run("\uF0E0\uF0E0");
  symbol_ascii.direct_format.font_ascii = "Symbol";

  std::vector<Case> cases;
  cases.push_back({"no runs: the text", std::move(without_runs), 2});
  cases.push_back({"a word split over runs", paragraph({run("Hel"), run("lo")}), 1});
  cases.push_back({"hidden run dropped", paragraph({run("foo"), hidden_run(" "), shown}), 1});
  cases.push_back({"hidden words", paragraph({run("one "), hidden_run("two three")}), 1});
  // Symbol fonts: each private-use glyph is a word of its own.
  cases.push_back({"two symbol glyphs", paragraph({font_run("\uF0E0\uF0E0", "Wingdings")}), 2});
  cases.push_back({"symbol space stays", paragraph({font_run("\uF020", "Wingdings")}), 1});
  cases.push_back({"font name case", paragraph({font_run("\uF0E0\uF0E0", "WINGDINGS-Regular")}), 2});
  cases.push_back({"symbol font by ascii name", paragraph({symbol_ascii}), 2});
  cases.push_back({"glyph splits a word", paragraph({font_run("a\uF0E0b", "Webdings")}), 3});
  cases.push_back({"symbol tab and form feed stay", paragraph({font_run("a\uF009b\uF00Cc", "Symbol")}), 1});
  cases.push_back({"not a symbol font", paragraph({font_run("\uF0E0\uF0E0", "Arial")}), 1});
  // Symbol elements mapped to characters.
  cases.push_back({"mapped glyph", paragraph({glyph_run("ab\uF0E0cd", {"unicode=F0E0;raw=<w:sym/>"})}), 3});
  cases.push_back({"glyph not in the text", paragraph({glyph_run("ab", {"unicode=F0E0;raw="}), run("cd")}), 3});
  cases.push_back({"same glyph twice, text once", paragraph({glyph_run("\uF0E0", {"unicode=F0E0;raw=", "unicode=F0E0;raw="})}), 2});
  cases.push_back({"lower case hex with plus", paragraph({glyph_run("a\u00E9b", {"unicode=+e9;raw="})}), 3});
  cases.push_back({"undecodable details", paragraph({glyph_run("ab", {"unicode=D800;raw=", "unicode=ZZ;raw=", "unicode=41"})}), 1});
  // Section sign runs.
  cases.push_back({"section sign run", paragraph({run("\u00A7")}), 1});
  cases.push_back({"section sign run before a number", paragraph({run("\u00A7"), run("12")}), 2});
  cases.push_back({"section sign inside a run", paragraph({run("\u00A712")}), 1});
  // Check box content controls count once per control and paragraph.
  cases.push_back({"check box over two runs", paragraph({checkbox_run("\u2610", 0), checkbox_run("Yes", 0)}), 2});
  cases.push_back({"check box glyph after a space", paragraph({checkbox_run(" \u2610", 0)}), 1});
  cases.push_back({"control without a check box",
                   paragraph({checkbox_run("\u2610Yes", 0, "<w:sdt><w:sdtPr><w:text/></w:sdtPr>")}), 1});
  cases.push_back({"element merely starting with checkbox",
                   paragraph({checkbox_run("\u2610Yes", 0, "<w:sdt><w14:checkboxes/>")}), 1});
  cases.push_back({"malformed wrapper detail",
                   paragraph({run_with_markers("\u2610Yes", {marker("content-control-run-member",
                                                                      "wrapper=0;open_len=999;<w14:checkbox/>")})}),
                   1});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(count_paragraph_words(c.paragraph), c.words);
  }
}

TEST(ParagraphWords, VisibleTextJoinsShownRuns) {
  EXPECT_EQ(visible_paragraph_text(paragraph({run("foo"), hidden_run(" x "), run("bar")})), "foobar");
  DocumentParagraph without_runs;
  without_runs.text = "as read";
  EXPECT_EQ(visible_paragraph_text(without_runs), "as read");
}

TEST(TableWords, AddEveryParagraphAtEveryDepth) {
  std::vector<DocumentBlock> inner_blocks;
  inner_blocks.emplace_back(table({row({cell({text_paragraph("one"), text_paragraph("two")})})}));
  const DocumentTable outer = table({row({cell(std::move(inner_blocks))})});
  EXPECT_EQ(count_table_words(outer.rows, 5), 7u);

  const DocumentTable unsupported_only = table({row({cell({unsupported(), unsupported()})})});
  EXPECT_EQ(count_table_words(unsupported_only.rows, 5), 5u);
}

TEST(TextboxWords, CountBodyTextBoxesOutsideGroups) {
  const auto textbox = [](std::string location) {
    DocumentObject object;
    object.object_kind = "drawing-shape-textbox";
    object.location = std::move(location);
    object.drawing_textbox_text = "flat text here";
    return object;
  };
  struct Case {
    std::string_view name;
    DocumentObject object;
    std::uint64_t words;
  };
  std::vector<Case> cases;
  cases.push_back({"flattened text", textbox("body.block[0].run[1]"), 3});
  DocumentObject with_paragraphs = textbox("body.block[2]");
  with_paragraphs.drawing_textbox_paragraphs = {{.text = "one two"}, {.text = ""}, {.text = "three"}};
  cases.push_back({"paragraphs win over the flattened text", std::move(with_paragraphs), 3});
  DocumentObject empty = textbox("body.block[0]");
  empty.drawing_textbox_text.reset();
  cases.push_back({"no text", std::move(empty), 0});
  cases.push_back({"header text box", textbox("word/header1.xml:block[0]"), 0});
  cases.push_back({"body without block", textbox("body.section[0]"), 0});
  DocumentObject shape = textbox("body.block[0]");
  shape.object_kind = "drawing-shape";
  cases.push_back({"other kind", std::move(shape), 0});
  DocumentObject grouped_x = textbox("body.block[0]");
  grouped_x.drawing_group_child_offset_x_emu = 0;
  cases.push_back({"group child by x", std::move(grouped_x), 0});
  DocumentObject grouped_y = textbox("body.block[0]");
  grouped_y.drawing_group_child_offset_y_emu = 12;
  cases.push_back({"group child by y", std::move(grouped_y), 0});

  std::vector<DocumentObject> all;
  std::uint64_t total = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(count_body_textbox_words(std::span(&c.object, 1)), c.words);
    all.push_back(c.object);
    total += c.words;
  }
  EXPECT_EQ(count_body_textbox_words(all), total);
}

TEST(NumberingLabelWords, CountLevelsThatShowALabel) {
  struct Case {
    std::optional<std::string> format;
    std::optional<std::string> level_text;
    std::uint64_t words;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"decimal", "%1.", 1},
           {" lowerRoman\t", std::nullopt, 1},
           {"none", "%1", 0},
           {"NONE", std::nullopt, 0},
           {" none ", std::nullopt, 0},
           {"", "%1", 0},
           {"  ", "%1", 0},
           {std::nullopt, "%1", 0},
           {"bullet", "\uF0B7", 0},
           {"bullet", "\u25CF", 1},
           {"Bullet", " \u25CF ", 1},
           {"bullet", "\uF0A7", 1},
           {"bullet", "o", 1},
           {"bullet", "O", 0},
           {"bullet", "-", 0},
           {"bullet", "", 0},
           {"bullet", std::nullopt, 0},
           {"bullet", "\U000F0000", 1},
           {"bullet", "\U0010FFFD", 1},
           {"bullet", "\uF0B7\uE000", 1},
           {"bullets", "\uF0B7", 1},
       }) {
    SCOPED_TRACE(c.format.value_or("(absent)") + " / " + c.level_text.value_or("(absent)"));
    const std::vector<NumberingDefinition> definitions{
        {.num_id = 4, .levels = {{.ilvl = 0, .num_format = "decimal"}, {.ilvl = 2, .num_format = c.format, .level_text = c.level_text}}}};
    DocumentParagraph numbered = text_paragraph("item");
    numbered.numbering_ref = DocumentNumberingRef{.num_id = 4, .ilvl = 2};
    const std::vector<DocumentBlock> blocks{numbered};
    EXPECT_EQ(count_numbering_label_words(blocks, definitions), c.words);
  }
}

TEST(NumberingLabelWords, MatchFirstDefinitionAndLevelAtAnyDepth) {
  const std::vector<NumberingDefinition> definitions{
      {.num_id = 7, .levels = {{.ilvl = 0, .num_format = "none"}, {.ilvl = 0, .num_format = "decimal"}}},
      {.num_id = 7, .levels = {{.ilvl = 0, .num_format = "decimal"}}},
      {.num_id = 2, .levels = {{.ilvl = 0, .num_format = "upperLetter"}}},
  };
  const auto numbered = [](std::uint32_t num_id, std::uint32_t ilvl) {
    DocumentParagraph result = text_paragraph("x");
    result.numbering_ref = DocumentNumberingRef{.num_id = num_id, .ilvl = ilvl};
    return result;
  };
  // The first definition of id 7 and its first level 0 decide: no label.
  EXPECT_EQ(count_numbering_label_words(std::vector<DocumentBlock>{numbered(7, 0)}, definitions), 0u);
  EXPECT_EQ(count_numbering_label_words(std::vector<DocumentBlock>{numbered(7, 1)}, definitions), 0u);
  EXPECT_EQ(count_numbering_label_words(std::vector<DocumentBlock>{numbered(9, 0)}, definitions), 0u);
  EXPECT_EQ(count_numbering_label_words(std::vector<DocumentBlock>{text_paragraph("x")}, definitions), 0u);

  std::vector<DocumentBlock> nested;
  nested.emplace_back(table({row({cell({numbered(2, 0), unsupported()})})}));
  std::vector<DocumentBlock> body;
  body.emplace_back(numbered(2, 0));
  body.emplace_back(table({row({cell(std::move(nested)), cell({numbered(2, 0)})})}));
  EXPECT_EQ(count_numbering_label_words(body, definitions), 3u);
}

DocumentRun modeled_checkbox(std::string text) {
  return run_with_markers(std::move(text), {marker("field-checkbox-state-modeled", "checked=true;ff_data=")});
}

DocumentField field(std::string kind, std::string result, std::string location) {
  return {.field_kind = std::move(kind), .result_text = std::move(result), .paragraph_location = std::move(location)};
}

TEST(ModeledCheckboxGain, CountsGlyphWordsTheTextLacks) {
  std::vector<DocumentBlock> nested;
  nested.emplace_back(paragraph({run("Accept "), modeled_checkbox(""), modeled_checkbox("")}));
  std::vector<DocumentBlock> blocks;
  // An empty glyph run gains a word; a glyph already in the text gains none.
  blocks.emplace_back(paragraph({run("Accept "), modeled_checkbox("")}));
  blocks.emplace_back(paragraph({run("Accept "), modeled_checkbox("\u2612")}));
  blocks.emplace_back(table({row({cell(std::move(nested))})}));
  blocks.emplace_back(paragraph({run("plain")}));

  // The two adjacent glyphs read "XX": one word for two runs.
  EXPECT_EQ(compute_modeled_checkbox_word_gain(blocks), (ModeledCheckboxWordGain{.word_gain = 2, .modeled_runs = 4}));
  EXPECT_EQ(compute_modeled_checkbox_word_gain({}), ModeledCheckboxWordGain{});
}

TEST(FieldWordAdjustment, CorrectsForLegacyFormFields) {
  DocumentField dropdown = field("FORMDROPDOWN", "two words", "body.block[0]");
  dropdown.support_markers = {marker("legacy-form-dropdown-list-entry-projected"),
                              marker("legacy-form-dropdown-list-entry-projected")};
  DocumentField unprojected_dropdown = field("FORMDROPDOWN", "two words", "body.block[0]");
  const std::string blank = "\u2002\u2002\u2002\u2002\u2002";

  std::vector<DocumentBlock> cells;
  cells.emplace_back(text_paragraph("ab" + blank + "cd"));
  std::vector<DocumentBlock> body;
  body.emplace_back(text_paragraph("Name " + blank + " here"));                            // block[0]
  body.emplace_back(paragraph({run("ab"), run(blank), run("cd")}));                        // block[1]
  body.emplace_back(table({row({cell({unsupported()}), cell(std::move(cells))})}));        // block[2]
  body.emplace_back(paragraph({run("Tick "), modeled_checkbox("")}));                      // block[3]
  body.emplace_back(text_paragraph(blank + " x " + blank));                                // block[4]

  struct Case {
    std::string_view name;
    std::vector<DocumentField> fields;
    std::int64_t correction;
  };
  std::vector<Case> cases;
  // The modeled check box in block[3] gains one word whatever the fields.
  cases.push_back({"no fields: the modeled gain alone", {}, 1});
  cases.push_back({"check boxes without result beyond the modeled one",
                   {field("FORMCHECKBOX", "", "body.block[3]"), field("formcheckbox", "", "body.block[0]"),
                    field("FORMCHECKBOX", "", "body.block[0]"), field("FORMCHECKBOX", "x", "body.block[0]")},
                   1 + 2});
  cases.push_back({"fields outside the body", {field("FORMCHECKBOX", "", "word/header1.xml:block[0]"),
                                               field("FORMCHECKBOX", "", "body"), dropdown},
                   1 + 2});
  cases.push_back({"projected drop-down entries, each field once", {dropdown, unprojected_dropdown}, 1 + 2});
  cases.push_back({"blank text field between spaces", {field("FORMTEXT", blank, "body.block[0]")}, 1 + 1});
  cases.push_back({"blank text field joining two words", {field("FORMTEXT", blank, "body.block[1]")}, 1 - 1});
  cases.push_back({"inside a table cell",
                   {field("FORMTEXT", blank, "body.block[2].row[0].cell[1].block[0]")}, 1 - 1});
  cases.push_back({"two blank fields in one paragraph",
                   {field("formtext", blank, "body.block[4]"), field("FORMTEXT", blank, "body.block[4]")}, 1 + 2});
  cases.push_back({"a field not found in the text counts as a word",
                   {field("FORMTEXT", blank + blank, "body.block[0]")}, 1 + 1});
  cases.push_back({"a location without a paragraph counts each field",
                   {field("FORMTEXT", blank, "body.block[2]"), field("FORMTEXT", blank, "body.block[2]"),
                    field("FORMTEXT", blank, "body.block[02]")},
                   1 + 3});
  cases.push_back({"text fields that are not blank", {field("FORMTEXT", "filled", "body.block[1]"),
                                                      field("FORMTEXT", "", "body.block[1]"),
                                                      field("FORMTEXT", blank + " ", "body.block[1]")},
                   1});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(compute_field_word_count_adjustment(body, c.fields), c.correction);
  }
}

TEST(ParagraphTexts, LocationsMatchTheLookup) {
  std::vector<DocumentBlock> inner;
  inner.emplace_back(text_paragraph("deep"));
  std::vector<DocumentBlock> cell_blocks;
  cell_blocks.emplace_back(unsupported());
  cell_blocks.emplace_back(table({row({}), row({cell({}), cell(std::move(inner))})}));
  cell_blocks.emplace_back(paragraph({run("vis"), hidden_run("hidden"), run("ible")}));
  std::vector<DocumentBlock> body;
  body.emplace_back(text_paragraph("first"));
  body.emplace_back(table({row({cell({text_paragraph("c00")}), cell(std::move(cell_blocks))})}));
  body.emplace_back(text_paragraph("last"));

  std::map<std::string, std::string> texts{{"stale", "kept"}, {"body.block[0]", "replaced"}};
  collect_paragraph_texts(body, "body", texts);
  const std::map<std::string, std::string> expected{
      {"stale", "kept"},
      {"body.block[0]", "first"},
      {"body.block[1].row[0].cell[0].block[0]", "c00"},
      {"body.block[1].row[0].cell[1].block[1].row[1].cell[1].block[0]", "deep"},
      {"body.block[1].row[0].cell[1].block[2]", "visible"},
      {"body.block[2]", "last"},
  };
  EXPECT_EQ(texts, expected);

  for (const auto& [location, text] : expected) {
    if (location == "stale") continue;
    SCOPED_TRACE(location);
    EXPECT_EQ(find_body_paragraph_text(body, location), text);
  }
  for (const std::string_view location : {"body.block[1]", "body.block[3]", "body.block[01]", "body.block[+0]",
                                          "body.block[0]x", "body.block[0].run[0]", "body.block[1].row[0]",
                                          "body.block[1].row[0].cell[1].block[0]", "body.block[1].row[1].cell[0].block[0]",
                                          "word.block[0]", "body.block[18446744073709551616]", "body.block[]", ""}) {
    SCOPED_TRACE(location);
    EXPECT_EQ(find_body_paragraph_text(body, location), std::nullopt);
  }
}

TEST(BodyWordCount, SumsTheBodyAndHoldsTheCorrectionWithinRange) {
  DocumentParagraph numbered = text_paragraph("one two");
  numbered.numbering_ref = DocumentNumberingRef{.num_id = 1, .ilvl = 0};
  std::vector<DocumentBlock> body;
  body.emplace_back(numbered);
  body.emplace_back(table({row({cell({text_paragraph("three four five")})})}));
  body.emplace_back(unsupported());
  DocumentObject textbox{.object_kind = "drawing-shape-textbox", .location = "body.block[2]"};
  textbox.drawing_textbox_text = "six";
  const std::vector<NumberingDefinition> numbering{{.num_id = 1, .levels = {{.ilvl = 0, .num_format = "decimal"}}}};
  const std::vector<DocumentField> fields{field("FORMCHECKBOX", "", "body.block[0]")};

  // 2 + 3 paragraph words, 1 text box word, 1 label, 1 check box.
  EXPECT_EQ(compute_body_word_count(body, std::span(&textbox, 1), numbering, fields), 8u);
  EXPECT_EQ(compute_body_word_count({}, {}, {}, {}), 0u);

  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  constexpr auto kMin64 = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMax64 = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::uint64_t words;
    std::int64_t correction;
    std::uint64_t expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {5, 0, 5},
           {5, 2, 7},
           {5, -4, 1},
           {5, -5, 0},
           {5, -7, 0},
           {0, kMin64, 0},
           {kMax, kMin64, kMax - (std::uint64_t{1} << 63)},
           {kMax - 1, 5, kMax},
           {kMax, kMax64, kMax},
       }) {
    SCOPED_TRACE(std::to_string(c.words) + " " + std::to_string(c.correction));
    EXPECT_EQ(apply_word_count_correction(c.words, c.correction), c.expected);
  }
}

TEST(WordCounts, WalkTenThousandNestedTablesWithoutRecursion) {
  std::vector<DocumentBlock> blocks;
  blocks.emplace_back(deep_table(kDeepNesting));
  const auto& outer = std::get<DocumentTable>(blocks.front());

  run_on_small_stack([&] {
    EXPECT_EQ(count_table_words(outer.rows, 1), kDeepNesting + 1);
    EXPECT_EQ(count_numbering_label_words(blocks, {}), 0u);
    EXPECT_EQ(compute_modeled_checkbox_word_gain(blocks), ModeledCheckboxWordGain{});
    EXPECT_EQ(compute_body_word_count(blocks, {}, {}, {}), kDeepNesting);

    std::string innermost = "body.block[0]";
    for (std::size_t level = 0; level < kDeepNesting; ++level) innermost += ".row[0].cell[0].block[0]";
    EXPECT_EQ(find_body_paragraph_text(blocks, innermost), "word");
    // A blank text field at the bottom is found by following the location.
    const std::vector<DocumentField> fields{field("FORMTEXT", "\u2002", innermost)};
    EXPECT_EQ(compute_field_word_count_adjustment(blocks, fields), 1);
  });
  destroy_iteratively(blocks);
}

}  // namespace
}  // namespace penlark::model
