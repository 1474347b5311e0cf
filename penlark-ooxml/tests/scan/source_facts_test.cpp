#include "penlark-ooxml/scan/source_facts.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace penlark::ooxml {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

constexpr std::string_view kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// A root in the WordprocessingML namespace (prefix w) around `inner`.
std::string part(std::string_view inner) {
  return "<w:root xmlns:w=\"" + std::string(kW) + "\">" + std::string(inner) + "</w:root>";
}

SourceFacts facts_of(std::string_view inner) {
  auto facts = collect_analysis_source_facts(part(inner));
  EXPECT_TRUE(facts) << facts.error();
  return facts ? std::move(*facts) : SourceFacts{};
}

std::vector<std::string> messages(const SourceFacts& facts) {
  std::vector<std::string> out;
  for (const SourceFinding& finding : facts.findings) {
    EXPECT_EQ(finding.part, "word/document.xml");
    out.push_back(finding.code + ": " + finding.message);
  }
  return out;
}

// Complex field markup around an instruction.
std::string begin_field() { return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"; }
std::string separate_field() { return "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"; }
std::string end_field() { return "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"; }
std::string instr(std::string_view text) { return "<w:r><w:instrText>" + std::string(text) + "</w:instrText></w:r>"; }

TEST(SourceFacts, SectionPropertyNumbers) {
  struct Case {
    std::string_view value;
    bool valid;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"12240", true},
           {"+12", true},
           {"-12", true},
           {"007", true},
           {"-9223372036854775808", true},
           {"9223372036854775807", true},
           {"12240.5", false},
           {"", false},
           {"-", false},
           {"+", false},
           {" 12", false},
           {"12 ", false},
           {"9223372036854775808", false},
           {"-9223372036854775809", false},
           {"1e3", false},
       }) {
    SCOPED_TRACE(c.value);
    SourceFacts facts = facts_of("<w:pgSz w:w=\"" + std::string(c.value) + "\" w:h=\"15840\"/>");
    if (c.valid) {
      EXPECT_THAT(facts.findings, IsEmpty());
    } else {
      EXPECT_THAT(messages(facts),
                  ElementsAre("section-properties-invalid: section property <pgSz> has non-numeric w:w value " +
                              std::string(c.value)));
    }
  }
}

TEST(SourceFacts, SectionPropertyFindingsPerElementAndAttribute) {
  struct Case {
    std::string_view name, inner;
    std::vector<std::string> findings;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"two bad attributes give two findings",
            "<w:pgSz w:w=\"a\" w:h=\"b\"/>",
            {"section-properties-invalid: section property <pgSz> has non-numeric w:h value b",
             "section-properties-invalid: section property <pgSz> has non-numeric w:w value a"}},
           {"the same bad value twice gives one", "<w:pgSz w:w=\"a\"/><w:pgSz w:w=\"a\"/>",
            {"section-properties-invalid: section property <pgSz> has non-numeric w:w value a"}},
           {"margins and columns",
            "<w:pgMar w:top=\"1\" w:gutter=\"x\"/><w:cols w:num=\"2\" w:space=\"1.5\"/>",
            {"section-columns-invalid: section property <cols> has non-numeric w:space value 1.5",
             "section-properties-invalid: section property <pgMar> has non-numeric w:gutter value x"}},
           {"attributes of other namespaces are not tested",
            "<w:pgSz xmlns:o=\"urn:other\" o:w=\"x\" h=\"y\"/>",
            {"section-properties-invalid: section property <pgSz> has non-numeric w:h value y"}},
           {"two page numbering children of one sectPr",
            "<w:sectPr><w:pgNumType w:start=\"a\"/><w:pgNumType w:start=\"b\"/></w:sectPr>",
            {"section-page-numbering-invalid: section page numbering declares multiple <w:pgNumType> entries",
             "section-page-numbering-invalid: section property <pgNumType> has non-numeric w:start value a",
             "section-page-numbering-invalid: section property <pgNumType> has non-numeric w:start value b"}},
           {"page numbering in two sections is not counted together",
            "<w:sectPr><w:pgNumType/></w:sectPr><w:sectPr><w:x><w:pgNumType/></w:x><w:pgNumType/></w:sectPr>",
            {}},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(messages(facts_of(c.inner)), c.findings);
  }
}

TEST(SourceFacts, NoteRestart) {
  struct Case {
    std::string_view inner;
    std::vector<std::string> findings;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:footnotePr><w:numRestart w:val=\"eachPage\"/></w:footnotePr>", {}},
           {"<w:footnotePr><w:numRestart w:val=\" eachSect \"/></w:footnotePr>", {}},
           {"<w:footnotePr/>", {}},
           {"<w:footnotePr><w:numRestart w:val=\"EachPage\"/></w:footnotePr>",
            {"section-footnote-restart-invalid: section footnote restart has unsupported w:val value EachPage"}},
           {"<w:endnotePr><w:numRestart w:val=\"  \"/></w:endnotePr>",
            {"section-endnote-restart-invalid: section endnote restart is missing non-empty w:val on <w:numRestart>"}},
           {"<w:footnotePr><w:numRestart/></w:footnotePr>",
            {"section-footnote-restart-invalid: section footnote restart is missing non-empty w:val on "
             "<w:numRestart>"}},
           {"<w:footnotePr><w:numRestart w:val=\"x\"/><w:numRestart w:val=\"y\"/></w:footnotePr>",
            {"section-footnote-restart-invalid: section footnote restart declares multiple <w:numRestart> entries"}},
           // Only direct children count.
           {"<w:footnotePr><w:x><w:numRestart w:val=\"x\"/></w:x></w:footnotePr>", {}},
       }) {
    SCOPED_TRACE(c.inner);
    EXPECT_EQ(messages(facts_of(c.inner)), c.findings);
  }
}

TEST(SourceFacts, FieldInstructions) {
  struct Case {
    std::string_view name;
    std::string inner;
    std::vector<std::string> instructions;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"a complex field", begin_field() + instr(" PAGE ") + separate_field() + "<w:r><w:t>3</w:t></w:r>" +
                                   end_field(),
            {"PAGE"}},
           {"instruction split over runs", begin_field() + instr("REF ") + instr("bm1 \\h") + end_field(),
            {"REF bm1 \\h"}},
           {"a nested field ends first",
            begin_field() + instr("IF ") + begin_field() + instr("PAGE") + end_field() + instr(" = 1") + end_field(),
            {"PAGE", "IF  = 1"}},
           {"instrText outside any field", instr("  SEQ x  "), {"SEQ x"}},
           {"blank instrText outside any field", instr("   "), {""}},
           {"empty instrText gives nothing", "<w:instrText/>", {}},
           {"text after a comment is not captured", begin_field() + instr("a<!--c-->b") + end_field(), {"a"}},
           {"text after a child element is not captured", begin_field() + instr("a<w:x/>b") + end_field(), {"a"}},
           {"text after separate becomes its own instruction",
            begin_field() + instr("PAGE") + separate_field() + instr("result") + end_field(),
            {"result", "PAGE"}},
           {"an escaped reference is expanded twice", instr("REF &amp;quot;x&amp;quot;"), {"REF \"x\""}},
           {"a field open at the end comes last",
            begin_field() + instr("OPEN") + begin_field() + instr("DONE") + end_field(),
            {"DONE", "OPEN"}},
           {"simple fields come first",
            begin_field() + instr("PAGE") + end_field() + "<w:fldSimple w:instr=\" NUMPAGES \"/>",
            {"NUMPAGES", "PAGE"}},
           {"a field without instruction text gives nothing", begin_field() + end_field(), {}},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(facts_of(c.inner).field_instructions, c.instructions);
  }
}

TEST(SourceFacts, SimpleFields) {
  struct Case {
    std::string_view inner;
    bool flag;
    std::vector<std::string> instructions;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:fldSimple/>", true, {}},
           {"<w:fldSimple w:instr=\"  \"/>", true, {""}},
           {"<w:fldSimple w:instr=\" DATE &amp;amp; \"/>", false, {"DATE &"}},
           // Any namespace satisfies the flag; only the main or no namespace gives an instruction.
           {"<w:fldSimple xmlns:o=\"urn:o\" o:instr=\"PAGE\"/>", false, {}},
           {"<w:fldSimple instr=\"PAGE\"/>", false, {"PAGE"}},
       }) {
    SCOPED_TRACE(c.inner);
    SourceFacts facts = facts_of(c.inner);
    EXPECT_EQ(facts.has_simple_field_without_instruction, c.flag);
    EXPECT_EQ(facts.field_instructions, c.instructions);
  }
}

TEST(SourceFacts, BookmarksNotesAndReferences) {
  SourceFacts facts = facts_of(
      "<w:bookmarkStart w:id=\"1\" w:name=\"a\"/><w:bookmarkStart w:id=\"1\" w:name=\"a\"/>"
      "<w:bookmarkStart w:id=\"2\" w:name=\"b\"/><w:bookmarkStart w:name=\"c\"/>"
      "<w:footnote w:type=\"separator\" w:id=\"-1\"/><w:footnote w:type=\"continuationSeparator\" w:id=\"0\"/>"
      "<w:footnote w:id=\"1\"/><w:footnote w:id=\"1\"/><w:footnote/><w:endnote w:id=\"5\"/>"
      "<w:footnoteReference w:id=\"1\"/><w:footnoteReference/><w:endnoteReference w:id=\"9\"/>"
      "<w:headerReference w:type=\"default\" xmlns:r=\"urn:r\" r:id=\"rId7\"/><w:footerReference/>"
      "<w:numId w:val=\"3\"/><w:numId w:val=\"3\"/><w:numId/>"
      "<Override PartName=\"/word/document.xml\" ContentType=\"t\"/><Override PartName=\"/x\"/>");
  EXPECT_THAT(facts.bookmark_names, ElementsAre("a", "b", "c"));
  EXPECT_THAT(facts.duplicate_bookmark_ids, ElementsAre("1"));
  const NoteFacts& footnotes = facts.notes.at("footnote");
  EXPECT_THAT(footnotes.ids, ElementsAre("-1", "0", "1"));
  EXPECT_THAT(footnotes.duplicate_ids, ElementsAre("1"));
  EXPECT_TRUE(footnotes.has_note_without_id && footnotes.has_separator && footnotes.has_continuation_separator);
  const NoteFacts& endnotes = facts.notes.at("endnote");
  EXPECT_THAT(endnotes.ids, ElementsAre("5"));
  EXPECT_FALSE(endnotes.has_note_without_id || endnotes.has_separator || endnotes.has_continuation_separator);
  EXPECT_THAT(facts.note_references,
              ElementsAre(Pair("endnoteReference", ElementsAre(std::optional<std::string>("9"))),
                          Pair("footnoteReference", ElementsAre(std::optional<std::string>("1"), std::nullopt))));
  EXPECT_THAT(facts.header_footer_references,
              ElementsAre(Pair("footerReference", std::nullopt),
                          Pair("headerReference", std::optional<std::string>("rId7"))));
  EXPECT_THAT(facts.referenced_num_ids, ElementsAre("3"));
  EXPECT_THAT(facts.content_type_overrides, ElementsAre(Pair("/word/document.xml", "t")));
}

TEST(SourceFacts, Numbering) {
  SourceFacts facts = facts_of(
      "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"/><w:lvl w:ilvl=\"1\"/><w:lvl/>"
      "<w:x><w:lvl w:ilvl=\"7\"/></w:x></w:abstractNum><w:abstractNum/>"
      "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"1\"/><w:abstractNumId w:val=\"2\"/>"
      "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"4\"/><w:startOverride w:val=\"5\"/></w:lvlOverride>"
      "<w:lvlOverride><w:startOverride/></w:lvlOverride><w:lvlOverride w:ilvl=\"2\"/></w:num>"
      "<w:num w:numId=\"4\"><w:abstractNumId/></w:num><w:num w:numId=\"5\"/>"
      "<w:num><w:abstractNumId w:val=\"9\"/><w:lvlOverride w:ilvl=\"1\"/></w:num>");
  ASSERT_EQ(facts.abstract_numberings.size(), 1u);
  EXPECT_EQ(facts.abstract_numberings[0].abstract_num_id, "1");
  EXPECT_THAT(facts.abstract_numberings[0].level_ids, ElementsAre("0", "1"));

  ASSERT_EQ(facts.numbering_instances.size(), 3u);
  const NumberingInstanceFact& first = facts.numbering_instances[0];
  EXPECT_EQ(first.num_id, "3");
  EXPECT_EQ(first.abstract_num_id, DeclaredValue::of("1"));
  EXPECT_THAT(first.level_overrides,
              ElementsAre(LevelOverrideFact{"0", DeclaredValue::of("4")},
                          LevelOverrideFact{std::nullopt, DeclaredValue::of(std::nullopt)},
                          LevelOverrideFact{"2", DeclaredValue{}}));
  EXPECT_EQ(facts.numbering_instances[1].abstract_num_id, DeclaredValue::of(std::nullopt));
  EXPECT_EQ(facts.numbering_instances[2].abstract_num_id, DeclaredValue{});
  EXPECT_THAT(facts.numbering_instances[2].level_overrides, IsEmpty());
}

TEST(SourceFacts, NoteProperties) {
  SourceFacts facts = facts_of(
      "<w:footnotePr><w:numFmt w:val=\"lowerRoman\"/><w:numStart/><w:footnote w:id=\"-1\"/>"
      "<w:endnote w:id=\"0\"/><w:pos w:val=\"x\"/></w:footnotePr><w:endnotePr><w:endnote/></w:endnotePr>");
  ASSERT_EQ(facts.note_properties.size(), 2u);
  EXPECT_EQ(facts.note_properties[0].kind, "footnote");
  using Entry = std::pair<std::string, std::optional<std::string>>;
  EXPECT_THAT(facts.note_properties[0].entries,
              ElementsAre(Entry{"numFmt", "lowerRoman"}, Entry{"numStart", std::nullopt}, Entry{"footnote", "-1"}));
  EXPECT_EQ(facts.note_properties[1].kind, "endnote");
  EXPECT_THAT(facts.note_properties[1].entries, ElementsAre(Entry{"endnote", std::nullopt}));
}

TEST(SourceFacts, NotableElementNames) {
  SourceFacts facts = facts_of(
      "<w:del/><o:del xmlns:o=\"urn:o\"/><del/><o:OLEObject xmlns:o=\"urn:o\"/><w:moveFromRangeStart/>"
      "<a:drawing xmlns:a=\"urn:a\"/><w:commentRangeStart/><w:unknownThing/><w:pPrChange/>");
  EXPECT_THAT(facts.element_names,
              ElementsAre("OLEObject", "commentRangeStart", "del", "drawing", "moveFromRangeStart", "pPrChange"));
  EXPECT_TRUE(is_revision_markup_name("tblGridChange"));
  EXPECT_FALSE(is_revision_markup_name("Del"));
  EXPECT_FALSE(is_revision_markup_name("fldChar"));
}

TEST(SourceFacts, ReplacePredefinedEntities) {
  EXPECT_EQ(replace_predefined_entities("&quot;a&apos; &lt;b&gt; &amp;c"), "\"a' <b> &c");
  // One pass per reference, &amp; last: its output is not expanded again.
  EXPECT_EQ(replace_predefined_entities("&amp;lt;"), "&lt;");
  EXPECT_EQ(replace_predefined_entities("&amp;amp;"), "&amp;");
  EXPECT_EQ(replace_predefined_entities("no references"), "no references");
}

TEST(SourceFacts, ErrorsGiveNoFacts) {
  for (std::string_view text : {"<a><b></a>", "<!DOCTYPE a><a/>", "", "<a>\xFF</a>"}) {
    SCOPED_TRACE(text);
    auto facts = collect_analysis_source_facts(text);
    ASSERT_FALSE(facts);
    EXPECT_FALSE(facts.error().empty());
  }
}

TEST(SourceFacts, AnalysisModeHasFactsOnly) {
  auto scan = collect_source_facts(part("<w:ins w:id=\"1\"/>"), std::nullopt);
  ASSERT_TRUE(scan) << scan.error();
  EXPECT_THAT(scan->facts.element_names, ElementsAre("ins"));
  EXPECT_FALSE(scan->body_index);
  EXPECT_FALSE(scan->permission_markers);
  EXPECT_FALSE(scan->language_facts);
  EXPECT_THAT(scan->revision_groups, IsEmpty());
}

TEST(SourceFacts, BodyIndexModeGivesEveryProduct) {
  const std::string document =
      "<w:document xmlns:w=\"" + std::string(kW) +
      "\"><w:body><w:p><w:permStart w:id=\"1\"/><w:ins w:id=\"4\" w:author=\"A\"><w:r><w:rPr><w:lang "
      "w:val=\"en-US\"/></w:rPr><w:t>ab</w:t></w:r></w:ins><w:ins w:id=\"5\" w:author=\"A\"><w:r><w:t>c</w:t>"
      "</w:r></w:ins><w:permEnd w:id=\"1\"/></w:p><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:sectPr>"
      "<w:pgSz w:w=\"x\"/></w:sectPr></w:body></w:document>";
  auto scan = collect_body_index_source_facts(document, "word/document.xml");
  ASSERT_TRUE(scan) << scan.error();
  auto facts = collect_analysis_source_facts(document);
  ASSERT_TRUE(facts);
  EXPECT_EQ(scan->facts, *facts);
  EXPECT_THAT(scan->facts.element_names, ElementsAre("ins"));
  EXPECT_EQ(scan->body_index.blocks.size(), 3u);  // paragraph, table, sectPr
  ASSERT_EQ(scan->permission_markers.size(), 2u);
  EXPECT_EQ(scan->permission_markers[0].location, "body.block[0]");
  EXPECT_EQ(scan->permission_markers[1].location, "body.block[0]");
  EXPECT_THAT(scan->revision_groups, ElementsAre(Pair(4u, 4u), Pair(5u, 4u)));
  EXPECT_EQ(scan->language_facts.first_text_run_language, "en-US");
  EXPECT_EQ(scan->language_facts.dominant_script, DominantScript::other);
}

TEST(SourceFacts, BodyIndexModeRefusesWhatTheIndexRefuses) {
  // Facts alone would pass; the body index needs a document with a body.
  EXPECT_TRUE(collect_source_facts(part(""), std::nullopt));
  EXPECT_FALSE(collect_source_facts(part(""), "word/document.xml"));
}

TEST(SourceFacts, NoteRestartFindingsAreCopied) {
  SourceFacts facts = facts_of(
      "<w:footnotePr><w:numRestart w:val=\"x\"/></w:footnotePr><w:endnotePr><w:numRestart/></w:endnotePr>"
      "<w:pgSz w:w=\"x\"/>");
  FindingSet target{{"a", "b", "c"}};
  copy_note_restart_findings(facts.findings, target);
  std::vector<std::string> codes;
  for (const SourceFinding& finding : target) codes.push_back(finding.code);
  EXPECT_THAT(codes, ElementsAre("a", "section-endnote-restart-invalid", "section-footnote-restart-invalid"));
}

}  // namespace
}  // namespace penlark::ooxml
