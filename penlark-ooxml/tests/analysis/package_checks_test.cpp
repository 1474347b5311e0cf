// The consistency checks of the package analysis: structure (required parts,
// relationships, content types, section references, external targets) and
// content (numbering, fields, bookmarks, bibliography, notes).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_checks.hpp"
#include "analysis/analysis_fixture.hpp"
#include "penlark-ooxml/analysis/analysis.hpp"

namespace penlark::ooxml {
namespace {

using namespace fixture;
using testing::ElementsAre;
using testing::IsEmpty;

struct Case {
  std::string_view name;
  PartTexts parts;
  std::vector<std::string> diagnostics;
};

void expect_diagnostics(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(diagnostics_of(c.parts), c.diagnostics);
  }
}

PartTexts with(PartTexts parts, std::initializer_list<std::pair<std::string, std::string>> changes) {
  for (const auto& [name, text] : changes) set_part(parts, name, text);
  return parts;
}
PartTexts without(PartTexts parts, std::string_view name) {
  remove_part(parts, name);
  return parts;
}

const std::string kHeaderType = "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml";

// ---- Structure -------------------------------------------------------------

TEST(StructureChecks, RequiredPartsAndContentTypes) {
  expect_diagnostics({
      {"clean", clean_parts(), {}},
      {"missing main document",
       without(clean_parts(), "word/document.xml"),
       {"missing-required-part | word/document.xml | required OOXML package part is missing",
        "relationship-target-missing | _rels/.rels#rId1 | internal relationship target word/document.xml resolves "
        "to missing package part word/document.xml"}},
      {"styles override missing",
       with(clean_parts(), {{"[Content_Types].xml", content_types_xml({{"/word/document.xml", kMainContentType}})}}),
       {"content-type-override-missing | [Content_Types].xml | present package part word/styles.xml is missing its "
        "required content type override"}},
      {"no styles part, no styles override needed",
       with(without(clean_parts(), "word/styles.xml"),
            {{"[Content_Types].xml", content_types_xml({{"/word/document.xml", kMainContentType}})},
             {"word/_rels/document.xml.rels", relationships_xml({})}}),
       {}},
      {"override names compare exactly",
       with(clean_parts(), {{"[Content_Types].xml", content_types_xml({{"/Word/document.xml", kMainContentType},
                                                                        {"/word/styles.xml", kStylesContentType}})}}),
       {"content-type-override-missing | [Content_Types].xml | present package part word/document.xml is missing "
        "its required content type override"}},
      {"a template main document type is accepted",
       with(clean_parts(),
            {{"[Content_Types].xml",
              content_types_xml({{"/word/document.xml", "application/vnd.ms-word.template.macroEnabledTemplate.main+xml"},
                                 {"/word/styles.xml", kStylesContentType}})}}),
       {}},
      {"headers and footers need overrides; other names are not checked",
       with(clean_parts(), {{"word/header2.xml", word_xml("hdr", "")},
                            {"word/footer1.xml", word_xml("ftr", "")},
                            {"word/headerimage.png", "png"},
                            {"[Content_Types].xml",
                             content_types_xml({{"/word/document.xml", kMainContentType},
                                                {"/word/styles.xml", kStylesContentType},
                                                {"/word/footer1.xml", kHeaderType}})}}),
       {"content-type-override-missing | [Content_Types].xml | present package part word/footer1.xml is missing its "
        "required content type override",
        "content-type-override-missing | [Content_Types].xml | present package part word/header2.xml is missing its "
        "required content type override"}},
      {"numbering needs its override when present",
       with(clean_parts(), {{"word/numbering.xml", word_xml("numbering", "")}}),
       {"content-type-override-missing | [Content_Types].xml | present package part word/numbering.xml is missing "
        "its required content type override"}},
      {"content types not UTF-8",
       with(clean_parts(), {{"[Content_Types].xml", "\xFE"}}),
       {"content-types-invalid-utf8 | [Content_Types].xml | [Content_Types].xml cannot be decoded as UTF-8"}},
      {"content types malformed",
       with(clean_parts(), {{"[Content_Types].xml", "<Types>"}}),
       {"content-types-malformed-xml | [Content_Types].xml | [Content_Types].xml cannot be parsed as XML"}},
  });
}

TEST(StructureChecks, MainDocumentRelationshipsPart) {
  expect_diagnostics({
      {"missing",
       without(clean_parts(), "word/_rels/document.xml.rels"),
       {"document-relationships-part-missing | word/_rels/document.xml.rels | main document relationships part is "
        "absent from the package"}},
      {"a main document at the root",
       with(without(clean_parts(), "word/_rels/document.xml.rels"),
            {{"_rels/.rels", relationships_xml({{"rId1", "officeDocument", "doc.xml"}})},
             {"doc.xml", document_xml("<w:p/>")},
             {"[Content_Types].xml", content_types_xml({{"/doc.xml", kMainContentType},
                                                        {"/word/styles.xml", kStylesContentType}})}}),
       {"document-relationships-part-missing | _rels/doc.xml.rels | main document relationships part is absent from "
        "the package"}},
  });
}

TEST(StructureChecks, RelationshipTargets) {
  TestPackage package = make_package(clean_parts());
  opc::PackageRelationship missing;
  missing.relationship_part_name = "word/_rels/document.xml.rels";
  missing.owner_part_name = "word/document.xml";
  missing.relationship_id = "rId4";
  missing.target = "header9.xml";
  missing.target_status = opc::RelationshipTargetStatus::InternalMissing;
  opc::PackageRelationship invalid = missing;
  invalid.relationship_id = "rId5";
  invalid.target = "../../x.xml";
  invalid.target_status = opc::RelationshipTargetStatus::Invalid;
  package.relationships.push_back(missing);
  package.relationships.push_back(invalid);
  EXPECT_THAT(diagnostics(analyse(package).analysis),
              ElementsAre("relationship-target-invalid | word/_rels/document.xml.rels#rId5 | internal relationship "
                          "target ../../x.xml cannot be resolved safely",
                          "relationship-target-missing | word/_rels/document.xml.rels#rId4 | internal relationship "
                          "target header9.xml resolves to missing package part <unresolved>"));
}

TEST(StructureChecks, SectionReferences) {
  auto package_with = [](std::string_view reference, std::initializer_list<Relationship> extra) {
    PartTexts parts = clean_parts("<w:p/><w:sectPr>" + std::string(reference) + "</w:sectPr>");
    std::string rels = relationships_xml(extra);
    set_part(parts, "word/_rels/document.xml.rels", rels);
    set_part(parts, "word/header1.xml", word_xml("hdr", ""));
    set_part(parts, "word/footer1.xml", word_xml("ftr", ""));
    set_part(parts, "[Content_Types].xml",
             content_types_xml({{"/word/document.xml", kMainContentType},
                                {"/word/styles.xml", kStylesContentType},
                                {"/word/header1.xml", kHeaderType},
                                {"/word/footer1.xml",
                                 "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml"}}));
    return parts;
  };
  expect_diagnostics({
      {"resolved", package_with("<w:headerReference r:id=\"rId7\"/>", {{"rId7", "header", "header1.xml"}}), {}},
      {"missing id",
       package_with("<w:footerReference w:type=\"default\"/>", {}),
       {"section-footer-reference-malformed | word/document.xml | footer reference is missing @r:id"}},
      {"no such relationship",
       package_with("<w:headerReference r:id=\"rId7\"/>", {}),
       {"section-header-reference-relationship-missing | word/document.xml | header reference rId7 is missing from "
        "word/_rels/document.xml.rels"}},
      {"relationship of the footer type",
       package_with("<w:headerReference r:id=\"rId7\"/>", {{"rId7", "footer", "footer1.xml"}}),
       {"section-header-reference-type-mismatch | word/_rels/document.xml.rels#rId7 | header reference rId7 points to "
        "unexpected relationship type http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer"}},
      {"resolves to a footer part",
       package_with("<w:headerReference r:id=\"rId7\"/>", {{"rId7", "header", "footer1.xml"}}),
       {"section-header-reference-target-kind-mismatch | word/_rels/document.xml.rels#rId7 | header reference rId7 "
        "resolves to unexpected package part Some(\"word/footer1.xml\")"}},
      {"target missing",
       package_with("<w:footerReference r:id=\"rId8\"/>", {{"rId8", "footer", "footer9.xml"}}),
       {"relationship-target-missing | word/_rels/document.xml.rels#rId8 | internal relationship target footer9.xml "
        "resolves to missing package part word/footer9.xml",
        "section-footer-reference-unresolved | word/_rels/document.xml.rels#rId8 | footer reference rId8 resolves to "
        "Some(\"word/footer9.xml\") with status InternalMissing"}},
  });
}

TEST(StructureChecks, ExternalTargets) {
  struct Target {
    std::string_view target;
    bool well_formed;
  };
  for (const Target& t : std::initializer_list<Target>{
           {"http://example.com/path", true},
           {"mailto:someone@example.com", true},
           {"media/pic.png", true},
           {"../x:y", true},
           {" https://example.com/ ", true},
           {"a+b-c.d:rest", true},
           {"1http://example.com", false},
           {":x", false},
           {"a b", false},
           {"a|b", false},
           {"", false},
           {"   ", false},
           {"http://x/\x7F", false},
           {"http://x/\xC2\x85y", false},
           {"http://x/<y>", false},
           {"ht_tp://x", false},
       }) {
    SCOPED_TRACE(t.target);
    EXPECT_EQ(checks::is_well_formed_external_target(t.target), t.well_formed);
  }
  PartTexts parts = clean_parts();
  set_part(parts, "word/_rels/document.xml.rels",
           relationships_xml({{"rId1", "styles", "styles.xml"}, {"rId9", "hyperlink", "a&quot;b c", true}}));
  EXPECT_THAT(diagnostics_of(parts),
              ElementsAre("external-target-malformed | word/_rels/document.xml.rels#rId9 | external relationship "
                          "target \"a\\\"b c\" is not a well-formed URI-like target"));
}

TEST(StructureChecks, CarriedSectionFindingsAppearOnce) {
  expect_diagnostics({
      {"the same finding twice",
       clean_parts("<w:p/><w:sectPr><w:pgSz w:w=\"x\"/><w:footnotePr><w:numRestart w:val=\"y\"/></w:footnotePr>"
                   "</w:sectPr><w:sectPr><w:pgSz w:w=\"x\"/></w:sectPr>"),
       {"section-footnote-restart-invalid | word/document.xml | section footnote restart has unsupported w:val "
        "value y",
        "section-properties-invalid | word/document.xml | section property <pgSz> has non-numeric w:w value x"}},
  });
}

TEST(StructureChecks, ResolveMainDocumentPartName) {
  TestPackage package = make_package(clean_parts());
  EXPECT_EQ(resolve_main_document_part_name(package.relationships, package.inventory), "word/document.xml");
  opc::PackageRelationship other = package.relationships.front();
  other.resolved_target = "Word/Main.xml";
  other.relationship_type = "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";
  package.relationships.insert(package.relationships.begin(), other);
  // Not in the inventory: skipped.
  EXPECT_EQ(resolve_main_document_part_name(package.relationships, package.inventory), "word/document.xml");
  package.inventory.push_back({.name = "word/main.xml"});
  EXPECT_EQ(resolve_main_document_part_name(package.relationships, package.inventory), "Word/Main.xml");
  EXPECT_EQ(resolve_main_document_part_name({}, {}), "word/document.xml");
}

// ---- Numbering -------------------------------------------------------------

const std::string kNumberingType = "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml";

PartTexts numbering_package(std::string_view numbering, std::string_view body = "<w:p/>") {
  PartTexts parts = clean_parts(body);
  set_part(parts, "word/numbering.xml", word_xml("numbering", numbering));
  set_part(parts, "[Content_Types].xml",
           content_types_xml({{"/word/document.xml", kMainContentType},
                              {"/word/styles.xml", kStylesContentType},
                              {"/word/numbering.xml", kNumberingType}}));
  return parts;
}

std::string abstract_levels(int id, int levels) {
  std::string out = "<w:abstractNum w:abstractNumId=\"" + std::to_string(id) + "\">";
  for (int i = 0; i < levels; ++i) out += "<w:lvl w:ilvl=\"" + std::to_string(i) + "\"/>";
  return out + "</w:abstractNum>";
}

std::string override_start(std::string_view start) {
  return "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"0\">" + std::string(start) +
         "</w:lvlOverride></w:num>";
}

TEST(NumberingChecks, NumberingPart) {
  const std::string N = "word/numbering.xml";
  expect_diagnostics({
      {"duplicate numId",
       numbering_package(abstract_levels(0, 1) + "<w:num w:numId=\"3\"/><w:num w:numId=\"3\"/>"),
       {"numbering-definition-duplicate-num-id | " + N + " | numbering definition contains duplicate numId 3"}},
      {"missing abstract definition",
       numbering_package("<w:num w:numId=\"1\"><w:abstractNumId w:val=\"7\"/><w:lvlOverride/></w:num>"),
       {"numbering-abstract-num-reference-unresolved | " + N +
        " | numbering definition numId 1 references missing abstractNumId 7"}},
      {"abstractNumId without a value is not checked",
       numbering_package("<w:num w:numId=\"1\"><w:abstractNumId/><w:lvlOverride/></w:num>"), {}},
      {"override without ilvl",
       numbering_package(abstract_levels(0, 1) +
                         "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride><w:startOverride "
                         "w:val=\"x\"/></w:lvlOverride></w:num>"),
       {"numbering-level-override-malformed | " + N +
        " | numbering definition numId 1 has level override without numeric ilvl attribute"}},
      {"override of a missing level",
       numbering_package(abstract_levels(0, 9) +
                         "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"9\"><w:startOverride "
                         "w:val=\"4294967295\"/></w:lvlOverride></w:num>"),
       {"numbering-level-override-unresolved-ilvl | " + N +
        " | numbering definition numId 1 references override ilvl 9, but abstractNumId 0 has no matching level"}},
      {"a later abstract definition replaces the levels",
       numbering_package(abstract_levels(0, 9) + abstract_levels(0, 1) +
                         "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"3\"/></w:num>"),
       {"numbering-level-override-unresolved-ilvl | " + N +
        " | numbering definition numId 1 references override ilvl 3, but abstractNumId 0 has no matching level"}},
      {"numbering part not UTF-8",
       with(numbering_package(""), {{"word/numbering.xml", "\xC3"}}),
       {"numbering-part-invalid-utf8 | " + N +
        " | numbering part cannot be decoded as UTF-8: incomplete utf-8 byte sequence from index 0"}},
  });
  for (std::string_view bad : {"4294967296", "-1", "+", "", " ", "1 "}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(diagnostics_of(numbering_package(abstract_levels(0, 1) +
                                               override_start("<w:startOverride w:val=\"" + std::string(bad) + "\"/>"))),
              std::vector<std::string>{"numbering-level-override-malformed | " + N +
                                       " | numbering definition numId 1 override ilvl 0 has non-numeric startOverride"});
  }
  for (std::string_view good : {"<w:startOverride w:val=\"4294967295\"/>", "<w:startOverride w:val=\"+5\"/>", ""}) {
    SCOPED_TRACE(good);
    EXPECT_THAT(diagnostics_of(numbering_package(abstract_levels(0, 1) + override_start(good))), IsEmpty());
  }
  EXPECT_EQ(diagnostics_of(numbering_package(abstract_levels(0, 1) + override_start("<w:startOverride/>"))),
            std::vector<std::string>{"numbering-level-override-malformed | " + N +
                                     " | numbering definition numId 1 override ilvl 0 has non-numeric startOverride"});
}

TEST(NumberingChecks, NumberingReferences) {
  const std::string body = "<w:p><w:pPr><w:numPr><w:numId w:val=\"0\"/></w:numPr></w:pPr></w:p>"
                           "<w:p><w:pPr><w:numPr><w:numId w:val=\"5\"/></w:numPr></w:pPr></w:p>"
                           "<w:p><w:pPr><w:numPr><w:numId w:val=\"5\"/></w:numPr></w:pPr></w:p>";
  const std::string unresolved =
      "numbering-reference-unresolved | word/document.xml | paragraph references numbering id 5, but no matching "
      "numbering definition is present";
  expect_diagnostics({
      {"no numbering part", clean_parts(body), {unresolved}},
      {"defined", numbering_package("<w:num w:numId=\"5\"/>", body), {}},
      {"defined elsewhere only", numbering_package("<w:num w:numId=\"6\"/>", body), {unresolved}},
  });
}

// ---- Fields and bookmarks --------------------------------------------------

TEST(FieldChecks, MalformedInstructions) {
  struct Instruction {
    std::string_view text;
    bool malformed;
  };
  for (const Instruction& i : std::initializer_list<Instruction>{
           {"PAGE", false},
           {"PAGE \\* MERGEFORMAT", false},
           {"REF _Ref1 \\h", false},
           {"REF \"bm 1\"", false},
           {"HYPERLINK \"http://x\"", false},
           {"REF", true},
           {"  REF  ", true},
           {"REF \\h", true},
           {"ref \\h", true},
           {"SEQ *", true},
           {"NOTEREF \"\"", true},
           {"a \"b\" \"c", true},
           {"PAGE \\", true},
           {"", true},
           {"   ", true},
           {"PAGE \\*", true},
           {"PAGE \\*\\h", true},
           {"PAGE \\#", true},
           {"QUOTE &quot;x", true},
       }) {
    SCOPED_TRACE(i.text);
    EXPECT_EQ(checks::is_malformed_field_instruction(i.text), i.malformed);
  }
}

TEST(FieldChecks, InstructionWords) {
  EXPECT_THAT(checks::instruction_words(" REF  \"_Ref1\" {x} \u201Cq\u201D '' \\h"),
              ElementsAre("REF", "_Ref1", "x", "q", "", "\\h"));
}

std::string simple_field(std::string_view instruction) {
  return "<w:p><w:fldSimple w:instr=\"" + std::string(instruction) + "\"/></w:p>";
}

TEST(FieldChecks, DocumentFields) {
  const std::string bookmark = "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"bm1\"/></w:p>";
  auto unresolved = [](std::string_view keyword, std::string_view target) {
    return std::vector<std::string>{
        "field-cross-reference-target-unresolved | word/document.xml | " + std::string(keyword) + " field target \"" +
            std::string(target) + "\" does not resolve to any <w:bookmarkStart @w:name> in word/document.xml",
        "field-reference-unresolved | word/document.xml | " + std::string(keyword) + " target \"" +
            std::string(target) + "\" does not match any bookmarkStart name in the document"};
  };
  expect_diagnostics({
      {"page", clean_parts(simple_field("PAGE")), {}},
      {"malformed", clean_parts(simple_field("REF \\h")),
       {"field-instruction-malformed | word/document.xml | field instruction \"REF \\\\h\" appears malformed"}},
      {"unresolved REF", clean_parts(simple_field("REF _Ref123 \\h")), unresolved("REF", "_Ref123")},
      {"quoted target compares without quotes", clean_parts(bookmark + simple_field("REF &quot;bm1&quot;")), {}},
      {"a keyword anywhere", clean_parts(simple_field("IF x pageref bm1 y")), unresolved("PAGEREF", "bm1")},
      {"a keyword after a keyword is no target", clean_parts(bookmark + simple_field("REF REF bm1")), {}},
      {"duplicate bookmark ids",
       clean_parts(bookmark + bookmark),
       {"bookmark-id-duplicate | word/document.xml | duplicate bookmarkStart @w:id=1 detected"}},
  });
}

TEST(FieldChecks, FooterSimpleFields) {
  PartTexts parts = clean_parts();
  set_part(parts, "word/footer1.xml", word_xml("ftr", "<w:p><w:fldSimple w:instr=\" \"/></w:p>"));
  set_part(parts, "word/header1.xml", word_xml("hdr", "<w:p><w:fldSimple/></w:p>"));
  set_part(parts, "[Content_Types].xml",
           content_types_xml({{"/word/document.xml", kMainContentType},
                              {"/word/styles.xml", kStylesContentType},
                              {"/word/header1.xml", kHeaderType},
                              {"/word/footer1.xml",
                               "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml"}}));
  EXPECT_THAT(diagnostics_of(parts),
              ElementsAre("footer-field-instruction-missing | word/footer1.xml | footer simple field <w:fldSimple> is "
                          "missing non-empty @w:instr"));
}

TEST(FieldChecks, BibliographySources) {
  auto package_with = [](std::string_view body, std::string item) {
    PartTexts parts = clean_parts(body);
    set_part(parts, "word/_rels/document.xml.rels",
             relationships_xml({{"rId1", "styles", "styles.xml"}, {"rId2", "customXml", "../customXml/item1.xml"}}));
    set_part(parts, "customXml/item1.xml", std::move(item));
    return parts;
  };
  const std::string citation = simple_field(" CITATION src1 \\l 1033 ");
  expect_diagnostics({
      {"not UTF-8",
       package_with(citation, "\xFF"),
       {"bibliography-part-invalid-utf8 | customXml/item1.xml | bibliography customXml part cannot be decoded as "
        "UTF-8"}},
      {"malformed",
       package_with(simple_field("BIBLIOGRAPHY"), "<b:Sources>"),
       {"bibliography-part-malformed-xml | customXml/item1.xml | bibliography customXml part cannot be parsed as "
        "XML"}},
      {"well formed", package_with(citation, "<Sources/>"), {}},
      {"no citation field, nothing checked", package_with(simple_field("PAGE"), "\xFF"), {}},
  });
}

TEST(FieldChecks, BibliographyPartWithoutFactsIsScanned) {
  // Facts are kept by exact name; a relationship whose target differs in case
  // finds the part without facts and scans it there.
  PartTexts parts = clean_parts(simple_field("CITATION x"));
  set_part(parts, "word/_rels/document.xml.rels",
           relationships_xml({{"rId1", "styles", "styles.xml"},
                              {"rId2", "customXml", "../customXml/Item1.xml"},
                              {"rId3", "customXml", "../customXml/ITEM1.xml"}}));
  set_part(parts, "customXml/item1.xml", "\xFF");
  EXPECT_THAT(diagnostics_of(parts),
              ElementsAre("bibliography-part-invalid-utf8 | customXml/ITEM1.xml | bibliography customXml part cannot "
                          "be decoded as UTF-8",
                          "bibliography-part-invalid-utf8 | customXml/Item1.xml | bibliography customXml part cannot "
                          "be decoded as UTF-8"));
  EXPECT_EQ(find_package_entry_ignore_case(make_package(parts).parts, "CUSTOMXML/ITEM1.XML")->name,
            "customXml/item1.xml");
  EXPECT_EQ(find_package_entry_ignore_case(make_package(parts).parts, "customXml/item1.xm"), nullptr);
}

// ---- Notes -----------------------------------------------------------------

std::string separators() {
  return "<w:footnote w:type=\"separator\" w:id=\"-1\"/><w:footnote w:type=\"continuationSeparator\" w:id=\"0\"/>";
}

PartTexts notes_package(std::string_view body, std::optional<std::string> footnotes,
                        std::optional<std::string> settings = std::nullopt) {
  PartTexts parts = clean_parts(body);
  if (footnotes) set_part(parts, "word/footnotes.xml", *footnotes);
  if (settings) set_part(parts, "word/settings.xml", *settings);
  return parts;
}

TEST(NoteChecks, NotePartsAndReferences) {
  const std::string F = "word/footnotes.xml";
  const std::string references =
      "<w:p><w:r><w:footnoteReference w:id=\"1\"/><w:footnoteReference w:id=\"2\"/><w:footnoteReference/>"
      "</w:r></w:p>";
  expect_diagnostics({
      {"resolved", notes_package("<w:p><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>",
                                 word_xml("footnotes", separators() + "<w:footnote w:id=\"1\"/>")),
       {}},
      {"references checked",
       notes_package(references, word_xml("footnotes", separators() + "<w:footnote w:id=\"1\"/>")),
       {"note-reference-id-missing | word/document.xml | footnote reference element <footnoteReference> is missing "
        "w:id",
        "note-reference-unresolved | word/document.xml | footnote reference id 2 does not resolve in " + F}},
      {"no footnotes part, nothing checked", notes_package(references, std::nullopt), {}},
      {"no footnote element at all",
       notes_package("<w:p/>", word_xml("footnotes", "")),
       {"note-continuation-separator-missing | " + F +
            " | footnote part is missing required continuation separator note (w:type=\"continuationSeparator\")",
        "note-separator-missing | " + F + " | footnote part is missing required separator note (w:type=\"separator\")"}},
      {"ids missing and duplicated",
       notes_package("<w:p/>", word_xml("footnotes", separators() + "<w:footnote/><w:footnote w:id=\"0\"/>")),
       {"note-id-duplicate | " + F + " | duplicate footnote id 0 is present",
        "note-id-missing | " + F + " | note element <footnote> is missing required w:id attribute"}},
      {"malformed footnotes part, references not checked",
       notes_package(references, "<w:footnotes>"),
       {"note-part-malformed-xml | " + F + " | note package part " + F +
        " cannot be parsed as XML: " + collect_analysis_source_facts("<w:footnotes>").error()}},
      {"endnotes",
       with(clean_parts("<w:p><w:r><w:endnoteReference w:id=\"3\"/></w:r></w:p>"),
            {{"word/endnotes.xml", word_xml("endnotes", "<w:endnote w:type=\"separator\" w:id=\"0\"/>")}}),
       {"note-continuation-separator-missing | word/endnotes.xml | endnote part is missing required continuation "
        "separator note (w:type=\"continuationSeparator\")",
        "note-reference-unresolved | word/document.xml | endnote reference id 3 does not resolve in "
        "word/endnotes.xml"}},
  });
}

TEST(NoteChecks, NoteSettings) {
  const std::string S = "word/settings.xml";
  auto settings = [](std::string_view note_properties) {
    return word_xml("settings", note_properties);
  };
  const std::string footnotes = word_xml("footnotes", separators());
  expect_diagnostics({
      {"numStart 0",
       notes_package("<w:p/>", footnotes, settings("<w:footnotePr><w:numStart w:val=\"0\"/></w:footnotePr>")),
       {"note-numbering-start-invalid | " + S + " | footnote numbering start must be a positive integer; found \"0\""}},
      {"numStart +3 and a format pass",
       notes_package("<w:p/>", footnotes,
                     settings("<w:footnotePr><w:numFmt w:val=\"decimal\"/><w:numStart w:val=\"+3\"/></w:footnotePr>")),
       {}},
      {"numStart absent, out of range, blank-padded",
       notes_package("<w:p/>", footnotes,
                     settings("<w:endnotePr><w:numStart/><w:numStart w:val=\"2147483648\"/><w:numStart w:val=\" 1\"/>"
                              "<w:numStart w:val=\"2147483647\"/></w:endnotePr>")),
       {"note-numbering-start-invalid | " + S + " | endnote numbering start must be a positive integer; found \" 1\"",
        "note-numbering-start-invalid | " + S + " | endnote numbering start must be a positive integer; found \"\"",
        "note-numbering-start-invalid | " + S +
            " | endnote numbering start must be a positive integer; found \"2147483648\""}},
      {"format missing",
       notes_package("<w:p/>", footnotes, settings("<w:footnotePr><w:numFmt w:val=\" \"/></w:footnotePr>")),
       {"note-numbering-format-missing | " + S + " | footnote numbering format entry <w:numFmt> is missing @w:val"}},
      {"settings reference ids",
       notes_package("<w:p/>", footnotes,
                     settings("<w:footnotePr><w:footnote w:id=\"-1\"/><w:footnote w:id=\"5\"/><w:footnote/>"
                              "</w:footnotePr>")),
       {"note-settings-reference-id-missing | " + S + " | footnote settings reference <w:footnote> is missing @w:id",
        "note-settings-reference-unresolved | " + S +
            " | footnote settings reference id 5 does not resolve in word/footnotes.xml"}},
      {"a settings id -1 that the notes lack",
       notes_package("<w:p/>", word_xml("footnotes", "<w:footnote w:type=\"separator\" w:id=\"0\"/>"
                                                     "<w:footnote w:type=\"continuationSeparator\" w:id=\"1\"/>"),
                     settings("<w:footnotePr><w:footnote w:id=\"-1\"/></w:footnotePr>")),
       {"note-settings-reference-unresolved | " + S +
        " | footnote settings reference id -1 does not resolve in word/footnotes.xml"}},
      {"ids are not resolved without a notes part",
       notes_package("<w:p/>", std::nullopt, settings("<w:footnotePr><w:footnote w:id=\"5\"/></w:footnotePr>")), {}},
      {"settings malformed",
       notes_package("<w:p/>", footnotes, "<w:settings>"),
       {"note-settings-part-malformed-xml | " + S + " | settings part cannot be parsed while reading note settings: " +
        collect_analysis_source_facts("<w:settings>").error()}},
  });
}

}  // namespace
}  // namespace penlark::ooxml
