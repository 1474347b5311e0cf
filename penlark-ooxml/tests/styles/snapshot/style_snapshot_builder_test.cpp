// The style snapshot of a package and its canonical model: model runs,
// matching, re-binding, the formatting provider, heading styles, windows,
// the package caches and the stage trace.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "penlark-ooxml/facade/package_model.hpp"
#include "penlark-ooxml/styles/style_snapshot.hpp"
#include "penlark-testing/environment_fixture.hpp"
#include "styles/snapshot/model_runs.hpp"
#include "styles/snapshot/run_rebinding.hpp"
#include "snapshot_fixture.hpp"

namespace penlark::ooxml {
namespace {

class StyleSnapshotBuilder : public ::testing::Test {
 protected:
  void SetUp() override { penlark::testing::use_fixture_fonts_only(env_, PENLARK_TESTDATA_DIR); }

  static std::unique_ptr<DocxPackage> package_of(std::string_view body) { return snapshot_fixture::package_of(body); }

  penlark::testing::ScopedEnvironment env_;
};

constexpr std::string_view kBody =
    R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t>Title</w:t></w:r></w:p>
       <w:p><w:r><w:t>Plain text</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t> bold</w:t></w:r></w:p>
       <w:tbl><w:tblPr><w:tblStyle w:val="Grid"/></w:tblPr><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>
       <w:p/>)";

TEST_F(StyleSnapshotBuilder, ModelRunsTakeTheIntakesResolvedFacts) {
  auto package = package_of(kBody);
  auto model = clone_package_document_model(*package);
  ASSERT_TRUE(model);
  auto context = style::new_text_measurement_context();
  const auto snapshot = build_style_snapshot(*package, *model, context, std::nullopt, false);
  ASSERT_TRUE(snapshot) << snapshot.error().message();
  std::vector<std::string> locations;
  for (const auto& run : snapshot->run_snapshots) locations.push_back(run.location);
  EXPECT_EQ(locations, (std::vector<std::string>{"word/document.xml:body.block[0].run[0]",
                                                 "word/document.xml:body.block[1].run[0]",
                                                 "word/document.xml:body.block[1].run[1]",
                                                 "word/document.xml:body.block[2].row[0].cell[0].block[0].run[0]",
                                                 "word/document.xml:body.block[3].run[paragraph-mark]"}));
  const auto& title = snapshot->run_snapshots[0];
  EXPECT_EQ(title.measurement_plan.family_chain, std::vector<std::string>{"Carlito"});
  EXPECT_EQ(title.measurement_plan.font_size_half_points, 32);
  EXPECT_TRUE(title.bold);
  ASSERT_TRUE(title.measurement_result);
  EXPECT_EQ(title.measurement_result->status, "measured");
  EXPECT_TRUE(snapshot->run_snapshots[2].bold);
  EXPECT_TRUE(snapshot->run_snapshots[3].italic);  // table style
  EXPECT_TRUE(snapshot->measurement_requests.empty());
}

TEST_F(StyleSnapshotBuilder, EditedModelsReBindByKeyAndStyle) {
  auto package = package_of(kBody);
  auto model = clone_package_document_model(*package);
  ASSERT_TRUE(model);
  // The second paragraph becomes a heading; the third block's text is edited.
  auto& paragraph = std::get<model::DocumentParagraph>(model->body.blocks[1]);
  paragraph.style_ref = model::DocumentStyleRef{"Heading1"};
  auto& cell_paragraph = std::get<model::DocumentParagraph>(
      std::get<model::DocumentTable>(model->body.blocks[2]).rows[0].cells[0].blocks[0]);
  cell_paragraph.runs[0].text = "edited";
  auto context = style::new_text_measurement_context();
  const auto snapshot = build_style_snapshot(*package, *model, context, std::nullopt, false);
  ASSERT_TRUE(snapshot);
  const auto& restyled = snapshot->run_snapshots[1];
  EXPECT_EQ(restyled.paragraph_style_id, "Heading1");
  EXPECT_EQ(restyled.font_candidates[0].family_name, "Carlito");
  EXPECT_EQ(restyled.measurement_plan.font_size_half_points, 32);
  EXPECT_EQ(snapshot->run_snapshots[3].text, "edited");
  EXPECT_TRUE(snapshot->run_snapshots[3].italic);
}

TEST_F(StyleSnapshotBuilder, HeadingStylesWindowsCachesAndTraces) {
  auto package = package_of(kBody);
  auto model = clone_package_document_model(*package);
  ASSERT_TRUE(model);
  model::DocumentStyleDefinition heading2;
  heading2.style_id = "Heading2";
  heading2.style_type = "paragraph";
  heading2.name = "heading 2";
  model->style_definitions.push_back(heading2);
  model::DocumentStyleDefinition lower = heading2;
  lower.style_id = "heading3";
  model->style_definitions.push_back(lower);
  auto context = style::new_text_measurement_context();

  ::testing::internal::CaptureStderr();
  env_.set("PENLARK_STAGE_TRACE", "");
  const std::set<std::uint64_t> window = {1};
  const auto first = build_style_snapshot(*package, *model, context, window, false);
  env_.unset("PENLARK_STAGE_TRACE");
  const std::string trace = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(first);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 7);
  EXPECT_THAT(trace, ::testing::StartsWith("[стиль   "));

  const auto heading = std::find_if(first->styles.begin(), first->styles.end(),
                                    [](const auto& s) { return s.style_id == "Heading2"; });
  ASSERT_NE(heading, first->styles.end());
  EXPECT_TRUE(heading->bold);
  EXPECT_EQ(heading->measurement_plan.font_size_half_points, 26);
  EXPECT_EQ(heading->font_candidates[0].family_name, "Liberation Serif");  // from Normal, the root paragraph style
  EXPECT_EQ(std::count_if(first->styles.begin(), first->styles.end(),
                          [](const auto& s) { return s.style_id == "heading3"; }),
            0);
  ASSERT_EQ(first->run_snapshots.size(), 2u);
  EXPECT_EQ(first->run_snapshots[0].location, "word/document.xml:body.block[1].run[0]");

  const auto again = build_style_snapshot(*package, *model, context, window, false);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *first);
}

TEST_F(StyleSnapshotBuilder, SkippingTheStoryIntakeLeavesTheDocumentPartUnread) {
  auto good = package_of(kBody);
  auto model = clone_package_document_model(*good);
  ASSERT_TRUE(model);
  auto broken = package_of("<w:p>");
  auto context = style::new_text_measurement_context();
  const auto failed = build_style_snapshot(*broken, *model, context, std::nullopt, false);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().part_name, "word/document.xml");
  const auto skipped = build_style_snapshot(*broken, *model, context, std::nullopt, true);
  ASSERT_TRUE(skipped) << skipped.error().message();
  EXPECT_EQ(skipped->run_snapshots[0].measurement_plan.family_chain, std::vector<std::string>{"Carlito"});
}

model::DocumentRun model_run(std::string text) {
  model::DocumentRun run;
  run.text = std::move(text);
  return run;
}

TEST(ModelRuns, TextsSizesAndParagraphMarks) {
  model::DocumentParagraph p;
  p.block_index = 0;
  model::DocumentRun check = model_run("x");
  check.support_markers.push_back(
      {"field-checkbox-state-modeled", "l",
       "checked=true;ff_data=<w:checkBox><w:size w:val=\"+28\"/></w:checkBox>"});
  model::DocumentRun wingdings = model_run("\uF020\uF04A");
  wingdings.run_index = 1;
  wingdings.direct_format.font_family = "Wingdings";
  model::DocumentRun rtl = model_run("ab");
  rtl.run_index = 2;
  rtl.run_directionality = model::RunDirectionality::RtlExplicitRunProperties;
  p.runs = {check, wingdings, rtl};
  model::DocumentParagraph tabs;
  tabs.block_index = 1;
  tabs.runs = {model_run("\t")};
  const std::vector<model::DocumentBlock> blocks = {p, tabs};

  std::vector<StyleRunSnapshot> body, header;
  build_canonical_run_snapshots(blocks, "word/document.xml:body", body, std::string("Normal"));
  build_canonical_run_snapshots(blocks, "word/header1.xml:header", header, std::nullopt);
  ASSERT_EQ(body.size(), 4u);
  EXPECT_EQ(body[0].text, "\u2611");
  EXPECT_EQ(body[0].measurement_plan.font_size_half_points, 28);
  EXPECT_EQ(body[1].text, " \uF04A");
  EXPECT_EQ(body[2].measurement_plan.shaping_status, "shaping-required");
  EXPECT_EQ(body[2].measurement_plan.family_chain, std::vector<std::string>{"Aptos"});
  EXPECT_EQ(body[0].paragraph_style_id, "Normal");
  EXPECT_EQ(header.size(), 5u);
  EXPECT_EQ(header.back().location, "word/header1.xml:header.block[1].run[paragraph-mark]");
  EXPECT_EQ(header.back().measurement_plan.font_size_half_points, 20);

  struct Case {
    std::string_view detail;
    std::optional<std::uint16_t> size;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"checked=false;ff_data=<w:checkBox><w:size w:val=\"20\"/></w:checkBox>", 20},
           {"checked=false;ff_data=<w:checkBox><w:size w:val=\"0\"/></w:checkBox>", std::nullopt},
           {"checked=false;ff_data=<w:checkBox><w:size w:val=\"20pt\"/></w:checkBox>", std::nullopt},
           {"checked=false;ff_data=<w:checkBox><w:size w:val=\"70000\"/></w:checkBox>", std::nullopt},
           {"checked=false;ff_data=<w:textInput><w:size w:val=\"20\"/></w:textInput>", std::nullopt},
           {"checked=false;ff_data=<w:checkBox><w:size/><w:size w:val=\"20\"/></w:checkBox>", std::nullopt},
       }) {
    EXPECT_EQ(checkbox_size_from_marker({{"field-checkbox-state-modeled", "l", std::string(c.detail)}}), c.size)
        << c.detail;
  }

  model::DocumentParagraph mark;
  mark.block_index = 2;
  mark.paragraph_mark_format.bold_complex = true;
  ParagraphMarkIndex marks;
  collect_paragraph_mark_properties(std::vector<model::DocumentBlock>{mark}, "word/document.xml:body", marks);
  EXPECT_EQ(marks.at("word/document.xml:body.block[2]").bold, kToggleOn);
  EXPECT_FALSE(marks.at("word/document.xml:body.block[2]").ascii_slot.source);
}

TEST(RunMatching, ExactAndBestScores) {
  StyleRunSnapshot caps;
  caps.location = "p.run[0]";
  caps.text = "HELLO";
  caps.font_small_caps = true;
  StyleRunSnapshot target = caps;
  target.text = "Hello";
  target.font_small_caps = false;
  const RunsByLocation index = {{caps.location, &caps}};
  EXPECT_EQ(find_exact_run_snapshot(index, target), &caps);
  target.paragraph_style_id = "Normal";
  EXPECT_EQ(find_exact_run_snapshot(index, target), nullptr);

  StyleRunSnapshot same_text, same_styles;
  same_text.location = "x.run[0]";
  same_text.text = "Hello";
  same_styles.location = "p.run[4]";
  same_styles.text = "Other";
  same_styles.paragraph_style_id = "Normal";
  const std::vector<StyleRunSnapshot> candidates = {same_text, same_styles, same_styles};
  EXPECT_EQ(find_best_run_snapshot(candidates, target), &candidates[2]);  // ties go to the later one
  EXPECT_EQ(find_best_run_snapshot({}, target), nullptr);
}

TEST(RunFormattingProvider, DirectFormattingWins) {
  StyleRunSnapshot record;
  record.location = "word/document.xml:body.block[0].run[0]";
  record.font_candidates = {{"ascii", "calibri", "declared", "run.rPr"}};
  model::DocumentRun run = model_run("x");
  run.direct_format.font_family = "Arial";
  run.direct_format.font_ascii = " Calibri ";
  run.direct_format.font_color_rgb = "auto";
  run.direct_format.bold = false;
  run.effective_table_style_bold = true;
  run.direct_format.text_border = model::DocumentRunTextBorder{"single", std::nullopt, std::nullopt, std::nullopt};
  RunPropertySet effective;
  effective.color_rgb = TriState<std::string>::set("FF0000");
  StyleRunSnapshot plain = record;
  apply_run_formatting_provider(plain, run, effective, nullptr, false);
  EXPECT_EQ(plain.font_candidates.size(), 2u);
  EXPECT_EQ(plain.font_candidates[0].slot, "direct");
  EXPECT_EQ(plain.font_status, "declared");
  EXPECT_FALSE(plain.font_color_rgb);
  EXPECT_FALSE(plain.bold);
  EXPECT_EQ(plain.text_border_color_rgb, "000000");
  EXPECT_EQ(plain.text_border_size_eighth_points, 4);
  EXPECT_EQ(plain.text_border_space_points, 0);
  StyleRunSnapshot skipped = record;
  apply_run_formatting_provider(skipped, run, effective, nullptr, true);
  EXPECT_EQ(skipped.font_candidates[0].slot, "ascii");
  EXPECT_EQ(skipped.font_candidates[1].slot, "hAnsi");

  StyleRunSnapshot in_table;
  in_table.location = "word/document.xml:body.block[2].row[0].cell[0].block[0].run[0]";
  in_table.font_all_caps = true;
  apply_run_formatting_provider(in_table, model_run("x"), RunPropertySet{}, nullptr, false);
  EXPECT_TRUE(in_table.font_all_caps);
  StyleRunSnapshot in_body = in_table;
  in_body.location = "word/document.xml:body.block[0].run[0]";
  apply_run_formatting_provider(in_body, model_run("x"), RunPropertySet{}, nullptr, false);
  EXPECT_FALSE(in_body.font_all_caps);
}

TEST(ModelStyleSnapshot, MarkerFamiliesAndWindows) {
  model::CanonicalDocument model;
  model::DocumentParagraph p;
  p.block_index = 5;
  p.runs = {model_run("x")};
  model.body.blocks = {p};
  model::DocumentHeader header;
  header.part_name = "word/header2.xml";
  header.blocks = {p};
  model.headers = {header};
  const StyleSnapshot snapshot = build_model_style_snapshot(model, std::nullopt);
  ASSERT_EQ(snapshot.font_table_families.size(), 1u);
  EXPECT_EQ(snapshot.font_table_families[0].family_name, "Aptos");
  ASSERT_EQ(snapshot.support_markers.size(), 1u);
  EXPECT_EQ(snapshot.support_markers[0].kind, "canonical-provider-default-font-cascade");
  EXPECT_EQ(snapshot.run_snapshots[1].location, "word/header2.xml:header.block[5].run[0]");
  const StyleSnapshot windowed = build_model_style_snapshot(model, std::set<std::uint64_t>{4});
  ASSERT_EQ(windowed.run_snapshots.size(), 1u);  // the header still counts
}

}  // namespace
}  // namespace penlark::ooxml
