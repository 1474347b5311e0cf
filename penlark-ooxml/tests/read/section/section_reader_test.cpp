#include "read/section/section_reader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "read/block_reader_fixture.hpp"

namespace penlark::ooxml {
namespace {

using block_fixture::described;
using block_fixture::kinds;
using block_fixture::nth_element;
using block_fixture::parse_body;
using testing::ElementsAre;
using testing::IsEmpty;

model::DocumentSection read_section(std::string_view children, const PartReadContext& part = {}) {
  const auto doc = parse_body("<w:sectPr>" + std::string(children) + "</w:sectPr>");
  return read_section_properties(part, doc, nth_element(doc, "sectPr"), 3);
}

const std::string kPresent = "section property <{}> is present but remains outside D1 until later compute/layout tiles";

std::string present(std::string_view name) {
  std::string detail = kPresent;
  detail.replace(detail.find("{}"), 2, name);
  return "section-property-present @ section[3]: " + detail;
}

TEST(SectionProperties, EmptySectionHasOnlyDefaults) {
  EXPECT_EQ(read_section(""), model::DocumentSection{});
  EXPECT_EQ(read_section("text<!--c-->"), model::DocumentSection{});
}

TEST(SectionProperties, ReadsPageSizeMarginsAndPaperSource) {
  const model::DocumentSection section = read_section(
      R"(<w:pgSz w:w="12240" w:h="15840" w:orient="landscape"/>)"
      R"(<w:pgMar w:top="-720" w:right="0.5in" w:bottom="1440" w:left="1440" w:header="720" w:footer="720"/>)"
      R"(<w:paperSrc w:first="1in" w:other="7"/>)");
  EXPECT_EQ(section.page_width_twips, 12240u);
  EXPECT_EQ(section.page_height_twips, 15840u);
  EXPECT_EQ(section.page_orientation, "landscape");
  EXPECT_EQ(section.margin_top_twips, -720);
  EXPECT_EQ(section.margin_right_twips, 720);
  EXPECT_FALSE(section.gutter_twips);
  EXPECT_EQ(section.paper_source_first, 1440u);  // a measure reads, and is still called malformed
  EXPECT_EQ(section.paper_source_other, 7u);
  EXPECT_THAT(described(section.support_markers),
              ElementsAre("section-page-margins-malformed @ section[3]: section page margins are missing one or more "
                          "numeric edge attributes",
                          "section-paper-source-malformed @ section[3]: section paper source contains a non-numeric "
                          "@w:first or @w:other",
                          present("paperSrc"), present("pgMar"), present("pgSz")));
}

TEST(SectionProperties, ReadsColumns) {
  struct Case {
    std::string_view cols;
    std::optional<std::uint32_t> count, space;
    std::vector<std::string> kinds;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:cols/>", 1u, 720u, {"section-property-present"}},
           {R"(<w:cols w:num="2"/>)", 2u, 720u, {"section-columns-layout-deferred", "section-property-present"}},
           {R"(<w:cols w:num="x" w:space="5"/>)", {}, 5u, {"section-columns-malformed", "section-property-present"}},
           {R"(<w:cols w:num="1" w:space="1in"/>)", 1u, {}, {"section-columns-malformed", "section-property-present"}},
       }) {
    SCOPED_TRACE(c.cols);
    const model::DocumentSection section = read_section(c.cols);
    EXPECT_EQ(section.column_count, c.count);
    EXPECT_EQ(section.column_space_twips, c.space);
    EXPECT_EQ(kinds(section.support_markers), c.kinds);
  }
}

TEST(SectionProperties, ReadsTypeAlignmentAndFlags) {
  {
    const model::DocumentSection section = read_section(R"(<w:type/><w:vAlign w:val="Center"/><w:titlePg w:val="False"/>)");
    EXPECT_FALSE(section.section_type);
    EXPECT_FALSE(section.vertical_alignment);
    EXPECT_TRUE(section.title_page);
    EXPECT_THAT(kinds(section.support_markers),
                ElementsAre("section-break-type-malformed", "section-break-type-missing-value",
                            "section-property-present", "section-property-present", "section-property-present",
                            "section-vertical-alignment-malformed"));
  }
  {
    const model::DocumentSection section =
        read_section(R"(<w:type w:val=""/><w:vAlign w:val="both"/><w:titlePg w:val="false"/><w:noEndnote/>)");
    EXPECT_EQ(section.section_type, "");
    EXPECT_EQ(section.section_break_type, "");
    EXPECT_EQ(section.vertical_alignment, "both");
    EXPECT_FALSE(section.title_page);
    EXPECT_TRUE(section.suppress_endnotes);
    EXPECT_EQ(section.support_markers.at(0).detail,
              R"(section break type <w:type w:val=""/> is modeled for D36 section traversal)");
  }
}

TEST(SectionProperties, ReadsPageAndLineNumbering) {
  const model::DocumentSection section = read_section(
      R"(<w:pgNumType w:start="1"/><w:pgNumType w:start="2"/><w:pgNumType w:start="1in" w:fmt="upperRoman"/>)"
      R"(<w:lnNumType w:countBy="0" w:start="x"/>)");
  EXPECT_EQ(section.page_number_start, 1440u);
  EXPECT_EQ(section.page_number_format, "upperRoman");
  EXPECT_EQ(section.line_numbering_restart_mode, "newPage");
  EXPECT_EQ(section.line_numbering_count_by, 0u);
  EXPECT_FALSE(section.line_numbering_start);
  EXPECT_THAT(described(section.support_markers),
              ElementsAre("section-line-numbering-malformed @ section[3]: section line numbering contains "
                          "non-numeric @w:countBy, @w:start, or @w:distance",
                          "section-line-numbering-present @ section[3]: section line numbering is captured as a D36 "
                          "semantic/writeback fact; J3 visual line-number rendering remains outside this tile",
                          "section-page-numbering-deferred @ section[3]: section page-number start is captured as D1 "
                          "fact; effective pagination and visual page number sequencing remain outside this bounded "
                          "tile",
                          "section-page-numbering-deferred @ section[3]: section page-number start is captured as D1 "
                          "fact; effective pagination and visual page number sequencing remain outside this bounded "
                          "tile",
                          "section-page-numbering-deferred @ section[3]: section page-number start is captured as D1 "
                          "fact; effective pagination and visual page number sequencing remain outside this bounded "
                          "tile",
                          "section-page-numbering-malformed @ section[3]: section page numbering defines multiple "
                          "<w:pgNumType> entries",
                          "section-page-numbering-malformed @ section[3]: section page numbering restart contains "
                          "non-numeric @w:start",
                          present("lnNumType"), present("pgNumType"), present("pgNumType"), present("pgNumType")));
  const model::DocumentSection bare = read_section("<w:lnNumType/>");
  EXPECT_EQ(bare.line_numbering_count_by, 1u);
  EXPECT_FALSE(bare.line_numbering_distance_twips);
  EXPECT_THAT(kinds(bare.support_markers), ElementsAre("section-line-numbering-present", "section-property-present"));
}

TEST(SectionProperties, ReadsTheFirstUsablePageBorderSide) {
  struct Case {
    std::string_view borders;
    std::optional<model::DocumentPageBorder> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:pgBorders><w:top w:val="nil"/><w:left w:val="single" w:sz="8"/></w:pgBorders>)", std::nullopt},
           {R"(<w:pgBorders><w:insideH/><w:top/></w:pgBorders>)",
            model::DocumentPageBorder{"single", "AUTO", 4, 0, false, "text"}},
           {R"(<w:pgBorders w:offsetFrom="page"><w:left w:val="double" w:color="ff00aa" w:sz="x" w:space="3" w:shadow="on"/></w:pgBorders>)",
            model::DocumentPageBorder{"double", "FF00AA", 4, 3, true, "page"}},
           {R"(<w:pgBorders><w:bottom w:shadow="True"/></w:pgBorders>)",
            model::DocumentPageBorder{"single", "AUTO", 4, 0, false, "text"}},
           {R"(<w:pgBorders><w:insideV/></w:pgBorders>)", std::nullopt},
       }) {
    SCOPED_TRACE(c.borders);
    EXPECT_EQ(read_section(c.borders).page_border, c.expected);
  }
}

TEST(SectionProperties, ReadsNotePropertiesAndRestartPolicies) {
  const model::DocumentSection section = read_section(
      R"(<w:footnotePr><w:numRestart w:val=" eachPage "/><w:numStart w:val="x"/></w:footnotePr>)"
      R"(<w:endnotePr><w:numRestart w:val="weekly"/><w:numRestart w:val="eachSect"/><w:pos/></w:endnotePr>)");
  ASSERT_TRUE(section.footnote_properties);
  EXPECT_EQ(section.footnote_properties->source_location, "section[3].footnotePr");
  EXPECT_EQ(section.footnote_properties->num_restart, " eachPage ");
  EXPECT_FALSE(section.footnote_properties->num_start);
  EXPECT_THAT(kinds(section.footnote_properties->support_markers),
              ElementsAre("footnote-number-start-malformed", "footnote-numbering-properties-active"));
  EXPECT_EQ(section.footnote_restart_policy, "eachPage");
  EXPECT_EQ(section.endnote_restart_policy, "weekly");
  EXPECT_THAT(described(section.support_markers),
              ElementsAre("section-endnote-restart-deferred @ section[3]: section endnote restart policy is captured "
                          "as D1 fact; effective note numbering behavior remains outside this bounded tile",
                          "section-endnote-restart-malformed @ section[3]: section endnote restart defines multiple "
                          "<w:numRestart> entries",
                          "section-endnote-restart-malformed @ section[3]: section endnote restart has unsupported "
                          "@w:val value weekly",
                          "section-footnote-restart-deferred @ section[3]: section footnote restart policy is "
                          "captured as D1 fact; effective note numbering behavior remains outside this bounded tile",
                          present("endnotePr"), present("footnotePr")));
  const model::DocumentSection blank = read_section(R"(<w:footnotePr><w:numRestart w:val="  "/></w:footnotePr>)");
  EXPECT_FALSE(blank.footnote_restart_policy);
  EXPECT_THAT(kinds(blank.support_markers), ElementsAre("section-footnote-restart-malformed", "section-property-present"));
}

TEST(SectionProperties, EmptyNotePropertiesCarryOnlyTheSummary) {
  const model::DocumentSection section = read_section("<w:footnotePr/>");
  ASSERT_TRUE(section.footnote_properties);
  EXPECT_THAT(described(section.footnote_properties->support_markers),
              ElementsAre("footnote-numbering-properties-active @ section[3].footnotePr: D1 models section-level "
                          "footnotePr bounded numbering properties numFmt=decimal-default numStart=1-default "
                          "numRestart=default pos=default; D5 may use supported numFmt/numStart for visible markers "
                          "while exact Word footnote/endnote placement, continuation, and unsupported override "
                          "semantics remain unclaimed"));
}

TEST(SectionProperties, UnknownChildrenLeaveSortedGenericMarkers) {
  const model::DocumentSection section =
      read_section(R"(<w:textDirection/><w:docGrid/><x:type xmlns:x="urn:x" x:val="nextPage"/><w:sectPrChange/>)");
  EXPECT_EQ(section.section_type, "nextPage");  // recognised in any namespace
  EXPECT_THAT(described(section.support_markers),
              ElementsAre("section-break-type-present @ section[3]: section break type <w:type w:val=\"nextPage\"/> "
                          "is modeled for D36 section traversal",
                          present("docGrid"), present("sectPrChange"), present("textDirection"), present("type")));
}

opc::PackageRelationship relationship(std::string id, std::string type, std::optional<std::string> target,
                                 opc::RelationshipTargetStatus status) {
  opc::PackageRelationship record;
  record.relationship_part_name = "word/_rels/document.xml.rels";
  record.owner_part_name = "word/document.xml";
  record.relationship_id = std::move(id);
  record.relationship_type = std::move(type);
  record.target = target.value_or("");
  record.resolved_target = std::move(target);
  record.target_status = status;
  return record;
}

TEST(SectionReferences, ChecksReferencesAgainstTheDocumentRelationships) {
  using Status = opc::RelationshipTargetStatus;
  const std::string header(kHeaderRelationshipType);
  std::vector<opc::PackageRelationship> relationships{
      relationship("rId7", header, "word/header2.xml", Status::InternalPresent),
      relationship("rId8", header, "word/header9.xml", Status::InternalMissing),
      relationship("rId9", header, std::nullopt, Status::External),
      relationship("rId10", header, "word/header.XML", Status::InternalPresent),
      relationship("rId11", std::string(kFooterRelationshipType), "word/footer1.xml", Status::InternalPresent),
      relationship("rId12", header, "word/media/x", Status::InternalPresent),
  };
  relationships.push_back(relationship("rId13", header, "word/header3.xml", Status::InternalPresent));
  relationships.back().relationship_part_name = "word/_rels/header1.xml.rels";

  struct Case {
    std::string_view element;
    model::SectionReference reference;
    std::vector<std::string> markers;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:headerReference w:type="first" r:id="rId7"/>)", {"rId7", "first", "word/header2.xml"}, {}},
           {R"(<w:headerReference r:id="rId7"/>)", {"rId7", "default", "word/header2.xml"}, {}},
           {R"(<w:headerReference w:type="" r:id="rId7"/>)", {"rId7", "", "word/header2.xml"}, {}},
           {R"(<w:headerReference w:type="even"/>)", {"", "even", std::nullopt},
            {"header-reference-malformed @ section[3]: header reference is missing @r:id"}},
           {R"(<w:headerReference r:id="rId99"/>)", {"rId99", "default", std::nullopt},
            {"header-reference-unresolved @ section[3]: header reference rId99 is missing from "
             "word/_rels/document.xml.rels"}},
           {R"(<w:headerReference r:id="rId13"/>)", {"rId13", "default", std::nullopt},
            {"header-reference-unresolved @ section[3]: header reference rId13 is missing from "
             "word/_rels/document.xml.rels"}},
           {R"(<w:headerReference r:id="rId11"/>)", {"rId11", "default", std::nullopt},
            {"header-reference-type-mismatch @ section[3]: header reference rId11 points to unexpected "
             "relationship type http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer"}},
           {R"(<w:headerReference r:id="rId8"/>)", {"rId8", "default", std::nullopt},
            {"header-reference-unresolved @ section[3]: header reference rId8 resolves to "
             "Some(\"word/header9.xml\") with status InternalMissing"}},
           {R"(<w:headerReference r:id="rId9"/>)", {"rId9", "default", std::nullopt},
            {"header-reference-unresolved @ section[3]: header reference rId9 resolves to None with status "
             "External"}},
           {R"(<w:headerReference r:id="rId10"/>)", {"rId10", "default", std::nullopt},
            {"header-reference-target-kind-mismatch @ section[3]: header reference rId10 resolves to unexpected "
             "package part Some(\"word/header.XML\")"}},
           {R"(<w:headerReference r:id="rId12"/>)", {"rId12", "default", std::nullopt},
            {"header-reference-target-kind-mismatch @ section[3]: header reference rId12 resolves to unexpected "
             "package part Some(\"word/media/x\")"}},
           {R"(<w:footerReference r:id="rId7"/>)", {"rId7", "default", std::nullopt},
            {"footer-reference-type-mismatch @ section[3]: footer reference rId7 points to unexpected "
             "relationship type http://schemas.openxmlformats.org/officeDocument/2006/relationships/header"}},
       }) {
    SCOPED_TRACE(c.element);
    const PartReadContext part{.part_name = "word/document.xml", .parts = {}, .relationships = relationships};
    const model::DocumentSection section = read_section(c.element, part);
    const bool is_header = c.element.starts_with("<w:header");
    const std::vector<model::SectionReference>& references =
        is_header ? section.header_references : section.footer_references;
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(references[0], c.reference);
    EXPECT_EQ(described(section.support_markers), c.markers);
  }
}

TEST(SectionReferences, KeepsEveryReferenceInOrder) {
  const std::vector<opc::PackageRelationship> relationships{relationship(
      "rId1", std::string(kHeaderRelationshipType), "word/header1.xml", opc::RelationshipTargetStatus::InternalPresent)};
  const PartReadContext part{.part_name = "word/document.xml", .parts = {}, .relationships = relationships};
  const model::DocumentSection section = read_section(
      R"(<w:headerReference w:type="default" r:id="rId1"/><w:headerReference w:type="first" r:id="rId1"/>)", part);
  ASSERT_EQ(section.header_references.size(), 2u);
  EXPECT_EQ(section.header_references[1].reference_kind, "first");
  EXPECT_THAT(section.support_markers, IsEmpty());
}

TEST(SectionColumns, CollectsWidthsAndSpacings) {
  constexpr std::string_view kStrict = R"( xmlns:s="http://purl.oclc.org/ooxml/wordprocessingml/main")";
  const auto doc = parse_body(std::string("<w:cols") + std::string(kStrict) +
                              R"(><w:col w:w="2880"/><w:col w:space="360"/><w:col w:w="1in" w:space="-5"/>)"
                              R"(<w:col w="100" w:space="1"/><w:col s:w="300"/><w:col w:w="x" s:w="400"/>)"
                              R"(<w:col w:w="4294967295"/><w:col w:w="4294967296"/></w:cols>)");
  std::vector<NodeId> cols;
  for (std::size_t i = 0; i < 8; ++i) cols.push_back(nth_element(doc, "col", i));
  EXPECT_THAT(collect_column_widths(doc, cols), ElementsAre(2880u, 1440u, 300u, 4294967295u));
  EXPECT_THAT(collect_column_spacings(doc, cols, 720), ElementsAre(720u, 360u, 720u, 1u, 720u, 720u, 720u, 720u));
  EXPECT_THAT(collect_column_widths(doc, {}), IsEmpty());
  EXPECT_THAT(collect_column_spacings(doc, {}, 720), IsEmpty());
}

}  // namespace
}  // namespace penlark::ooxml
