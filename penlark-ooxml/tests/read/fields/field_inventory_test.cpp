#include "read/fields/field_inventory.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-ooxml/read/builder/model_builder.hpp"
#include "penlark-testing/zip_fixture.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentField;
using model::DocumentSupportMarker;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

using Strings = std::vector<std::string>;

FieldFinding finding(std::string instruction, std::string result = "",
                     std::string_view source = kFieldSourceComplexRuns) {
  return FieldFinding{.instruction_text = std::move(instruction),
                      .result_text = std::move(result),
                      .paragraph_index = 3,
                      .paragraph_location = "body.block[3]",
                      .source = source};
}

// The one field `f` records into a fresh context.
DocumentField record_one(FieldFinding f, ModelBuildContext context = {}) {
  record_document_field(std::move(f), context);
  EXPECT_EQ(context.fields.size(), 1u);
  return context.fields.empty() ? DocumentField{} : context.fields.front();
}

Strings marker_kinds(const DocumentField& field) {
  Strings kinds;
  for (const DocumentSupportMarker& marker : field.support_markers) kinds.push_back(marker.kind);
  return kinds;
}

TEST(FieldInventory, ClassifiesTheInstruction) {
  struct Case {
    std::string instruction;
    std::string kind;
    std::optional<std::string> argument, target;
    Strings switches;
  };
  for (const Case& c : std::initializer_list<Case>{
           {" PAGE ", "page", {}, {}, {}},
           {"REF _Ref123 \\h \\* MERGEFORMAT", "ref", "_Ref123", "_Ref123", {"\\h", "\\* MERGEFORMAT"}},
           {"ref", "ref", {}, {}, {}},
           {"SEQ Figure \\* ARABIC", "seq", "Figure", {}, {"\\* ARABIC"}},
           {"DATE \\@ \"d MMMM yyyy\"", "date", {}, {}, {"\\@"}},
           {"PAGE \\*", "page", {}, {}, {"\\*"}},
           // The word after "\*" goes with it, even when it is a switch.
           {"PAGE \\* \\* Upper", "page", {}, {}, {"\\* \\*"}},
           {"PageRef _Toc7 \\h", "pageref", "_Toc7", "_Toc7", {"\\h"}},
           {"REF \"Quoted\" \\p", "ref", "\"Quoted\"", "\"Quoted\"", {"\\p"}},
           // The second word is the argument even when it is a switch.
           {"NOTEREF \\h", "noteref", "\\h", "\\h", {"\\h"}},
           {"MERGEFIELD \"First Name\" \\* MERGEFORMAT", "mergefield", "First Name", {}, {"\\* MERGEFORMAT"}},
           {"MERGEFIELD", "mergefield", {}, {}, {}},
           {"HYPERLINK \"http://x\" \\l \"a\" \\o tip", "hyperlink", {}, {}, {"\\l", "\\o"}},
           // Words split at any Unicode white space; only A-Z are lowered.
           {"\xE3\x80\x80" "DATE\xC2\xA0\\@\tx", "date", {}, {}, {"\\@"}},
           {"\xC3\x84" "BC", "\xC3\x84" "bc", {}, {}, {}},
           {"  ", "unknown", {}, {}, {}},
       }) {
    SCOPED_TRACE(c.instruction);
    const DocumentField field = record_one(finding(c.instruction, "x"));
    EXPECT_EQ(field.field_kind, c.kind);
    EXPECT_EQ(field.instruction_text, c.instruction);
    EXPECT_EQ(field.field_argument, c.argument);
    EXPECT_EQ(field.target_bookmark, c.target);
    EXPECT_EQ(field.instruction_switches, c.switches);
  }
}

TEST(FieldInventory, AttachesMarkersInTheirOrder) {
  struct Case {
    std::string_view name;
    FieldFinding input;
    Strings kinds;
  };
  auto nested = [](FieldFinding f) {
    f.nested = true;
    return f;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"plain", finding(" PAGE ", "3"), {"d33-field-inventory-modeled", "field-result-preserved-not-recomputed"}},
           {"switches and bookmark",
            finding("REF _Ref1 \\h", "2"),
            {"d33-field-inventory-modeled", "field-instruction-switches-preserved-not-executed",
             "field-bookmark-argument-preserved-not-recomputed"}},
           {"bookmark kinds without an argument",
            finding("PAGEREF", "2"),
            {"d33-field-inventory-modeled", "field-result-preserved-not-recomputed"}},
           {"sequence",
            finding("SEQ Table", "1"),
            {"d33-field-inventory-modeled", "seq-field-identifier-preserved-not-recomputed"}},
           {"nested field comes right after the inventory marker",
            nested(finding("SEQ Table \\c", "1")),
            {"d33-field-inventory-modeled", "field-nested-in-field",
             "field-instruction-switches-preserved-not-executed", "seq-field-identifier-preserved-not-recomputed"}},
           {"incomplete",
            nested(finding("DATABASE \\d x", "", kFieldSourceComplexRunsIncomplete)),
            {"d33-field-inventory-modeled", "field-nested-in-field", "field-result-incomplete-multi-paragraph-span",
             "field-instruction-switches-preserved-not-executed", "field-result-preserved-not-recomputed"}},
           {"drop-down fallback has no kind marker",
            finding("FORMDROPDOWN", "B", kFieldSourceLegacyDropdownFallback),
            {"d33-field-inventory-modeled", "legacy-form-dropdown-list-entry-projected"}},
           {"drop-down with its own result",
            finding("FORMDROPDOWN", "B"),
            {"d33-field-inventory-modeled", "field-result-preserved-not-recomputed"}},
           {"fallback source on another kind",
            finding("FORMTEXT", "B", kFieldSourceLegacyDropdownFallback),
            {"d33-field-inventory-modeled", "legacy-form-dropdown-list-entry-projected",
             "field-result-preserved-not-recomputed"}},
           {"macro button label",
            finding("MACROBUTTON NoMacro Click here"),
            {"d33-field-inventory-modeled", "macrobutton-display-result-projected",
             "field-result-preserved-not-recomputed"}},
           {"multi-paragraph source adds nothing of its own",
            finding("TOC \\o", "a\rb", kFieldSourceMultiParagraph),
            {"d33-field-inventory-modeled", "field-instruction-switches-preserved-not-executed",
             "field-result-preserved-not-recomputed"}},
       }) {
    SCOPED_TRACE(c.name);
    const DocumentField field = record_one(c.input);
    EXPECT_EQ(marker_kinds(field), c.kinds);
    for (const DocumentSupportMarker& marker : field.support_markers)
      EXPECT_EQ(marker.location, "body.block[3].field[0]") << marker.kind;
  }
}

TEST(FieldInventory, WritesTheMarkerDetails) {
  struct Case {
    FieldFinding input;
    std::string kind, detail;
  };
  for (const Case& c : std::initializer_list<Case>{
           {finding(" PAGE ", "3", kFieldSourceSimple), "d33-field-inventory-modeled",
            "D33 field source=fldSimple kind=page is inventoried with preserved instruction text and visible result "
            "text; this is not a full field-update engine or Word identity claim"},
           {finding(" PAGE ", "3"), "field-result-preserved-not-recomputed",
            "field kind page is preserved as D33 inventory with Word-normalized visible result text, but "
            "execution/recompute remains outside this bounded slice"},
           {finding("REF _Ref123 \\h \\* MERGEFORMAT", "2"), "field-instruction-switches-preserved-not-executed",
            "field instruction switches \\h, \\* MERGEFORMAT are recorded from Word-normalized OOXML and preserved "
            "as source truth; switch semantics are not executed in this bounded D33 slice"},
           {finding("REF _Ref123 \\h \\* MERGEFORMAT", "2"), "field-bookmark-argument-preserved-not-recomputed",
            "ref field target bookmark _Ref123 is recorded with Word-normalized visible result text; field "
            "recompute, page-number resolution, and cross-reference navigation remain outside this bounded D33 "
            "slice"},
           {finding("SEQ Figure \\* ARABIC", "1"), "seq-field-identifier-preserved-not-recomputed",
            "SEQ field identifier Figure is recorded with Word-normalized visible result text; sequence recompute "
            "and caption/reference engine behavior remain outside this bounded D33 slice"},
           {finding("DATABASE", "", kFieldSourceComplexRunsIncomplete), "field-result-incomplete-multi-paragraph-span",
            "field kind database's begin/end fldChar pair does not close within a single paragraph (commonly a "
            "DATABASE field whose cached result table sits between the begin/separate paragraph and a later "
            "end-only paragraph); this bounded per-paragraph D33 scanner could not capture the full cached result, "
            "so result_text here is INCOMPLETE (often empty) and must not be treated as the field's real visible "
            "content -- the untouched on-disk XML still holds it"},
           {finding("FORMDROPDOWN", "B", kFieldSourceLegacyDropdownFallback),
            "legacy-form-dropdown-list-entry-projected",
            "legacy FORMDROPDOWN had no cached visible result, so the selected w:ddList entry is exposed as "
            "read/layout truth; the field code and w:ffData remain byte-preserved"},
           {finding("MACROBUTTON m label"), "macrobutton-display-result-projected",
            "legacy MACROBUTTON has no separate cached-result runs, so its display label is projected from the "
            "preserved instruction for canvas/read/search only; the named macro is not executed and field editing "
            "is not claimed"},
           {finding("NOTEREF"), "noteref-field-target-malformed",
            "NOTEREF instruction has no bookmark operand in the bounded D33 parser"},
           {finding("NOTEREF _Gone"), "noteref-field-target-unresolved",
            "NOTEREF target bookmark _Gone has no resolved note anchor in the bounded D33 slice"},
       }) {
    SCOPED_TRACE(c.kind);
    const DocumentField field = record_one(c.input);
    const auto found = std::ranges::find(field.support_markers, c.kind, &DocumentSupportMarker::kind);
    ASSERT_NE(found, field.support_markers.end());
    EXPECT_EQ(found->detail, c.detail);
  }

  FieldFinding nested = finding("PAGE");
  nested.nested = true;
  EXPECT_EQ(record_one(nested).support_markers[1],
            (DocumentSupportMarker{"field-nested-in-field", "body.block[3].field[0]",
                                   "field is nested inside another field; its instruction is an argument of the "
                                   "outer field, not a field of the document in its own right"}));
}

TEST(FieldInventory, ResolvesNoteReferencesThroughBookmarks) {
  ModelBuildContext context;
  context.bookmark_note_targets["_Ref5"] = {.note_kind = "footnote", .location = "body.block[1].run[2]", .note_id = 2};
  struct Case {
    std::string instruction;
    std::optional<std::string> note_kind;
    std::optional<std::int32_t> note_id;
    std::string marker;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"NOTEREF _Ref5 \\h", "footnote", 2, "noteref-field-target-resolved"},
           {"noteref _Ref5", "footnote", 2, "noteref-field-target-resolved"},
           {"NOTEREF _ref5", {}, {}, "noteref-field-target-unresolved"},  // names match exactly
           {"NOTEREF _Other", {}, {}, "noteref-field-target-unresolved"},
           {"NOTEREF", {}, {}, "noteref-field-target-malformed"},
           // Only NOTEREF looks notes up.
           {"REF _Ref5", {}, {}, "field-bookmark-argument-preserved-not-recomputed"},
       }) {
    SCOPED_TRACE(c.instruction);
    const DocumentField field = record_one(finding(c.instruction, "1"), context);
    EXPECT_EQ(field.target_note_kind, c.note_kind);
    EXPECT_EQ(field.target_note_id, c.note_id);
    EXPECT_EQ(field.support_markers.back().kind, c.marker);
  }
  const DocumentField resolved = record_one(finding("NOTEREF _Ref5 \\h", "1"), context);
  EXPECT_EQ(resolved.support_markers.back().detail,
            "NOTEREF target bookmark _Ref5 resolves to footnote id=2 at body.block[1].run[2]; visible result text "
            "remains Word-normalized field result and is preserved, not recomputed");
}

TEST(FieldInventory, ProjectsTheMacroButtonLabelOnlyWithoutACachedResult) {
  struct Case {
    std::string instruction, result, expected_result;
    bool projected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"MACROBUTTON NoMacro Click here", "", "Click here", true},
           {"macrobutton NoMacro  Click here \t", " \xC2\xA0", "Click here", true},
           {"MACROBUTTON NoMacro Click here", "Go", "Go", false},
           {"MACROBUTTON NoMacro", "", "", false},
           {"MACROBUTTON NoMacro   ", "  ", "  ", false},
       }) {
    SCOPED_TRACE(c.instruction + "|" + c.result);
    const DocumentField field = record_one(finding(c.instruction, c.result));
    EXPECT_EQ(field.field_kind, "macrobutton");
    EXPECT_EQ(field.result_text, c.expected_result);
    EXPECT_EQ(std::ranges::count(marker_kinds(field), "macrobutton-display-result-projected"), c.projected ? 1 : 0);
  }
}

TEST(FieldInventory, SkipsBlankFieldsAndCommentContent) {
  ModelBuildContext context;
  record_document_field(finding("", ""), context);
  record_document_field(finding(" \t\r\n", "\xE3\x80\x80\xC2\xA0"), context);
  context.comment_content = true;
  record_document_field(finding("PAGE", "1"), context);
  EXPECT_THAT(context.fields, IsEmpty());

  // Nothing skipped took an index.
  context.comment_content = false;
  record_document_field(finding("", "x"), context);
  record_document_field(finding("PAGE", ""), context);
  ASSERT_EQ(context.fields.size(), 2u);
  EXPECT_EQ(context.fields[0].field_index, 0u);
  EXPECT_EQ(context.fields[0].field_kind, "unknown");
  EXPECT_EQ(context.fields[1].field_index, 1u);
  EXPECT_EQ(context.fields[1].support_markers[0].location, "body.block[3].field[1]");
}

TEST(FieldInventory, KeepsTheInputsItDoesNotInterpret) {
  ModelBuildContext context;
  record_document_field(FieldFinding{.instruction_text = " TIME ",
                                     .result_text = " 10:00 ",
                                     .result_language = "de-DE",
                                     .paragraph_index = 7,
                                     .paragraph_location = "body.block[7].cell[0].block[1]",
                                     .source = kFieldSourceSimple,
                                     .is_terminal_paragraph_field = true},
                        context);
  ASSERT_EQ(context.fields.size(), 1u);
  const DocumentField& field = context.fields[0];
  EXPECT_EQ(field.instruction_text, " TIME ");
  EXPECT_EQ(field.result_text, " 10:00 ");
  EXPECT_EQ(field.result_language, "de-DE");
  EXPECT_EQ(field.paragraph_index, 7u);
  EXPECT_EQ(field.paragraph_location, "body.block[7].cell[0].block[1]");
  EXPECT_TRUE(field.is_terminal_paragraph_field);
  EXPECT_EQ(field.support_markers[0].location, "body.block[7].cell[0].block[1].field[0]");
}

TEST(FieldInventory, ToleratesTextCutInsideACharacter) {
  for (const std::string instruction : {"PAGE \xE3\x80", "\xC2", "REF \xE2\x80", "\xF0\x9F\x98"}) {
    SCOPED_TRACE(instruction.size());
    const DocumentField field = record_one(finding(instruction, "1"));
    EXPECT_FALSE(field.field_kind.empty());
  }
  EXPECT_EQ(split_first_word("a\xE3\x80"), (std::pair<std::string_view, std::string_view>{"a\xE3\x80", ""}));
}

TEST(FieldWords, SplitsOffTheFirstWord) {
  using Split = std::optional<std::pair<std::string_view, std::string_view>>;
  struct Case {
    std::string_view text;
    Split expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", {}},
           {" \t\xE3\x80\x80", {}},
           {"PAGE", std::pair{"PAGE", ""}},
           {"  REF  a  b ", std::pair{"REF", "a  b "}},
           {"\xC2\xA0" "x\xE2\x80\x83y", std::pair{"x", "y"}},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(split_first_word(c.text), c.expected);
  }
}

TEST(FieldWords, FindsTheMacroButtonLabel) {
  struct Case {
    std::string_view instruction;
    std::optional<std::string> label;
  };
  for (const Case& c : std::initializer_list<Case>{
           {" MACROBUTTON NoMacro Click  here ", "Click  here"},
           {"MacroButton m \xC2\xA0label\xE3\x80\x80", "label"},
           {"MACROBUTTON", {}},
           {"MACROBUTTON m", {}},
           {"MACROBUTTON m  \t", {}},
           {"MACROBUTTONS m label", {}},
           {"PAGE m label", {}},
       }) {
    SCOPED_TRACE(c.instruction);
    EXPECT_EQ(macrobutton_display_text(c.instruction), c.label);
  }
}

TEST(FieldWords, ReadsMergeFieldNames) {
  struct Case {
    std::string instruction;
    std::optional<std::string> name;
  };
  const std::string forty(40, 'n');
  for (const Case& c : std::initializer_list<Case>{
           {" mergefield   Amount \\* MERGEFORMAT", "Amount"},
           {"MergeField \"Last Name\" \\* MERGEFORMAT", "Last Name"},
           {"MERGEFIELD \"Say \\\"hi\\\" \\\\ now\"", "Say \"hi\" \\ now"},
           {"MERGEFIELD \"\xD0\x98\xD0\xBC\xD1\x8F\"", "\xD0\x98\xD0\xBC\xD1\x8F"},
           {"MERGEFIELD " + forty, forty},
           {"MERGEFIELD \"" + forty + "\"", forty},
           {"MERGEFIELD n" + forty, {}},  // 41 characters
           {"MERGEFIELD \"a\tb\"", {}},    // white space, but a control character
           {"MERGEFIELD \"a\xC2\x85" "b\"", {}},
           {"MERGEFIELD \"\"", {}},
           {"MERGEFIELD \"open", {}},
           {"MERGEFIELD \"open\\\"", {}},
           {"MERGEFIELD \"ends in a backslash\\", {}},
           {"MERGEFIELD", {}},
           {"MERGEFIELD   ", {}},
           {"MERGEFIELDX Name", {}},
           {"MERGE FIELD Name", {}},
           {"DATE", {}},
       }) {
    SCOPED_TRACE(c.instruction);
    EXPECT_EQ(parse_mergefield_name(c.instruction), c.name);
  }
  // Forty two-byte letters are forty characters.
  std::string cyrillic;
  for (int i = 0; i < 40; ++i) cyrillic += "\xD0\x98";
  EXPECT_EQ(parse_mergefield_name("MERGEFIELD " + cyrillic), cyrillic);
}

// The builder records the fields whose result runs over paragraphs, at the
// paragraph where the result starts, before any field a paragraph holds.
TEST(ModelBuilderFields, RecordsFieldsThatSpanParagraphs) {
  const auto begin = [](std::string_view instruction) {
    return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>" + std::string(instruction) +
           "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
  };
  const std::string end = "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
  const auto text = [](std::string_view t) { return "<w:r><w:t>" + std::string(t) + "</w:t></w:r>"; };
  const std::string body = "<w:p>" + text("intro") + "</w:p>" +                                  //
                           "<w:p>" + begin(" DATE \\@ x ") + text("one") + "</w:p>" +            //
                           "<w:p>" + text("two") + end + "</w:p>" +                              //
                           "<w:p>" + begin("TOC \\o") + "</w:p><w:p>" + text("A") + "</w:p>" +  //
                           "<w:p>" + text("B") + end + "</w:p>";
  const std::string document = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                               "<w:body>" +
                               body + "</w:body></w:document>";

  std::vector<opc::PackagePartEntry> parts;
  for (const penlark::fixtures::Part& part : penlark::fixtures::minimal_docx_parts()) {
    const std::string_view bytes = part.name == "word/document.xml" ? std::string_view(document) : part.bytes;
    parts.push_back({part.name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), opc::PartCompression::Deflate});
  }
  auto package = open_package_from_parts(std::move(parts));
  ASSERT_TRUE(package);
  auto built = read_canonical_document_default(**package);
  ASSERT_TRUE(built) << built.error().message();

  const std::vector<DocumentField>& fields = built->fields;
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].field_index, 0u);
  EXPECT_EQ(fields[0].field_kind, "date");
  EXPECT_EQ(fields[0].instruction_text, " DATE \\@ x ");
  EXPECT_EQ(fields[0].result_text, "one\rtwo");
  EXPECT_EQ(fields[0].paragraph_index, 1u);
  EXPECT_EQ(fields[0].paragraph_location, "body.block[1]");
  EXPECT_EQ(fields[0].instruction_switches, Strings{"\\@"});
  EXPECT_EQ(fields[0].result_language, std::nullopt);
  EXPECT_FALSE(fields[0].is_terminal_paragraph_field);
  EXPECT_THAT(marker_kinds(fields[0]),
              ElementsAre("d33-field-inventory-modeled", "field-instruction-switches-preserved-not-executed",
                          "field-result-preserved-not-recomputed"));
  EXPECT_EQ(fields[0].support_markers[0].location, "body.block[1].field[0]");
  EXPECT_THAT(fields[0].support_markers[0].detail,
              testing::StartsWith("D33 field source=complex-field-multiparagraph-word-created kind=date "));

  // Placed where the result begins, a paragraph after the instruction.
  EXPECT_EQ(fields[1].field_index, 1u);
  EXPECT_EQ(fields[1].field_kind, "toc");
  EXPECT_EQ(fields[1].result_text, "A\rB");
  EXPECT_EQ(fields[1].paragraph_index, 4u);
  EXPECT_EQ(fields[1].support_markers[0].location, "body.block[4].field[1]");
  EXPECT_EQ(built->field_count, 2u);
}

}  // namespace
}  // namespace penlark::ooxml
