#include "native_measurement/portable_measurement.hpp"

#include <gtest/gtest.h>

#include "fallback_fonts/embedded_fonts.hpp"
#include "font_builder.hpp"
#include "native_measurement/face_metrics.hpp"

namespace penlark::style {
namespace {

using testing::os2_table;
using testing::SyntheticFont;

FontBytes dejavu(std::size_t i = 0) { return FontBytes::borrow_static(embedded_font_files()[i].bytes); }

// Units per em 2048, ascender 1901, descender -483 and no line gap, as
// DejaVu Sans has; glyphs of 1233, 1145 and 1254 units for a, b, c.
FontBytes example_font() {
  SyntheticFont font;
  font.units_per_em = 2048;
  font.hhea_ascender = 1901;
  font.hhea_descender = -483;
  font.glyphs = {{1000}, {1233}, {1145}, {1254}};
  font.cmap = {{U'a', 1}, {U'b', 2}, {U'c', 3}};
  return font.bytes();
}

TEST(PortableMeasurement, WorkedExampleOnDejaVuSans) {
  const auto canvas = measure_portable_canvas_contract(dejavu(), "", 22, "DejaVu Sans");
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->engine, kCanvasEngine);
  EXPECT_EQ(canvas->ascent_milli_px, 14000);
  EXPECT_EQ(canvas->descent_milli_px, -3000);
  EXPECT_EQ(canvas->line_gap_milli_px, 0);
  EXPECT_EQ(canvas->line_height_milli_px, 17000);
  EXPECT_EQ(canvas->typographic_line_height_milli_px, 17073);
  const auto hhea = measure_portable_hhea_contract(dejavu(), "", 22, "DejaVu Sans");
  ASSERT_TRUE(hhea);
  EXPECT_EQ(hhea->engine, kHheaEngine);
  EXPECT_EQ(hhea->ascent_milli_px, 13614);
  EXPECT_EQ(hhea->descent_milli_px, -3459);
  EXPECT_EQ(hhea->line_height_milli_px, 17073);
  EXPECT_EQ(hhea->typographic_line_height_milli_px, 17073);

  const auto abc = measure_portable_canvas_contract(example_font(), "abc", 22, "");
  ASSERT_TRUE(abc);
  EXPECT_EQ(abc->width_milli_px, 25867u);  // 132 + 122 + 134 twips
  EXPECT_EQ(abc->line_height_milli_px, 17000);
}

TEST(PortableMeasurement, SizeZeroEmptyTextAndMissingCharacters) {
  const auto zero = measure_portable_hhea_contract(dejavu(), "Hello", 0, "X");
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->width_milli_px, 0u);
  EXPECT_EQ(zero->ascent_milli_px, 0);
  EXPECT_EQ(zero->typographic_line_height_milli_px, 0);

  EXPECT_FALSE(measure_portable_canvas_contract(example_font(), "abz", 22, "X"));
  // A Hebrew letter makes the text shaped; the missing characters then count
  // with whatever the shaper gives them.
  const auto shaped = measure_portable_canvas_contract(example_font(), "abz\u05D0", 22, "X");
  ASSERT_TRUE(shaped);
  EXPECT_GT(shaped->width_milli_px, 0u);
}

TEST(PortableMeasurement, FamilyNameFromTheFirstFamilyRecord) {
  SyntheticFont mac_first = SyntheticFont{};
  mac_first.names = {{1, 0, 0, 1, "Mac"}, {3, 1, 0x409, 1, "Win"}};
  EXPECT_EQ(measure_portable_hhea_contract(mac_first.bytes(), "", 20, "")->family_name, "");
  SyntheticFont win_first = SyntheticFont{};
  win_first.names = {{3, 1, 0x409, 1, "Win"}, {1, 0, 0, 1, "Mac"}};
  EXPECT_EQ(measure_portable_hhea_contract(win_first.bytes(), "", 20, "")->family_name, "Win");
  EXPECT_EQ(measure_portable_hhea_contract(win_first.bytes(), "", 20, "Given")->family_name, "Given");
}

TEST(PortableMeasurement, TypoMetricsWinUnderUseTypoMetrics) {
  SyntheticFont font;
  font.hhea_ascender = 800;
  std::vector<std::uint8_t> os2 = os2_table(4, 96, 400, 5, 0x80);
  testing::set16(os2, 68, 900);
  testing::set16(os2, 70, static_cast<std::uint16_t>(-100));
  font.os2 = os2;
  const auto m = measure_portable_hhea_contract(font.bytes(), "", 24, "X");  // 16 px at 1000 upem
  EXPECT_EQ(m->ascent_milli_px, 14400);
  EXPECT_EQ(m->descent_milli_px, -1600);
}

TEST(FaceMetrics, BuildsRatiosAndDefaultAdvance) {
  const auto metrics = build_face_metrics(dejavu(), 0, "DejaVu Sans", false);
  ASSERT_TRUE(metrics);
  EXPECT_EQ(metrics->default_advance, 651);
  EXPECT_EQ(metrics->cap_height_per_mille, 742);  // OS/2 version 1: top of the zero
  EXPECT_EQ(metrics->superscript_size_per_mille, 700);
  EXPECT_EQ(metrics->superscript_offset_per_mille, 480);
  EXPECT_EQ(metrics->subscript_offset_per_mille, 140);

  SyntheticFont font;
  font.glyphs = {{1000}, {420}};
  font.cmap = {{U'?', 1}};
  std::vector<std::uint8_t> os2 = os2_table(1, 96);
  testing::set16(os2, 24, 0);  // superscript offset 0: present as 0
  font.os2 = os2;
  const auto question = build_face_metrics(font.bytes(), 0, "Q", false);
  EXPECT_EQ(question->default_advance, 420);
  EXPECT_FALSE(question->superscript_size_per_mille);
  EXPECT_EQ(question->superscript_offset_per_mille, 0);
  EXPECT_FALSE(question->cap_height_per_mille);  // no zero glyph
  SyntheticFont bare;
  EXPECT_EQ(build_face_metrics(bare.bytes(), 0, "B", false)->default_advance, 0);
}

TEST(FaceMetrics, MissingCharactersSkipControlsSpacesAndPrivateUse) {
  const auto metrics = build_face_metrics(example_font(), 0, "X", false);
  const auto missing = collect_missing_glyph_chars(*metrics, "a\tz \u00A0\u3000\uE000qz");
  EXPECT_EQ(missing, (std::set<char32_t>{U'z', U'q'}));
}

TEST(FaceMetrics, LineHeightFloors) {
  SyntheticFont cjk;
  cjk.units_per_em = 1000;
  cjk.hhea_ascender = 880;
  cjk.hhea_descender = -120;
  cjk.glyphs = {{1000}, {1000}};
  cjk.cmap = {{U'\u4E00', 1}};
  const auto em = build_face_metrics(cjk.bytes(), 0, "CJK", false);
  const std::int32_t floor = 20800;  // 1.3 em at 12 pt
  EXPECT_EQ(apply_cjk_line_height_floor(*em, 24, 16000), floor);
  EXPECT_EQ(apply_cjk_line_height_floor(*em, 24, 30000), 30000);
  cjk.hhea_line_gap = 10;
  EXPECT_EQ(apply_cjk_line_height_floor(*build_face_metrics(cjk.bytes(), 0, "CJK", false), 24, 16000), 16000);

  struct Case {
    std::string family;
    bool file_backed;
    std::int32_t expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"TIMES", true, 18398},
           {"Times", false, 1},
           {"Times New Roman", true, 1},
           {"helvetica", true, 19200},
       }) {
    auto m = build_face_metrics(example_font(), 0, c.family, c.file_backed);
    EXPECT_EQ(apply_named_family_line_height_floor(*m, 24, 1), c.expected) << c.family;
  }
  auto wide = build_face_metrics(example_font(), 0, "Arial Unicode MS", true);
  EXPECT_EQ(apply_wide_unicode_line_height_floor(*wide, "A1", 24, 1), 28480);
  EXPECT_EQ(apply_wide_unicode_line_height_floor(*wide, "\u4E00", 24, 1), 21680);
}

}  // namespace
}  // namespace penlark::style
