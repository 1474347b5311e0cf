#include "penlark-style/lib/style_snapshot.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lib/style_snapshot_json.hpp"

namespace penlark::style {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

StyleRunSnapshot run(std::string status, std::string plan_status, std::optional<std::string> result_status = {}) {
  StyleRunSnapshot r;
  r.location = "word/document.xml#body/p[0]/r[0]";
  r.text = "Hi";
  r.font_status = std::move(status);
  r.measurement_plan.status = std::move(plan_status);
  r.measurement_plan.shaping_status = "unshaped-latin-safe";
  r.measurement_plan.reason = "native-measurement-required";
  if (result_status) {
    MeasurementResult result;
    result.status = *result_status;
    result.shaping_status = "shaping-required";
    result.engine = "native-font-missing";
    r.measurement_result = result;
  }
  return r;
}

TEST(StyleSnapshot, EmptySnapshotWritesEmptyListsAndNoneLines) {
  const StyleSnapshot snapshot = new_style_snapshot({}, {}, {}, {}, {}, {}, {});
  const std::string json = *serialize_style_snapshot_json(snapshot);
  EXPECT_THAT(json, HasSubstr("\"model_version\": \"penlark-d2-style-snapshot-v1\""));
  EXPECT_THAT(json, HasSubstr("\"styles\": [],\n  \"run_snapshots\": []"));
  EXPECT_THAT(json, HasSubstr("\"style_count\": 0"));
  EXPECT_NE(json.back(), '\n');
  const std::string text = render_style_snapshot_text(snapshot);
  EXPECT_TRUE(text.starts_with("Penlark D2 Style Snapshot\nStage: D2 \u2014 Style / Font / Fallback / Measurement "
                               "Substrate\n"));
  EXPECT_TRUE(text.ends_with("\nSupport Markers\n- none\n"));
  std::size_t nones = 0;
  for (std::size_t at = text.find("- none"); at != std::string::npos; at = text.find("- none", at + 1)) ++nones;
  EXPECT_EQ(nones, 7u);
}

TEST(StyleSnapshot, CountsUseExactStatusesAndResultsOverPlans) {
  MeasurementRequest counted, uncounted;
  counted.font_lookup_result = FontLookupResult{"fallback-selected", {}, {}, {}, "s", {}};
  StyleDefinitionSnapshot style;
  style.font_status = "theme-resolved";
  style.measurement_plan.status = "not-measured";
  style.support_markers = {{"b", "2", ""}};
  StyleSnapshot snapshot = new_style_snapshot(
      {style}, {run("declared", "pending-native-metrics", "measured"), run("Declared", "pending-native-metrics")}, {},
      {}, {}, {counted, uncounted}, {{"a", "1", ""}});
  EXPECT_EQ(snapshot.style_status_counts.theme_resolved, 1u);
  EXPECT_EQ(snapshot.run_status_counts.declared, 1u);
  EXPECT_EQ(snapshot.measurement_status_counts, (MeasurementStatusCounts{1, 1, 1}));
  EXPECT_EQ(snapshot.shaping_status_counts, (ShapingStatusCounts{1, 1}));
  EXPECT_EQ(snapshot.font_lookup_status_counts, (FontLookupStatusCounts{0, 1, 0}));
  EXPECT_EQ(snapshot.measurement_request_count, 2u);
  EXPECT_EQ(snapshot.support_marker_count, 2u);

  snapshot.run_snapshots[1].font_status = "declared";
  snapshot.run_snapshots[1].support_markers = {{"a", "0", "x"}};
  snapshot.measurement_requests.clear();
  refresh_style_snapshot_counts(snapshot);
  EXPECT_EQ(snapshot.run_status_counts.declared, 1u);  // kept from construction
  EXPECT_EQ(snapshot.measurement_request_count, 0u);
  EXPECT_EQ(snapshot.support_marker_count, 3u);
  const auto markers = collect_style_support_markers(snapshot);
  ASSERT_EQ(markers.size(), 3u);
  EXPECT_EQ(markers[0].location, "0");
  EXPECT_EQ(markers[1].location, "1");
  EXPECT_EQ(markers[2].kind, "b");
}

TEST(StyleSnapshot, AbsentFieldsAreNullOrLeftOutPerRecord) {
  StyleRunSnapshot r = run("declared", "measured");
  r.character_spacing_twips = -20;
  MeasurementResult result;
  result.status = "measured";
  result.shaping_status = "unshaped-latin-safe";
  result.engine = "e";
  result.font_units_per_em = 2048;
  r.measurement_result = result;
  StyleDefinitionSnapshot style;
  const StyleSnapshot snapshot = new_style_snapshot({style}, {r}, {}, {}, {}, {}, {});
  const std::string json = *serialize_style_snapshot_json(snapshot);
  EXPECT_THAT(json, HasSubstr("\"font_color_rgb\": null"));  // run
  EXPECT_THAT(json, HasSubstr("\"character_scale_percent\": null"));
  EXPECT_THAT(json, HasSubstr("\"character_spacing_twips\": -20"));
  EXPECT_THAT(json, Not(HasSubstr("run_direction")));
  EXPECT_THAT(json, Not(HasSubstr("text_border_size_eighth_points")));
  EXPECT_THAT(json, Not(HasSubstr("font_units_per_em")));
  EXPECT_THAT(json, Not(HasSubstr("typographic_line_height_milli_px")));
  EXPECT_THAT(json, HasSubstr("\"line_height_milli_px\": null\n      },"));
  // The style has no font_color_rgb key at all: only the run's null one.
  EXPECT_EQ(json.find("font_color_rgb"), json.rfind("font_color_rgb"));
}

TEST(StyleSnapshot, ReportLinesQuoteTextsAndShowPlans) {
  StyleRunSnapshot r = run("declared", "pending-native-metrics");
  r.text = "a\"b\nc";
  r.font_candidates = {{"ascii", "Calibri", "theme", "minorHAnsi"}, {"eastAsia", "MS Mincho", "direct", "rFonts"}};
  r.fallback_chain = {{"Calibri", "theme", "minor", {"minor", "latin"}}, {"Arial", "builtin", "x", {}}};
  r.font_lookup_result = FontLookupResult{"found", {"Calibri", "Arial"}, std::nullopt, std::nullopt, "s", {}};
  MeasurementRequest request;
  request.request_id = "req-1";
  request.family_chain = {};
  StyleSnapshot snapshot = new_style_snapshot({}, {r}, {{"Calibri"}}, {{"minor", "Calibri"}}, {{"accent1", "4472C4"}},
                                              {request}, {});
  const std::string text = render_style_snapshot_text(snapshot);
  EXPECT_THAT(text, HasSubstr("\n- minor => Calibri\n"));
  EXPECT_THAT(text, HasSubstr("\n- accent1 => #4472C4\n"));
  EXPECT_THAT(text, HasSubstr("fonts=ascii:Calibri(theme), eastAsia:MS Mincho(direct) "
                              "fallback=Calibri(theme)[minor|latin] -> Arial(builtin)[] "
                              "lookup=found(Calibri -> Arial -> unresolved) "
                              "measurePlan=pending-native-metrics(native-measurement-required; "
                              "shape=unshaped-latin-safe; sizeHalfPt=-) measureResult=- text=\"a\\\"b\\nc\"\n"));
  EXPECT_THAT(text, HasSubstr("- request id=req-1 status= shape= location= families=- sizeHalfPt=- lookup=- result=- "
                              "text=\"\"\n"));
  snapshot.run_snapshots[0].measurement_plan.request_id = "req-1";
  snapshot.run_snapshots[0].measurement_plan.family_chain = {"A", "B"};
  EXPECT_THAT(render_style_snapshot_text(snapshot),
              HasSubstr("measurePlan=pending-native-metrics(req-1; shape=unshaped-latin-safe; sizeHalfPt=-; "
                        "families=A -> B)"));
}

}  // namespace
}  // namespace penlark::style

namespace penlark::style {
namespace {

TEST(StyleSnapshot, StreamedJsonEqualsTheRecordForm) {
  std::vector<StyleRunSnapshot> runs(3000, run("declared", "measured"));
  const StyleSnapshot snapshot = new_style_snapshot({}, std::move(runs), {{"A"}}, {}, {}, {}, {});
  std::size_t pieces = 0;
  std::string streamed;
  write_style_snapshot_json(snapshot, [&](std::string_view piece) {
    ++pieces;
    streamed.append(piece);
  });
  EXPECT_GT(pieces, 1u);
  EXPECT_EQ(streamed, platform::json::write_readable(snapshot));
}

}  // namespace
}  // namespace penlark::style
