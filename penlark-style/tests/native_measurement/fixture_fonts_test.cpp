// Measurement against the fixture fonts of testdata/fonts (subsets of real
// fonts), with the host's fonts switched off.

#include <gtest/gtest.h>

#include "native_measurement/family_lookup.hpp"
#include "native_measurement/font_database_state.hpp"
#include "native_measurement/measurement_context.hpp"
#include "penlark-style/native_measurement/text_measurement.hpp"
#include "penlark-testing/environment_fixture.hpp"

namespace penlark::style {
namespace {

class FixtureFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    penlark::testing::use_fixture_fonts_only(env_, PENLARK_TESTDATA_DIR);
  }
  penlark::testing::ScopedEnvironment env_;
};

TEST_F(FixtureFonts, MetricTwinsStandInForMissingFamilies) {
  auto ctx = new_text_measurement_context();
  struct Case {
    std::string requested, used;
    SubstitutionKind kind;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"Calibri", "Carlito", SubstitutionKind::MetricCompatibleSubstitute},
           {"Arial", "Liberation Sans", SubstitutionKind::MetricCompatibleSubstitute},
           {"Times New Roman", "Liberation Serif", SubstitutionKind::MetricCompatibleSubstitute},
           {"Aptos", "Liberation Sans", SubstitutionKind::PlainFallback},
       }) {
    SCOPED_TRACE(c.requested);
    const std::vector<std::string> chain = {c.requested};
    const auto outcome = resolve_font_face_cached(ctx, chain, false, false);
    const auto* substituted = std::get_if<FontLookupSubstituted>(&outcome);
    ASSERT_TRUE(substituted);
    EXPECT_EQ(substituted->substitution.used_family, c.used);
    EXPECT_EQ(substituted->substitution.kind, c.kind);
    EXPECT_EQ(substituted->face.lookup.resolved_family_name, c.requested);
    const auto measured = measure_text_run(ctx, substituted->face, "Hello", 22, "x");
    ASSERT_TRUE(measured);
    EXPECT_EQ(measured->resolved_family_name, c.requested);
    EXPECT_EQ(measured->measurement_fallback_family, c.used);
  }
}

TEST_F(FixtureFonts, CollectionMembersResolveAndMeasureFromTheirFile) {
  auto ctx = new_text_measurement_context();
  const std::vector<std::string> chain = {"Liberation Mono"};
  const auto bold = take_resolved_font_face(resolve_font_face_cached(ctx, chain, true, false));
  ASSERT_TRUE(bold);
  EXPECT_EQ(bold->lookup.status, "found");
  EXPECT_EQ(bold->face_key, "LiberationMono-Bold");
  const FaceRecord* face = ctx.impl().database.face(*bold->face_id);
  EXPECT_EQ(face->index, 1u);
  EXPECT_TRUE(face->path);
  // Monospaced: 1229 units per character at 2048 units per em.
  const auto measured = measure_text_run(ctx, *bold, "abcd", 20, "x");
  ASSERT_TRUE(measured);
  EXPECT_EQ(measured->engine, "canvas-skia-compatible-portable-ttf-fontdata-96dpi-v1");
  EXPECT_EQ(measured->width_milli_px, 32000u);  // 4 x floor(1229 x 10 x 20 / 2048) = 480 twips

  const auto details = lookup_font_face_for_family(ctx, "Liberation Mono", true, false);
  ASSERT_TRUE(details);
  EXPECT_EQ(details->face_index, 1u);
  EXPECT_EQ(details->weight, 700);
  EXPECT_TRUE(details->path.ends_with("LiberationMono.ttc"));
}

TEST_F(FixtureFonts, ScriptsFallBackToTheirOwnFamilies) {
  auto ctx = new_text_measurement_context();
  const std::vector<std::string> chain = {"Carlito"};
  const auto carlito = take_resolved_font_face(resolve_font_face_cached(ctx, chain, false, false));
  const auto mixed = measure_text_run(ctx, *carlito, "Ab \u0531\u0562 \u05E9", 22, "x");
  ASSERT_TRUE(mixed);
  EXPECT_TRUE(mixed->engine.ends_with("+script-fallback"));
  std::vector<std::string> loaded;
  for (const auto& font : ctx.impl().fallback.loaded) loaded.push_back(font.family);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Noto Sans Armenian", "Noto Sans Hebrew"}));
}

TEST_F(FixtureFonts, ComplexScriptsAreShaped) {
  auto ctx = new_text_measurement_context();
  const std::vector<std::string> chain = {"Noto Sans Arabic"};
  const auto arabic = take_resolved_font_face(resolve_font_face_cached(ctx, chain, false, false));
  ASSERT_TRUE(arabic);
  const auto joined = measure_text_run(ctx, *arabic, "\u0645\u0631\u062D\u0628\u0627", 24, "x");
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->engine, "canvas-skia-compatible-portable-ttf-fontdata-96dpi-v1");
  // Joining forms differ from isolated ones: the shaped word is not the sum
  // of its letters measured one by one.
  std::uint32_t separate = 0;
  for (const char* letter : {"\u0645", "\u0631", "\u062D", "\u0628", "\u0627"})
    separate += *measure_text_run(ctx, *arabic, letter, 24, "x")->width_milli_px;
  EXPECT_NE(*joined->width_milli_px, separate);
}

}  // namespace
}  // namespace penlark::style
