// The story walk and the package intake of the style snapshot, and the run
// font resolution with native metrics.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "penlark-ooxml/package/docx_package.hpp"
#include "penlark-testing/environment_fixture.hpp"
#include "styles/snapshot/run_font_metrics.hpp"
#include "styles/snapshot/style_intake.hpp"
#include "snapshot_fixture.hpp"
#include "styles/styles_fixture.hpp"

namespace penlark::ooxml {
namespace {

using styles_fixture::kWordNs;
using styles_fixture::styles_xml;

using snapshot_fixture::package_of;

std::vector<StyleRunSnapshot> runs_of(std::string_view body, const BlockFilter* window = nullptr) {
  auto package = package_of(body);
  auto snapshot = read_style_snapshot_intake(*package, window, true, false);
  EXPECT_TRUE(snapshot) << (snapshot ? "" : snapshot.error().message());
  return snapshot ? snapshot->run_snapshots : std::vector<StyleRunSnapshot>{};
}

std::vector<std::string> locations(const std::vector<StyleRunSnapshot>& runs) {
  std::vector<std::string> out;
  for (const auto& run : runs) out.push_back(run.location);
  return out;
}

TEST(ParagraphStyleRuns, WhichRecordsAParagraphReports) {
  struct Case {
    std::string_view body;
    std::vector<std::string> locations;
  };
  const std::string p0 = "word/document.xml:body.block[0]";
  for (const Case& c : std::initializer_list<Case>{
           {"<w:p/>", {p0 + ".run[paragraph-mark]"}},
           {"<w:p><w:r><w:t>Hello</w:t></w:r></w:p>", {p0 + ".run[0]"}},
           {"<w:p><w:r/></w:p>", {p0 + ".run[paragraph-mark]"}},
           {"<w:p><w:r><w:tab/></w:r></w:p>", {p0 + ".run[0]"}},
           {"<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>", {p0 + ".run[0]"}},
           {"<w:p><w:r><w:rPr><w:vanish/></w:rPr><w:t>x</w:t></w:r></w:p>",
            {p0 + ".run[0]", p0 + ".run[paragraph-mark]"}},
           {"<w:p><w:del><w:r><w:delText>gone</w:delText></w:r></w:del><w:moveFrom><w:r><w:t>m</w:t></w:r></w:moveFrom>"
            "<w:ins><w:hyperlink><w:r><w:t>in</w:t></w:r></w:hyperlink></w:ins></w:p>",
            {p0 + ".run[0]"}},
       }) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(locations(runs_of(c.body)), c.locations);
  }
}

TEST(ParagraphStyleRuns, RecordsCarryTheCascade) {
  const auto runs = runs_of(
      R"(<w:p><w:pPr><w:pStyle w:val="Missing"/></w:pPr><w:r><w:rPr><w:rStyle w:val="Caps"/><w:rtl w:val="0"/></w:rPr><w:t>abc</w:t></w:r>
         <w:r><w:rPr><w:vanish/></w:rPr><w:t>hidden</w:t></w:r>
         <w:r><w:drawing><w:txbxContent><w:p><w:r><w:t>box</w:t></w:r></w:p></w:txbxContent></w:drawing></w:r></w:p>)");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "ABC");
  EXPECT_EQ(runs[0].run_direction, "ltr");
  EXPECT_EQ(runs[0].paragraph_style_id, "Missing");
  EXPECT_EQ(runs[0].font_status, "missing-reference");
  EXPECT_EQ(runs[0].measurement_plan.reason, "font-references-unresolved");
  ASSERT_FALSE(runs[0].support_markers.empty());
  EXPECT_EQ(runs[0].support_markers[0].detail, "paragraph-style references missing style Missing");
  EXPECT_EQ(runs[1].text, "");
  EXPECT_TRUE(runs[1].font_hidden);
  EXPECT_EQ(runs[1].measurement_plan.family_chain, std::vector<std::string>{"Liberation Serif"});
  EXPECT_EQ(runs[2].support_markers.back().kind, "run-text-only-from-textbox");
}

TEST(ParagraphStyleRuns, HeadersReportTabOnlyParagraphsByTheirMark) {
  auto package = package_of(
      "<w:p/>", styles_fixture::parts({
                    {"word/header1.xml", "<w:hdr" + std::string(kWordNs) + "><w:p><w:r><w:tab/></w:r></w:p></w:hdr>"},
                    {"word/_rels/document.xml.rels",
                     R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/></Relationships>)"},
                }));
  auto snapshot = read_style_snapshot_intake(*package, nullptr, true, false);
  ASSERT_TRUE(snapshot);
  EXPECT_THAT(locations(snapshot->run_snapshots),
              ::testing::Contains("word/header1.xml:header.block[0].run[paragraph-mark]"));
}

TEST(StoryWalk, BlockNumberingContentControlsMovesAndWindows) {
  const std::string_view body =
      R"(<w:p><w:r><w:t>a</w:t></w:r></w:p><w:bookmarkEnd w:id="1"/>
         <w:sdt><w:sdtContent><w:p><w:r><w:t>b</w:t></w:r></w:p><w:p><w:r><w:t>c</w:t></w:r></w:p></w:sdtContent></w:sdt>
         <w:p><w:pPr><w:rPr><w:moveFrom w:id="2"/></w:rPr></w:pPr><w:r><w:t>moved</w:t></w:r></w:p>
         <w:p><w:r><w:t>d</w:t></w:r></w:p>)";
  EXPECT_EQ(locations(runs_of(body)),
            (std::vector<std::string>{"word/document.xml:body.block[0].run[0]", "word/document.xml:body.block[2].run[0]",
                                      "word/document.xml:body.block[3].run[0]",
                                      "word/document.xml:body.block[4].run[0]"}));
  const BlockFilter window = {3};
  EXPECT_EQ(locations(runs_of(body, &window)), std::vector<std::string>{"word/document.xml:body.block[3].run[0]"});
}

TEST(StoryWalk, TableStylePropertiesByRowAndColumn) {
  const auto runs = runs_of(
      R"(<w:tbl><w:tblPr><w:tblStyle w:val="Grid"/><w:tblLook w:val="04A0"/></w:tblPr>
           <w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:tr>
           <w:sdt><w:sdtContent><w:tr><w:trPr><w:cnfStyle w:val="000000100000"/></w:trPr>
             <w:tc><w:tcPr/><w:p><w:r><w:t>c</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>n</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:tc>
             <w:tc><w:p><w:r><w:t>d</w:t></w:r></w:p></w:tc></w:tr></w:sdtContent></w:sdt></w:tbl>)");
  ASSERT_EQ(runs.size(), 5u);
  const std::string t = "word/document.xml:body.block[0]";
  EXPECT_EQ(runs[0].location, t + ".row[0].cell[0].block[0].run[0]");
  EXPECT_TRUE(runs[0].bold && runs[0].italic);          // first row over the whole table
  EXPECT_EQ(runs[0].font_underline, "single");          // first column
  EXPECT_FALSE(runs[1].font_underline);
  EXPECT_EQ(runs[2].location, t + ".row[1].cell[0].block[0].run[0]");
  EXPECT_FALSE(runs[2].bold);
  EXPECT_EQ(runs[2].font_color_rgb, "00FF00");          // band 1 from the row's cnfStyle
  EXPECT_EQ(runs[3].location, t + ".row[1].cell[0].block[1].row[0].cell[0].block[0].run[0]");
  EXPECT_EQ(runs[4].location, t + ".row[1].cell[1].block[0].run[0]");
  EXPECT_FALSE(runs[4].font_underline);
}

TEST(StoryWalk, NotesAreLocatedByTheirIds) {
  auto package = package_of(
      "<w:p/>", styles_fixture::parts({{"word/footnotes.xml",
                                        "<w:footnotes" + std::string(kWordNs) +
                                            "><w:footnote w:id=\"3\"><w:tbl/><w:p><w:r><w:t>n</w:t></w:r></w:p>"
                                            "</w:footnote><w:footnote><w:p/></w:footnote></w:footnotes>"}}));
  auto snapshot = read_style_snapshot_intake(*package, nullptr, true, false);
  ASSERT_TRUE(snapshot);
  EXPECT_THAT(locations(snapshot->run_snapshots),
              ::testing::IsSupersetOf({"word/footnotes.xml:footnote[3].block[1].run[0]",
                                       "word/footnotes.xml:footnote[unknown].block[0].run[paragraph-mark]"}));
}

TEST(StyleIntake, StoryPartsFailInOrderAndSkipWhenNotWalked) {
  auto rels = [] {
    std::string xml = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    int id = 0;
    for (const std::string_view target : {std::string_view("header10.xml"), std::string_view("header2.xml")})
      xml += "<Relationship Id=\"r" + std::to_string(++id) +
             R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target=")" +
             std::string(target) + "\"/>";
    return xml + "</Relationships>";
  };
  auto package = package_of("<w:p/>", styles_fixture::parts({{"word/header10.xml", "<notheader/>"},
                                                              {"word/header2.xml", "<broken"},
                                                              {"word/_rels/document.xml.rels", rels()}}));
  const auto failed = read_style_snapshot_intake(*package, nullptr, true, false);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().part_name, "word/header10.xml");
  EXPECT_EQ(failed.error().detail, "missing <hdr> root");
  EXPECT_TRUE(read_style_snapshot_intake(*package, nullptr, false, false));

  auto no_document =
      open_package_from_parts(styles_fixture::parts({{"word/styles.xml", styles_xml(snapshot_fixture::kStyles)}}));
  if (no_document) {
    const auto snapshot = read_style_snapshot_intake(**no_document, nullptr, true, false);
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(snapshot->run_snapshots.empty());
    EXPECT_EQ(snapshot->styles.size(), 4u);
  }
}

TEST(RunFontMetrics, MissingFontsRegistersAndSmallCaps) {
  penlark::testing::ScopedEnvironment env;
  penlark::testing::use_fixture_fonts_only(env, PENLARK_TESTDATA_DIR);
  auto context = style::new_text_measurement_context();
  auto make = [](std::vector<std::string> chain, std::string text) {
    StyleRunSnapshot run;
    run.location = "loc";
    run.text = std::move(text);
    run.measurement_plan.family_chain = std::move(chain);
    run.measurement_plan.request_id = "measure:loc";
    run.measurement_plan.shaping_status = "unshaped-latin-safe";
    run.measurement_plan.font_size_half_points = 24;
    return run;
  };
  std::vector<StyleRunSnapshot> runs = {make({}, "x"), make({"Carlito"}, "Ab"), make({"Carlito"}, "Ab"),
                                        make({"Liberation Sans"}, "Ab")};
  runs[0].measurement_plan.family_chain.clear();
  runs[0].measurement_plan.request_id.reset();
  runs[2].font_small_caps = true;
  runs[3].font_candidates = {{"ascii", "LIBERATION SANS", "font-table-legacy-substitute", "r"}};
  resolve_run_fonts_and_metrics(runs, context);
  EXPECT_FALSE(runs[0].measurement_result);  // no request: untouched
  ASSERT_TRUE(runs[1].measurement_result);
  EXPECT_EQ(runs[1].measurement_result->status, "measured");
  const std::uint32_t a = *runs[1].measurement_result->width_milli_px;
  std::vector<StyleRunSnapshot> parts = {make({"Carlito"}, "A"), make({"Carlito"}, "B")};
  parts[1].measurement_plan.font_size_half_points = 19;
  resolve_run_fonts_and_metrics(parts, context);
  EXPECT_NE(*runs[2].measurement_result->width_milli_px, a);
  EXPECT_EQ(*runs[2].measurement_result->width_milli_px,
            *parts[0].measurement_result->width_milli_px + *parts[1].measurement_result->width_milli_px);
  ASSERT_TRUE(runs[3].measurement_result->typographic_line_height_milli_px);
  const std::int32_t registered = *runs[3].measurement_result->typographic_line_height_milli_px;
  EXPECT_EQ(registered, 18400);
  ASSERT_EQ(runs[3].support_markers.size(), 1u);
  EXPECT_EQ(runs[3].support_markers[0].detail,
            "legacy font-table substitute Liberation Sans uses Word's whole-twip line register: 18398 -> 18400 "
            "milli-px");
  EXPECT_FALSE(runs[1].font_lookup_result->measurement_fallback_family);
}

TEST(RunFontMetrics, WholeTwipRegister) {
  EXPECT_EQ(whole_twip_line_height(400), 400);
  EXPECT_EQ(whole_twip_line_height(401), 467);
  EXPECT_EQ(whole_twip_line_height(1), 67);
  EXPECT_EQ(whole_twip_line_height(2'147'483'647), 2'147'483'647);
}

}  // namespace
}  // namespace penlark::ooxml
