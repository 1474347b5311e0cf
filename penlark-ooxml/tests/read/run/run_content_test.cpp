#include "read/run/run_content.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "read/paragraph/paragraph_fixture.hpp"
#include "read/run/run_anchors.hpp"
#include "read/run/run_form_fields.hpp"
#include "xml/run_symbols.hpp"
#include "xml/run_textbox_text.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentRun;
using paragraph_fixture::detail_of;
using paragraph_fixture::details;
using paragraph_fixture::nth_element;
using paragraph_fixture::kinds;
using paragraph_fixture::parse_body;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view kParagraph = "body.block[1]";
constexpr std::string_view kRunLocation = "body.block[1].run[3]";

// Stand-ins for the drawing and embedded-object readers. A drawing whose
// docPr is named "drawn-textbox" gets a text-box shape object drawn with
// its shape; every other drawing gets one plain object. A docPr named
// "preset" gets an object whose offset its reader already set.
void fake_drawing(const PartReadContext&, const XmlDocument& doc, NodeId drawing, std::string_view run_location,
                  std::string_view drawing_location, ModelBuildContext& context) {
  model::DocumentObject object;
  object.object_kind = "drawing-inline";
  object.location = std::string(run_location);
  object.source_location = std::string(drawing_location);
  NodeId doc_pr = platform::xml::kNoNode;
  for (NodeId node = drawing; node < doc.subtree_end(drawing); ++node) {
    if (doc.is_element(node) && doc.local_name(node) == "docPr") doc_pr = node;
  }
  const auto name = get_attr_by_local_name(doc, doc_pr, "name");
  if (name == "drawn-textbox") {
    object.object_kind = "drawing-shape-textbox";
    object.drawing_textbox_text = "inside";
    object.drawing_extent_cx_emu = 100;
    object.drawing_extent_cy_emu = 100;
  }
  if (name == "preset") object.run_text_offset = 99;
  context.objects.push_back(std::move(object));
}
void fake_ole(const PartReadContext&, const XmlDocument&, NodeId, std::string_view run_location,
              ModelBuildContext& context) {
  model::DocumentObject object;
  object.object_kind = "ole-object";
  object.location = std::string(run_location);
  context.objects.push_back(std::move(object));
}
void fake_activex(const PartReadContext&, const XmlDocument&, NodeId, std::string_view, std::string_view,
                  ModelBuildContext&) {}
void fake_vml(const PartReadContext&, const XmlDocument&, NodeId, std::string_view run_location,
              ModelBuildContext& context) {
  model::DocumentObject object;
  object.object_kind = "vml-shape";
  object.location = std::string(run_location);
  context.objects.push_back(std::move(object));
}

constexpr RunObjectReaders kFakeReaders{fake_drawing, fake_ole, fake_activex, fake_vml};

struct RunFixture {
  ModelBuildContext context;
  PartReadContext part;

  explicit RunFixture(bool with_readers = true) {
    if (with_readers) context.object_readers = &kFakeReaders;
  }
  DocumentRun read(std::string_view run_body) {
    const auto doc = parse_body("<w:p><w:r>" + std::string(run_body) + "</w:r></w:p>");
    return read_run_content(part, doc, nth_element(doc, "r"), kParagraph, 3, context);
  }
};

DocumentRun read(std::string_view run_body) { return RunFixture().read(run_body); }

TEST(RunContent, EmptyRun) {
  const DocumentRun run = read("");
  DocumentRun expected;
  expected.run_index = 3;
  EXPECT_EQ(run, expected);
}

TEST(RunContent, CharactersAndTheirMarkers) {
  struct Case {
    std::string_view body;
    std::string_view text;
    std::vector<std::string> kinds;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:t> a b </w:t>", " a b ", {}},
           {R"(<w:t xml:space="preserve"> x</w:t><w:delText>gone </w:delText>)", " xgone ", {}},
           {"<w:t/>", "", {}},
           {"<w:tab/>", "\t", {"tab-present"}},
           {"<w:cr/>", "\n", {"carriage-return-present"}},
           {"<w:softHyphen/>", "\u00AD", {"soft-hyphen-present"}},
           {"<w:noBreakHyphen/>", "\u2011", {"nonbreaking-hyphen-present"}},
           {"<w:lastRenderedPageBreak/>", "", {"rendered-page-break-present"}},
           {"<w:footnoteRef/>", "", {"note-reference-mark-run"}},
           {"<w:pgNum/><w:separator/>", "", {"unmodeled-run-child", "unmodeled-run-child"}},
           {"<w:t>a</w:t><!-- note --><?pi x?><w:t>b</w:t>", "ab", {}},
       }) {
    SCOPED_TRACE(c.body);
    const DocumentRun run = read(c.body);
    EXPECT_EQ(run.text, c.text);
    EXPECT_EQ(kinds(run.support_markers), c.kinds);
    for (const auto& marker : run.support_markers) EXPECT_EQ(marker.location, kRunLocation);
  }
}

TEST(RunContent, FixedDetails) {
  const DocumentRun run = read(
      "<w:tab/><w:cr/><w:softHyphen/><w:noBreakHyphen/><w:ptab/><w:lastRenderedPageBreak/><w:endnoteRef/>"
      "<w:pgNum/>");
  EXPECT_THAT(
      details(run.support_markers),
      ElementsAre("tab marker is represented in D1 text as U+0009 while exact tab-stop expansion remains owned by "
                  "paragraph composition tiles",
                  "run carriage return <w:cr/> is represented in D1 text as U+000A for editor nonprinting mark "
                  "rendering",
                  "optional hyphen <w:softHyphen/> is represented in D1 text as U+00AD for nonprinting mark rendering "
                  "without visible advance unless hyphenation activates",
                  "nonbreaking hyphen <w:noBreakHyphen/> is represented in D1 text as U+2011 so wrapping cannot treat "
                  "it as a break opportunity",
                  "positional tab <w:ptab/> retains U+0009 and valid typed alignment/reference metadata in D1; "
                  "unsupported contexts remain deferred to their owning tab-stop layout lane",
                  "lastRenderedPageBreak marker is preserved as a support marker in D1",
                  "run holds <w:endnoteRef/>: Word draws the note mark here",
                  "run child <pgNum> is present but not modeled in D1"));
}

TEST(RunContent, BreaksCarryTheirTypeAndOffset) {
  struct Case {
    std::string_view body;
    std::string_view text;
    std::string_view kind;
    std::string_view detail_type;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:t>ab</w:t><w:br w:type="page"/>)", "ab", "page-break-present", "page"},
           {R"(<w:t>ab</w:t><w:br w:type="column"/>)", "ab", "column-break-present", "column"},
           {R"(<w:t>ab</w:t><w:br/>)", "ab\n", "line-break-present", "textWrapping"},
           {R"(<w:t>ab</w:t><w:br w:type="foo" w:clear="all"/>)", "ab\n", "line-break-present", "foo"},
           {R"(<w:t>ab</w:t><w:br w:type="Page"/>)", "ab\n", "line-break-present", "Page"},
       }) {
    SCOPED_TRACE(c.body);
    const DocumentRun run = read(c.body);
    EXPECT_EQ(run.text, c.text);
    EXPECT_EQ(detail_of(run.support_markers, c.kind),
              "run break element type " + std::string(c.detail_type) +
                  " is represented in D1 text as a formatting-control character for editor nonprinting mark "
                  "rendering; text_offset_chars=2");
  }
}

TEST(RunContent, BreakOffsetsCountScalarsNotBytes) {
  const DocumentRun run = read("<w:t>\u00E9\u4E2D\U0001F600</w:t><w:br/><w:br/>");
  EXPECT_THAT(details(run.support_markers),
              ElementsAre(testing::EndsWith("text_offset_chars=3"), testing::EndsWith("text_offset_chars=4")));
}

TEST(RunContent, PositionalTabs) {
  using model::PositionalTabRelativeTo;
  using model::TabAlignment;
  const DocumentRun run = read(
      "<w:t>\u00E9</w:t><w:tab/>"
      R"(<w:ptab w:alignment="right" w:relativeTo="margin" w:leader="dot"/>)"
      R"(<w:ptab w:alignment="Center" w:relativeTo="margin"/>)"
      R"(<w:ptab w:alignment="center" w:relativeTo="indent"/>)"
      R"(<w:ptab w:alignment="left"/>)");
  EXPECT_EQ(run.text, "\u00E9\t\t\t\t\t");
  ASSERT_EQ(run.positional_tabs.size(), 2u);
  EXPECT_EQ(run.positional_tabs[0],
            (model::DocumentPositionalTab{2, TabAlignment::Right, PositionalTabRelativeTo::Margin, "dot"}));
  EXPECT_EQ(run.positional_tabs[1],
            (model::DocumentPositionalTab{4, TabAlignment::Center, PositionalTabRelativeTo::Indent, std::nullopt}));
  EXPECT_THAT(kinds(run.support_markers), ElementsAre("tab-present", "positional-tab-present", "positional-tab-present",
                                                      "positional-tab-present", "positional-tab-present"));
}

TEST(RunContent, Symbols) {
  struct Case {
    std::string_view body;
    std::string_view text;
    std::string_view kind;
    std::string_view detail;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:sym w:font="Wingdings" w:char="F0FC"/>)", "\u2714", "sym-glyph-mapped",
            R"(unicode=2714;raw=<w:sym w:font="Wingdings" w:char="F0FC"/>)"},
           {R"(<w:sym w:char="F0B0"   w:font="Symbol"></w:sym>)", "\u00B0", "sym-glyph-mapped",
            R"(unicode=00B0;raw=<w:sym w:char="F0B0"   w:font="Symbol"></w:sym>)"},
           {R"(<w:sym w:font="Symbol"/>)", "", "unmodeled-run-child",
            "run child <sym> font=Symbol char= is present but has no D1 Unicode mapping"},
           {R"(<w:sym/>)", "", "unmodeled-run-child", "run child <sym> font= char= is present but has no D1 Unicode mapping"},
           {R"(<w:sym w:font="Symbol" w:char="2022"/>)", "", "unmodeled-run-child",
            "run child <sym> font=Symbol char=2022 is present but has no D1 Unicode mapping"},
       }) {
    SCOPED_TRACE(c.body);
    const DocumentRun run = read(c.body);
    EXPECT_EQ(run.text, c.text);
    EXPECT_EQ(detail_of(run.support_markers, c.kind), c.detail);
  }
}

TEST(SymbolFonts, MapsFontAndLowByte) {
  struct Case {
    std::optional<std::string_view> font;
    std::string_view code;
    std::optional<char32_t> scalar;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"Wingdings", "F0FC", U'\u2714'},
           {"Wingdings", "0xF0FC", U'\u2714'},
           {"Wingdings", "0XFC", U'\u2714'},
           {"Wingdings", "0x0XFC", U'\u2714'},
           {"Wingdings", "fc", U'\u2714'},
           {"Wingdings", " +00FC ", U'\u2714'},
           {"WINGDINGS", "FC", U'\u2714'},
           {"Wingdings2", "50", std::nullopt},
           {"Wingdings 2 ", "50", std::nullopt},
           {"Wingdings 2", "F050", U'\u2713'},
           {"wp typographicsymbols", "41", U'A'},
           {"Symbol", "F0B7", U'\u2022'},
           {"Symbol", "2022", std::nullopt},
           {"Symbol", "F0F0", U'\u2610'},
           {"Symbol", "1F0B7", U'\u2022'},
           {"Symbol", "100000000", std::nullopt},  // beyond 32 bits
           {"Symbol", "-B7", std::nullopt},
           {"Symbol", "+", std::nullopt},
           {"Symbol", "", std::nullopt},
           {"Symbol", "B7h", std::nullopt},
           {std::nullopt, "B7", std::nullopt},
           {"Courier", "B7", std::nullopt},
       }) {
    SCOPED_TRACE(std::string(c.font.value_or("<none>")) + " " + std::string(c.code));
    EXPECT_EQ(map_symbol_font_char(c.font, c.code), c.scalar);
  }
}

TEST(RunContent, NoteAndCommentReferences) {
  RunFixture fixture;
  const DocumentRun run = fixture.read(
      R"(<w:footnoteReference w:id="2"/><w:endnoteReference/><w:endnoteReference w:id="x"/>)"
      R"(<w:commentReference w:id="-5"/><w:commentReference w:id="c"/>)");
  EXPECT_EQ(run.note_references, (std::vector<model::DocumentNoteReference>{{"footnote", 2}}));
  EXPECT_THAT(kinds(run.support_markers),
              ElementsAre("note-reference-malformed", "note-reference-malformed", "comment-reference-run-modeled"));
  EXPECT_EQ(run.support_markers[0].detail, "endnote reference is missing numeric @w:id");
  EXPECT_EQ(run.support_markers[2].detail, "id=-5");
  EXPECT_EQ(fixture.context.element_id_locations,
            (std::map<std::int32_t, std::vector<std::string>>{{-5, {std::string(kRunLocation)}}}));
}

TEST(CommentAnchors, RecordersKeepReadingOrder) {
  const auto doc = parse_body(
      R"(<w:p><w:r><w:commentReference w:id="4"/></w:r><w:r><w:commentReference w:id="4"/></w:r>)"
      R"(<w:commentRangeStart w:id="-2"/><w:commentRangeEnd w:id="x"/><w:bookmarkStart w:id="3"/></w:p>)");
  ModelBuildContext context;
  record_element_id_location(doc, nth_element(doc, "commentReference"), "p.run[0]", context);
  record_element_id_location(doc, nth_element(doc, "commentReference", 1), "p.run[1]", context);
  record_comment_range_location(doc, nth_element(doc, "commentRangeStart"), "p.run[2]", context);
  record_comment_range_location(doc, nth_element(doc, "commentRangeEnd"), "p.run[2]", context);
  record_comment_range_location(doc, nth_element(doc, "bookmarkStart"), "p.run[2]", context);
  using Map = std::map<std::int32_t, std::vector<std::string>>;
  EXPECT_EQ(context.element_id_locations, (Map{{4, {"p.run[0]", "p.run[1]"}}}));
  EXPECT_EQ(context.comment_range_start_locations, (Map{{-2, {"p.run[2]"}}}));
  EXPECT_THAT(context.comment_range_end_locations, IsEmpty());
}

TEST(CommentAnchors, AnchorsBelowARunReadByAnotherRoute) {
  const auto doc = parse_body(
      R"(<w:r><w:x><w:commentReference w:id="1"/><w:commentRangeStart w:id="2"/></w:x><w:commentRangeEnd w:id="2"/></w:r>)");
  ModelBuildContext context;
  record_run_comment_anchors(doc, nth_element(doc, "r"), "body.block[0]", 4, context);
  using Map = std::map<std::int32_t, std::vector<std::string>>;
  EXPECT_EQ(context.element_id_locations,
            (Map{{1, {"body.block[0].run[4]"}}, {2, {"body.block[0]", "body.block[0]"}}}));
  EXPECT_EQ(context.comment_range_start_locations, (Map{{2, {"body.block[0].run[4]"}}}));
  EXPECT_EQ(context.comment_range_end_locations, (Map{{2, {"body.block[0].run[4]"}}}));
}

TEST(RunContent, FieldInstructionsAddNoText) {
  const DocumentRun run = read("<w:instrText> PAGE </w:instrText><w:delInstrText/>");
  EXPECT_EQ(run.text, "");
  EXPECT_THAT(details(run.support_markers), ElementsAre("element=instrText;text= PAGE ", "element=delInstrText;text="));
}

TEST(RunContent, FieldCharacters) {
  constexpr std::string_view kCheckBoxData =
      R"(<w:ffData><w:name w:val="C1"/><w:checkBox><w:default w:val="1"/></w:checkBox></w:ffData>)";
  constexpr std::string_view kDropDownData =
      R"(<w:ffData><w:ddList><w:result w:val="1"/><w:listEntry w:val="a;b"/><w:listEntry w:val="c;d"/></w:ddList></w:ffData>)";
  struct Case {
    std::string body;
    std::vector<std::string> details;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:fldChar/>", {"fldCharType=unknown"}},
           {R"(<w:fldChar w:fldCharType="end"/>)", {"fldCharType=end"}},
           {R"(<w:fldChar w:fldCharType="begin"><w:ffData><w:enabled w:val="0"/></w:ffData></w:fldChar>)",
            {"fldCharType=begin;enabled=0"}},
           {R"(<w:fldChar w:fldCharType="begin"><w:ffData><w:enabled w:val="false"/></w:ffData></w:fldChar>)",
            {"fldCharType=begin;enabled=0"}},
           {R"(<w:fldChar w:fldCharType="begin"><w:ffData><w:enabled w:val="off"/></w:ffData></w:fldChar>)",
            {"fldCharType=begin"}},
           {R"(<w:fldChar w:fldCharType="begin"><w:ffData><w:enabled/></w:ffData></w:fldChar>)",
            {"fldCharType=begin"}},
           {R"(<w:fldChar w:fldCharType="separate"><w:ffData><w:enabled w:val="0"/><w:checkBox/></w:ffData></w:fldChar>)",
            {"fldCharType=separate"}},
           {R"(<w:fldChar w:fldCharType="begin">)" + std::string(kCheckBoxData) + "</w:fldChar>",
            {"fldCharType=begin", "checked=true;ff_data=" + std::string(kCheckBoxData)}},
           {R"(<w:fldChar w:fldCharType="begin"><w:ffData><w:checkBox><w:default w:val="1"/><w:checked w:val="0"/>)"
            R"(</w:checkBox></w:ffData></w:fldChar>)",
            {"fldCharType=begin",
             R"(checked=false;ff_data=<w:ffData><w:checkBox><w:default w:val="1"/><w:checked w:val="0"/></w:checkBox></w:ffData>)"}},
           {R"(<w:fldChar w:fldCharType="begin"><w:ffData><w:checkBox/></w:ffData></w:fldChar>)",
            {"fldCharType=begin", "checked=false;ff_data=<w:ffData><w:checkBox/></w:ffData>"}},
           {R"(<w:fldChar w:fldCharType="begin">)" + std::string(kDropDownData) + "</w:fldChar>",
            {"fldCharType=begin", "selected_len=3;selected=c;d;ff_data=" + std::string(kDropDownData)}},
       }) {
    SCOPED_TRACE(c.body);
    const DocumentRun run = read(c.body);
    EXPECT_EQ(details(run.support_markers), c.details);
    EXPECT_EQ(run.text, "");
  }
}

TEST(DropDownSelection, PicksTheIndexedEntry) {
  struct Case {
    std::string_view list;
    std::optional<std::string> selected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:result w:val="2"/><w:listEntry w:val="a"/><w:listEntry w:val="b"/><w:listEntry w:val="c"/>)", "c"},
           {R"(<w:result w:val="3"/><w:listEntry w:val="a"/><w:listEntry w:val="b"/><w:listEntry w:val="c"/>)",
            std::nullopt},
           {R"(<w:default w:val="1"/><w:listEntry w:val="a"/><w:listEntry w:val="b"/>)", "b"},
           {R"(<w:default w:val="1"/><w:result w:val="0"/><w:listEntry w:val="a"/><w:listEntry w:val="b"/>)", "a"},
           {R"(<w:listEntry w:val="a"/><w:listEntry w:val="b"/>)", "a"},
           {R"(<w:result w:val="x"/><w:listEntry w:val="a"/>)", "a"},
           {R"(<w:result w:val="+1"/><w:listEntry w:val="a"/><w:listEntry w:val="b"/>)", "b"},
           {R"(<w:result w:val="99999999999"/><w:listEntry w:val="a"/>)", "a"},  // overflow reads as 0
           {R"(<w:result w:val="1"/><w:listEntry/><w:listEntry w:val="a"/><w:listEntry w:val="b"/>)", "b"},
           {"", std::nullopt},
       }) {
    SCOPED_TRACE(c.list);
    const auto doc = parse_body(R"(<w:fldChar w:fldCharType="begin"><w:ffData><w:ddList>)" + std::string(c.list) +
                                "</w:ddList></w:ffData></w:fldChar>");
    const auto selection = read_dropdown_form_field_selection(doc, nth_element(doc, "fldChar"));
    ASSERT_EQ(selection.has_value(), c.selected.has_value());
    if (!selection) continue;
    EXPECT_EQ(selection->selected, *c.selected);
    EXPECT_EQ(selection->ff_data, doc.source(nth_element(doc, "ffData")));
  }
  for (std::string_view fld_char : {R"(<w:fldChar/>)", R"(<w:fldChar><w:ffData><w:checkBox/></w:ffData></w:fldChar>)"}) {
    const auto doc = parse_body(fld_char);
    EXPECT_EQ(read_dropdown_form_field_selection(doc, nth_element(doc, "fldChar")), std::nullopt);
  }
}

TEST(RunContent, PropertiesAndCharacterStyle) {
  RunFixture fixture;
  model::DocumentRunDirectFormat strong;
  strong.bold = true;
  strong.italic = true;
  strong.font_underline = "double";
  strong.font_underline_color_rgb = "FF0000";
  strong.font_cs = "Style only";  // not among the fields a style fills
  fixture.context.style_run_formats["Strong"] = strong;
  const DocumentRun run = fixture.read(
      R"(<w:rPr><w:rStyle w:val="Strong"/><w:i w:val="0"/><w:rtl/></w:rPr><w:t>x</w:t>)");
  ASSERT_TRUE(run.style_ref);
  EXPECT_EQ(run.style_ref->style_id, "Strong");
  EXPECT_EQ(run.run_directionality, model::RunDirectionality::RtlExplicitRunProperties);
  // rtl makes bold and italic follow the complex-script holders (unset);
  // the style then fills both.
  EXPECT_EQ(run.direct_format.bold, true);
  EXPECT_EQ(run.direct_format.italic, true);
  EXPECT_EQ(run.direct_format.font_underline, "double");
  EXPECT_EQ(run.direct_format.font_cs, std::nullopt);
  EXPECT_THAT(kinds(run.support_markers), ElementsAre("run-rtl-present"));

  // A style id differing in case finds nothing.
  const DocumentRun other = fixture.read(R"(<w:rPr><w:rStyle w:val="strong"/></w:rPr>)");
  EXPECT_EQ(other.direct_format, model::DocumentRunDirectFormat{});
  EXPECT_EQ(other.style_ref->style_id, "strong");
}

TEST(MergeStyleRunFormat, FillsOnlyUnsetFields) {
  model::DocumentRunDirectFormat style;
  style.bold = true;
  style.font_size_half_points = 28;
  style.font_family = "Style";
  style.font_underline = "single";
  style.font_underline_color_rgb = "00FF00";
  style.text_effect = "emboss";

  model::DocumentRunDirectFormat direct;
  direct.bold = false;
  direct.font_underline_color_rgb = "0000FF";  // without its own underline
  merge_style_run_format(direct, style);
  EXPECT_EQ(direct.bold, false);
  EXPECT_EQ(direct.font_size_half_points, 28);
  EXPECT_EQ(direct.font_family, "Style");
  EXPECT_EQ(direct.font_underline, "single");
  EXPECT_EQ(direct.font_underline_color_rgb, "00FF00");
  EXPECT_EQ(direct.text_effect, std::nullopt);

  model::DocumentRunDirectFormat underlined;
  underlined.font_underline = "dotted";
  merge_style_run_format(underlined, style);
  EXPECT_EQ(underlined.font_underline, "dotted");
  EXPECT_EQ(underlined.font_underline_color_rgb, std::nullopt);

  model::DocumentRunDirectFormat plain_style;
  model::DocumentRunDirectFormat coloured;
  coloured.font_underline_color_rgb = "0000FF";
  merge_style_run_format(coloured, plain_style);
  EXPECT_EQ(coloured.font_underline_color_rgb, std::nullopt);  // replaced by the style's none
}

constexpr std::string_view kInlineDrawing =
    R"(<w:drawing><wp:inline><wp:extent cx="100" cy="100"/><wp:docPr id="1" name="pic"/></wp:inline></w:drawing>)";

TEST(RunContent, DrawingsGetLocationsAndOffsets) {
  RunFixture fixture;
  const DocumentRun run = fixture.read("<w:t>abc</w:t>" + std::string(kInlineDrawing));
  EXPECT_THAT(kinds(run.support_markers), ElementsAre("drawing-object-run-modeled"));
  EXPECT_EQ(run.support_markers[0].detail,
            "run holds a drawing that is modeled in the document object inventory; the run itself carries no text and "
            "its bytes are returned verbatim by the checkpoint");
  ASSERT_EQ(fixture.context.objects.size(), 1u);
  EXPECT_EQ(fixture.context.objects[0].source_location, "word/document.xml:body.block[1].run[3].drawing");
  EXPECT_EQ(fixture.context.objects[0].run_text_offset, 3u);

  RunFixture multi;
  multi.read(std::string(kInlineDrawing) + "<w:t>\u00E9</w:t><mc:AlternateContent><mc:Choice Requires=\"wps\">" +
             std::string(kInlineDrawing) + "</mc:Choice><mc:Fallback>" + std::string(kInlineDrawing) +
             "</mc:Fallback></mc:AlternateContent>" +
             R"(<w:drawing><wp:inline><wp:docPr name="preset"/></wp:inline></w:drawing>)");
  ASSERT_EQ(multi.context.objects.size(), 3u);
  EXPECT_EQ(multi.context.objects[0].source_location, "word/document.xml:body.block[1].run[3].drawing[0]");
  EXPECT_EQ(multi.context.objects[1].source_location, "word/document.xml:body.block[1].run[3].drawing[1]");
  EXPECT_EQ(multi.context.objects[2].source_location, "word/document.xml:body.block[1].run[3].drawing[2]");
  EXPECT_EQ(multi.context.objects[0].run_text_offset, 0u);
  EXPECT_EQ(multi.context.objects[1].run_text_offset, 1u);
  EXPECT_EQ(multi.context.objects[2].run_text_offset, 99u);  // set by its reader
}

TEST(RunContent, AlternateContentReadsOnlyTheChoice) {
  RunFixture fixture;
  const DocumentRun only_fallback =
      fixture.read("<mc:AlternateContent><mc:Fallback>" + std::string(kInlineDrawing) +
                   "<w:t>fallback</w:t></mc:Fallback></mc:AlternateContent>");
  EXPECT_EQ(only_fallback.text, "");
  EXPECT_THAT(fixture.context.objects, IsEmpty());
  EXPECT_THAT(details(only_fallback.support_markers),
              ElementsAre("run holds an mc:AlternateContent whose Choice content is modeled; the run bytes are "
                          "returned verbatim by the checkpoint"));

  const DocumentRun choice = fixture.read(
      "<w:t>ab</w:t><mc:AlternateContent><mc:Choice><w:t>c</w:t><w:pict/><w:object/><w:delText>d</w:delText>"
      "</mc:Choice></mc:AlternateContent>");
  EXPECT_EQ(choice.text, "abcd");
  ASSERT_EQ(fixture.context.objects.size(), 1u);  // the object, not the pict
  EXPECT_EQ(fixture.context.objects[0].object_kind, "ole-object");
  EXPECT_EQ(fixture.context.objects[0].run_text_offset, 2u);  // from before the AlternateContent
  EXPECT_THAT(kinds(choice.support_markers), ElementsAre("drawing-object-run-modeled"));
}

TEST(RunContent, TextBoxesFlattenOnlyWhenNotDrawn) {
  const auto textbox_drawing = [](std::string_view frame, std::string_view extent, std::string_view name) {
    return "<w:drawing><wp:" + std::string(frame) + ">" + std::string(extent) + R"(<wp:docPr id="1" name=")" +
           std::string(name) +
           R"("/><a:graphic xmlns:a="urn:a"><wps:wsp><wps:txbx><w:txbxContent><w:p><w:r><w:t>Boxed</w:t></w:r></w:p>)"
           R"(<w:p><w:r><w:t> text </w:t></w:r></w:p></w:txbxContent></wps:txbx></wps:wsp></a:graphic></wp:)" +
           std::string(frame) + "></w:drawing>";
  };
  struct Case {
    std::string body;
    std::string_view text;
    std::vector<std::string> kinds;
  };
  const std::vector<std::string> flattened{"drawing-textbox-text-flattened", "drawing-object-run-modeled"};
  const std::vector<std::string> kept{"drawing-object-run-modeled"};
  for (const Case& c : std::initializer_list<Case>{
           {textbox_drawing("inline", R"(<wp:extent cx="0" cy="0"/>)", "box"), "Boxed text", flattened},
           {textbox_drawing("inline", "", "box"), "Boxed text", flattened},
           {textbox_drawing("inline", R"(<wp:extent cx="10" cy="10"/>)", "box"), "", kept},
           {textbox_drawing("anchor", R"(<wp:extent cx="0" cy="0"/>)", "box"), "", kept},
           {textbox_drawing("inline", "", "drawn-textbox"), "", kept},
       }) {
    SCOPED_TRACE(c.body);
    const DocumentRun run = read(c.body);
    EXPECT_EQ(run.text, c.text);
    EXPECT_EQ(kinds(run.support_markers), c.kinds);
  }
}

TEST(TextBoxText, ParagraphsJoinedOnce) {
  struct Case {
    std::string_view content;
    std::string_view text;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p/><w:p><w:r><w:t>b</w:t></w:r></w:p>", "a b"},
           {"<w:p><w:r><w:t>  a  </w:t><w:br/><w:t>b</w:t><w:br/><w:cr/></w:r></w:p>", "a  b"},
           {R"(<w:p><w:r><w:t xml:space="preserve">   </w:t></w:r></w:p>)", "   "},
           {"<w:p><w:r><w:t>   </w:t></w:r></w:p><w:p><w:r><w:t>x</w:t></w:r></w:p>", "x"},
           {"<w:r><w:t> loose </w:t></w:r>", "loose"},
           {"", ""},
           // A text box inside a text-box paragraph: its words come once.
           {"<w:p><w:r><w:t>outer</w:t><w:drawing><wps:txbx><w:txbxContent><w:p><w:r><w:t>inner</w:t></w:r></w:p>"
            "</w:txbxContent></wps:txbx></w:drawing></w:r></w:p><w:p><w:r><w:t>last</w:t></w:r></w:p>",
            "outerinner last"},
       }) {
    SCOPED_TRACE(c.content);
    const auto doc = parse_body("<w:drawing><wps:txbx><w:txbxContent>" + std::string(c.content) +
                                "</w:txbxContent></wps:txbx></w:drawing>");
    EXPECT_EQ(extract_textbox_text(doc, nth_element(doc, "drawing")), c.text);
  }
}

TEST(TextBoxText, VisibleSizedDrawings) {
  struct Case {
    std::string_view drawing;
    bool visible;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<wp:extent cx="10" cy="10"/><wp:docPr id="1"/>)", true},
           {R"(<wp:extent cx="10" cy="0"/><wp:docPr id="1"/>)", false},
           {R"(<wp:extent cx="10"/><wp:docPr id="1"/>)", false},
           {R"(<wp:extent cx="0" cy="0"/><wp:extent cx="5" cy="5"/>)", true},
           {R"(<wp:extent cx="10" cy="10"/><wp:docPr hidden="1"/>)", false},
           {R"(<wp:extent cx="10" cy="10"/><wp:docPr hidden="0"/><wp:docPr hidden="1"/>)", true},
           {R"(<wp:extent cx="10" cy="10"/><wp:docPr hidden="maybe"/>)", true},
           {R"(<wp:extent cx="10" cy="10"/><wpg:wgp xmlns:wpg="urn:wpg"/>)", false},
       }) {
    SCOPED_TRACE(c.drawing);
    const auto doc = parse_body("<w:drawing><wp:inline>" + std::string(c.drawing) + "</wp:inline></w:drawing>");
    EXPECT_EQ(is_visible_sized_drawing(doc, nth_element(doc, "drawing")), c.visible);
  }
}

TEST(RunContent, VmlPicturesAndEmbeddedObjects) {
  RunFixture fixture;
  const DocumentRun pict = fixture.read(
      R"(<w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r><w:t>VML</w:t></w:r></w:p></w:txbxContent>)"
      R"(</v:textbox></v:shape></w:pict><w:object/>)");
  EXPECT_EQ(pict.text, "VML");
  EXPECT_THAT(kinds(pict.support_markers),
              ElementsAre("drawing-textbox-text-flattened", "drawing-object-run-modeled", "drawing-object-run-modeled"));
  EXPECT_EQ(pict.support_markers[0].detail,
            "VML textbox (v:textbox/w:txbxContent) visible text is flattened into paragraph text for bounded canvas "
            "rendering; exact in-shape positioning and wrapping remain unclaimed");
  EXPECT_EQ(pict.support_markers[1].detail,
            "run holds a VML picture modeled in the object inventory; its bytes are returned verbatim by the "
            "checkpoint");
  EXPECT_EQ(pict.support_markers[2].detail,
            "run holds an embedded object that is modeled in the document object inventory; the run itself carries "
            "no text and its bytes are returned verbatim by the checkpoint");
  EXPECT_EQ(fixture.context.objects.size(), 2u);
}

TEST(RunContent, WithoutObjectReadersTheRunMarkersStay) {
  RunFixture fixture(false);
  const DocumentRun run = fixture.read(std::string(kInlineDrawing) +
                                       "<w:pict/><w:object/><mc:AlternateContent><mc:Choice>" +
                                       std::string(kInlineDrawing) + "</mc:Choice></mc:AlternateContent>");
  EXPECT_THAT(kinds(run.support_markers),
              ElementsAre("drawing-object-run-modeled", "drawing-object-run-modeled", "drawing-object-run-modeled",
                          "drawing-object-run-modeled"));
  EXPECT_THAT(fixture.context.objects, IsEmpty());
}

TEST(RunContent, HostileInput) {
  // Deep nesting inside a drawing, a huge text and many children.
  std::string deep = "<w:drawing><wp:inline><wps:txbx><w:txbxContent>";
  for (int i = 0; i < 20000; ++i) deep += "<w:p>";
  deep += "<w:r><w:t>deep</w:t></w:r>";
  for (int i = 0; i < 20000; ++i) deep += "</w:p>";
  deep += "</w:txbxContent></wps:txbx></wp:inline></w:drawing>";
  RunFixture fixture;
  const DocumentRun deep_run = fixture.read(deep);
  EXPECT_THAT(deep_run.text, testing::StartsWith("deep"));

  const DocumentRun big = read("<w:t>" + std::string(1 << 20, 'x') + "</w:t><w:br/>");
  EXPECT_EQ(big.text.size(), (1u << 20) + 1);
  EXPECT_THAT(big.support_markers[0].detail, testing::EndsWith("text_offset_chars=1048576"));

  std::string many;
  for (int i = 0; i < 50000; ++i) many += "<w:tab/>";
  EXPECT_EQ(read(many).text.size(), 50000u);
}

}  // namespace
}  // namespace penlark::ooxml
