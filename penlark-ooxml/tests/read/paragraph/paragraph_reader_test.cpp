#include "read/paragraph/paragraph_reader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "read/paragraph/paragraph_fixture.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentParagraph;
using paragraph_fixture::detail_of;
using paragraph_fixture::details;
using paragraph_fixture::nth_element;
using paragraph_fixture::kinds;
using paragraph_fixture::parse_body;
using testing::ElementsAre;
using testing::IsEmpty;

using paragraph_fixture::kLocation;
using paragraph_fixture::ParagraphFixture;

DocumentParagraph read_properties(std::string_view p_pr_body, bool story = false) {
  return ParagraphFixture().read_properties(p_pr_body, story);
}

TEST(ParagraphReader, PlainParagraph) {
  ParagraphFixture fixture;
  const DocumentParagraph paragraph = fixture.read("<w:r><w:t>Hello </w:t></w:r><w:r><w:t>world</w:t></w:r>");
  EXPECT_EQ(paragraph.block_index, 3u);
  EXPECT_EQ(paragraph.text, "Hello world");
  ASSERT_EQ(paragraph.runs.size(), 2u);
  EXPECT_EQ(paragraph.runs[1].run_index, 1u);
  EXPECT_THAT(paragraph.support_markers, IsEmpty());
  EXPECT_EQ(paragraph.widow_control, std::nullopt);
  EXPECT_EQ(paragraph.paragraph_mark_format, model::DocumentParagraphMarkFormat{});
}

TEST(ParagraphReader, OnOffFlagsAreExact) {
  struct Case {
    std::string_view p_pr;
    bool page_break_before, keep_with_next, keep_together;
    std::optional<bool> widow_control;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", false, false, false, std::nullopt},
           {"<w:pageBreakBefore/><w:keepNext/><w:keepLines/><w:widowControl/>", true, true, true, true},
           {R"(<w:pageBreakBefore w:val="False"/><w:keepNext w:val=" 0"/><w:widowControl w:val="0"/>)", true, true,
            false, false},
           {R"(<w:pageBreakBefore w:val="off"/><w:keepLines w:val="false"/><w:widowControl w:val="OFF"/>)", false,
            false, false, true},
           // Only the first child of a name counts.
           {R"(<w:keepNext w:val="0"/><w:keepNext/>)", false, false, false, std::nullopt},
       }) {
    SCOPED_TRACE(c.p_pr);
    const DocumentParagraph paragraph = read_properties(c.p_pr);
    EXPECT_EQ(paragraph.page_break_before, c.page_break_before);
    EXPECT_EQ(paragraph.keep_with_next, c.keep_with_next);
    EXPECT_EQ(paragraph.keep_together, c.keep_together);
    EXPECT_EQ(paragraph.widow_control, c.widow_control);
  }
}

TEST(ParagraphReader, JustificationAndIndents) {
  struct Case {
    std::string_view p_pr;
    std::optional<std::string> alignment;
    std::optional<std::int32_t> left, right, first_line;
    std::vector<std::string> kinds;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:jc w:val="both"/>)", "both", {}, {}, {}, {}},
           {R"(<w:jc w:val="distribute"/>)", "distribute", {}, {}, {}, {}},
           {R"(<w:jc w:val="justify"/>)", std::nullopt, {}, {}, {}, {"paragraph-alignment-unsupported"}},
           {R"(<w:jc w:val="left"/><w:jc w:val="Center"/>)", "left", {}, {}, {}, {"paragraph-alignment-unsupported"}},
           {R"(<w:jc w:val="left"/><w:jc/>)", "left", {}, {}, {}, {}},
           {R"(<w:ind w:start="720" w:hanging="360"/>)", {}, 720, {}, -360, {}},
           {R"(<w:ind w:left="1in" w:start="720" w:hanging="360"/>)", {}, 1440, {}, -360, {}},
           {R"(<w:ind w:right="-5" w:end="9" w:firstLine="240"/>)", {}, {}, -5, 240, {}},
           {R"(<w:ind w:end="9" w:firstLine="240" w:hanging="x"/>)", {}, {}, 9, 240, {}},
           {R"(<w:ind w:left="100"/><w:ind w:right="7"/>)", {}, std::nullopt, 7, {}, {}},  // replaced by none
           {R"(<w:ind w:hanging="-2147483648"/>)", {}, {}, {}, 2147483647, {}},
       }) {
    SCOPED_TRACE(c.p_pr);
    const DocumentParagraph paragraph = read_properties(c.p_pr);
    EXPECT_EQ(paragraph.alignment_mode, c.alignment);
    EXPECT_EQ(paragraph.left_indent_twips, c.left);
    EXPECT_EQ(paragraph.right_indent_twips, c.right);
    EXPECT_EQ(paragraph.first_line_indent_twips, c.first_line);
    EXPECT_EQ(kinds(paragraph.support_markers), c.kinds);
  }
  EXPECT_EQ(detail_of(read_properties(R"(<w:jc w:val="justify"/>)").support_markers, "paragraph-alignment-unsupported"),
            "paragraph justification <jc w:val=\"justify\"> is outside the bounded "
            "left/center/right/both/start/end/distribute/inside/outside model; no fallback guess is applied");
}

TEST(ParagraphReader, SpacingOutlineAndDirection) {
  DocumentParagraph paragraph = read_properties(R"(<w:spacing w:before="-120" w:after="12pt" w:line="240")"
                                                R"( w:lineRule="auto"/><w:outlineLvl w:val="9"/><w:bidi w:val="0"/>)");
  EXPECT_EQ(paragraph.space_before_twips, std::nullopt);
  EXPECT_EQ(paragraph.space_after_twips, 240u);
  EXPECT_EQ(paragraph.line_spacing_twips, 240u);
  EXPECT_EQ(paragraph.line_spacing_rule, "auto");
  EXPECT_EQ(paragraph.outline_level, 9);
  EXPECT_EQ(paragraph.paragraph_directionality, model::ParagraphDirectionality::LtrExplicitDirect);
  EXPECT_EQ(detail_of(paragraph.support_markers, "paragraph-bidi-present"),
            "paragraph direction marker <bidi> is parsed as explicit RTL or LTR paragraph truth, including w:val=0 "
            "overrides; D3/D5 propagate its base direction through visual run order and canvas caret/selection "
            "geometry, while exact Microsoft Word glyph fallback and kashida parity remain unclaimed");

  struct Case {
    std::string_view p_pr;
    std::optional<std::uint8_t> level;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:outlineLvl w:val="0"/>)", 0},
           {R"(<w:outlineLvl w:val="+3"/>)", 3},
           {R"(<w:outlineLvl w:val="10"/>)", std::nullopt},
           {R"(<w:outlineLvl w:val="300"/>)", std::nullopt},
           {R"(<w:outlineLvl w:val="2"/><w:outlineLvl/>)", std::nullopt},
           {R"(<w:outlineLvl w:val=" 2"/>)", std::nullopt},
       }) {
    SCOPED_TRACE(c.p_pr);
    EXPECT_EQ(read_properties(c.p_pr).outline_level, c.level);
  }

  paragraph = read_properties(R"(<w:bidi/><w:suppressLineNumbers w:val="False"/>)");
  EXPECT_EQ(paragraph.paragraph_directionality, model::ParagraphDirectionality::RtlExplicitDirect);
  EXPECT_FALSE(paragraph.suppress_line_numbers);
  EXPECT_EQ(detail_of(paragraph.support_markers, "paragraph-line-numbering-suppressed"),
            "paragraph suppresses section line numbering via <w:suppressLineNumbers/>; visual line-number rendering "
            "remains outside this D36 tile");
  EXPECT_TRUE(read_properties("<w:suppressLineNumbers/>").suppress_line_numbers);
}

TEST(ParagraphReader, TabStops) {
  using model::TabAlignment;
  using model::TabStop;
  const DocumentParagraph paragraph = read_properties(
      R"(<w:tabs><w:tab w:val="clear" w:pos="720"/><w:tab w:val="decimal" w:pos="4320" w:leader="dot"/>)"
      R"(<w:tab w:pos="x"/><w:tab w:val="bar" w:pos="1"/></w:tabs>)"
      R"(<w:tabs><w:tab w:val="end" w:pos="-90" w:leader="none"/><w:tab w:val="center" w:pos="1in" w:leader=""/>)"
      R"(<w:tab w:val="Right" w:pos="+5"/><w:tab w:val="right" w:pos="9999999999"/><w:other/></w:tabs>)");
  EXPECT_EQ(paragraph.tab_stops, (std::vector<TabStop>{
                                     {4320, TabAlignment::Char, "dot"},
                                     {0, TabAlignment::Left, std::nullopt},
                                     {-90, TabAlignment::Right, std::nullopt},
                                     {0, TabAlignment::Center, ""},
                                     {5, TabAlignment::Left, std::nullopt},
                                     {0, TabAlignment::Right, std::nullopt},
                                 }));
}

TEST(ParagraphReader, NumberingAndStyleReferences) {
  struct Case {
    std::string_view p_pr;
    std::optional<model::DocumentNumberingRef> numbering;
    std::vector<std::string> details;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:numPr><w:ilvl w:val="2"/><w:numId w:val="7"/></w:numPr>)", model::DocumentNumberingRef{7, 2}, {}},
           {R"(<w:numPr><w:numId w:val="0"/></w:numPr>)",
            std::nullopt,
            {"paragraph declares <w:numPr><w:numId w:val=\"0\"/>, which leaves the list and, in the Word object "
             "model, zeroes the left and first-line indents inherited from the style cascade"}},
           {R"(<w:numPr><w:ilvl w:val="1"/></w:numPr>)",
            std::nullopt,
            {"paragraph numbering reference is missing numId"}},
           {R"(<w:numPr><w:numId w:val="x"/></w:numPr>)",
            std::nullopt,
            {"paragraph numbering reference has non-numeric numId value: invalid digit found in string"}},
           {R"(<w:numPr><w:numId w:val="4"/></w:numPr><w:numPr><w:numId w:val="x"/></w:numPr>)",
            model::DocumentNumberingRef{4, 0},
            {"paragraph numbering reference has non-numeric numId value: invalid digit found in string"}},
           {R"(<w:pStyle/>)", std::nullopt, {"paragraph style reference is missing @w:val"}},
       }) {
    SCOPED_TRACE(c.p_pr);
    const DocumentParagraph paragraph = read_properties(c.p_pr);
    EXPECT_EQ(paragraph.numbering_ref, c.numbering);
    EXPECT_EQ(details(paragraph.support_markers), c.details);
  }
  const DocumentParagraph styled = read_properties(R"(<w:pStyle w:val="A"/><w:pStyle w:val=""/>)");
  ASSERT_TRUE(styled.style_ref);
  EXPECT_EQ(styled.style_ref->style_id, "");
}

TEST(ParagraphReader, SectionPropertiesOnlyMarkedInStories) {
  EXPECT_THAT(read_properties("<w:sectPr/>", false).support_markers, IsEmpty());
  const DocumentParagraph in_cell = read_properties("<w:sectPr/>", true);
  EXPECT_THAT(kinds(in_cell.support_markers), ElementsAre("section-break-present"));
  EXPECT_EQ(in_cell.support_markers[0].detail,
            "paragraph-level section properties are present but remain outside this story context in D1");
  EXPECT_EQ(in_cell.support_markers[0].location, kLocation);
}

TEST(ParagraphReader, ParagraphMark) {
  struct Case {
    std::string_view r_pr;
    model::DocumentParagraphMarkFormat mark;
  };
  const auto with = [](auto setter) {
    model::DocumentParagraphMarkFormat mark;
    setter(mark);
    return mark;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:sz w:val="11.5pt"/>)", with([](auto& m) { m.font_size_half_points = 23; })},
           {R"(<w:sz w:val="24.5"/>)", {}},
           {R"(<w:sz w:val="70000"/>)", {}},
           {R"(<w:sz w:val="+24"/><w:szCs w:val="-2"/>)", with([](auto& m) { m.font_size_half_points = 24; })},
           {R"(<w:sz/><w:sz w:val="30"/>)", {}},  // only the first child
           {R"(<w:rFonts w:ascii="" w:hAnsiTheme="minorHAnsi" w:cs="X"/>)", with([](auto& m) {
              m.font_ascii = "";
              m.font_hansi_theme = "minorHAnsi";
            })},
           {R"(<w:b/><w:bCs w:val="0"/><w:i w:val=" Off "/><w:iCs/><w:vanish/><w:rStyle w:val=""/><w:color w:val="FF0000"/>)",
            with([](auto& m) {
              m.bold = true;
              m.bold_complex = false;
              m.italic = false;
              m.italic_complex = true;
              m.hidden = true;
              m.character_style_id = "";
            })},
           {R"(<w:rStyle/><w:u/>)", {}},
       }) {
    SCOPED_TRACE(c.r_pr);
    const DocumentParagraph paragraph = read_properties("<w:rPr>" + std::string(c.r_pr) + "</w:rPr>");
    EXPECT_EQ(paragraph.paragraph_mark_format, c.mark);
    const bool marked = c.mark != model::DocumentParagraphMarkFormat{};
    EXPECT_EQ(kinds(paragraph.support_markers),
              marked ? std::vector<std::string>{"paragraph-mark-direct-format-preserved"} : std::vector<std::string>{});
  }
  EXPECT_EQ(read_properties(R"(<w:rPr><w:b/></w:rPr>)").support_markers[0].detail,
            "D1 preserves direct w:pPr/w:rPr font identity and size so an empty paragraph mark keeps its OOXML line "
            "material through D3/D5 pagination");
}

TEST(ParagraphReader, ShadingAndBordersComeFirst) {
  const DocumentParagraph paragraph = read_properties(
      R"(<w:jc w:val="x"/><w:shd w:val="clear" w:fill="ffcc00"/>)"
      R"(<w:pBdr><w:bottom w:val="single" w:sz="4" w:space="1" w:color="000000"/></w:pBdr><w:rPr><w:b/></w:rPr>)");
  EXPECT_EQ(paragraph.fill_color_rgb, "FFCC00");
  ASSERT_EQ(paragraph.borders.size(), 1u);
  EXPECT_EQ(paragraph.borders[0].edge, "bottom");
  EXPECT_THAT(kinds(paragraph.support_markers),
              ElementsAre("paragraph-mark-direct-format-preserved", "paragraph-alignment-unsupported"));
}

TEST(ParagraphReader, ContentControlOwnership) {
  struct Case {
    std::string_view sdt_pr;
    std::vector<std::string> kinds;
    std::string owner_detail;
    std::string lock_detail;
  };
  const std::string tail =
      "; canonical body indexing is transparent across the SDT wrapper while structured writeback preserves "
      "w:sdtPr, w:sdtEndPr, all control kinds, and unknown descendants";
  const std::string owner = "paragraph is owned by w:sdtContent ";
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:sdtPr><w:id w:val="5"/><w:tag w:val="t"/></w:sdtPr>)",
            {"structured-content-control-story"},
            owner + "(id=5, alias=-, tag=t)" + tail,
            ""},
           {"", {"structured-content-control-story"}, owner + "(id=-, alias=-, tag=-)" + tail, ""},
           {R"x(<w:sdtPr><w:alias w:val=""/><w:docPartObj><w:docPartGallery w:val="Page Numbers (Bottom of Page)"/>)x"
            R"(</w:docPartObj><w:lock w:val="sdtLocked"/></w:sdtPr>)",
            {"structured-content-control-story", "content-control-lock-control"},
            owner + "(id=-, alias=, tag=-)" + tail + "; doc_part_gallery=Page Numbers (Bottom of Page)",
            "content control declares w:lock w:val=sdtLocked"},
           {R"(<w:sdtPr><w:docPartObj/><w:lock w:val="sdtContentLocked"/></w:sdtPr>)",
            {"structured-content-control-story", "content-control-lock-contents"},
            owner + "(id=-, alias=-, tag=-)" + tail + "; doc_part_gallery=-",
            "content control declares w:lock w:val=sdtContentLocked"},
           {R"(<w:sdtPr><w:lock w:val="contentLocked"/></w:sdtPr>)",
            {"structured-content-control-story", "content-control-lock-unknown"},
            owner + "(id=-, alias=-, tag=-)" + tail,
            "content control declares w:lock w:val=contentLocked"},
           {R"(<w:sdtPr><w:lock w:val=""/></w:sdtPr>)",
            {"structured-content-control-story", "content-control-lock-unknown"},
            owner + "(id=-, alias=-, tag=-)" + tail,
            "content control declares w:lock w:val="},
           {R"(<w:sdtPr><w:lock/></w:sdtPr>)",
            {"structured-content-control-story"},
            owner + "(id=-, alias=-, tag=-)" + tail,
            ""},
       }) {
    SCOPED_TRACE(c.sdt_pr);
    ParagraphFixture fixture;
    const DocumentParagraph paragraph =
        fixture.read_in("<w:sdt>" + std::string(c.sdt_pr) + "<w:sdtContent><w:p/></w:sdtContent></w:sdt>");
    EXPECT_EQ(kinds(paragraph.support_markers), c.kinds);
    EXPECT_EQ(paragraph.support_markers[0].detail, c.owner_detail);
    if (!c.lock_detail.empty()) {
      EXPECT_EQ(paragraph.support_markers[1].detail, c.lock_detail);
    }
  }
}

TEST(ParagraphReader, ContentControlPlaceholders) {
  struct Case {
    std::string_view sdt_pr;
    std::vector<std::string> details;
  };
  const std::string showing =
      "content control (id=8, alias=Name) is currently displaying its placeholder text (w:showingPlcHdr); the first "
      "plain-text edit into this paragraph should replace the placeholder instead of inserting alongside it";
  for (const Case& c : std::initializer_list<Case>{
           {"", {}},
           {R"(<w:showingPlcHdr w:val="0"/>)", {showing}},
           {R"(<w:showingPlcHdr/><w:rPr><w:b/><w:sz w:val="24"/></w:rPr>)",
            {showing, "bold=1;size_half_points=24;color=-"}},
           {R"(<w:showingPlcHdr/><w:rPr><w:b w:val="0"/><w:color w:val="808080"/></w:rPr>)",
            {showing, "bold=0;size_half_points=-;color=808080"}},
           {R"(<w:showingPlcHdr/><w:rPr><w:b w:val="False"/></w:rPr>)", {showing, "bold=1;size_half_points=-;color=-"}},
           {R"(<w:showingPlcHdr/><w:rPr><w:sz/><w:i/></w:rPr>)", {showing}},
       }) {
    SCOPED_TRACE(c.sdt_pr);
    ParagraphFixture fixture;
    const DocumentParagraph paragraph =
        fixture.read_in(R"(<w:sdt><w:sdtPr><w:id w:val="8"/><w:alias w:val="Name"/>)" + std::string(c.sdt_pr) +
                        "</w:sdtPr><w:sdtContent><w:p/></w:sdtContent></w:sdt>");
    ASSERT_FALSE(paragraph.support_markers.empty());
    const std::vector<model::DocumentSupportMarker> after_owner(paragraph.support_markers.begin() + 1,
                                                                paragraph.support_markers.end());
    EXPECT_EQ(details(after_owner), c.details);
    for (const auto& marker : after_owner) EXPECT_EQ(marker.location, kLocation);
  }
  std::vector<model::DocumentSupportMarker> markers;
  const auto doc = parse_body("<w:p/>");
  read_content_control_placeholder(doc, platform::xml::kNoNode, kLocation, "-", "-", markers);
  EXPECT_THAT(markers, IsEmpty());
}

TEST(ParagraphReader, OnlyTheNearestContentControlCounts) {
  ParagraphFixture fixture;
  const DocumentParagraph paragraph = fixture.read_in(
      R"(<w:sdt><w:sdtPr><w:id w:val="1"/></w:sdtPr><w:sdtContent><w:tbl><w:tr><w:tc>)"
      R"(<w:sdt><w:sdtPr><w:id w:val="2"/></w:sdtPr><w:sdtContent><w:p/></w:sdtContent></w:sdt>)"
      R"(</w:tc></w:tr></w:tbl></w:sdtContent></w:sdt>)");
  EXPECT_THAT(paragraph.support_markers[0].detail, testing::StartsWith("paragraph is owned by w:sdtContent (id=2,"));
  EXPECT_EQ(paragraph.support_markers.size(), 1u);
}

TEST(ParagraphFrames, DropCapsAndGeneralFrames) {
  struct Case {
    std::string_view frame;
    std::optional<std::string> kind;
    std::optional<std::uint32_t> lines;
    std::vector<std::string> details;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(w:dropCap="drop" w:lines="3" w:wrap="around" w:vAnchor="text" w:hAnchor="text")",
            "drop",
            3,
            {"paragraph framePr dropCap=drop is modeled as a bounded Insert > Drop Cap visual/writeback route; exact "
             "Word multi-line wrap and pixel parity remain outside this tile"}},
           {R"(w:dropCap="margin" w:lines="2.5")", "margin", std::nullopt,
            {"paragraph framePr dropCap=margin is modeled as a bounded Insert > Drop Cap visual/writeback route; "
             "exact Word multi-line wrap and pixel parity remain outside this tile"}},
           {R"(w:dropCap="none" w:lines="3")", std::nullopt, std::nullopt,
            {"paragraph framePr dropCap=none is treated as no active drop cap for bounded Insert > Drop Cap visual "
             "state"}},
           {R"(w:dropCap="Drop")", std::nullopt, std::nullopt,
            {"paragraph framePr dropCap=Drop is present but outside the bounded drop/margin/none Drop Cap route"}},
           {R"(w:w="2880" w:hSpace="180" w:wrap="around" w:vAnchor="text" w:hAnchor="page" w:x="1440" w:y="1")",
            std::nullopt, std::nullopt,
            {"paragraph framePr (hAnchor=page hSpace=180 vAnchor=text w=2880 wrap=around x=1440 y=1) positions the "
             "paragraph by its own frame geometry, but D1 keeps general frames outside its bounded dropCap/xAlign "
             "routes, so the paragraph stays in ordinary flow and its frame offsets are recorded as "
             "blocked_currently_unsupported instead of being applied silently; table-cell frames are excluded "
             "because Word ignores them there"}},
           {"", std::nullopt, std::nullopt,
            {"paragraph framePr () positions the paragraph by its own frame geometry, but D1 keeps general frames "
             "outside its bounded dropCap/xAlign routes, so the paragraph stays in ordinary flow and its frame "
             "offsets are recorded as blocked_currently_unsupported instead of being applied silently; table-cell "
             "frames are excluded because Word ignores them there"}},
       }) {
    SCOPED_TRACE(c.frame);
    const DocumentParagraph paragraph = read_properties("<w:framePr " + std::string(c.frame) + "/>");
    EXPECT_EQ(paragraph.drop_cap_kind, c.kind);
    EXPECT_EQ(paragraph.drop_cap_lines, c.lines);
    EXPECT_EQ(details(paragraph.support_markers), c.details);
    EXPECT_EQ(paragraph.alignment_mode, std::nullopt);
  }
}

TEST(ParagraphFrames, GeneralFramesInTableCellsAreNotMarked) {
  ParagraphFixture fixture;
  const auto doc = parse_body(R"(<w:p><w:pPr><w:framePr w:x="1"/></w:pPr></w:p>)");
  const DocumentParagraph paragraph = read_paragraph(fixture.part, doc, nth_element(doc, "p"), 0,
                                                     "body.block[2].row[0].cell[1].block[0]", true, fixture.context);
  EXPECT_THAT(paragraph.support_markers, IsEmpty());
}

constexpr std::string_view kPageFieldRuns =
    R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> page \* MERGEFORMAT </w:instrText></w:r>)"
    R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";

TEST(ParagraphFrames, PageNumberFrames) {
  struct Case {
    std::string frame;
    std::string runs;
    std::optional<std::string> alignment;
    std::vector<std::string> kinds;
  };
  const std::string page(kPageFieldRuns);
  const std::string page_frame = R"(w:wrap="none" w:vAnchor="text" w:hAnchor="margin" w:xAlign="center")";
  for (const Case& c : std::initializer_list<Case>{
           {page_frame + R"( w:y="1")", page, "center",
            {"page-number-text-anchor-no-wrap-modeled", "page-number-frame-alignment-modeled",
             "paragraph-alignment-taken-from-frame"}},
           {page_frame + R"( w:y="240")", page, "center",
            {"page-number-frame-alignment-modeled", "paragraph-alignment-taken-from-frame"}},
           {page_frame + R"( w:y="1" w:w="0")", page, "center",
            {"page-number-frame-alignment-modeled", "paragraph-alignment-taken-from-frame"}},
           {page_frame + R"( w:y="1")", "<w:r><w:instrText> NUMPAGES </w:instrText></w:r>", "center",
            {"paragraph-frame-alignment-mapped", "paragraph-alignment-taken-from-frame"}},
           {page_frame + R"( w:y="0")", "<w:r><w:delInstrText>&#9;PAGE&#9;</w:delInstrText></w:r>", "center",
            {"page-number-text-anchor-no-wrap-modeled", "page-number-frame-alignment-modeled",
             "paragraph-alignment-taken-from-frame"}},
           {R"(w:xAlign="justify")", page, std::nullopt, {"page-number-frame-alignment-unsupported"}},
           {R"(w:xAlign="justify")", "", std::nullopt, {"paragraph-frame-alignment-unsupported"}},
       }) {
    SCOPED_TRACE(c.frame + " / " + c.runs);
    const DocumentParagraph paragraph =
        ParagraphFixture().read("<w:pPr><w:framePr " + c.frame + "/></w:pPr>" + c.runs);
    EXPECT_EQ(paragraph.alignment_mode, c.alignment);
    EXPECT_EQ(kinds(paragraph.support_markers), c.kinds);
  }
  const DocumentParagraph paragraph =
      ParagraphFixture().read("<w:pPr><w:framePr " + page_frame + R"( w:y="1"/></w:pPr>)" + page);
  EXPECT_THAT(details(paragraph.support_markers),
              ElementsAre("y_twips=1",
                          "paragraph framePr xAlign=center is modeled as bounded D36 page-number alignment for Word UI "
                          "footer PAGE fields",
                          "paragraph has no w:jc of its own; alignment_mode=center comes from w:framePr/@w:xAlign, "
                          "not from paragraph justification"));
}

TEST(ParagraphFrames, JustificationBeatsFrameAlignment) {
  DocumentParagraph paragraph = read_properties(R"(<w:framePr w:xAlign="end"/><w:jc w:val="left"/>)");
  EXPECT_EQ(paragraph.alignment_mode, "left");
  EXPECT_THAT(kinds(paragraph.support_markers), ElementsAre("paragraph-frame-alignment-mapped"));
  EXPECT_EQ(paragraph.support_markers[0].detail,
            "paragraph framePr xAlign is mapped to bounded paragraph alignment for header/footer page-number "
            "placement; full frame geometry remains deferred");

  paragraph = read_properties(R"(<w:jc w:val="both"/><w:framePr w:xAlign="end"/>)");
  EXPECT_EQ(paragraph.alignment_mode, "both");
  EXPECT_THAT(kinds(paragraph.support_markers), ElementsAre("paragraph-frame-alignment-mapped"));

  paragraph = read_properties(R"(<w:framePr w:xAlign="end"/>)");
  EXPECT_EQ(paragraph.alignment_mode, "right");
  EXPECT_THAT(paragraph.support_markers.back().detail, testing::HasSubstr("alignment_mode=right comes from"));
}

TEST(ParagraphFrames, AlignmentNames) {
  struct Case {
    std::string_view value;
    std::optional<std::string_view> frame;
    std::optional<std::string_view> justification;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"left", "left", "left"},
           {"start", "left", "start"},
           {"end", "right", "end"},
           {"distribute", "both", "distribute"},
           {"inside", "inside", "inside"},
           {"outside", "outside", "outside"},
           {"center", "center", "center"},
           {"justify", std::nullopt, std::nullopt},
           {"Left", std::nullopt, std::nullopt},
           {"", std::nullopt, std::nullopt},
       }) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(normalize_frame_alignment(c.value), c.frame);
    EXPECT_EQ(normalize_paragraph_justification(c.value), c.justification);
  }
}

TEST(ParagraphFrames, PageFieldInstructions) {
  struct Case {
    std::string_view paragraph;
    bool page;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:p><w:r><w:instrText>PAGE</w:instrText></w:r></w:p>", true},
           {"<w:p><w:r><w:instrText>  Page  \\* Arabic</w:instrText></w:r></w:p>", true},
           {"<w:p><w:r><w:delInstrText>page</w:delInstrText></w:r></w:p>", true},
           {"<w:p><w:r><w:instrText>\u3000PAGE\u3000</w:instrText></w:r></w:p>", true},
           {"<w:p><w:r><w:instrText>NUMPAGES</w:instrText></w:r></w:p>", false},
           {"<w:p><w:r><w:instrText>PAGEREF x</w:instrText></w:r></w:p>", false},
           {"<w:p><w:r><w:instrText>SECTIONPAGES</w:instrText></w:r></w:p>", false},
           {"<w:p><w:r><w:instrText>PA</w:instrText><w:instrText>GE</w:instrText></w:r></w:p>", false},
           {R"(<w:p><w:fldSimple w:instr="PAGE"/></w:p>)", true},
           {R"(<w:p><w:fldSimple/></w:p>)", false},
           {"<w:p><w:r><w:t>PAGE</w:t></w:r></w:p>", false},
       }) {
    SCOPED_TRACE(c.paragraph);
    const auto doc = parse_body(c.paragraph);
    EXPECT_EQ(paragraph_has_page_field(doc, nth_element(doc, "p")), c.page);
  }
}

struct StyleMaps {
  ParagraphFixture fixture;
  StyleMaps() {
    auto& context = fixture.context;
    context.paragraph_style_numbering["ListBullet"] = {5, 0};
    context.paragraph_style_alignment["ListBullet"] = "center";
    context.paragraph_style_alignment["Heading1"] = "center";
    context.paragraph_style_alignment["My_Heading"] = "center";
    context.paragraph_style_alignment["heading 1"] = "center";
    context.paragraph_style_numbering["Heading1"] = {2, 1};
    context.paragraph_style_borders["Boxed"] = {{"top", "single", 4, 0, "000000"}, {"bottom", "double", 8, 1, "FF0000"}};
    context.paragraph_style_shading["Boxed"] = "DDDDDD";
  }
};

TEST(ParagraphStyleInheritance, Numbering) {
  StyleMaps maps;
  DocumentParagraph paragraph = maps.fixture.read_properties(R"(<w:pStyle w:val="ListBullet"/><w:jc w:val="left"/>)");
  EXPECT_EQ(paragraph.numbering_ref, (model::DocumentNumberingRef{5, 0}));
  EXPECT_EQ(paragraph.alignment_mode, "left");
  EXPECT_THAT(details(paragraph.support_markers),
              ElementsAre("paragraph numbering is inherited from the effective paragraph style numPr chain so D3/D5 "
                          "render the list marker; this matches Word applying ListBullet/ListNumber style numbering "
                          "to paragraphs without a direct <w:numPr>"));

  paragraph = maps.fixture.read_properties(
      R"(<w:pStyle w:val="ListBullet"/><w:jc w:val="left"/><w:numPr><w:numId w:val="0"/></w:numPr>)");
  EXPECT_EQ(paragraph.numbering_ref, std::nullopt);
  EXPECT_THAT(kinds(paragraph.support_markers), ElementsAre("numbering-removed-by-zero-id"));

  paragraph = maps.fixture.read_properties(
      R"(<w:pStyle w:val="ListBullet"/><w:jc w:val="left"/><w:numPr><w:numId w:val="x"/></w:numPr>)");
  EXPECT_EQ(paragraph.numbering_ref, (model::DocumentNumberingRef{5, 0}));
  EXPECT_THAT(kinds(paragraph.support_markers),
              ElementsAre("numbering-reference-malformed", "paragraph-style-numbering-applied"));

  paragraph = maps.fixture.read_properties(R"(<w:pStyle w:val="listbullet"/>)");
  EXPECT_EQ(paragraph.numbering_ref, std::nullopt);
  EXPECT_THAT(paragraph.support_markers, IsEmpty());
}

TEST(ParagraphStyleInheritance, AlignmentSkipsHeadings) {
  struct Case {
    std::string_view style;
    std::optional<std::string> alignment;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"ListBullet", "center"},
           {"Heading1", std::nullopt},
           {"heading 1", std::nullopt},
           {"My_Heading", std::nullopt},
       }) {
    SCOPED_TRACE(c.style);
    StyleMaps maps;
    const DocumentParagraph paragraph =
        maps.fixture.read_properties(R"(<w:pStyle w:val=")" + std::string(c.style) + R"("/>)");
    EXPECT_EQ(paragraph.alignment_mode, c.alignment);
    EXPECT_EQ(std::count(paragraph.support_markers.begin(), paragraph.support_markers.end(),
                         make_support_marker("paragraph-style-alignment-applied", std::string(kLocation),
                                             "paragraph alignment is inherited from the effective paragraph style jc "
                                             "chain so the editable copy keeps the authored alignment")),
              c.alignment ? 1 : 0);
  }
  StyleMaps maps;
  EXPECT_EQ(maps.fixture.read_properties(R"(<w:pStyle w:val="Heading1"/>)").numbering_ref,
            (model::DocumentNumberingRef{2, 1}));
}

TEST(ParagraphStyleInheritance, BordersPerEdgeAndShading) {
  StyleMaps maps;
  DocumentParagraph paragraph = maps.fixture.read_properties(
      R"(<w:pStyle w:val="Boxed"/><w:pBdr><w:bottom w:val="single" w:sz="2"/></w:pBdr>)");
  ASSERT_EQ(paragraph.borders.size(), 2u);
  EXPECT_EQ(paragraph.borders[0].edge, "bottom");
  EXPECT_EQ(paragraph.borders[0].size_eighths, 2u);
  EXPECT_EQ(paragraph.borders[1], (model::DocumentTableCellBorder{"top", "single", 4, 0, "000000"}));
  EXPECT_EQ(paragraph.fill_color_rgb, "DDDDDD");
  EXPECT_THAT(details(paragraph.support_markers),
              ElementsAre("paragraph borders are inherited from the effective paragraph style pBdr chain for D5 "
                          "border draw ops; inheritance is per edge, so a direct pBdr with one side keeps the other "
                          "sides of the style",
                          "paragraph shading fill is inherited from the effective paragraph style shd chain so a "
                          "style-shaded banner paints its background band instead of rendering style-white text on "
                          "the bare page"));

  paragraph = maps.fixture.read_properties(
      R"(<w:pStyle w:val="Boxed"/><w:shd w:val="clear" w:fill="00FF00"/><w:pBdr><w:top w:val="single"/>)"
      R"(<w:bottom w:val="single"/></w:pBdr>)");
  EXPECT_EQ(paragraph.borders.size(), 2u);
  EXPECT_EQ(paragraph.fill_color_rgb, "00FF00");
  EXPECT_THAT(paragraph.support_markers, IsEmpty());
}

TEST(ParagraphStyleInheritance, DefaultParagraphStyle) {
  StyleMaps maps;
  maps.fixture.context.default_paragraph_style_id = "Boxed";
  DocumentParagraph paragraph = maps.fixture.read("");
  EXPECT_EQ(paragraph.fill_color_rgb, "DDDDDD");
  EXPECT_EQ(paragraph.borders.size(), 2u);
  EXPECT_EQ(paragraph.style_ref, std::nullopt);

  paragraph = maps.fixture.read_properties(R"(<w:pStyle w:val="ListBullet"/>)");
  EXPECT_EQ(paragraph.fill_color_rgb, std::nullopt);
}

TEST(ParagraphChildren, RunsAndUnmodeledChildren) {
  ParagraphFixture fixture;
  const DocumentParagraph paragraph = fixture.read(
      R"(<w:r><w:t>a</w:t></w:r><w:proofErr w:type="spellStart"/><w:r><w:t>b</w:t></w:r><w:rPr/>)"
      R"(<w:rPr w:x="1"/><w:rPr><w:b/></w:rPr><w:customXml><w:r><w:t>hidden</w:t></w:r></w:customXml>)");
  EXPECT_EQ(paragraph.text, "ab");
  ASSERT_EQ(paragraph.runs.size(), 2u);
  EXPECT_EQ(paragraph.runs[0].run_index, 0u);
  EXPECT_EQ(paragraph.runs[1].run_index, 1u);
  EXPECT_EQ(paragraph.runs[1].support_markers, std::vector<model::DocumentSupportMarker>{});
  EXPECT_THAT(details(paragraph.support_markers),
              ElementsAre("paragraph child <proofErr> is present but not modeled in D1",
                          "paragraph child <rPr> is present but not modeled in D1",
                          "paragraph child <rPr> is present but not modeled in D1",
                          "paragraph child <customXml> is present but not modeled in D1"));
}

TEST(ParagraphChildren, RunLocations) {
  ParagraphFixture fixture;
  const DocumentParagraph paragraph = fixture.read("<w:r><w:t>a</w:t></w:r><w:r><w:tab/></w:r>");
  ASSERT_EQ(paragraph.runs[1].support_markers.size(), 1u);
  EXPECT_EQ(paragraph.runs[1].support_markers[0].location, "body.block[3].run[1]");
}

TEST(ParagraphChildren, Hyperlinks) {
  ParagraphFixture fixture;
  fixture.relationships.push_back({"word/_rels/document.xml.rels", "word/document.xml", "rId4",
                                   "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink",
                                   "https://example.com/a", std::nullopt, opc::RelationshipTargetMode::External});
  const DocumentParagraph paragraph = fixture.read(
      R"(<w:hyperlink><w:r><w:t>one</w:t></w:r></w:hyperlink>)"
      R"(<w:hyperlink r:id="rId4" w:tooltip="a;b\c" w:history="1"><w:proofErr/><w:r><w:t>two</w:t></w:r></w:hyperlink>)"
      R"(<w:hyperlink w:tgtFrame="_blank" w:anchor="top"/>)"
      R"(<w:hyperlink r:id="rId9" w:tgtFrame="x"/>)");
  EXPECT_EQ(paragraph.text, "onetwo");
  ASSERT_EQ(paragraph.runs.size(), 2u);
  EXPECT_EQ(paragraph.runs[0].support_markers,
            std::vector<model::DocumentSupportMarker>{make_support_marker("hyperlink-run-member", "body.block[3]", "wrapper=0")});
  EXPECT_EQ(paragraph.runs[1].support_markers,
            std::vector<model::DocumentSupportMarker>{make_support_marker(
                "hyperlink-run-member", "body.block[3]", R"(wrapper=1;r:id=rId4;history=1;tooltip=a\;b\\c)")});
  EXPECT_THAT(
      details(paragraph.support_markers),
      ElementsAre("hyperlink visible runs are flattened as non-interactive text for bounded canvas rendering; "
                  "relationship=- remains non-clickable and navigation/hyperlink semantics are unclaimed",
                  "hyperlink visible runs are flattened as non-interactive text for bounded canvas rendering; "
                  "relationship=rId4 remains non-clickable and navigation/hyperlink semantics are unclaimed",
                  "wrapper=1;mode=External;target=https://example.com/a",
                  "hyperlink visible runs are flattened as non-interactive text for bounded canvas rendering; "
                  "relationship=- remains non-clickable and navigation/hyperlink semantics are unclaimed",
                  "wrapper=2;tgtFrame=_blank",
                  "hyperlink visible runs are flattened as non-interactive text for bounded canvas rendering; "
                  "relationship=rId9 remains non-clickable and navigation/hyperlink semantics are unclaimed",
                  "wrapper=3;tgtFrame=x"));
  EXPECT_EQ(kinds(paragraph.support_markers)[2], "hyperlink-field-code-parts");
}

TEST(ParagraphChildren, BookmarksAndNoteTargets) {
  ParagraphFixture fixture;
  DocumentParagraph paragraph = fixture.read(
      R"(<w:bookmarkStart w:id="3"/><w:bookmarkStart w:name="NoId"/><w:bookmarkStart w:id="4" w:name="B"/>)"
      R"(<w:bookmarkEnd w:id="4"/>)");
  EXPECT_THAT(
      details(paragraph.support_markers),
      ElementsAre("bookmarkStart is missing @w:name, so D33 cross-reference target resolution cannot use it",
                  "bookmark NoId is recorded for D33 field inventory, but this paragraph has no footnote/endnote "
                  "reference target in the bounded NOTEREF slice",
                  "id=4 name=B",
                  "bookmark B is recorded for D33 field inventory, but this paragraph has no footnote/endnote "
                  "reference target in the bounded NOTEREF slice",
                  "paragraph bookmarkEnd is modeled as D33 cross-reference anchor structure; bookmark range "
                  "geometry and UI navigation remain outside this bounded NOTEREF slice"));
  EXPECT_THAT(fixture.context.bookmark_note_targets, IsEmpty());

  // The pre-pass counts only the paragraph's own runs: the run inside the
  // hyperlink is neither visited nor counted.
  paragraph = fixture.read(
      R"(<w:hyperlink><w:r><w:endnoteReference w:id="8"/></w:r></w:hyperlink><w:r><w:t>x</w:t></w:r>)"
      R"(<w:r><w:footnoteReference w:id="x"/><w:footnoteReference w:id="6"/></w:r>)"
      R"(<w:bookmarkStart w:id="1" w:name="_Ref1"/><w:r><w:endnoteReference w:id="7"/></w:r>)");
  EXPECT_EQ(detail_of(paragraph.support_markers, "bookmark-note-anchor-modeled-for-noteref"),
            "bookmark _Ref1 is mapped to footnote reference id=6 at body.block[3].run[1]; this bounded D33 slice "
            "supports NOTEREF-to-note target resolution, not general bookmark navigation or cross-reference layout");
  EXPECT_EQ(fixture.context.bookmark_note_targets.at("_Ref1"),
            (BookmarkNoteTarget{"footnote", "body.block[3].run[1]", 6}));
}

TEST(ParagraphChildren, CommentRangesAnchorBetweenRuns) {
  ParagraphFixture fixture;
  fixture.read(R"(<w:commentRangeStart w:id="1"/><w:r/><w:r/><w:r/><w:commentRangeEnd w:id="1"/>)"
               R"(<w:commentRangeStart w:id="z"/>)");
  const auto& context = fixture.context;
  EXPECT_EQ(context.comment_range_start_locations.at(1), std::vector<std::string>{"body.block[3].run[0]"});
  EXPECT_EQ(context.comment_range_end_locations.at(1), std::vector<std::string>{"body.block[3].run[3]"});
  EXPECT_EQ(context.element_id_locations.at(1), (std::vector<std::string>{"body.block[3]", "body.block[3]"}));
  EXPECT_EQ(context.element_id_locations.size(), 1u);
}

TEST(ParagraphChildren, TextBoxBookmarks) {
  ParagraphFixture fixture;
  const DocumentParagraph paragraph = fixture.read(
      R"(<w:r><w:drawing><wp:inline><wps:txbx><w:txbxContent><w:p><w:bookmarkStart w:id="9" w:name="InBox"/>)"
      R"(<w:bookmarkStart w:name="NoId"/></w:p></w:txbxContent></wps:txbx></wp:inline></w:drawing></w:r>)"
      R"(<w:smartTag><w:bookmarkStart w:id="10" w:name="Outside"/></w:smartTag>)");
  EXPECT_EQ(detail_of(paragraph.support_markers, "bookmark-anchor-identity"), "id=9 name=InBox");
}

TEST(ParagraphChildren, ParagraphPropertyChangeIsRecorded) {
  ParagraphFixture fixture;
  const DocumentParagraph paragraph = fixture.read(
      R"(<w:pPr><w:jc w:val="center"/><w:pPrChange w:id="3" w:author="A"><w:pPr><w:jc w:val="left"/></w:pPr>)"
      R"(</w:pPrChange><w:rPr><w:rPrChange w:id="4"><w:rPr/></w:rPrChange><w:ins w:id="5" w:author="B"/>)"
      R"(</w:rPr></w:pPr>)");
  EXPECT_EQ(paragraph.alignment_mode, "center");
  const auto& changes = fixture.context.tracked_changes;
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].change_kind, "paragraph-properties-change");
  EXPECT_EQ(changes[0].location, kLocation);
  // The paragraph mark: its insertion first, then its format change.
  EXPECT_EQ(changes[1].change_kind, "insertion");
  EXPECT_EQ(changes[1].change_id, 5u);
  EXPECT_EQ(changes[1].support_markers,
            std::vector<model::DocumentSupportMarker>{
                make_support_marker("revision-paragraph-mark", std::string(kLocation), "kind=insertion")});
  EXPECT_EQ(changes[2].change_kind, "run-properties-change");
  EXPECT_EQ(changes[2].support_markers.back(),
            make_support_marker("revision-paragraph-mark", std::string(kLocation), "kind=run-properties-change"));
}

TEST(ParagraphReader, HostileInput) {
  // Thousands of nested content controls around the paragraph, a paragraph
  // nested deep inside an unmodelled child, a huge attribute value.
  constexpr int kDepth = 20000;
  std::string body;
  for (int i = 0; i < kDepth; ++i) body += "<w:sdt><w:sdtContent>";
  body += R"(<w:p><w:pPr><w:jc w:val=")" + std::string(100000, 'j') + R"("/></w:pPr><w:customXml>)";
  for (int i = 0; i < kDepth; ++i) body += "<w:smartTag>";
  body += R"(<w:bookmarkStart w:id="1" w:name="deep"/>)";
  for (int i = 0; i < kDepth; ++i) body += "</w:smartTag>";
  body += "</w:customXml></w:p>";
  for (int i = 0; i < kDepth; ++i) body += "</w:sdtContent></w:sdt>";
  ParagraphFixture fixture;
  const DocumentParagraph paragraph = fixture.read_in(body);
  EXPECT_THAT(kinds(paragraph.support_markers),
              ElementsAre("structured-content-control-story", "paragraph-alignment-unsupported",
                          "unmodeled-paragraph-child"));

  // Many children: each is read once.
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "<w:r><w:t>x</w:t></w:r><w:bookmarkEnd/>";
  const DocumentParagraph wide = fixture.read(many);
  EXPECT_EQ(wide.runs.size(), 20000u);
  EXPECT_EQ(wide.text.size(), 20000u);
}

}  // namespace
}  // namespace penlark::ooxml
