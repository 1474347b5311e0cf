// Fields inside paragraphs: simple fields, complex fields over runs (nested,
// open at the paragraph's end, deleted, inside wrappers), MACROBUTTON labels
// and the white space before a closing PAGE field.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "read/package_fixture.hpp"
#include "read/paragraph/paragraph_fixture.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentField;
using model::DocumentParagraph;
using paragraph_fixture::kinds;
using paragraph_fixture::ParagraphFixture;
using testing::ElementsAre;

std::string run(std::string_view text) { return "<w:r><w:t xml:space=\"preserve\">" + std::string(text) + "</w:t></w:r>"; }
std::string fld(std::string_view type) { return "<w:r><w:fldChar w:fldCharType=\"" + std::string(type) + "\"/></w:r>"; }
std::string instr(std::string_view text) {
  return "<w:r><w:instrText xml:space=\"preserve\">" + std::string(text) + "</w:instrText></w:r>";
}
std::string complex_field(std::string_view instruction, std::string_view result) {
  return fld("begin") + instr(instruction) + fld("separate") + run(result) + fld("end");
}

std::vector<std::string> describe(const std::vector<DocumentField>& fields) {
  std::vector<std::string> out;
  for (const DocumentField& f : fields) {
    bool nested = false;
    for (const auto& m : f.support_markers) nested = nested || m.kind == "field-nested-in-field";
    out.push_back(f.field_kind + "|" + f.instruction_text + "|" + f.result_text + "|" + f.paragraph_location +
                  (nested ? "|nested" : ""));
  }
  return out;
}

std::string source_of(const DocumentField& field) {
  const std::string detail = field.support_markers.front().detail;
  const std::size_t at = detail.find("source=") + 7;
  return detail.substr(at, detail.find(' ', at) - at);
}

TEST(ParagraphFields, SimpleFieldsAreInventoriedAndKeepTheirRuns) {
  ParagraphFixture fixture;
  const DocumentParagraph paragraph = fixture.read(
      run("Page ") + "<w:fldSimple w:instr=\" NUMPAGES \"><w:r><w:rPr><w:lang w:val=\"fr-FR\"/></w:rPr>"
                     "<w:t>a</w:t><w:br/><w:t>b</w:t></w:r></w:fldSimple>" +
      run(" of ") + "<w:fldSimple w:instr=\" PAGE \"><w:r><w:t>1</w:t></w:r></w:fldSimple><w:pPr/>");
  ASSERT_EQ(fixture.context.fields.size(), 2u);
  const DocumentField& pages = fixture.context.fields[0];
  EXPECT_EQ(pages.field_kind, "numpages");
  EXPECT_EQ(pages.result_text, "a\vb");
  EXPECT_EQ(pages.result_language, "fr-FR");
  EXPECT_FALSE(pages.is_terminal_paragraph_field);
  EXPECT_EQ(source_of(pages), "fldSimple");
  const DocumentField& page = fixture.context.fields[1];
  EXPECT_TRUE(page.is_terminal_paragraph_field);
  EXPECT_EQ(page.field_index, 1u);
  EXPECT_EQ(page.paragraph_location, "body.block[3]");
  EXPECT_EQ(page.paragraph_index, 3u);

  ASSERT_EQ(paragraph.runs.size(), 4u);
  EXPECT_EQ(paragraph.runs[1].simple_field_child_index, 0u);
  EXPECT_EQ(paragraph.runs[3].simple_field_child_index, 1u);
  EXPECT_FALSE(paragraph.runs[0].simple_field_child_index);
  EXPECT_EQ(paragraph.text, "Page a\nb of 1");
  EXPECT_THAT(paragraph_fixture::details(paragraph.support_markers),
              ElementsAre("paragraph child <fldSimple> is recorded as field inventory, while field layout/update "
                          "behavior remains deferred in this D-line",
                          "paragraph child <fldSimple> is recorded as field inventory, while field layout/update "
                          "behavior remains deferred in this D-line"));
}

TEST(ParagraphFields, ComplexFieldsNestedInsideWrappersAndOpen) {
  ParagraphFixture fixture;
  // A REF inside a hyperlink, then an IF whose instruction holds a nested
  // PAGE field, then a field left open at the end of the paragraph.
  fixture.read("<w:hyperlink w:anchor=\"x\">" + complex_field(" REF _Ref1 \\h ", "see") + "</w:hyperlink>" +
               fld("begin") + instr(" IF ") + complex_field(" PAGE ", "2") + instr(" = 2 \"two\" ") + fld("separate") +
               run("two") + fld("end") + fld("begin") + instr(" TOC \\o ") + fld("separate") + run("Contents"));
  EXPECT_THAT(describe(fixture.context.fields),
              ElementsAre("ref| REF _Ref1 \\h |see|body.block[3]", "page| PAGE |2|body.block[3]|nested",
                          "if| IF  = 2 \"two\" |two|body.block[3]", "toc| TOC \\o |Contents|body.block[3]"));
  EXPECT_EQ(fixture.context.fields[0].target_bookmark, "_Ref1");
  EXPECT_EQ(source_of(fixture.context.fields[3]), "complex-field-runs-incomplete");
  EXPECT_TRUE(paragraph_fixture::kinds(fixture.context.fields[3].support_markers).size() >= 3);
}

TEST(ParagraphFields, AFieldOpenedAtAMultiParagraphKeyIsLeftToTheBuilder) {
  ParagraphFixture fixture;
  fixture.context.multi_paragraph_field_keys.emplace("body.block[3]", "DATABASE \\s x");
  fixture.read(fld("begin") + instr(" DATABASE \\s x ") + fld("separate"));
  EXPECT_TRUE(fixture.context.fields.empty());
}

TEST(ParagraphFields, RunsInsideMovesAndDeletionsAreNotScanned) {
  ParagraphFixture fixture;
  fixture.read("<w:moveTo w:id=\"1\">" + complex_field(" REF a ", "x") + "</w:moveTo>");
  EXPECT_TRUE(fixture.context.fields.empty());
}

TEST(ParagraphFields, ADeletedFieldIsReadFromItsDeletedInstruction) {
  ParagraphFixture fixture;
  // The field sits in an insertion; its instruction and result were deleted.
  fixture.read("<w:ins w:id=\"1\">" + fld("begin") +
               "<w:r><w:delInstrText> PAGE </w:delInstrText></w:r>" + fld("separate") +
               "<w:r><w:delText>4</w:delText></w:r>" + fld("end") + "</w:ins>");
  ASSERT_EQ(fixture.context.fields.size(), 1u);
  EXPECT_EQ(fixture.context.fields[0].field_kind, "page");
  EXPECT_EQ(fixture.context.fields[0].result_text, "4");
}

TEST(ParagraphFields, LegacyDropdownsFallBackToTheSelectedEntry) {
  ParagraphFixture fixture;
  fixture.read(
      "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:ddList><w:result w:val=\"1\"/>"
      "<w:listEntry w:val=\"one\"/><w:listEntry w:val=\"two\"/></w:ddList></w:ffData></w:fldChar></w:r>" +
      instr(" FORMDROPDOWN ") + fld("separate") + fld("end"));
  ASSERT_EQ(fixture.context.fields.size(), 1u);
  EXPECT_EQ(fixture.context.fields[0].result_text, "two");
  EXPECT_EQ(source_of(fixture.context.fields[0]), "complex-field-runs-legacy-dropdown-fallback");
}

TEST(ParagraphFields, MacrobuttonLabelsAreProjected) {
  ParagraphFixture fixture;
  const DocumentParagraph paragraph =
      fixture.read(run("Go: ") + fld("begin") + instr("MACROBUTTON NoMacro Click here") + fld("end"));
  EXPECT_EQ(paragraph.text, "Go: Click here");
  ASSERT_EQ(paragraph.runs.size(), 4u);
  EXPECT_EQ(paragraph.runs[2].text, "Click here");
  EXPECT_EQ(paragraph.runs[2].support_markers.back().kind, "macrobutton-display-text-projected");
  EXPECT_EQ(paragraph.runs[2].support_markers.back().location, "body.block[3].run[2]");
  EXPECT_EQ(paragraph.runs[2].support_markers.back().detail,
            "legacy MACROBUTTON label \"Click here\" is visible on the canvas from its preserved field instruction; "
            "macro execution and field editing are not claimed");
  EXPECT_EQ(paragraph_fixture::detail_of(paragraph.support_markers, "macrobutton-display-projection-active"),
            "projected 1 MACROBUTTON display label(s) from complete no-separator field instructions into visible "
            "paragraph runs; macros are not executed and field editing/writeback remains protected");
  ASSERT_EQ(fixture.context.fields.size(), 1u);
  EXPECT_EQ(fixture.context.fields[0].result_text, "Click here");
}

TEST(ParagraphFields, AClosingPageFieldTakesTheBlanksBeforeIt) {
  struct Case {
    std::string_view label;
    std::string body;
    std::string text;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"trimmed", "<w:r><w:t>Page </w:t></w:r><w:fldSimple w:instr=\"PAGE\"/>", "Page"},
           {"with result", "<w:r><w:t>Page \t</w:t></w:r><w:fldSimple w:instr=\"page\"><w:r><w:t>3</w:t></w:r></w:fldSimple>",
            "Page3"},
           {"preserved", "<w:r><w:t xml:space=\"preserve\">Page </w:t></w:r><w:fldSimple w:instr=\"PAGE\"/>", "Page "},
           {"other field", "<w:r><w:t>Page </w:t></w:r><w:fldSimple w:instr=\"PAGES\"/>", "Page "},
           {"not last", "<w:r><w:t>Page </w:t></w:r><w:fldSimple w:instr=\"PAGE\"/><w:r><w:t>!</w:t></w:r>", "Page !"},
       }) {
    SCOPED_TRACE(c.label);
    ParagraphFixture fixture;
    const DocumentParagraph paragraph = fixture.read(c.body);
    EXPECT_EQ(paragraph.text, c.text);
    std::string runs;
    for (const model::DocumentRun& r : paragraph.runs) runs += r.text;
    EXPECT_EQ(runs, paragraph.text);
  }
}

TEST(ParagraphFields, FieldsSpanningParagraphsAndInHeadersReachTheModel) {
  using package_fixture::PackageBuilder;
  const std::string body = "<w:p>" + fld("begin") + instr(" DATABASE \\s x ") + fld("separate") + run("r1") +
                           "</w:p><w:p>" + run("r2") + fld("end") + "</w:p>" +
                           "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/></w:sectPr>";
  const model::CanonicalDocument document =
      PackageBuilder(body)
          .relationship("rId1", "header", "header1.xml")
          .part("word/header1.xml", package_fixture::part_xml("hdr", "<w:p>" + run("Page ") +
                                                                          complex_field(" PAGE ", "1") + "</w:p>"))
          .build();
  EXPECT_THAT(describe(document.fields),
              ElementsAre("database| DATABASE \\s x |r1\rr2|body.block[0]",
                          "page| PAGE |1|header[word/header1.xml].block[0]"));
  EXPECT_EQ(document.field_count, 2u);
}

}  // namespace
}  // namespace penlark::ooxml
