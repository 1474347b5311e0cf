#include "penlark-style/native_measurement/text_measurement.hpp"

#include <gtest/gtest.h>

#include "fallback_fonts/embedded_fonts.hpp"
#include "font_builder.hpp"
#include "native_measurement/family_lookup.hpp"
#include "native_measurement/font_database_state.hpp"
#include "native_measurement/measurement_context.hpp"
#include "penlark-style/native_measurement/small_caps.hpp"
#include "penlark-testing/environment_fixture.hpp"

namespace penlark::style {
namespace {

using testing::family_names;
using testing::os2_table;
using testing::SyntheticFont;

std::vector<std::uint8_t> face(const std::string& typographic, const std::string& legacy, std::uint16_t weight,
                               std::uint16_t selection, const std::string& ps, const std::string& subfamily = "Regular",
                               std::vector<char32_t> chars = {U'a', U'b'}) {
  SyntheticFont font;
  font.os2 = os2_table(3, 96, weight, 5, selection);
  font.names = family_names(legacy.empty() ? typographic : legacy, subfamily, ps,
                            legacy.empty() ? std::string() : typographic);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    font.glyphs.push_back({static_cast<std::uint16_t>(500 + 100 * i)});
    font.cmap.push_back({chars[i], static_cast<std::uint16_t>(i + 1)});
  }
  return font.build();
}

TextMeasurementContext context_of(const std::vector<std::vector<std::uint8_t>>& files, bool with_dejavu = false) {
  FontDatabase db;
  for (const auto& file : files) db.load_font_data(FontBytes::adopt(file));
  if (with_dejavu)
    for (const auto& file : embedded_font_files()) db.load_font_data(FontBytes::borrow_static(file.bytes));
  auto index = std::make_shared<LegacyFamilyIndex>();
  index_legacy_families(*index, db);
  return make_text_measurement_context(std::move(db), std::move(index));
}

std::optional<ResolvedFontFace> lookup(TextMeasurementContext& ctx, std::vector<std::string> chain, bool bold = false,
                                       bool italic = false) {
  return lookup_family_chain(ctx.impl().database, *ctx.impl().family_index, chain, bold,
                             italic ? FaceStyle::Italic : FaceStyle::Normal);
}

TEST(FamilyLookup, DirectLegacyWeightSuffixAndFallback) {
  auto ctx = context_of({
      face("Segoe UI", "", 400, 0, "SegoeUI"),
      face("Segoe UI", "Segoe UI Semibold", 600, 0, "SegoeUI-Semibold", "Regular"),
      face("Foo", "", 600, 0, "Foo-Semibold"),
      face("Lato", "Lato Hairline", 100, 0, "Lato-Hairline"),
      face("Lato", "Lato Hairline", 100, 0, "Lato-HairlineItalicByName", "Hairline Italic"),
      face("Carlito", "", 400, 0, "Carlito"),
  });
  struct Case {
    std::vector<std::string> chain;
    bool italic;
    std::string status, source_ref, post_script;
    std::optional<std::string> resolved, fallback_family;
  };
  for (const Case& c : std::initializer_list<Case>{
           {{"Segoe UI"}, false, "found", "native-system-fontstore", "SegoeUI", "Segoe UI", std::nullopt},
           {{"Segoe UI Semibold"}, false, "found", "native-system-fontstore-weight-suffix", "SegoeUI-Semibold",
            "Segoe UI Semibold", std::nullopt},
           {{"Foo Semibold"}, false, "found", "native-system-fontstore-weight-suffix", "Foo-Semibold", "Foo Semibold",
            std::nullopt},
           {{"Lato Hairline"}, false, "found", "native-system-fontstore-legacy-family", "Lato-Hairline",
            "Lato Hairline", std::nullopt},
           {{"Lato Hairline"}, true, "found", "native-system-fontstore-legacy-family", "Lato-HairlineItalicByName",
            "Lato Hairline", std::nullopt},
           {{"Nope", "Segoe UI"}, false, "found", "native-system-fontstore", "SegoeUI", "Segoe UI", std::nullopt},
           {{"Calibri"}, false, "fallback-selected", "native-system-fontstore", "Carlito", "Calibri", "Carlito"},
           {{}, false, "fallback-selected", "native-system-fontstore", "SegoeUI", "Segoe UI", "Segoe UI"},
       }) {
    SCOPED_TRACE(c.chain.empty() ? "(empty)" : c.chain.front());
    const auto found = lookup(ctx, c.chain, false, c.italic);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->lookup.status, c.status);
    EXPECT_EQ(found->lookup.source_ref, c.source_ref);
    EXPECT_EQ(found->lookup.resolved_post_script_name, c.post_script);
    EXPECT_EQ(found->face_key, c.post_script);
    EXPECT_EQ(found->lookup.requested_family_chain, c.chain);
    if (c.resolved) EXPECT_EQ(found->lookup.resolved_family_name, c.resolved);
    EXPECT_EQ(found->lookup.measurement_fallback_family, c.fallback_family);
  }
}

TEST(FamilyLookup, FallbackGroupsAndMissingDatabases) {
  const std::string mono_types[] = {"Monotype Corsiva"};
  EXPECT_EQ(fallback_family_candidates(mono_types).front(), "Arial");
  const std::string consolas[] = {"Consolas"};
  EXPECT_EQ(fallback_family_candidates(consolas).front(), "Menlo");
  const std::string cambria[] = {"Cambria Math"};
  EXPECT_EQ(fallback_family_candidates(cambria).front(), "Caladea");
  auto empty = context_of({});
  EXPECT_FALSE(lookup(empty, {"Calibri"}));
  auto ctx = context_of({}, true);
  const auto dejavu = lookup(ctx, {});
  ASSERT_TRUE(dejavu);
  EXPECT_EQ(dejavu->lookup.resolved_family_name, "DejaVu Sans");
}

TEST(TextMeasurementContext, ResolutionIsCachedPerChainBoldAndItalic) {
  auto ctx = context_of({face("Carlito", "", 400, 0, "Carlito"), face("Carlito", "", 700, 0, "Carlito-Bold")});
  const std::vector<std::string> chain = {"Carlito"};
  const auto regular = resolve_font_face_cached(ctx, chain, false, false);
  ASSERT_TRUE(std::holds_alternative<FontLookupResolved>(regular));
  resolve_font_face_cached(ctx, chain, false, false);
  EXPECT_EQ(ctx.impl().family_searches, 1u);
  const auto bold = resolve_font_face_cached(ctx, chain, true, false);
  EXPECT_EQ(std::get<FontLookupResolved>(bold).face.face_key, "Carlito-Bold");
  EXPECT_EQ(ctx.impl().lookup_cache.size(), 2u);

  const std::vector<std::string> calibri = {"Calibri"};
  const auto substituted = resolve_font_face_cached(ctx, calibri, false, false);
  const auto& sub = std::get<FontLookupSubstituted>(substituted);
  EXPECT_EQ(sub.substitution.kind, SubstitutionKind::MetricCompatibleSubstitute);
  EXPECT_EQ(sub.substitution.used_family, "Carlito");

  auto empty = context_of({});
  const std::vector<std::string> none;
  EXPECT_EQ(std::get<FontLookupUnresolved>(resolve_font_face_cached(empty, none, false, false)).family, "");
  const std::vector<std::string> ghost = {"Ghost", "Other"};
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(std::get<FontLookupUnresolved>(resolve_font_face_cached(empty, ghost, false, false)).family, "Ghost");
  EXPECT_EQ(empty.impl().family_searches, 2u);
  EXPECT_FALSE(take_resolved_font_face(FontLookupUnresolved{"x"}));
}

TEST(TextMeasurementContext, MeasuresCachesAndTrims) {
  auto ctx = context_of({}, true);
  const std::vector<std::string> chain = {"DejaVu Sans"};
  const auto face = take_resolved_font_face(resolve_font_face_cached(ctx, chain, false, false));
  ASSERT_TRUE(face);
  EXPECT_FALSE(measure_text_run(ctx, *face, "Hi", std::nullopt, "label"));
  const auto first = measure_text_run(ctx, *face, "Hello", 22, "first-label");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->engine, "canvas-skia-compatible-portable-ttf-fontdata-96dpi-v1");
  EXPECT_EQ(first->resolved_family_name, "DejaVu Sans");
  EXPECT_EQ(first->font_units_per_em, 2048);
  EXPECT_EQ(first->line_height_milli_px, 17000);
  // A second label shares the cached result, label included.
  EXPECT_EQ(measure_text_run(ctx, *face, "Hello", 22, "second-label")->shaping_status, "first-label");
  const auto kerned = measure_text_with_face(ctx, *face, "Hello", 22, "k", true);
  EXPECT_EQ(kerned->width_milli_px, first->width_milli_px);
  EXPECT_EQ(ctx.impl().measurement_cache.size(), 2u);
  EXPECT_EQ(measure_text_run(ctx, *face, "", 22, "x")->width_milli_px, 0u);
  trim_measurement_cache(ctx, 3);
  EXPECT_EQ(ctx.impl().measurement_cache.size(), 3u);
  trim_measurement_cache(ctx, 2);
  EXPECT_TRUE(ctx.impl().measurement_cache.empty());
  EXPECT_EQ(ctx.impl().face_metrics.size(), 1u);
}

TEST(TextMeasurementContext, MissingCharactersAreMeasuredInFallbackFonts) {
  auto ctx = context_of({face("Tiny", "", 400, 0, "Tiny", "Regular", {U'a', U'b'})}, true);
  const std::vector<std::string> chain = {"Tiny"};
  const auto face = take_resolved_font_face(resolve_font_face_cached(ctx, chain, false, false));
  const auto mixed = measure_text_run(ctx, *face, "ab\u0416", 20, "x");
  ASSERT_TRUE(mixed);
  EXPECT_EQ(mixed->engine, "sfnt-table-unshaped-96dpi+script-fallback");
  ASSERT_EQ(ctx.impl().fallback.loaded.size(), 1u);
  EXPECT_EQ(ctx.impl().fallback.loaded[0].family, "DejaVu Sans");
  const auto plain = measure_text_run(ctx, *face, "ab", 20, "x");
  const auto zhe_face = take_resolved_font_face(resolve_font_face_cached(ctx, {std::vector<std::string>{"DejaVu Sans"}}, false, false));
  const auto zhe = measure_text_run(ctx, *zhe_face, "\u0416", 20, "x");
  EXPECT_EQ(*mixed->width_milli_px, *plain->width_milli_px + *zhe->width_milli_px);
  // Nothing covers a private-use character outside the skipped range.
  const auto uncovered = measure_text_run(ctx, *face, "a\U000F0000", 20, "x");
  EXPECT_EQ(uncovered->engine, "sfnt-table-unshaped-96dpi");
}

TEST(TextMeasurementContext, SmallCapsWidthsAddSegmentByAndByte) {
  auto ctx = context_of({}, true);
  const auto face = take_resolved_font_face(resolve_font_face_cached(ctx, {std::vector<std::string>{"DejaVu Sans"}}, false, false));
  const auto width = [&](std::string_view text, std::uint16_t size) {
    return *measure_text_run(ctx, *face, text, size, "x")->width_milli_px;
  };
  const MeasuredWidth small = measure_text_width_with_small_caps(ctx, *face, "Hello", 24, "x", std::nullopt, true);
  EXPECT_TRUE(small.present);
  EXPECT_EQ(small.width_milli_px, width("H", 24) + width("ELLO", 19));
  EXPECT_EQ(measure_text_width_with_small_caps(ctx, *face, "", 24, "x", std::nullopt, true), (MeasuredWidth{true, 0}));
  EXPECT_EQ(measure_text_width_with_small_caps(ctx, *face, "a", std::nullopt, "x", std::nullopt, true), MeasuredWidth{});
  EXPECT_EQ(measure_text_width_with_small_caps(ctx, *face, "Hello", 24, "x", 20, false).width_milli_px,
            width("Hello", 24));
}

TEST(SmallCaps, SegmentsBySizeWithFullUpperCaseMappings) {
  struct Case {
    std::string_view text;
    std::uint16_t size;
    std::vector<SmallCapsSegment> segments;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"Hello World", 24, {{"H", 24}, {"ELLO", 19}, {" W", 24}, {"ORLD", 19}}},
           {"abc", 1, {{"ABC", 1}}},
           {"abc", 0, {{"ABC", 1}}},
           {"AB 12", 20, {{"AB 12", 20}}},
           {"stra\u00DFe", 20, {{"STRASSE", 16}}},
           {"aB", 2, {{"AB", 2}}},
           {"\u00B5\u00AA", 20, {{"\u039C\u00AA", 16}}},
           {"", 20, {}},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(segment_small_caps_text(c.text, c.size), c.segments);
  }
  EXPECT_EQ(small_caps_size_half_points(22), 18);
  EXPECT_EQ(small_caps_size_half_points(65535), 52428);
}

TEST(FontDatabaseState, IsolatedStateIsCachedUntilTheKeyChanges) {
  penlark::testing::TemporaryFolder empty("font-state");
  penlark::testing::ScopedEnvironment env;
  env.set("PENLARK_FONTS_ISOLATED", "")
      .set("PENLARK_FONT_DIR", empty.path().string())
      .set("PENLARK_FONT_CACHE", (empty.path() / "cache").string())
      .unset("PENLARK_FONT_SOURCE")
      .set("PENLARK_SETTINGS_FILE", (empty.path() / "none.json").string());
  const FontDatabaseState first = acquire_font_database_state();
  const std::uint64_t generation = get_font_database_generation();
  const FontDatabaseState second = acquire_font_database_state();
  EXPECT_EQ(get_font_database_generation(), generation);
  EXPECT_EQ(second.directories, first.directories);
  ASSERT_EQ(first.directories.size(), 4u);
  EXPECT_EQ(first.directories[0].layer, "registered");
  EXPECT_EQ(first.directories[1], (ProbeScannedDirectory{"customer-source", "env:PENLARK_FONT_DIR",
                                                         empty.path().string(), true, 0}));
  EXPECT_EQ(first.directories[2].layer, "warehouse");
  EXPECT_FALSE(first.directories[2].existed);
  EXPECT_EQ(first.directories[3], (ProbeScannedDirectory{"embedded", std::nullopt, "(embedded fallback set)", true, 4}));
  EXPECT_EQ(first.database.face_count(), 4u);

  env.set("PENLARK_FONT_DIR", (empty.path() / "other").string());
  acquire_font_database_state();
  EXPECT_EQ(get_font_database_generation(), generation + 1);
}

}  // namespace
}  // namespace penlark::style
